/*
 * Runs the send page: a check-box tree of seats filled from the server's seat list, a sorted list
 * of recipient numbers, a box for typed numbers, and the message text. Checked seats and typed
 * numbers are checked through SmsNumbers and added to the list up to MAX_RECIPIENTS, and
 * duplicates are refused. SendSms checks the rights, the text length and the list, then sends one
 * MSG_SMS_SEND frame through the page's link. m_seats keeps the split seat entries, and each tree
 * item's data is its index there.
 */
#include "sms/CSmsSendDlg.h"

#include "CInfoMgr.h"
#include "CMsg.h"
#include "common/CTextInfo.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "common/SkinColours.h"
#include "sms/SmsNumbers.h"
#include "sms/SmsRights.h"
#include "WinApi.h"

namespace {

// Splits the seat list text into one entry per seat.
constexpr wchar_t kSeatSeparator = 0x02;
// Inside a seat entry, separates the leading user number from the phone number.
constexpr wchar_t kNumberSeparator = 0x03;
// In the send payload this ends the message text; kRecipientEnd then ends each number after it.
constexpr char kTextEnd = 0x02;
constexpr char kRecipientEnd = 0x04;
// Typed numbers must be split by the ASCII semicolon; a full-width one is refused with MT0060.
constexpr wchar_t kFullWidthSemicolon = 0xFF1B;
// The limit covers the text and the sender's own name together.
constexpr std::size_t kMaxCharacters = 64;
constexpr COLORREF kSmsSendEditBorder = 0xAEAAA9;
// The root's item data, so the root cannot be taken for a seat index.
constexpr DWORD_PTR kRootData = static_cast<DWORD_PTR>(-1);
const wchar_t* const kRootText = L"坐席列表";
const wchar_t* const kNoTypedNumber = L"手机号码不能为空！";
const wchar_t* const kNoRecipient = L"对不起，用户手机号码不能为空！";
const wchar_t* const kSendFailed = L"发送失败！";

ControlTemplate SmsSendButton(int id, RECT place, const wchar_t* text) {
    return ControlTemplate{id, L"Button", place, WS_VISIBLE | BS_PUSHBUTTON, text};
}

const bool registeredCSmsSendDlg = DialogTemplates::Register(DialogTemplate{
    CSmsSendDlg::IDD, 560, 332, WS_CHILD, 0, L"",
    {
        {CSmsSendDlg::IDC_SEATS, L"SysTreeView32", {42, 32, 169, 175}, WS_VISIBLE | TVS_CHECKBOXES | TVS_HASLINES, L""},
        {CSmsSendDlg::IDC_RECIPIENTS, L"ListBox", {245, 32, 374, 176}, WS_VISIBLE | LBS_SORT | WS_VSCROLL, L""},
        {CSmsSendDlg::IDC_NUMBER, L"Edit", {41, 208, 477, 225}, WS_VISIBLE | ES_AUTOHSCROLL, L""},
        {CSmsSendDlg::IDC_TEXT, L"Edit", {41, 250, 523, 296}, WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, L""},
        SmsSendButton(CSmsSendDlg::IDC_ADD_SEATS, {190, 64, 226, 84}, L"添加"),
        SmsSendButton(CSmsSendDlg::IDC_REMOVE, {190, 100, 226, 120}, L"删除"),
        SmsSendButton(CSmsSendDlg::IDC_ADD_TYPED, {487, 206, 523, 226}, L"添加"),
        SmsSendButton(CSmsSendDlg::IDC_SEND, {402, 306, 473, 332}, L"发送"),
        SmsSendButton(SmsPage::IDC_CLOSE, {477, 306, 548, 332}, L"关闭"),
    }});

CString BoxText(const CWnd& box) {
    CString text;
    box.GetWindowText(text);
    return text;
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    CUtility::Instance()->StringToVector(text, parts, separator);
    return parts;
}

}  // namespace

CSmsSendDlg::CSmsSendDlg(CWnd* parent)
    : SmsPage(IDD, parent, L"Skin\\Default\\BK_SmsSend.bmp", CSmsInfoDlg::SEND, CRect(442, 118, 526, 127)) {}

void CSmsSendDlg::DoDataExchange(CDataExchange* dx) {
    const std::pair<int, CWnd*> controls[] = {
        {IDC_SEATS, &m_treeSeats},         {IDC_RECIPIENTS, &m_listNumbers}, {IDC_NUMBER, &m_editNumber},
        {IDC_TEXT, &m_editText},           {IDC_ADD_SEATS, &m_btnAddSeats},  {IDC_REMOVE, &m_btnRemove},
        {IDC_ADD_TYPED, &m_btnAddTyped},   {IDC_SEND, &m_btnSend},           {IDC_CLOSE, &m_btnClose},
    };
    // Binds each control to its window by id in one pass.
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CSmsSendDlg::OnInitDialog() {
    SmsPage::OnInitDialog();
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    for (CMyEdit* box : {&m_editNumber, &m_editText}) box->SetBorderColor(kSmsSendEditBorder);
    for (CDefaultButton* button : {&m_btnAddSeats, &m_btnRemove, &m_btnAddTyped}) button->SetSkin(L"butRobot");
    for (CDefaultButton* button : {&m_btnSend, &m_btnClose}) {
        button->SetSkin(L"butDefault");
        button->SetTextColor(kButtonTextColour);
    }
    return TRUE;
}

BOOL CSmsSendDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_ADD_SEATS: AddSeatNumbers(); return TRUE;
        case IDC_REMOVE: RemoveNumber(); return TRUE;
        case IDC_ADD_TYPED: AddTypedNumbers(); return TRUE;
        case IDC_SEND: SendSms(); return TRUE;
        default: return SmsPage::OnCommand(wParam, lParam);
    }
}

