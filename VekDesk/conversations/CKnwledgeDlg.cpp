#include "conversations/CKnwledgeDlg.h"

#include "conversations/CInfoDlg.h"
#include "DialogTemplate.h"

namespace {

const bool registeredCKnwledgeDlg = DialogTemplates::Register(DialogTemplate{CKnwledgeDlg::IDD, 260, 270, WS_POPUP, 0, L"", {}});

constexpr int kInsetLeft = 22;
constexpr int kInsetTop = 10;
constexpr int kInsetRight = 10;
constexpr int kInsetBottom = 12;
constexpr int kFullPercent = 100;

}  // namespace

CKnwledgeDlg::CKnwledgeDlg(CWnd* owner) : CDialog(IDD, owner), m_pOwner(owner) {}

CKnwledgeDlg::~CKnwledgeDlg() {
    if (!m_pInfoDlg) return;
    m_pInfoDlg->DestroyWindow();
    delete m_pInfoDlg;
}

BOOL CKnwledgeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_picture.LoadFromFile(L"Skin\\Default\\BK_know.png");
    UpdateLayered(255);
    m_pInfoDlg = new CInfoDlg(this);
    m_pInfoDlg->Create(CInfoDlg::IDD, this);
    m_pInfoDlg->m_pHost = m_pOwner;
    // It shows with an entry, laid over the pop-up; shown now it would stand empty at the screen's centre.
    return TRUE;
}

BOOL CKnwledgeDlg::UpdateLayered(int percent) {
    if (percent < 0 || percent > kFullPercent) percent = kFullPercent;
    const auto alpha = static_cast<BYTE>(percent * 255 / kFullPercent);
    if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
    return UpdateLayeredWindow(m_picture, alpha);
}

void CKnwledgeDlg::SetTitle(const CString& title) {
    if (m_pInfoDlg) m_pInfoDlg->SetTitle(title);
}

void CKnwledgeDlg::SetContent(const CString& content) {
    m_content = content;
    if (m_pInfoDlg) m_pInfoDlg->SetContent(content);
}

CRect CKnwledgeDlg::InfoPlace() const {
    CRect place;
    GetWindowRect(&place);
    return CRect(place.left + kInsetLeft, place.top + kInsetTop, place.right - kInsetRight,
                 place.bottom - kInsetBottom);
}

void CKnwledgeDlg::LayoutInfo() {
    if (!m_pInfoDlg) return;
    const CRect place = InfoPlace();
    m_pInfoDlg->MoveWindow(&place);
    m_pInfoDlg->ShowWindow(SW_SHOW);
}

void CKnwledgeDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    if (!m_pInfoDlg || !m_pInfoDlg->GetSafeHwnd()) return;
    const CRect place = InfoPlace();
    m_pInfoDlg->MoveWindow(&place);
}

void CKnwledgeDlg::HideAll() {
    if (m_pInfoDlg) m_pInfoDlg->ShowWindow(SW_HIDE);
    ShowWindow(SW_HIDE);
}

LRESULT CKnwledgeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE: return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CKnwledgeDlg::OnTimer(UINT_PTR id) {
    if (id != TIMER_AUTO_HIDE) return CDialog::OnTimer(id);
    OnAutoHideTick();
}

// The owner's hide request waits until the mouse has been inside and left.
void CKnwledgeDlg::OnAutoHideTick() {
    CRect place;
    GetWindowRect(&place);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (place.PtInRect(CPoint(cursor.x, cursor.y))) {
        m_waiting = 0;
    } else if (m_waiting == 0) {
        KillTimer(TIMER_AUTO_HIDE);
        HideAll();
    }
}
