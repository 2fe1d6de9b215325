// CClassicDlg: the controls, their skins and places, the bulletin strip and
// the painting.
#include <algorithm>

#include "CDC.h"
#include "CInfoMgr.h"
#include "CPaint.h"
#include "CPaintDC.h"
#include "CPen.h"
#include "CUtility.h"
#include "classic/CClassicDlg.h"
#include "DialogTemplate.h"

namespace {

// Visible plain push buttons; the look comes from the skin set in SkinButtons.
constexpr DWORD kClassicButton = WS_VISIBLE | BS_PUSHBUTTON;
// Auto radio buttons: with WS_GROUP on IDC_CONTACTS the two tabs form one group, and a click moves
// the check between them.
constexpr DWORD kTab = WS_VISIBLE | BS_AUTORADIOBUTTON;

// Registered during static initialisation, before any window is made. Every control has an empty
// rectangle ({}), because SkinButtons and SkinLabels place them all. Those without WS_VISIBLE
// start hidden.
const bool registeredCClassicDlg = DialogTemplates::Register(DialogTemplate{
    CClassicDlg::IDD, CClassicDlg::WIDTH, CClassicDlg::HEIGHT, WS_POPUP | WS_SYSMENU, 0, L"Vek",
    {
        {CClassicDlg::IDC_MIN, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_MAX, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_CLOSE, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_MENU, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_CHANGE, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_CAPTION, L"Static", {}, WS_VISIBLE | SS_NOPREFIX, L"VekVekora"},
        {CClassicDlg::IDC_HEAD, L"Static", {}, SS_BITMAP | SS_NOTIFY, L""},
        {CClassicDlg::IDC_TITLE, L"Static", {}, WS_VISIBLE | SS_NOPREFIX, L""},
        {CClassicDlg::IDC_OWN_NAME, L"Static", {}, WS_VISIBLE | SS_NOPREFIX, L""},
        {CClassicDlg::IDC_CONTACTS, L"Button", {}, kTab | WS_GROUP, L"联系人列表"},
        {CClassicDlg::IDC_VISITORS_TAB, L"Button", {}, kTab, L"呼叫队列"},
        {CClassicDlg::IDC_LEAVE_WORD, L"Button", {}, kClassicButton | WS_GROUP, L"(0)"},
        {CClassicDlg::IDC_BULLETIN, L"Button", {}, kClassicButton, L"(0)"},
        {CClassicDlg::IDC_NOTICE_ICON, L"Button", {}, BS_PUSHBUTTON, L""},
        {CClassicDlg::IDC_NOTICE_LINE, L"Static", {}, SS_NOPREFIX | SS_NOTIFY, L""},
        {CClassicDlg::IDC_TREE, L"SysTreeView32", {}, WS_VISIBLE, L""},
        {CClassicDlg::IDC_VISITORS, L"SysListView32", {}, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, L""},
        {CClassicDlg::IDC_AUTO_ACCEPT, L"Button", {}, BS_AUTOCHECKBOX, L"自动接受访客呼叫"},
        {CClassicDlg::IDC_FIND_EDIT, L"Edit", {}, WS_VISIBLE | ES_AUTOHSCROLL, CClassicDlg::FIND_PLACEHOLDER},
        {CClassicDlg::IDC_FIND, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_FIND_CLOSE, L"Button", {}, BS_PUSHBUTTON, L""},
        {CClassicDlg::IDC_SMS, L"Button", {}, kClassicButton, L"短信平台"},
        {CClassicDlg::IDC_PREV, L"Button", {}, kClassicButton | WS_DISABLED, L""},
        {CClassicDlg::IDC_NEXT, L"Button", {}, kClassicButton | WS_DISABLED, L""},
        {CClassicDlg::IDC_CRM, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_DATA, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_SEAT, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_OPTIONS, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_ROBOT, L"Button", {}, kClassicButton, L""},
        {CClassicDlg::IDC_PHRASES, L"Button", {}, kClassicButton, L""},
    }});

// Places from the client's right (W) or bottom (H) edge are negative here.
struct ButtonRow {
    // Must match the buttons_ slot at the same index; DoDataExchange binds buttons_[i] to
    // kButtons[i].id.
    int id;
    const wchar_t* skin;
    // mode and textOffset go to SetSkin unchanged; only the two counter buttons use 1 and 20.
    int mode;
    int textOffset;
    // Negative left or top values are resolved by FromEdge, e.g. left -76 in a client 287 wide
    // gives 211.
    int left, top, width, height;
    const wchar_t* toolTip;
    // kNoColour (0) means the row keeps its default text colour.
    COLORREF textColour;
    // Only honoured when CInfoMgr's BoldFont has a handle.
    bool bold;
};

constexpr COLORREF kCaptionColour = 0x797777;
constexpr COLORREF kCounterColour = 0xCF6E4D;
constexpr COLORREF kSmsColour = 0x554F4A;
// Marks a row that sets no text colour.
constexpr COLORREF kNoColour = 0;

// One row per buttons_ slot, 21 in all. IDC_FIND and IDC_FIND_CLOSE share one place: -140, -107 in
// a 287 x 574 client gives 147, 467, just right of the find edit (8 + 139). IDC_FIND_CLOSE starts
// hidden, so IDC_FIND is what shows.
constexpr ButtonRow kButtons[] = {
    {CClassicDlg::IDC_MIN, L"butMin", 0, 0, 233, 8, 12, 11, L"最小化", kNoColour, false},
    {CClassicDlg::IDC_MAX, L"butMax", 0, 0, 252, 8, 12, 11, L"最大化", kNoColour, false},
    {CClassicDlg::IDC_CLOSE, L"butClose", 0, 0, 271, 8, 12, 11, L"关闭", kNoColour, false},
    {CClassicDlg::IDC_MENU, L"butMenu", 0, 0, 114, 7, 17, 14, L"主菜单", kNoColour, false},
    {CClassicDlg::IDC_CHANGE, L"butChange", 0, 0, -76, 9, 9, 8, L"综合模式", kNoColour, false},
    {CClassicDlg::IDC_CONTACTS, L"butTab", 0, 0, 8, 102, 87, 23, nullptr, kCaptionColour, true},
    {CClassicDlg::IDC_VISITORS_TAB, L"butTab", 0, 0, 96, 102, 87, 23, nullptr, kCaptionColour, true},
    {CClassicDlg::IDC_LEAVE_WORD, L"butMessage", 1, 20, 199, 105, 40, 13, L"最新留言", kCounterColour, false},
    {CClassicDlg::IDC_BULLETIN, L"butNotice", 1, 20, 244, 105, 40, 14, L"最新公告", kCounterColour, false},
    {CClassicDlg::IDC_NOTICE_ICON, L"butIcon", 0, 0, 11, 132, 15, 16, nullptr, kNoColour, false},
    {CClassicDlg::IDC_FIND, L"search", 0, 0, -140, -107, 22, 19, L"查找", kNoColour, false},
    {CClassicDlg::IDC_FIND_CLOSE, L"searchClose", 0, 0, -140, -107, 22, 19, L"关闭", kNoColour, false},
    {CClassicDlg::IDC_SMS, L"butRobot", 0, 0, 208, 466, 75, 21, nullptr, kSmsColour, false},
    {CClassicDlg::IDC_PREV, L"butPrev", 0, 0, 5, 516, 5, 9, L"左移", kNoColour, false},
    {CClassicDlg::IDC_NEXT, L"butNext", 0, 0, 275, 516, 5, 9, L"左移", kNoColour, false},
    {CClassicDlg::IDC_CRM, L"butOne", 0, 0, 32, 508, 26, 33, L"客户管理", kNoColour, false},
    {CClassicDlg::IDC_DATA, L"butTwo", 0, 0, 71, 508, 26, 33, L"数据分析", kNoColour, false},
    {CClassicDlg::IDC_SEAT, L"butThree", 0, 0, 110, 508, 26, 33, L"坐席管理", kNoColour, false},
    {CClassicDlg::IDC_OPTIONS, L"butFour", 0, 0, 149, 508, 26, 33, L"选项设置", kNoColour, false},
    {CClassicDlg::IDC_ROBOT, L"butFive", 0, 0, 188, 508, 26, 33, L"机器人设置", kNoColour, false},
    {CClassicDlg::IDC_PHRASES, L"butSix", 0, 0, 227, 508, 26, 33, L"常用语设置", kNoColour, false},
};

// Shown later: the visitors view, the find close button, the state picture
// with the first state, the bulletin strip.
constexpr int kHiddenAtFirst[] = {CClassicDlg::IDC_VISITORS,   CClassicDlg::IDC_AUTO_ACCEPT, CClassicDlg::IDC_FIND_CLOSE,
                                  CClassicDlg::IDC_HEAD,       CClassicDlg::IDC_NOTICE_ICON, CClassicDlg::IDC_NOTICE_LINE};

// The tool buttons a user who is no administrator sees, closed up.
constexpr int kUserToolButtons[] = {CClassicDlg::IDC_OPTIONS, CClassicDlg::IDC_ROBOT, CClassicDlg::IDC_PHRASES};
// Lefts for options, robot and phrases once the seat button is hidden. They take the slots of
// seat, options and robot from kButtons (110, 149, 188), closing the gap.
constexpr int kUserToolLefts[] = {110, 149, 188};
// Same top and size as the kButtons rows, so only the left changes.
constexpr int kToolTop = 508;
constexpr int kToolSize[] = {26, 33};

constexpr COLORREF kClassicTitleColour = 0x454545;
constexpr COLORREF kAutoAcceptColour = 0x464646;
constexpr COLORREF kNoticeLineColour = 0xC37655;
constexpr COLORREF kClassicEditBorder = 0xFFFFFF;
constexpr COLORREF kClassicLineColour = 0xC3C3C3;
constexpr COLORREF kStripColour = 0xF2E8D7;
// Also the size of the piece cut from background_ for the line: 250 x 16.
const CRect kNoticeLinePlace(CPoint(30, 132), CSize(250, 16));
// The point in background_ where that piece is copied from.
const CPoint kNoticeBackgroundOrigin(1, 130);
// The strip drawn from y 127 is 28 high. While it shows, the tree and list drop by 38, so they
// start at 167, below the strip's end at 155.
constexpr int kStripTop = 127;
constexpr int kStripHeight = 28;
constexpr int kStripDrop = 38;
// Band runs from the tab row down to 84 above the client's bottom.
constexpr int kBandTop = 125;
constexpr int kBandBottomGap = 84;

// Negative values are offsets from the edge, e.g. FromEdge(-107, 574) is 467; zero and positive
// values are kept.
int FromEdge(int value, int edge) { return value < 0 ? edge + value : value; }

}  // namespace

