/*
 * Freezes the screen into a bitmap when the dialog object is built, then covers the whole screen
 * with that picture in a topmost window. The operator draws a selection on it with a rectangle
 * tracker and can then move or resize it. The mouse handlers switch between three states held in
 * m_nSelecting and m_nHasSelection: nothing chosen, dragging out a new rectangle, and adjusting a
 * finished one. Each change repaints and refreshes the tips box. A double click inside the
 * selection copies that part of the frozen screen to the clipboard and to a BMP file, then ends
 * the dialog.
 */
#include "chat/CCatchScreenDlg.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CBitmap.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "ScreenBitmap.h"
#include "Utf8.h"
#include "WinApi.h"

namespace {

constexpr COLORREF kTrackerColour = 0x82640A;
constexpr COLORREF kInfoFrameColour = 0x939393;
constexpr int kInfoTextInset = 2;
// A new selection starts as a square this many pixels wide at the press point, and OnMouseMove
// measures the selection from the press point plus this offset.
constexpr int kStartSize = 4;
// SaveBitmapToFile refuses a bitmap only when both its width and its height are at or under this,
// so an 11 x 3 bitmap still saves.
constexpr int kSmallest = 10;
// The pixel data in a saved file therefore starts at 14 + 40 = 54 bytes.
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

const bool registeredCCatchScreenDlg = DialogTemplates::Register(DialogTemplate{
    CCatchScreenDlg::IDD, 800, 600, WS_POPUP, 0, L"",
    {
        {CCatchScreenDlg::IDC_TIPS, L"Edit", {10, 10, 184, 158}, WS_VISIBLE | ES_MULTILINE | ES_READONLY, L""},
    }});

// Appends the low `width` bytes of value, least significant first, as the BMP headers need;
// PutLe(b, 54, 4) appends 0x36 0 0 0.
void PutLe(std::vector<char>& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// The screen size and the frozen copy are taken here, before the window exists, so the picture is
// the screen as it was before this window covered it.
CCatchScreenDlg::CCatchScreenDlg(CWnd* parent)
    : CDialog(IDD, parent), m_nScreenWidth(GetSystemMetrics(SM_CXSCREEN)),
      m_nScreenHeight(GetSystemMetrics(SM_CYSCREEN)), m_hFrozen(CopyScreenBitmap()) {
    // A rectangle of all -1 means no selection; DropSelection puts back the same value.
    m_tracker.m_rect = CRect(-1, -1, -1, -1);
    m_tracker.m_nStyle = CRectTracker::solidLine | CRectTracker::resizeInside;
    m_tracker.m_lineColour = kTrackerColour;
}

CCatchScreenDlg::~CCatchScreenDlg() { DeleteBitmap(m_hFrozen); }

void CCatchScreenDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TIPS, m_editTips);
}

BOOL CCatchScreenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), 0, 0, m_nScreenWidth, m_nScreenHeight, SWP_SHOWWINDOW);
    m_editTips.MoveWindow(10, 10, 174, 148);
    ShowTips(CPoint(0, 0));
    return TRUE;
}

// ---------------------------------------------------------------- mouse and keys

void CCatchScreenDlg::OnLButtonDown(UINT, CPoint point) {
    m_ptCursor = point;
    // A press on any part of an existing selection starts a move or resize of that part. A press
    // outside it is ignored, so drawing a new selection first needs a right click or Escape.
    const int hit = m_tracker.HitTest(point);
    if (m_nHasSelection && hit != CRectTracker::hitNothing) {
        m_nInfoShown = 1;
        m_nDragHit = hit;
        m_ptDrag = point;
        Repaint();
        return;
    }
    if (m_nHasSelection) return;
    m_ptStart = point;
    m_nSelecting = 1;
    m_nHasSelection = 1;
    m_tracker.m_rect = CRect(point.x, point.y, point.x + kStartSize, point.y + kStartSize);
    m_nInfoShown = 1;
    ShowTips(point);
    Repaint();
}

void CCatchScreenDlg::OnMouseMove(UINT, CPoint point) {
    m_ptCursor = point;
    if (m_nSelecting) {
        // The selection spans from the press point plus 4 to the cursor. Pressed at (100,100) and
        // moved to (300,250), it gives (104,104,300,250); moved instead to (50,60), it normalizes
        // to (50,60,104,104).
        CRect selection(m_ptStart.x + kStartSize, m_ptStart.y + kStartSize, point.x, point.y);
        selection.NormalizeRect();
        m_tracker.m_rect = selection;
        m_nHasSelection = 1;
        Repaint();
    } else if (m_nDragHit != CRectTracker::hitNothing) {
        // Adjust applies the distance moved since the last step, and the drag origin then follows
        // the cursor, so each step adds only its own offset.
        m_tracker.Adjust(m_nDragHit, m_ptDrag, point);
        m_ptDrag = point;
        Repaint();
    }
    ShowTips(point);
}

void CCatchScreenDlg::OnLButtonUp(UINT, CPoint) {
    m_nInfoShown = 0;
    m_nSelecting = 0;
    m_nDragHit = CRectTracker::hitNothing;
    Repaint();
}

