// CChatManagerDlg: skins, layout, maximize and restore, painting.
#include <ctime>

#include "CBrush.h"
#include "CPaintDC.h"
#include "common/LabelFit.h"
#include "records/CChatManagerDlg.h"

namespace {

// The skin table in SkinControls, the placement routines and the paint code all work from these
// fixed colours and pixel sizes, so a changed size must be matched in PlacePanes and PaintPanes.
constexpr COLORREF kChatManagerLabelColour = 0x3D3D3D;
constexpr COLORREF kChatManagerBorderColour = 0xC2BBB8;
constexpr COLORREF kPaneFrameColour = 0xB0ADA9;
constexpr COLORREF kBandColour = 0xFCFAF9;
constexpr COLORREF kBandLineColour = 0xEFD2A5;
constexpr int kHeadTop = 26;
constexpr int kHeadHeight = 49;
constexpr int kHeadLeftPart = 110;
constexpr int kHeadLeftWidth = 160;
constexpr int kRestoreWidth = 800;
constexpr int kRestoreHeight = 600;

// One row of the skin table. The pointer to the button member lets a single loop reach every
// button; a null tip means no tooltip is set.
struct ManagerButtonSkin {
    CDefaultButton CChatManagerDlg::*button;
    const wchar_t* name;
    const wchar_t* tip;
};

}  // namespace

// ---------------------------------------------------------------- skins