void CClassicDlg::DoDataExchange(CDataExchange* dx) {
    CMainWindowDlg::DoDataExchange(dx);
    // Breaks the build if kButtons and buttons_ differ in count, since the loop below indexes both
    // with the same i.
    static_assert(std::size(kButtons) == std::tuple_size_v<decltype(buttons_)>);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) DDX_Control(dx, kButtons[i].id, buttons_[i]);
    DDX_Control(dx, IDC_CAPTION, caption_);
    DDX_Control(dx, IDC_FIND_EDIT, findEdit_);
    DDX_Control(dx, IDC_NOTICE_LINE, noticeLine_);
}

void CClassicDlg::SetSkin() {
    SkinButtons();
    SkinLabels();
    // Hides the visitors view, the find close button and the strip; ShowView and SetSeeNotice show
    // them later.
    for (const int id : kHiddenAtFirst) GetDlgItem(id)->ShowWindow(SW_HIDE);
    // Matches the contacts view that shows at start; the visitors tab stays unchecked.
    CheckDlgButton(IDC_CONTACTS, BST_CHECKED);
    // stripShown_ is still 0 here, so the tree and list start without the drop.
    PlaceTreeAndList();
}

void CClassicDlg::SkinButtons() {
    CRect client;
    GetClientRect(&client);
    // Points at CInfoMgr's shared font; SetFont is skipped while it has no handle, leaving the
    // control's default font.
    CFont* bold = &CInfoMgr::Instance()->BoldFont;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        CDefaultButton& button = buttons_[i];
        button.SetSkin(row.skin, row.mode, row.textOffset);
        button.MoveWindow(FromEdge(row.left, client.Width()), FromEdge(row.top, client.Height()), row.width,
                          row.height);
        if (row.toolTip) button.SetToolTipText(row.toolTip);
        if (row.textColour != kNoColour) button.SetTextColor(row.textColour);
        if (row.bold && bold->GetSafeHandle()) button.SetFont(bold);
        button.SetCursor(handCursor_);
    }
    autoAccept_.SetSkin(L"check", 1, 18);
    // Not in kButtons; placed from the client's bottom, e.g. 574 - 104 = 470.
    autoAccept_.MoveWindow(9, client.Height() - 104, 130, 13);
    autoAccept_.SetTextColor(kAutoAcceptColour);
    if (bold->GetSafeHandle()) autoAccept_.SetFont(bold);
    autoAccept_.SetCursor(handCursor_);
}