BOOL CSmsSendDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only clicks on the seat tree are handled here; everything else goes to SmsPage.
    if (!header || header->idFrom != static_cast<UINT_PTR>(IDC_SEATS) || header->code != NM_CLICK)
        return SmsPage::OnNotify(wParam, lParam, result);
    OnSeatClick();
    return TRUE;
}

void CSmsSendDlg::ShowControls(BOOL show) {
    // The send and close buttons are not in this list, so they stay as they are.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_treeSeats, &m_btnAddSeats, &m_btnRemove, &m_editNumber,
                                                       &m_btnAddTyped, &m_listNumbers, &m_editText})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---------------------------------------------------------------- seats

void CSmsSendDlg::FillSeats(std::string_view text) {
    const std::wstring seats = CUtility::Instance()->CToW(text);
    // An empty list, or no users known, leaves the tree as it was.
    if (seats.empty() || CInfoMgr::Instance()->GetUserCount() == 0) return;
    m_treeSeats.DeleteAllItems();
    const HTREEITEM root = m_treeSeats.InsertItem(kRootText);
    m_treeSeats.SetItemData(root, kRootData);
    m_treeSeats.SetCheck(root);
    // Kept so that AddSeat can find each seat's phone number from the item's index.
    m_seats = Split(seats, kSeatSeparator);
    for (std::size_t index = 0; index < m_seats.size(); ++index) {
        const std::size_t separator = m_seats[index].find(kNumberSeparator);
        // An entry without a separator, or with nothing before it, ends the filling there, before
        // the root is expanded.
        if (separator == std::wstring::npos || separator == 0) return;
        // wcstol reads the leading digits and stops at the separator, so an entry that starts with
        // "15" and then the separator looks up user 15.
        const strUserInfo* colleague = CInfoMgr::Instance()->FindUser(std::wcstol(m_seats[index].c_str(), nullptr, 10));
        // Unknown users get no item, but index still counts up, so each item's data still points
        // at its own entry.
        if (!colleague) continue;
        m_treeSeats.SetItemData(m_treeSeats.InsertItem(colleague->name.c_str(), root), index);
    }
    m_treeSeats.Expand(root, TVE_EXPAND);
}

// A click on a check box gives the item's children the state the item is
// about to take.
void CSmsSendDlg::OnSeatClick() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    m_treeSeats.ScreenToClient(&cursor);
    UINT flags = 0;
    const HTREEITEM item = m_treeSeats.HitTest(cursor, &flags);
    // Only clicks on the check box itself count; a click on the label changes nothing.
    if (!item || !(flags & TVHT_ONITEMSTATEICON)) return;
    m_treeSeats.SelectItem(item);
    // NM_CLICK comes before the tree toggles the box, so the new state is the opposite of the one
    // read now.
    const BOOL checked = !m_treeSeats.GetCheck(item);
    for (HTREEITEM child = m_treeSeats.GetChildItem(item); child; child = m_treeSeats.GetNextSiblingItem(child))
        m_treeSeats.SetCheck(child, checked);
}

std::wstring CSmsSendDlg::SeatNumber(const std::wstring& entry) {
    const std::size_t separator = entry.find(kNumberSeparator);
    // Gives everything after the first separator, or an empty string when there is none.
    return separator == std::wstring::npos ? std::wstring() : entry.substr(separator + 1);
}

void CSmsSendDlg::AddSeatNumbers() {
    const HTREEITEM root = m_treeSeats.GetRootItem();
    if (!root) return;
    // The root is unchecked as the seats are taken. The loop stops at the first seat AddSeat
    // refuses because the list is full.
    m_treeSeats.SetCheck(root, FALSE);
    for (HTREEITEM seat = m_treeSeats.GetChildItem(root); seat; seat = m_treeSeats.GetNextSiblingItem(seat))
        if (m_treeSeats.GetCheck(seat) && !AddSeat(seat)) return;
}