void CChatManagerDlg::SkinControls() {
    // Both date buttons share the "butDate" skin. The find and date buttons get no tooltip.
    const ManagerButtonSkin skins[] = {
        {&CChatManagerDlg::m_btnMinimize, L"butMin", L"最小化"},
        {&CChatManagerDlg::m_btnMaximize, L"butMax", L"最大化"},
        {&CChatManagerDlg::m_btnRestore, L"butRestore", L"还原"},
        {&CChatManagerDlg::m_btnClose, L"butClose", L"关闭"},
        {&CChatManagerDlg::m_btnExport, L"butExport", L"导出"},
        {&CChatManagerDlg::m_btnReload, L"butReload", L"刷新"},
        {&CChatManagerDlg::m_btnDelete, L"butDelete", L"删除"},
        {&CChatManagerDlg::m_btnViewUploads, L"butUpLoad", L"查看上传记录"},
        {&CChatManagerDlg::m_btnFind, L"btnFind", nullptr},
        {&CChatManagerDlg::m_btnFromDate, L"butDate", nullptr},
        {&CChatManagerDlg::m_btnToDate, L"butDate", nullptr},
        {&CChatManagerDlg::m_btnUpload, L"butUpLoadFile", L"上传聊天记录"},
        {&CChatManagerDlg::m_btnFirst, L"btnFrist", L"首页"},
        {&CChatManagerDlg::m_btnPrevious, L"btnPrev", L"前一页"},
        {&CChatManagerDlg::m_btnNext, L"btnNext", L"下一页"},
        {&CChatManagerDlg::m_btnLast, L"btnEnd", L"最后一页"},
    };
    for (const ManagerButtonSkin& skin : skins) {
        CDefaultButton& button = this->*skin.button;
        button.SetSkin(skin.name);
        if (skin.tip) button.SetToolTipText(skin.tip);
        button.SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    // PlaceBar puts maximize and restore in the same spot, so only one may show at a time. Restore
    // starts hidden, and Maximize and Restore swap the two.
    m_btnRestore.ShowWindow(SW_HIDE);
    for (CTransparentStatic* label :
         {&m_stcScopeLabel, &m_stcFromLabel, &m_stcToDateLabel, &m_stcToPageLabel, &m_stcPageUnitLabel, &m_stcPage})
        label->SetTextColor(kChatManagerLabelColour);
    m_cboScope.LoadInfo(L"combo", kChatManagerBorderColour);
    m_cboPage.LoadInfo(L"combo", kChatManagerBorderColour);
    for (CMyEdit* box : {&m_editSearch, &m_editFromDate, &m_editToDate}) box->SetBorderColor(kChatManagerBorderColour);
}

// ---------------------------------------------------------------- layout

void CChatManagerDlg::LayoutControls() {
    // Places every control from the current client size; Maximize and Restore rerun it after each
    // move. It also sets both date boxes back to today, rebuilds the uploads address and reloads
    // the head and frame bitmaps, so any relayout drops dates the operator typed.
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    PlaceBar(w);
    PlaceTools(w);
    PlacePanes(w, h);
    PlacePager(w, h);
    FitLabels();
    ResetDates();
    m_strUploadsUrl = OperatorAddress("TermList");
    // Releases the bitmap loaded by an earlier layout before loading it again.
    m_bmpHead.DeleteObject();
    m_bmpHead.LoadFromFile(L"Skin\\Default\\BK_ChatMgrHead.bmp");
    m_paint.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
}

void CChatManagerDlg::PlaceBar(int w) {
    m_btnMinimize.MoveWindow(w - 60, 8, 12, 11);
    m_btnMaximize.MoveWindow(w - 40, 8, 12, 11);
    m_btnRestore.MoveWindow(w - 40, 8, 12, 11);
    m_btnClose.MoveWindow(w - 20, 8, 12, 11);
}

void CChatManagerDlg::PlaceTools(int w) {
    // The tools up to the search box keep fixed left positions. Everything after it is measured
    // from the right edge, and the search box takes the width in between.
    m_btnExport.MoveWindow(11, 36, 30, 30);
    m_btnReload.MoveWindow(49, 36, 30, 30);
    m_btnDelete.MoveWindow(87, 36, 30, 30);
    m_btnViewUploads.MoveWindow(124, 36, 30, 30);
    m_stcScopeLabel.MoveWindow(175, 43, 30, 12);
    m_cboScope.MoveWindow(207, 37, 126, 19);
    // Ends at w - 307, four pixels left of the find button; at w = 800 it is 153 wide.
    m_editSearch.MoveWindow(340, 37, w - 647, 19);
    m_btnFind.MoveWindow(w - 303, 35, 23, 23);
    m_stcFromLabel.MoveWindow(w - 257, 43, 30, 12);
    m_editFromDate.MoveWindow(w - 240, 38, 73, 18);
    m_btnFromDate.MoveWindow(w - 166, 37, 27, 20);
    m_stcToDateLabel.MoveWindow(w - 130, 43, 11, 12);
    m_editToDate.MoveWindow(w - 115, 38, 73, 18);
    m_btnToDate.MoveWindow(w - 41, 37, 27, 20);
}

void CChatManagerDlg::PlacePanes(int w, int h) {
    m_btnUpload.MoveWindow(w - 68, 86, 57, 24);
    // The list and the html page run from y 83 to 40 pixels above the bottom (83 + h - 123 = h -
    // 40). The records edit has the same bottom but starts 28 pixels lower, under the band that
    // PaintPanes fills; the upload button sits in that band.
    m_listPeers.MoveWindow(9, 83, 212, h - 123);
    m_editRecords.MoveWindow(229, 111, w - 237, h - 151);
    // The html page covers the band and the records edit. ViewUploads and ShowRecords swap which
    // of them shows.
    m_htmlPage.MoveWindow(229, 83, w - 237, h - 123);
}

void CChatManagerDlg::PlacePager(int w, int h) {
    m_stcPage.MoveWindow(231, h - 27, 100, 12);
    m_stcToPageLabel.MoveWindow(w - 270, h - 25, 11, 11);
    m_cboPage.MoveWindow(w - 256, h - 29, 61, 19);
    m_stcPageUnitLabel.MoveWindow(w - 194, h - 25, 11, 11);
    // Pager buttons are 36 wide at 44-pixel steps: x = w-177, w-133, w-89, w-45, so the last one
    // ends 9 pixels from the right.
    int x = w - 177;
    for (CDefaultButton* button : {&m_btnFirst, &m_btnPrevious, &m_btnNext, &m_btnLast}) {
        button->MoveWindow(x, h - 30, 36, 20);
        x += 44;
    }
}

// The scope label leads into the scope box; the others stand before or
// after a box with room on their right.
void CChatManagerDlg::FitLabels() {
    LabelFit::GrowToText(m_stcScopeLabel, LabelFit::KEEP_RIGHT);
    for (CTransparentStatic* label : {&m_stcFromLabel, &m_stcToDateLabel, &m_stcToPageLabel, &m_stcPageUnitLabel})
        LabelFit::GrowToText(*label);
}

void CChatManagerDlg::ResetDates() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    CString text;
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The text has the
    // "YYYY-MM-DD" form that CGetDateDlg writes and ChatRecordFilter::AddDays expects.
    text.Format(L"%.4d-%.2d-%.2d", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    m_editFromDate.SetWindowText(text);
    m_editToDate.SetWindowText(text);
}

void CChatManagerDlg::Maximize() {
    CRect area;
    // Fills the area that GetWorkArea reports, then swaps the caption buttons before laying out
    // for the new size.
    GetWorkArea(&area);
    MoveWindow(&area);
    m_btnMaximize.ShowWindow(SW_HIDE);
    m_btnRestore.ShowWindow(SW_SHOW);
    LayoutControls();
    Invalidate();
}

void CChatManagerDlg::Restore() {
    // Centres an 800 by 600 window on the screen: on a screen 1920 pixels wide, x = (1920 - 800) /
    // 2 = 560.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kRestoreWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kRestoreHeight) / 2;
    MoveWindow(x, y, kRestoreWidth, kRestoreHeight);
    LayoutControls();
    m_btnMaximize.ShowWindow(SW_SHOW);
    m_btnRestore.ShowWindow(SW_HIDE);
    Invalidate();
}

// ---------------------------------------------------------------- painting

void CChatManagerDlg::Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
    PaintPanes(dc, client.Width(), client.Height());
    // Posted rather than called, so this paint finishes first. SelectInitialPeer clears the flag,
    // so later paints post nothing more.
    if (m_bSelectOnPaint) PostMessage(WM_SELECT_INITIAL_PEER);
}

