/*
 * Shows one stored bulletin at a time from a fixed list of keys handed over by the bulletin list,
 * with previous and next buttons clamped to its ends. Each step reads the bulletin afresh from
 * BulletinTable by key; an unread one is marked read in the table and the owner is told through
 * OnBulletinRead so its row stops being bold. Closing calls OnViewerClosed before the window is
 * destroyed.
 */
#include "bulletins/CSeeBulletinDlg.h"

#include "bulletins/BulletinTable.h"
#include "bulletins/CBulletinDlg.h"
#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "common/DialogButtons.h"
#include "CPaintDC.h"
#include "common/SkinColours.h"
#include "common/TemplateControls.h"

namespace {

using T = TemplateControls;

constexpr int kSeeBulletinWidth = 359;
constexpr int kSeeBulletinHeight = 306;
constexpr COLORREF kSeeBulletinLabelColour = 0x444444;

const bool registeredCSeeBulletinDlg = DialogTemplates::Register(DialogTemplate{
    CSeeBulletinDlg::IDD, kSeeBulletinWidth, kSeeBulletinHeight, WS_POPUP | DS_CENTER, 0, L"公告详细内容",
    {
        T::Control(CSeeBulletinDlg::IDC_MINIMIZE, L"Button", T::At(kSeeBulletinWidth - 60, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CSeeBulletinDlg::IDC_MAXIMIZE, L"Button", T::At(kSeeBulletinWidth - 40, 8, 12, 11), BS_PUSHBUTTON | WS_DISABLED),
        T::Control(CSeeBulletinDlg::IDC_CLOSE, L"Button", T::At(kSeeBulletinWidth - 20, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CSeeBulletinDlg::IDC_SENDER_LABEL, L"Static", T::At(28, 42, 70, 14), SS_LEFT, L"发 布 者："),
        T::Control(CSeeBulletinDlg::IDC_SENDER, L"Edit", T::At(100, 39, 230, 20), ES_AUTOHSCROLL | ES_READONLY),
        T::Control(CSeeBulletinDlg::IDC_TIME_LABEL, L"Static", T::At(28, 70, 70, 14), SS_LEFT, L"发布时间："),
        T::Control(CSeeBulletinDlg::IDC_TIME, L"Edit", T::At(100, 67, 230, 20), ES_AUTOHSCROLL | ES_READONLY),
        T::Control(CSeeBulletinDlg::IDC_CONTENT_LABEL, L"Static", T::At(28, 98, 70, 14), SS_LEFT, L"详细内容："),
        T::Control(CSeeBulletinDlg::IDC_CONTENT, L"Edit", T::At(28, 116, 302, 140),
                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
        T::Control(CSeeBulletinDlg::IDC_PREVIOUS, L"Button", T::At(28, 266, 71, 26), BS_PUSHBUTTON, L"上一条"),
        T::Control(CSeeBulletinDlg::IDC_NEXT, L"Button", T::At(108, 266, 71, 26), BS_PUSHBUTTON, L"下一条"),
        T::Control(CSeeBulletinDlg::IDC_LIST, L"Button", T::At(259, 266, 71, 26), BS_PUSHBUTTON, L"公告列表"),
    }});

}  // namespace

// The key list and starting position are fixed for the dialog's lifetime.
CSeeBulletinDlg::CSeeBulletinDlg(CBulletinDlg* owner, std::vector<int> bulletinIds, int position)
    : CDialog(IDD, nullptr), m_pOwner(owner), m_ids(std::move(bulletinIds)), m_nPosition(position) {}

void CSeeBulletinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    const std::pair<int, CWnd*> controls[] = {
        {IDC_SENDER, &m_editSender},     {IDC_TIME, &m_editTime},           {IDC_CONTENT, &m_editContent},
        {IDC_SENDER_LABEL, &m_stcSender}, {IDC_TIME_LABEL, &m_stcTime},      {IDC_CONTENT_LABEL, &m_stcContent},
        {IDC_PREVIOUS, &m_btnPrevious},  {IDC_NEXT, &m_btnNext},            {IDC_LIST, &m_btnList},
        {IDC_MINIMIZE, &m_btnMinimize},  {IDC_MAXIMIZE, &m_btnMaximize},    {IDC_CLOSE, &m_btnClose},
    };
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CSeeBulletinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(L"公告详细内容");
    SetWindowPos(nullptr, 0, 0, kSeeBulletinWidth, kSeeBulletinHeight, SWP_NOMOVE | SWP_NOZORDER);
    m_paint.SetDlgMode(this);
    m_paint.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    DialogButtons::LayCaptionButtons(kSeeBulletinWidth, m_btnMinimize, m_btnMaximize, m_btnClose);
    for (CTransparentStatic* label : {&m_stcSender, &m_stcTime, &m_stcContent}) label->SetTextColor(kSeeBulletinLabelColour);
    for (CDefaultButton* button : {&m_btnPrevious, &m_btnNext, &m_btnList}) {
        button->SetSkin(L"butDefault");
        button->SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    // The list button shows only when the owner was opened for a single bulletin through
    // ShowBulletinById; a double click in the list clears that flag.
    m_btnList.ShowWindow(m_pOwner->OpenedForOneBulletin() ? SW_SHOW : SW_HIDE);
    // The first bulletin is shown during initialisation, so it is marked read as soon as the
    // viewer opens.
    ShowBulletin();
    return TRUE;
}

void CSeeBulletinDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
    // White body below the caption, leaving the skin's frame edges.
    dc.FillSolidRect(1, 27, client.Width() - 2, client.Height() - 30, kWhite);
    dc.FillSolidRect(4, client.Height() - 3, client.Width() - 7, 2, kWhite);
}

LRESULT CSeeBulletinDlg::OnNcHitTest(CPoint point) {
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

// ------------------------------------------------------------ showing

void CSeeBulletinDlg::ShowBulletin() {
    // Out-of-range positions leave the fields unchanged.
    if (m_nPosition < 0 || m_nPosition >= static_cast<int>(m_ids.size())) return;
    const std::optional<StoredBulletin> bulletin = BulletinTable::Find(m_ids[static_cast<std::size_t>(m_nPosition)]);
    // The key may have been deleted since the list was loaded; the fields are then cleared.
    if (!bulletin) {
        for (CMyEdit* box : {&m_editSender, &m_editTime, &m_editContent}) box->SetWindowText(L"");
        return;
    }
    // The owner is told only when the table actually took the change, so its cached row and the
    // table stay in step.
    if (bulletin->unread && BulletinTable::MarkRead(bulletin->id)) m_pOwner->OnBulletinRead(bulletin->id);
    m_editSender.SetWindowText(SenderOf(bulletin->senderId));
    m_editTime.SetWindowText(bulletin->time.c_str());
    m_editContent.SetWindowText(bulletin->content.c_str());
}

CString CSeeBulletinDlg::SenderOf(int senderId) {
    CInfoMgr& store = *CInfoMgr::Instance();
    // Resolved in order: system sender, the user, a known colleague, otherwise the bare id, e.g.
    // an unknown id 42 shows "42".
    if (senderId == BulletinTable::SYSTEM_SENDER) return L"系统消息";
    if (senderId == store.GetUserId() && store.GetMyInfo()) return store.GetMyInfo()->name.c_str();
    if (const strUserInfo* colleague = store.FindUser(senderId)) return colleague->name.c_str();
    return std::to_wstring(senderId).c_str();
}

void CSeeBulletinDlg::MoveBulletin() {
    const int last = static_cast<int>(m_ids.size()) - 1;
    // Clamped at the last key, e.g. with 3 keys position 2 stays 2 and the same bulletin is
    // reread.
    m_nPosition = m_nPosition < last ? m_nPosition + 1 : last;
    ShowBulletin();
}

// ------------------------------------------------------------ input

void CSeeBulletinDlg::Close() {
    m_pOwner->OnViewerClosed();
    DestroyWindow();
}

BOOL CSeeBulletinDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_PREVIOUS:
            // At position 0 it stays at 0 and rereads the first bulletin.
            if (m_nPosition > 0) --m_nPosition;
            ShowBulletin();
            return TRUE;
        case IDC_NEXT: MoveBulletin(); return TRUE;
        case IDC_LIST:
            // Shows the owner list window; it stays disabled until the viewer closes.
            m_pOwner->ShowWindow(SW_SHOW);
            SetForegroundWindow();
            return TRUE;
        case IDC_CLOSE: Close(); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        // Swallowed so Enter and Esc do not end the dialog.
        case IDOK:
        case IDCANCEL: return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}
