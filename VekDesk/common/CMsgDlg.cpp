#include "common/CMsgDlg.h"

#include <algorithm>

#include "CClientDC.h"
#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "CPaintDC.h"

namespace {

constexpr int TEXT_LEFT = 63;
constexpr int TEXT_TOP = 50;
constexpr int HIGHEST_TEXT_TOP = 38;
constexpr int TEXT_RISE_PER_LINE = 4;
constexpr int LOWEST_TEXT_END = 73;
constexpr int BUTTON_BAND = 45;
constexpr int SIDES = 83;
constexpr int NARROWEST_OK_BOX = 112;
constexpr int NARROWEST_YES_NO_BOX = 169;
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 77;
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT TIMER_TIME_OUT = 1;

const bool registeredCMsgDlg = DialogTemplates::Register(DialogTemplate{
    CMsgDlg::IDD, 200, 118, WS_POPUP | WS_SYSMENU, 0, L"Vekora",
    {
        {CMsgDlg::IDC_ICON, L"Static", {14, 41, 46, 73}, SS_BITMAP, L""},
        {CMsgDlg::IDC_CLOSE, L"Button", {178, 7, 190, 18}, BS_PUSHBUTTON, L""},
        {CMsgDlg::IDC_YES, L"Button", {20, 83, 92, 109}, BS_PUSHBUTTON | WS_TABSTOP, L"YES(&Y)"},
        {CMsgDlg::IDC_NO, L"Button", {97, 83, 169, 109}, BS_PUSHBUTTON | WS_TABSTOP, L"NO(&N)"},
        // The text is the caller's: an ampersand in it is shown, not taken as a mnemonic.
        {CMsgDlg::IDC_TEXT, L"Static", {63, 50, 180, 70}, SS_LEFT | SS_NOPREFIX, L""},
    }});

// Lines split at line feeds; a trailing line feed adds no line.
std::vector<CString> LinesOf(const CString& text) {
    std::vector<CString> lines;
    const std::wstring& all = text.str();
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = std::min(all.find(L'\n', start), all.size());
        lines.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool HasLineFeed(const CString& text) { return text.str().find(L'\n') != std::wstring::npos; }

}  // namespace

std::deque<int> CMsgDlg::answers_;
std::optional<int> CMsgDlg::standingAnswer_;
std::vector<CMsgDlg::ShownBox> CMsgDlg::answered_;
std::vector<CMsgDlg*> CMsgDlg::shown_;

CMsgDlg::CMsgDlg(CWnd* parent) : CDialog(IDD, parent) {}

CMsgDlg::~CMsgDlg() { std::erase(shown_, this); }

void CMsgDlg::EndEvery(int result) {
    standingAnswer_ = result;
    for (CMsgDlg* box : std::vector<CMsgDlg*>(shown_)) box->EndDialog(result);
}

void CMsgDlg::AnswerNext(int result) { answers_.push_back(result); }

void CMsgDlg::AnswerEvery(std::optional<int> result) { standingAnswer_ = result; }

std::optional<int> CMsgDlg::TakeAnswer(const ShownBox& box) {
    std::optional<int> result = standingAnswer_;
    if (!answers_.empty()) {
        result = answers_.front();
        answers_.pop_front();
    }
    if (result) answered_.push_back(box);
    return result;
}

std::vector<CMsgDlg::ShownBox> CMsgDlg::TakeAnsweredBoxes() { return std::exchange(answered_, {}); }

void CMsgDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ICON, m_icon);
    DDX_Control(dx, IDC_CLOSE, m_close);
    DDX_Control(dx, IDC_YES, m_yes);
    DDX_Control(dx, IDC_NO, m_no);
    DDX_Control(dx, IDC_TEXT, m_textLabel);
}

bool CMsgDlg::IsYesNo() const { return (m_flags & MB_TYPEMASK) == MB_YESNO; }

int CMsgDlg::YesResult() const { return (m_flags & MB_YESNO) ? IDYES : IDOK; }

BOOL CMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    m_paint.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    m_textLabel.SetFont(&CInfoMgr::Instance()->Font);
    const CSize text = MeasureText();
    const int top = TextTop();
    m_textLabel.MoveWindow(TEXT_LEFT, top, text.cx, text.cy);
    m_textLabel.SetWindowText(m_text);
    const int height = std::max(top + text.cy, LOWEST_TEXT_END) + BUTTON_BAND;
    int width = text.cx + SIDES;
    width = std::max(width, IsYesNo() ? NARROWEST_YES_NO_BOX : NARROWEST_OK_BOX);
    PlaceButtons(width, height);
    PlaceBox(width, height);
    PlaceCloseButton(width);
    ShowIcon();
    if (m_timeOut > 0) SetTimer(TIMER_TIME_OUT, static_cast<UINT>(m_timeOut));
    shown_.push_back(this);
    return TRUE;
}

