/*
 * Paints skinned windows from one frame picture: either the whole picture stretched in nine parts,
 * or only its border, with fixed edge sizes chosen by file name. It also draws the window's title
 * in white in the top band, and can strip the system caption and sizing frame from a dialog.
 */
#include "CPaint.h"

#include <cwctype>
#include <map>
#include <string>

#include "CDC.h"
#include "CWnd.h"

namespace {

constexpr int TITLE_LEFT = 10;
constexpr int TITLE_BAND_HEIGHT = 26;
constexpr COLORREF TITLE_COLOUR = RGB(255, 255, 255);
constexpr DWORD SYSTEM_FRAME = WS_CAPTION | WS_THICKFRAME;

// The parts of each frame picture that keep their size; the window
// pictures' title band is the top part.
SkinEdges EdgesOf(const CString& path) {
    // Any name not in this table gets the bk_window.bmp edges.
    static const std::map<std::wstring, SkinEdges> known{
        {L"bk_window.bmp", {2, 2, 27, 2}},
        {L"bk_frame.bmp", {1, 1, 26, 47}},
        {L"pharsebk.bmp", {1, 1, 26, 1}},
    };
    // Only the lower-cased file name counts, so folders and case do not matter; with no separator,
    // find_last_of gives npos, and npos + 1 is 0, the whole path.
    std::wstring name = path.str().substr(path.str().find_last_of(L"\\/") + 1);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    const auto found = known.find(name);
    return found != known.end() ? found->second : known.at(L"bk_window.bmp");
}

CRect WholePicture(const SkinPicture& picture) {
    const CSize size = picture.GetSize();
    return CRect(0, 0, size.cx, size.cy);
}

}  // namespace

void CPaint::SetFrameBitmap(const CString& path) {
    frame_.Load(path);
    edges_ = EdgesOf(path);
}

void CPaint::DrawWindowBitmap(CDC* dc, const CRect& rect) const {
    if (dc) frame_.DrawNinePart(*dc, rect, WholePicture(frame_), edges_);
}

void CPaint::DrawFrameBitmap(CDC* dc, const CRect& rect) const {
    if (dc) frame_.DrawBorder(*dc, rect, WholePicture(frame_), edges_);
}

void CPaint::DrawTitleText(CDC* dc, CWnd* window) const {
    if (!dc || !window) return;
    CString text;
    window->GetWindowText(text);
    CRect client;
    window->GetClientRect(&client);
    CRect band = TitleTextRect(client);
    // The window's font is selected only when it has one, and the old font is put back at the end.
    CFont* previous = window->GetFont() ? dc->SelectObject(window->GetFont()) : nullptr;
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc->SetTextColor(TITLE_COLOUR);
    dc->DrawText(text, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(previousColour);
    dc->SetBkMode(previousMode);
    if (window->GetFont()) dc->SelectObject(previous);
}

CRect CPaint::TitleTextRect(const CRect& client) {
    // The title band is the top 26 pixels, inset 10 on each side: for a 300-pixel-wide client it
    // runs from x 10 to x 290.
    return CRect(TITLE_LEFT, 0, client.right - TITLE_LEFT, TITLE_BAND_HEIGHT);
}

void CPaint::SetDlgMode(CWnd* dialog) const {
    // Only a dialog that has either of the two bits is changed.
    if (dialog && (dialog->GetStyle() & SYSTEM_FRAME)) dialog->ModifyStyle(SYSTEM_FRAME, 0);
}