void CClassicDlg::SkinLabels() {
    CRect client;
    GetClientRect(&client);
    CFont* bold = &CInfoMgr::Instance()->BoldFont;
    caption_.MoveWindow(30, 7, 100, 20);
    caption_.SetTextColor(kCaptionColour);
    if (bold->GetSafeHandle()) caption_.SetFont(bold);
    // IDC_HEAD has no member control, so it is moved through GetDlgItem.
    GetDlgItem(IDC_HEAD)->MoveWindow(21, 40, 46, 46);
    title_.MoveWindow(75, 43, 173, 18);
    title_.SetTextColor(kClassicTitleColour);
    ownName_.MoveWindow(75, 68, 130, 13);
    // The edit is 106 above the bottom, inside the rounded box OnPaint draws from Height-108 to
    // Height-87.
    findEdit_.MoveWindow(8, client.Height() - 106, 139, 17);
    findEdit_.SetBorderColor(kClassicEditBorder);
    noticeLine_.MoveWindow(&kNoticeLinePlace);
    noticeLine_.SetTextColor(kNoticeLineColour);
    noticeLine_.SetCursor(handCursor_);
    CutNoticeBackground();
}

// The line shows the window's own background under its text.
void CClassicDlg::CutNoticeBackground() {
    // Without the background bitmap nothing is cut and the line's background is never set.
    if (!background_.GetSafeHandle()) return;
    CBitmap piece;
    piece.CreateBitmap(kNoticeLinePlace.Width(), kNoticeLinePlace.Height());
    CDC source;
    CDC target;
    source.CreateCompatibleDC(nullptr);
    target.CreateCompatibleDC(nullptr);
    CBitmap* sourceBefore = source.SelectObject(&background_);
    CBitmap* targetBefore = target.SelectObject(&piece);
    target.BitBlt(0, 0, kNoticeLinePlace.Width(), kNoticeLinePlace.Height(), &source, kNoticeBackgroundOrigin.x,
                  kNoticeBackgroundOrigin.y, SRCCOPY);
    // The previous bitmaps go back before the DCs are destroyed, so neither bitmap is left
    // selected into a DC.
    source.SelectObject(sourceBefore);
    target.SelectObject(targetBefore);
    // Detach hands the handle to the line, so piece's destructor does not free it.
    noticeLine_.SetBackground(piece.Detach());
}