void CCatchScreenDlg::OnLButtonDblClk(UINT, CPoint point) {
    // Only a double click on the middle of the selection saves; one on an edge or a corner does
    // nothing.
    if (m_nHasSelection && m_tracker.HitTest(point) == CRectTracker::hitMiddle) Save();
}

void CCatchScreenDlg::OnRButtonDown(UINT, CPoint) {
    // With nothing selected, a right click leaves the capture; with a selection, it only drops the
    // selection so that a new one can be drawn.
    if (!m_nHasSelection) return EndDialog(IDCANCEL);
    DropSelection();
    Repaint();
}

void CCatchScreenDlg::OnCancel() {
    if (!m_nHasSelection) return EndDialog(IDCANCEL);
    DropSelection();
    m_nSelecting = 0;
    Repaint();
}

void CCatchScreenDlg::DropSelection() {
    m_tracker.m_rect = CRect(-1, -1, -1, -1);
    m_nHasSelection = 0;
    m_nDragHit = CRectTracker::hitNothing;
}

BOOL CCatchScreenDlg::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (window != this) return CDialog::OnSetCursor(window, hitTest, message);
    // While a selection is being dragged out, or when there is none, the cursor is a cross.
    // Otherwise the table below is indexed by the tracker's hit code, so its order must match
    // those codes counting up from zero.
    const int hit = m_nHasSelection && !m_nSelecting ? m_tracker.HitTest(m_ptCursor) : CRectTracker::hitNothing;
    const LPCWSTR shapes[] = {IDC_SIZEALL, IDC_SIZEALL, IDC_SIZEALL, IDC_SIZEALL, IDC_SIZENS,
                              IDC_SIZEWE,  IDC_SIZENS,  IDC_SIZEWE,  IDC_SIZEALL};
    ::SetCursor(LoadCursor(nullptr, hit == CRectTracker::hitNothing ? IDC_CROSS : shapes[hit]));
    return TRUE;
}

// ---------------------------------------------------------------- drawing

LRESULT CCatchScreenDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Skipping the erase avoids a flash of background, because OnPaint covers the whole window
    // with the frozen screen.
    if (message == WM_ERASEBKGND) return 1;
    return CDialog::WindowProc(message, wParam, lParam);
}

void CCatchScreenDlg::Repaint() { Invalidate(); }

void CCatchScreenDlg::OnPaint() {
    CPaintDC dc(this);
    CBitmap frozen;
    // The frozen bitmap is attached only for the draw and detached again, so the wrapper never
    // takes it over; the destructor frees it once.
    if (m_hFrozen && frozen.Attach(m_hFrozen)) {
        dc.DrawBitmap(frozen, 0, 0);
        frozen.Detach();
    } else {
        CUtility::Instance()->WriteToLog("CCatchScreenDlg::OnEraseBkgnd BitBlt err:0");
    }
    if (!m_nHasSelection) return;
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    if (m_nInfoShown) DrawInfoBox(dc, selection);
    m_tracker.Draw(&dc);
}

// As wide as "顶点位置  ", and wider where a line of numbers needs it: the
// text starts 2 pixels in and keeps as much room on its right.
CSize CCatchScreenDlg::InfoBoxSize(CDC& dc, const CString (&lines)[6]) {
    CSize size = dc.GetTextExtent(L"顶点位置  ", 6);
    for (const CString& line : lines) size.cx = std::max<LONG>(size.cx, dc.GetTextExtent(line).cx + 2 * kInfoTextInset);
    return size;
}

// Beside the cursor, kept on the screen.
void CCatchScreenDlg::DrawInfoBox(CDC& dc, const CRect& selection) const {
    const auto pair = [](long a, long b) {
        CString text;
        text.Format(L"(%ld,%ld)", a, b);
        return text;
    };
    const CString lines[] = {
        L"顶点位置", pair(selection.left, selection.top),   L"矩形大小",
        pair(selection.Width(), selection.Height()), L"光标坐标", pair(m_ptCursor.x, m_ptCursor.y),
    };
    const CSize line = InfoBoxSize(dc, lines);
    const int height = line.cy * 6;
    // The box goes 3 pixels up and right of the cursor. It flips to the left when it would cross
    // the right edge and below the cursor when it would cross the top. For example, with the
    // cursor at (1900,10) on a 1920-wide screen and a 90 x 96 box, x becomes 1807 and y becomes
    // 13.
    int x = m_ptCursor.x + 3;
    int y = m_ptCursor.y - 3 - height;
    if (x + line.cx > m_nScreenWidth) x = m_ptCursor.x - 3 - line.cx;
    if (y < 0) y = m_ptCursor.y + 3;
    const CRect box(x, y, x + line.cx, y + height);
    dc.Draw3dRect(&box, kInfoFrameColour, kInfoFrameColour);
    dc.SetBkMode(TRANSPARENT);
    for (int k = 0; k < 6; ++k) dc.TextOut(x + kInfoTextInset, y + k * line.cy, lines[k]);
}

