/*
 * Measures the label's text in its own font and, only when it overflows, enlarges the label in
 * parent client coordinates around the chosen edge.
 */
#include "common/LabelFit.h"

#include <algorithm>

#include "CClientDC.h"
#include "CWnd.h"

namespace LabelFit {

void GrowToText(CWnd& label, Anchor anchor) {
    CString text;
    label.GetWindowText(text);
    CClientDC dc(&label);
    dc.SelectObject(label.GetFont());
    const CSize needed = dc.GetTextExtent(text);
    CRect place;
    label.GetWindowRect(&place);
    // A label that already holds its text keeps its place and size.
    if (needed.cx <= place.Width() && needed.cy <= place.Height()) return;
    if (CWnd* parent = label.GetParent()) parent->ScreenToClient(&place);
    const int width = std::max<int>(needed.cx, place.Width());
    // KEEP_RIGHT grows leftward: a label spanning 100..150 that needs 80 pixels moves to 70..150.
    const int left = anchor == KEEP_LEFT ? place.left : place.right - width;
    label.MoveWindow(left, place.top, width, std::max<int>(needed.cy, place.Height()));
}

}  // namespace LabelFit