void CClassicDlg::SetTapUI() {
    // Administrators keep the kButtons layout, seat button included.
    if (CUtility::Instance()->IsAdmin(OwnUserId())) return;
    GetDlgItem(IDC_SEAT)->ShowWindow(SW_HIDE);
    // Each of the three moves one slot left into the seat button's gap, e.g. IDC_OPTIONS from 149
    // to 110.
    for (std::size_t i = 0; i < std::size(kUserToolButtons); ++i) {
        GetDlgItem(kUserToolButtons[i])->MoveWindow(kUserToolLefts[i], kToolTop, kToolSize[0], kToolSize[1]);
    }
}

void CClassicDlg::SetSeeNotice(int show) {
    // Callers in this class pass 0 or 1; IsStripShown and OnPaint test for exactly 1.
    stripShown_ = show;
    const int command = show ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_NOTICE_ICON)->ShowWindow(command);
    noticeLine_.ShowWindow(command);
    // Re-laid out before the repaint, so the tree and list move off the strip before it is drawn.
    PlaceTreeAndList();
    Invalidate();
}

void CClassicDlg::PlaceTreeAndList() {
    CRect client;
    GetClientRect(&client);
    const int drop = stripShown_ ? kStripDrop : 0;
    // With the strip shown both controls start 38 lower and are 38 shorter, so the bottom stays
    // put: the tree's 129..462 becomes 167..462.
    tree_.MoveWindow(14, 129 + drop, 270, 333 - drop);
    visitors_.MoveWindow(2, 129 + drop, client.Width() - 4, client.Height() - 240 - drop);
}

// What changes between the contacts and the visitors view.
CRect CClassicDlg::Band() const {
    CRect client;
    GetClientRect(&client);
    // In a 287 x 574 client this is 0,125 to 287,490.
    return CRect(0, kBandTop, client.Width(), client.Height() - kBandBottomGap);
}

void CClassicDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The background goes first; the strip and the find-box outline are drawn over it.
    dc.DrawBitmap(background_, 0, 0);
    CPen pen(PS_SOLID, 1, kClassicLineColour);
    // The pen outlines the RoundRect below; Draw3dRect uses its own colours.
    CPen* previous = dc.SelectObject(&pen);
    if (stripShown_ == 1) {
        const CRect strip(CPoint(2, kStripTop), CSize(client.Width() - 4, kStripHeight));
        dc.FillSolidRect(&strip, kStripColour);
        dc.Draw3dRect(&strip, kClassicLineColour, kClassicLineColour);
    }
    if (IsDlgButtonChecked(IDC_CONTACTS) == BST_CHECKED) {
        // Frames the find edit (x 8..147) and the find button (x 147..169), two pixels outside
        // each, e.g. 466..487 vertically in a 574-high client.
        dc.RoundRect(6, client.Height() - 108, 170, client.Height() - 87, 2, 2);
    }
    // The old pen is put back before pen is destroyed at the end of the scope.
    dc.SelectObject(previous);
    CPaint().SetDlgMode(this);
}