void CChatManagerDlg::PaintPanes(CDC& dc, int w, int h) {
    const CSize head = m_bmpHead.GetSize();
    // The head bitmap is drawn in two stretched pieces: its first 110 columns into the 160 pixels
    // from x 1, the rest across from x 161 to w - 1, 49 rows high from y 26. The test keeps the
    // right piece from having no source width.
    if (head.cx > kHeadLeftPart) {
        dc.DrawBitmap(m_bmpHead, CRect(1, kHeadTop, 1 + kHeadLeftWidth, kHeadTop + kHeadHeight),
                      CRect(0, 0, kHeadLeftPart, head.cy));
        dc.DrawBitmap(m_bmpHead, CRect(1 + kHeadLeftWidth, kHeadTop, w - 1, kHeadTop + kHeadHeight),
                      CRect(kHeadLeftPart, 0, head.cx, head.cy));
    }
    CBrush frame(kPaneFrameColour);
    // Each frame lies one pixel outside its control (right and bottom edges exclusive). The list
    // spans 9..221 inside a frame of 8..222, the pane 229..w-8 inside 228..w-7, and both end at h
    // - 40 inside h - 39.
    const CRect list(8, 82, 8 + 214, 82 + h - 121);
    const CRect pane(228, 82, 228 + w - 235, 82 + h - 121);
    dc.FrameRect(&list, &frame);
    dc.FrameRect(&pane, &frame);
    // The band fills the 27 rows between the pane's top (83) and the records edit (111). Its line
    // sits on row 110, one pixel shorter than the band.
    dc.FillSolidRect(229, 83, w - 237, 27, kBandColour);
    dc.FillSolidRect(229, 110, w - 238, 1, kBandLineColour);
}