void CCatchScreenDlg::ShowTips(CPoint point) {
    const COLORREF pixel = GetBitmapPixel(m_hFrozen, point.x, point.y);
    // A point outside the frozen bitmap reads as black instead of as CLR_INVALID's channel bytes.
    const COLORREF colour = pixel == CLR_INVALID ? 0 : pixel;
    CString tips;
    tips.Format(L"\r\n\r\n·当前像素RGB (%d,%d,%d)\r\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    if (!m_nSelecting && !m_nHasSelection) tips += L"\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n\r\n·按ESC键或鼠标右键退出";
    if (m_nSelecting && m_nHasSelection) tips += L"\r\n·松开鼠标左键确定截取范围\r\n\r\n·按ESC键退出";
    if (!m_nSelecting && m_nHasSelection)
        tips += L"\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n\r\n·截取范围内双击鼠标左键发送\r\n 图像\r\n\r\n·点击鼠标右键重新选择";
    m_editTips.SetWindowText(tips);
}

// ---------------------------------------------------------------- saving

void CCatchScreenDlg::Save() {
    CUtility& utility = *CUtility::Instance();
    const std::filesystem::path folder = utility.GetFullPath("CatchScreen\\");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The path is set before saving, so it names the attempted file even when the dialog ends with
    // IDCANCEL.
    m_strFilePath = (sys::Utf8::ToWide(folder.string()) + utility.newGUID() + L".bmp").c_str();
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    // Copying from the frozen screen also puts the picture on the clipboard; the bitmap is freed
    // after the write whatever its outcome.
    const HBITMAP bitmap = CopyScreenToBitmap(&selection, true);
    const bool saved = SaveBitmapToFile(bitmap, m_strFilePath);
    DeleteBitmap(bitmap);
    if (saved) return EndDialog(IDOK);
    DropSelection();
    Repaint();
    EndDialog(IDCANCEL);
}

HBITMAP CCatchScreenDlg::CopyScreenToBitmap(const RECT* rect, bool frozen) {
    if (!rect) return nullptr;
    // The rectangle is clipped to the screen: (-20,30,2000,500) on a 1920 x 1080 screen becomes
    // (0,30,1920,500). A rectangle lying wholly off the screen comes out empty and yields null.
    const CRect clipped(std::max(0L, static_cast<long>(rect->left)), std::max(0L, static_cast<long>(rect->top)),
                        std::min(static_cast<long>(m_nScreenWidth), static_cast<long>(rect->right)),
                        std::min(static_cast<long>(m_nScreenHeight), static_cast<long>(rect->bottom)));
    if (clipped.IsRectEmpty()) return nullptr;
    if (!frozen) {
        const HBITMAP screen = CopyScreenBitmap();
        const HBITMAP part = CopyBitmapRect(screen, clipped);
        DeleteBitmap(screen);
        return part;
    }
    const HBITMAP part = CopyBitmapRect(m_hFrozen, clipped);
    if (part) SetClipboardBitmap(part);
    return part;
}

bool CCatchScreenDlg::SaveBitmapToFile(HBITMAP bitmap, const wchar_t* path) {
    CBitmap view;
    BITMAP info;
    if (!bitmap || !path || !view.Attach(bitmap)) return false;
    view.GetBitmap(&info);
    view.Detach();
    if (info.bmWidth <= kSmallest && info.bmHeight <= kSmallest) return false;
    std::vector<BYTE> rows;
    if (!GetDIBRows24(bitmap, rows)) return false;
    const auto imageBytes = static_cast<std::uint32_t>(rows.size());
    // The file header holds the signature, the whole file size, four reserved zero bytes and the
    // 54-byte offset to the pixels; for 15000 pixel bytes, the size field holds 15054.
    std::vector<char> headers{'B', 'M'};
    PutLe(headers, imageBytes + kFileHeaderBytes + kInfoHeaderBytes, 4);
    PutLe(headers, 0, 4);
    PutLe(headers, kFileHeaderBytes + kInfoHeaderBytes, 4);
    // The info header holds its own size, the width, the height, one plane, 24 bits per pixel, no
    // compression and the image size, then four zero fields for resolution and palette counts.
    PutLe(headers, kInfoHeaderBytes, 4);
    PutLe(headers, static_cast<std::uint32_t>(info.bmWidth), 4);
    PutLe(headers, static_cast<std::uint32_t>(info.bmHeight), 4);
    PutLe(headers, 1, 2);
    PutLe(headers, 24, 2);
    PutLe(headers, 0, 4);
    PutLe(headers, imageBytes, 4);
    for (int i = 0; i < 4; ++i) PutLe(headers, 0, 4);
    std::ofstream file(sys::Utf8::FromWide(path), std::ios::binary | std::ios::trunc);
    file.write(headers.data(), static_cast<std::streamsize>(headers.size()));
    file.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    // The result is true only if every write and the flush left the stream good, which also covers
    // a file that could not be opened.
    return static_cast<bool>(file.flush());
}