bool CSmsSendDlg::AddSeat(HTREEITEM seat) {
    const CTextInfo& texts = *CTextInfo::Instance();
    const DWORD_PTR index = m_treeSeats.GetItemData(seat);
    // An index beyond m_seats, such as the root's, gives an empty number, which then fails the
    // length check.
    const std::wstring number = index < m_seats.size() ? SeatNumber(m_seats[index]) : std::wstring();
    const CString name = m_treeSeats.GetItemText(seat);
    // A bad number warns and returns true, so the other checked seats are still tried; this seat
    // stays checked.
    if (number.size() != SmsNumbers::LENGTH || !SmsNumbers::HasPrefixFor(SmsNumbers::Use::Seat, number)) {
        Warn(texts.Fill(CTextInfo::MT1005, name));
        return true;
    }
    if (m_listNumbers.GetCount() >= MAX_RECIPIENTS) {
        Warn(texts.Get(CTextInfo::MT0059));
        return false;
    }
    if (Holds(number)) Warn(texts.Fill(CTextInfo::MT1006, name));
    else m_listNumbers.AddString(number.c_str());
    // Whether it was added or already present, the seat is unchecked.
    m_treeSeats.SetCheck(seat, FALSE);
    return true;
}

// ---------------------------------------------------------------- typed numbers

void CSmsSendDlg::AddTypedNumbers() {
    const std::wstring typed = BoxText(m_editNumber).str();
    if (typed.empty()) return Warn(kNoTypedNumber);
    // The box is cleared before the checks, so refused input is not kept.
    m_editNumber.SetWindowText(L"");
    // The search starts at the second character.
    if (typed.find(kFullWidthSemicolon, 1) != std::wstring::npos)
        return Tell(CTextInfo::Instance()->Get(CTextInfo::MT0060));
    // Each piece is checked on its own. The first false, which means the list is full, drops the
    // rest.
    for (const std::wstring& piece : Split(typed, L';'))
        if (!AddTyped(piece)) return;
}

bool CSmsSendDlg::AddTyped(const std::wstring& piece) {
    const CTextInfo& texts = *CTextInfo::Instance();
    // A piece of any other length, an empty one included, is skipped without a message.
    if (piece.size() != SmsNumbers::LENGTH) return true;
    if (!SmsNumbers::HasPrefixFor(SmsNumbers::Use::Send, piece)) {
        Warn(texts.Fill(CTextInfo::MT1007, CString(piece)));
        return true;
    }
    if (m_listNumbers.GetCount() >= MAX_RECIPIENTS) {
        Tell(texts.Get(CTextInfo::MT0059));
        return false;
    }
    if (Holds(piece)) Tell(texts.Fill(CTextInfo::MT1011, CString(piece)));
    else m_listNumbers.AddString(piece.c_str());
    return true;
}

void CSmsSendDlg::RemoveNumber() {
    const int selected = m_listNumbers.GetCurSel();
    if (selected == LB_ERR) return Warn(CTextInfo::Instance()->Get(CTextInfo::MT0038));
    m_listNumbers.DeleteString(selected);
}

bool CSmsSendDlg::Holds(const std::wstring& number) const {
    // Reads the whole list box again on each call.
    const std::vector<std::wstring> numbers = Recipients();
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

std::vector<std::wstring> CSmsSendDlg::Recipients() const {
    std::vector<std::wstring> numbers;
    for (int entry = 0; entry < m_listNumbers.GetCount(); ++entry) {
        CString number;
        m_listNumbers.GetText(entry, number);
        numbers.push_back(number.str());
    }
    return numbers;
}

// ---------------------------------------------------------------- send

void CSmsSendDlg::SendSms() {
    const CTextInfo& texts = *CTextInfo::Instance();
    if (!SmsRights::Granted()) return Warn(texts.Get(CTextInfo::MT0061));
    // The trimmed text is measured in wide characters against the limit below.
    const std::wstring text = Trimmed(BoxText(m_editText));
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    const std::size_t ownName = me ? me->name.size() : 0;
    // For example, an own name of 4 characters leaves 64 - 4 = 60 characters for the text. Without
    // the sender's own info the whole 64 is allowed.
    const int limit = static_cast<int>(kMaxCharacters) - static_cast<int>(ownName);
    if (static_cast<int>(text.size()) > limit) return Warn(texts.Fill(CTextInfo::MT1008, limit));
    if (m_listNumbers.GetCount() == 0) return Warn(kNoRecipient);
    // An empty text is checked after the list and returns without a message.
    if (text.empty()) return;
    CUtility& utility = *CUtility::Instance();
    // The payload is the converted text, then kTextEnd, then each number followed by
    // kRecipientEnd.
    std::string payload = utility.WToC(text) + kTextEnd;
    for (const std::wstring& number : Recipients())
        if (SmsNumbers::HasPrefixFor(SmsNumbers::Use::Send, number)) payload += utility.WToC(number) + kRecipientEnd;
    CMsg* link = Link();
    // The size is sent as a short. On failure the text stays in the box.
    if (!link || !link->Send(MSG_SMS_SEND, payload.data(), static_cast<short>(payload.size()))) return Warn(kSendFailed);
    m_editText.SetWindowText(L"");
    Warn(texts.Get(CTextInfo::MT0062));
}
