// CChatManagerDlg: template, start, commands, window messages, export,
// delete and the upload to the knowledge base.
#include "records/CChatManagerDlg.h"

#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "common/CHtmlDlg.h"
#include "common/PageBridge.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "common/ShowSkinMessageBox.h"
#include "CFileDialog.h"
#include "common/TemplateControls.h"
#include "CUtility.h"
#include "main/VekDeskMessages.h"
#include "records/CGetDateDlg.h"
#include "records/ChatExportDocument.h"
#include "Clipboard.h"

namespace {

// Closing always goes through TIMER_CLOSE, so the button and WM_CLOSE return before the window is
// destroyed.
constexpr UINT kChatManagerCloseDelayMs = 20;
// TIMER_RELOAD rereads the peer list every 60 seconds.
constexpr UINT kReloadMs = 60 * 1000;
constexpr int kChatManagerWidth = 800;
constexpr int kChatManagerHeight = 600;
// The picker opens at the date button's screen position moved 242 px left and 24 px down. For
// example, a button at (900, 100) places it at (658, 124).
constexpr int kPickerLeftOfButton = 242;
constexpr int kPickerBelowButton = 24;
// MFC filter format: a description and a pattern separated by bars, ended by a double bar.
const wchar_t* const kRecordExportFilter = L"Word 文档(*.doc)|*.doc||";

using T = TemplateControls;

// Each control is created here with id, class and style only; OnInitDialog later positions it
// through LayoutControls.
ControlTemplate RecordsButton(int id, const wchar_t* text = L"") { return T::Unplaced(id, L"Button", BS_PUSHBUTTON, text); }

ControlTemplate RecordsLabel(int id, const wchar_t* text) { return T::Unplaced(id, L"Static", SS_LEFT, text); }

// The template is registered during static initialisation under IDD, so it exists before any
// CChatManagerDlg is created.
const bool registeredCChatManagerDlg = DialogTemplates::Register(DialogTemplate{
    CChatManagerDlg::IDD, kChatManagerWidth, kChatManagerHeight, WS_POPUP, 0, L"聊天记录",
    {
        RecordsButton(CChatManagerDlg::IDC_MINIMIZE), RecordsButton(CChatManagerDlg::IDC_MAXIMIZE),
        RecordsButton(CChatManagerDlg::IDC_RESTORE), RecordsButton(CChatManagerDlg::IDC_CLOSE),
        RecordsButton(CChatManagerDlg::IDC_EXPORT), RecordsButton(CChatManagerDlg::IDC_RELOAD),
        RecordsButton(CChatManagerDlg::IDC_DELETE), RecordsButton(CChatManagerDlg::IDC_VIEW_UPLOADS),
        RecordsButton(CChatManagerDlg::IDC_UPLOAD, L"上传"), RecordsButton(CChatManagerDlg::IDC_FIND),
        RecordsButton(CChatManagerDlg::IDC_FIRST), RecordsButton(CChatManagerDlg::IDC_PREVIOUS),
        RecordsButton(CChatManagerDlg::IDC_NEXT), RecordsButton(CChatManagerDlg::IDC_LAST),
        RecordsButton(CChatManagerDlg::IDC_FROM_DATE_BUTTON), RecordsButton(CChatManagerDlg::IDC_TO_DATE_BUTTON),
        T::Unplaced(CChatManagerDlg::IDC_SCOPE, L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL),
        T::Unplaced(CChatManagerDlg::IDC_PAGE, L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL),
        T::Unplaced(CChatManagerDlg::IDC_SEARCH, L"Edit", ES_AUTOHSCROLL),
        T::Unplaced(CChatManagerDlg::IDC_FROM_DATE, L"Edit", ES_READONLY),
        T::Unplaced(CChatManagerDlg::IDC_TO_DATE, L"Edit", ES_READONLY),
        RecordsLabel(CChatManagerDlg::IDC_SCOPE_LABEL, L"范围： "), RecordsLabel(CChatManagerDlg::IDC_FROM_LABEL, L"从"),
        RecordsLabel(CChatManagerDlg::IDC_TO_DATE_LABEL, L"到"), RecordsLabel(CChatManagerDlg::IDC_TO_PAGE_LABEL, L"到"),
        RecordsLabel(CChatManagerDlg::IDC_PAGE_UNIT_LABEL, L"页"), RecordsLabel(CChatManagerDlg::IDC_PAGE_LABEL, L""),
        T::Unplaced(CChatManagerDlg::IDC_PEER_LIST, L"SysListView32",
                LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER),
        T::Unplaced(CChatManagerDlg::IDC_RECORDS, L"RichEdit20W", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
        RecordsLabel(CChatManagerDlg::IDC_PAGE_VIEW, L""),
    }});

}  // namespace

// The recordset is created once here; the destructor closes it if it is still open.
CChatManagerDlg::CChatManagerDlg(CWnd* parent) : CDialog(IDD, parent) { m_pRecordset.CreateInstance(); }

CChatManagerDlg::~CChatManagerDlg() {
    // Clears the upload editor's back pointer so it never reaches this object after deletion.
    if (m_pUploadEditor) m_pUploadEditor->m_pOwner = nullptr;
    if (m_pRecordset && m_pRecordset->GetState() == adStateOpen) m_pRecordset->Close();
}

// Invalidate forces the paint that acts on the flag and the peer stored here.
void CChatManagerDlg::SetInitialPeer(BOOL select, strPeerInfo* peer) {
    m_bSelectOnPaint = select;
    m_pInitialPeer = peer;
    Invalidate();
}

void CChatManagerDlg::DoDataExchange(CDataExchange* dx) {
    // Pairs each control id with its member. IDC_PAGE_VIEW is absent because PageBridge creates
    // the browser in its place.
    const std::pair<int, CWnd*> controls[] = {
        {IDC_MINIMIZE, &m_btnMinimize},   {IDC_MAXIMIZE, &m_btnMaximize},      {IDC_CLOSE, &m_btnClose},
        {IDC_EXPORT, &m_btnExport},       {IDC_RELOAD, &m_btnReload},          {IDC_DELETE, &m_btnDelete},
        {IDC_VIEW_UPLOADS, &m_btnViewUploads}, {IDC_UPLOAD, &m_btnUpload},     {IDC_SCOPE, &m_cboScope},
        {IDC_SEARCH, &m_editSearch},      {IDC_FIND, &m_btnFind},              {IDC_PAGE, &m_cboPage},
        {IDC_RESTORE, &m_btnRestore},     {IDC_FIRST, &m_btnFirst},            {IDC_PREVIOUS, &m_btnPrevious},
        {IDC_NEXT, &m_btnNext},           {IDC_LAST, &m_btnLast},              {IDC_PAGE_LABEL, &m_stcPage},
        {IDC_FROM_DATE, &m_editFromDate}, {IDC_TO_DATE, &m_editToDate},        {IDC_FROM_DATE_BUTTON, &m_btnFromDate},
        {IDC_TO_DATE_BUTTON, &m_btnToDate}, {IDC_SCOPE_LABEL, &m_stcScopeLabel}, {IDC_FROM_LABEL, &m_stcFromLabel},
        {IDC_TO_DATE_LABEL, &m_stcToDateLabel}, {IDC_TO_PAGE_LABEL, &m_stcToPageLabel},
        {IDC_PAGE_UNIT_LABEL, &m_stcPageUnitLabel}, {IDC_PEER_LIST, &m_listPeers}, {IDC_RECORDS, &m_editRecords},
    };
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CChatManagerDlg::OnInitDialog() {
    // The base call runs DoDataExchange first, so every member control is attached before it is
    // styled below.
    CDialog::OnInitDialog();
    SetWindowText(L"聊天记录");
    // Forces the 800 x 600 size and keeps the current position and z-order.
    SetWindowPos(nullptr, 0, 0, kChatManagerWidth, kChatManagerHeight, SWP_NOMOVE | SWP_NOZORDER);
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    // The browser starts hidden, so the record pane shows first.
    PageBridge::CreateBrowser(m_htmlPage, IDC_PAGE_VIEW, this);
    m_htmlPage.ShowWindow(SW_HIDE);
    SkinControls();
    LayoutControls();
    // 24 x 24 icons with a white mask; if both load they take indexes 0 and 1 in the listed order.
    m_images.Create(24, 24, ILC_COLOR24 | ILC_MASK, 0, 2);
    for (const wchar_t* icon : {L"Skin\\Resource\\9077.bmp", L"Skin\\Resource\\9078.bmp"}) {
        CBitmap picture;
        if (picture.LoadFromFile(icon)) m_images.Add(&picture, RGB(255, 255, 255));
    }
    m_listPeers.SetImageList(&m_images, LVSIL_SMALL);
    // A single 212 px column; LVS_NOCOLUMNHEADER hides its header.
    m_listPeers.InsertColumn(0, L"Name", LVCFMT_LEFT, 212);
    m_listPeers.SetExtendedStyle(m_listPeers.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // All five pager controls start disabled because no records are shown yet.
    for (CWnd* pager : PagerControls()) pager->EnableWindow(FALSE);
    LoadVisitorList();
    SetTimer(TIMER_RELOAD, kReloadMs);
    return TRUE;
}

BOOL CChatManagerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // The page box sends CBN notifications, so it is handled before the BN_CLICKED filter. Its
    // selection is zero-based: entry 0 shows page 1. Its other notifications are swallowed.
    if (id == IDC_PAGE) {
        if (HIWORD(wParam) == CBN_SELCHANGE) ShowRecords(m_cboPage.GetCurSel() + 1);
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
        case IDOK:
        // Enter and Esc are swallowed, so neither closes the dialog; OnOK and OnCancel are empty
        // for the same reason.
        case IDCANCEL: return TRUE;
        case IDC_CLOSE: SetTimer(TIMER_CLOSE, kChatManagerCloseDelayMs); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        case IDC_MAXIMIZE: Maximize(); return TRUE;
        case IDC_RESTORE: Restore(); return TRUE;
        case IDC_EXPORT: ExportToDoc(); return TRUE;
        case IDC_RELOAD: LoadVisitorList(); return TRUE;
        case IDC_DELETE: DeleteRecords(); return TRUE;
        case IDC_FIND: SearchRecords(); return TRUE;
        case IDC_FROM_DATE_BUTTON: OpenDatePicker(m_editFromDate, m_btnFromDate); return TRUE;
        case IDC_TO_DATE_BUTTON: OpenDatePicker(m_editToDate, m_btnToDate); return TRUE;
        case IDC_UPLOAD: UploadRecords(); return TRUE;
        case IDC_VIEW_UPLOADS: ViewUploads(); return TRUE;
        // The guards below skip a reload at the edges. On page 3 of 3, Next and Last do nothing,
        // and Previous shows page 2.
        case IDC_FIRST:
            if (m_nCurrentPage != 1) ShowRecords(1);
            return TRUE;
        case IDC_PREVIOUS:
            if (m_nCurrentPage != 1) ShowRecords(m_nCurrentPage - 1);
            return TRUE;
        case IDC_NEXT:
            if (m_nCurrentPage != m_nPageCount) ShowRecords(m_nCurrentPage + 1);
            return TRUE;
        case IDC_LAST:
            if (m_nCurrentPage != m_nPageCount) ShowRecords(m_nPageCount);
            return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CChatManagerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Handles only clicks on the peer list; iItem is the clicked row, or -1 for a click outside
    // any row.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != static_cast<UINT_PTR>(IDC_PEER_LIST) || header->code != NM_CLICK)
        return CDialog::OnNotify(wParam, lParam, result);
    ShowPeerRecords(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    return TRUE;
}

LRESULT CChatManagerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The dialog paints everything itself; returning 1 for WM_ERASEBKGND stops the background
        // erase before each paint.
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_NCHITTEST:
            // Points in the caption area report HTCAPTION, so the WS_POPUP window can still be
            // dragged. Everywhere else falls through to the default hit test.
            if (CaptionHitTest::IsInCaption(*this, CPoint(lParam))) return HTCAPTION;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        // These mouse messages to the dialog itself never reach CDialog; child controls still get
        // their own.
        case WM_LBUTTONUP: return 0;
        case WM_CLOSE: SetTimer(TIMER_CLOSE, kChatManagerCloseDelayMs); return 0;
        case WM_TIMER:
            if (wParam == TIMER_RELOAD) LoadVisitorList();
            if (wParam == TIMER_CLOSE) {
                // Both timers are killed before DestroyWindow. Destruction ends in PostNcDestroy
                // deleting this object, so no member may be used after that call.
                KillTimer(TIMER_RELOAD);
                KillTimer(TIMER_CLOSE);
                DestroyWindow();
            }
            return 0;
        case WM_SHOW_MESSAGE:
            // wParam carries a pointer to the CString to show; zero shows nothing.
            if (wParam) MessageBox(reinterpret_cast<const CString*>(wParam)->GetString(), L"", MB_OK);
            return 0;
        case WM_DATE_PICKED: SearchByDate(); return 0;
        case WM_SELECT_INITIAL_PEER:
            // Acts only when the flag set by SetInitialPeer is still on.
            if (m_bSelectOnPaint) SelectInitialPeer();
            return 0;
        // The upload editor has closed; dropping the pointer keeps the destructor from writing to
        // it.
        case WM_POPUP_CLOSED: m_pUploadEditor = nullptr; return 0;
        default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- dates

void CChatManagerDlg::OpenDatePicker(CMyEdit& box, const CDefaultButton& button) {
    // The picker is modeless and heap-allocated; it is deleted here only when Create fails.
    auto* picker = new CGetDateDlg(&box);
    picker->m_pOwner = this;
    if (!picker->Create(CGetDateDlg::IDD, this)) {
        delete picker;
        return;
    }
    CRect place;
    button.GetWindowRect(&place);
    picker->SetWindowPos(nullptr, place.left - kPickerLeftOfButton, place.top + kPickerBelowButton, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
    picker->ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------- export

void CChatManagerDlg::ExportToDoc() {
    const ChatRecordScope scope = CurrentScope();
    // Returning a void call is legal and ends the method after the warning.
    if (!scope.NamesRecords()) return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0045));
    // Selecting the whole pane and copying puts the shown text on the clipboard before the save
    // dialog opens.
    m_editRecords.SetSel(0, -1);
    m_editRecords.Copy();
    CFileDialog dialog(FALSE, L"doc", ProposedFileName(scope), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRecordExportFilter,
                       this);
    dialog.m_ofn.lpstrTitle = L"Save As";
    if (dialog.DoModal() != IDOK) return;
    ChatExportDocument document;
    // Export reads every record of the scope through kRecordsStatement, not just the page on
    // screen; the filter's clause takes the %s after Chat.
    const bool read = ChatRecordFilter::ForScope(scope).Prepare(*CUserDatabase::Instance(), kRecordsStatement);
    _RecordsetPtr records;
    // A failed prepare, a negative result or a null recordset all give the MT0132 warning.
    if (!read || CUserDatabase::Instance()->ExecuteQuery(records) < 0 || !records)
        return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0132));
    ChatRecordWalk walk(records, OwnName());
    for (ChatRecord record; walk.Next(record);) document.Add(record);
    // Success is reported with MT0036 through the same warning box.
    if (!document.Save(dialog.GetPathName().str())) return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0132));
    ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0036));
}

