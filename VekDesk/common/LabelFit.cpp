#include "common/LabelFit.h"

#include <algorithm>

#include "CClientDC.h"
#include "CWnd.h"

namespace LabelFit {

void GrowToText(CWnd& label) {
    CString text;
    label.GetWindowText(text);
    CClientDC dc(&label);
    dc.SelectObject(label.GetFont());
    const CSize needed = dc.GetTextExtent(text);
    CRect place;
    label.GetWindowRect(&place);
    if (needed.cx <= place.Width() && needed.cy <= place.Height()) return;
    if (CWnd* parent = label.GetParent()) parent->ScreenToClient(&place);
    label.MoveWindow(place.left, place.top, std::max<int>(needed.cx, place.Width()), std::max<int>(needed.cy, place.Height()));
}

}  // namespace LabelFit