CSize CMsgDlg::MeasureText() const {
    CClientDC dc(const_cast<CTransparentStatic*>(&m_textLabel));
    dc.SelectObject(&CInfoMgr::Instance()->Font);
    if (!HasLineFeed(m_text)) return dc.GetTextExtent(m_text);
    CSize size(0, 0);
    for (const CString& line : LinesOf(m_text)) {
        const CSize extent = dc.GetTextExtent(line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy + 1;
    }
    return size;
}

int CMsgDlg::TextTop() const {
    if (!HasLineFeed(m_text)) return TEXT_TOP;
    const int lines = static_cast<int>(LinesOf(m_text).size());
    return std::max(TEXT_TOP - TEXT_RISE_PER_LINE * lines, HIGHEST_TEXT_TOP);
}

void CMsgDlg::PlaceButtons(int width, int height) {
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    m_yes.MoveWindow(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT - 1);
    m_yes.SetSkin(L"butDefault");
    m_yes.SetWindowText(L"YES(&Y)");
    m_yes.SetCursor(hand);
    const int top = height - 35;
    if (IsYesNo()) {
        m_close.EnableWindow(FALSE);
        const int left = (width - 149) / 2;
        m_yes.MoveWindow(left, top, BUTTON_WIDTH, BUTTON_HEIGHT);
        m_no.MoveWindow(left + BUTTON_GAP, top, BUTTON_WIDTH, BUTTON_HEIGHT);
        m_no.SetSkin(L"butDefault");
        m_no.SetWindowText(L"NO(&N)");
        m_no.SetCursor(hand);
    } else {
        m_no.ShowWindow(SW_HIDE);
        m_yes.MoveWindow((width - BUTTON_WIDTH) / 2, top, BUTTON_WIDTH, BUTTON_HEIGHT);
        m_yes.SetWindowText(L"OK");
    }
}

// Centred on a visible owner; on the screen when there is none, or when it is
// minimised or lies off the screen to the left or top.
void CMsgDlg::PlaceBox(int width, int height) {
    CRect around(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CWnd* owner = CWnd::FromHandle(m_owner);
    if (owner && owner->IsWindowVisible() && !owner->IsIconic()) {
        owner->ShowWindow(SW_SHOWDEFAULT);
        CRect ownerRect;
        owner->GetWindowRect(&ownerRect);
        if (ownerRect.left >= 0 && ownerRect.top >= 0) around = ownerRect;
    }
    SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), around.left + (around.Width() - width) / 2,
                 around.top + (around.Height() - height) / 2, width, height, SWP_SHOWWINDOW);
}

void CMsgDlg::PlaceCloseButton(int width) {
    m_close.MoveWindow(width - 22, 7, 12, 11);
    m_close.SetSkin(L"butClose");
    m_close.SetToolTipText(L"关闭");
    m_close.SetCursor(LoadCursor(nullptr, IDC_HAND));
}

void CMsgDlg::ShowIcon() {
    CRect icon;
    m_icon.GetWindowRect(&icon);
    m_icon.MoveWindow(14, 41, icon.Width(), icon.Height());
    const wchar_t* picture = (m_flags & MB_ICONMASK) == MB_ICONERROR ? L"Errore.bmp" : L"Information.bmp";
    iconPicture_.Load(CString(L"Skin\\Default\\") + picture);
    m_icon.SetBitmap(iconPicture_.GetSafeHandle());
}

BOOL CMsgDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_YES:
        case IDOK: EndDialog(YesResult()); return TRUE;
        case IDC_NO: EndDialog(IDNO); return TRUE;
        case IDC_CLOSE: EndDialog(IDCANCEL); return TRUE;
        // Escape must not close the box.
        case IDCANCEL: return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CMsgDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == 'N') {
        EndDialog(IDNO);
        return TRUE;
    }
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == 'Y') {
        EndDialog(YesResult());
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CMsgDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return TRUE;
        case WM_NCHITTEST:
            if (CaptionHitTest::IsInCaption(*this, CPoint(lParam))) return HTCAPTION;
            return CDialog::WindowProc(message, wParam, lParam);
        case WM_TIMER: EndDialog(RESULT_TIMED_OUT); return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CMsgDlg::Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
    m_paint.SetDlgMode(this);
}