CString CChatManagerDlg::ProposedFileName(const ChatRecordScope& scope) const {
    // A peer scope proposes the peer id as the file name; any other scope proposes the scope box's
    // current text.
    if (scope.kind == ChatRecordScope::Peer) return CString(scope.peerId);
    CString text;
    m_cboScope.GetLBText(m_cboScope.GetCurSel(), text);
    return text;
}

// ---------------------------------------------------------------- delete

void CChatManagerDlg::DeleteRecords() {
    const ChatRecordScope scope = CurrentScope();
    const CTextInfo& texts = *CTextInfo::Instance();
    if (!scope.NamesRecords()) return ShowWarning(texts.Get(CTextInfo::MT0038));
    const ChatRecordFilter filter = ChatRecordFilter::ForScope(scope);
    CUserDatabase& database = *CUserDatabase::Instance();
    _RecordsetPtr counted;
    // Counting must yield a row; a failed prepare, a failed query or an empty result stops with
    // MT0041.
    if (!filter.Prepare(database, "SELECT count(*) AS Records FROM Chat%s") || database.ExecuteQuery(counted) < 0 ||
        !counted || counted->EndOfFile())
        return ShowWarning(texts.Get(CTextInfo::MT0041));
    const long records = static_cast<long>(counted->GetCollect(L"Records"));
    CString scopeText;
    m_cboScope.GetLBText(m_cboScope.GetCurSel(), scopeText);
    CString named;
    // Scope text T with 12 records gives "T，共12条", which MT1000 fills into the question.
    named.Format(L"%s，共%ld条", scopeText.GetString(), records);
    const CString question = texts.Fill(CTextInfo::MT1000, named);
    if (ShowSkinMessageBox(m_hWnd, question, kMessageCaption, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return;
    // The same filter is prepared again, so the deletion covers exactly the rows counted. Any
    // non-negative result counts as success, zero rows included.
    if (!filter.Prepare(database, "DELETE FROM Chat%s") || database.ExecuteCommand() < 0)
        return ShowWarning(texts.Get(CTextInfo::MT0041));
    // The list is reloaded because it lists only peers that still have records; the record pane is
    // then emptied.
    LoadVisitorList();
    ClearRecords();
}

// ---------------------------------------------------------------- helpers

void CChatManagerDlg::ShowWarning(const CString& text) {
    // Also used for the export success notice, so every message here has the exclamation icon and
    // a single OK.
    ShowSkinMessageBox(m_hWnd, text, kMessageCaption, MB_OK | MB_ICONEXCLAMATION, 0);
}

std::wstring CChatManagerDlg::OwnName() const {
    // With no own user info the name is empty; that name is what the record walks receive.
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    return me ? me->name : std::wstring();
}
