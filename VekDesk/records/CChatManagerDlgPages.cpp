// CChatManagerDlg: the records of a scope page by page, the search by
// content and by date, and the upload of the shown records.
#include "CInfoMgr.h"
#include "CUtility.h"
#include "WebAddress.h"
#include "chat/UploadBuffer.h"
#include "common/CHtmlDlg.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "main/VekDeskMessages.h"
#include "records/CChatManagerDlg.h"
#include "records/ChatRecordWalk.h"

namespace {

constexpr COLORREF kRecordTitleColour = 0x408000;
constexpr int kRecordEditorWidth = 800;
constexpr int kRecordEditorHeight = 600;

}  // namespace

// ---------------------------------------------------------------- pages

void CChatManagerDlg::ClearRecords() {
    // Empties the view and the page label and turns the whole pager off. ShowScopeRecords and
    // UpdatePager turn back on only what the new result needs.
    m_editRecords.SetWindowText(L"");
    m_stcPage.SetWindowText(L"");
    for (CWnd* pager : PagerControls()) pager->EnableWindow(FALSE);
    m_cboPage.ResetContent();
}

// Pointers to the dialog's own members, valid while the dialog lives.
std::array<CWnd*, 5> CChatManagerDlg::PagerControls() {
    return {&m_cboPage, &m_btnFirst, &m_btnPrevious, &m_btnNext, &m_btnLast};
}

bool CChatManagerDlg::OpenRecords(const ChatRecordFilter& filter) {
    CUserDatabase& database = *CUserDatabase::Instance();
    m_nRecordCount = 0;
    // The count is zeroed first, so a failure leaves no records counted. Each of these ends in the
    // MT0035 warning: a missing recordset object, a failed prepare or bind, a negative
    // ExecuteQuery result, or no recordset after it.
    if (!m_pRecordset || !filter.Prepare(database, kRecordsStatement) || database.ExecuteQuery(m_pRecordset) < 0 ||
        !m_pRecordset) {
        ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0035));
        return false;
    }
    m_nRecordCount = static_cast<int>(m_pRecordset->RecordCount());
    return true;
}

// With records: the page box holds every page number and page 1 shows.
// Without: the upload button is off.
void CChatManagerDlg::ShowScopeRecords(const ChatRecordFilter& filter) {
    if (!OpenRecords(filter)) return;
    if (m_nRecordCount == 0) {
        m_btnUpload.EnableWindow(FALSE);
        return;
    }
    // Rounds up: 45 records at 20 a page give (45 + 19) / 20 = 3 pages. The entries added below
    // hold page n at index n - 1, which UpdatePager's SetCurSel relies on.
    m_nPageCount = (m_nRecordCount + m_nPageSize - 1) / m_nPageSize;
    m_cboPage.EnableWindow(m_nPageCount >= 2);
    for (int page = 1; page <= m_nPageCount; ++page) m_cboPage.AddString(std::to_wstring(page).c_str());
    ShowRecords(1);
}

void CChatManagerDlg::ShowRecords(int page) {
    // The view switches back to the records edit even when the page is then refused.
    m_editRecords.SetWindowText(L"");
    m_editRecords.ShowWindow(SW_SHOW);
    m_btnUpload.ShowWindow(SW_SHOW);
    m_htmlPage.ShowWindow(SW_HIDE);
    int start = (page - 1) * m_nPageSize;
    if (page < 1 || m_nRecordCount < start || !m_pRecordset) return;
    m_nCurrentPage = page;
    // A start equal to the count passes the check above but holds no record, so it steps back one
    // page. With 40 records at 20 a page, page 3 gives start 40 and is shown as page 2 from record
    // 20.
    if (m_nRecordCount == start && page > 1) {
        --m_nCurrentPage;
        start -= m_nPageSize;
    }
    try {
        // Positions the recordset on the page's first record, which the walk reads from. An ADO
        // error is logged and leaves the view empty with the pager untouched.
        m_pRecordset->MoveFirst();
        m_pRecordset->Move(start);
    } catch (const _com_error& error) {
        ChatRecordWalk::LogError(error);
        return;
    }
    ChatRecordWalk walk(m_pRecordset, OwnName());
    ShowRecordWalk(walk);
    UpdatePager();
}

void CChatManagerDlg::ShowRecordWalk(ChatRecordWalk& walk) {
    ChatRecord record;
    // Stops at a full page or at the end of the records, so the last page shows the remainder.
    for (int shown = 0; shown < m_nPageSize && walk.Next(record); ++shown) {
        if (record.startsDay) m_editRecords.SetText(record.DaySeparator().c_str());
        m_editRecords.SetTitle(record.Title().c_str(), kRecordTitleColour);
        m_editRecords.SetText(record.Line().c_str());
    }
}

void CChatManagerDlg::UpdatePager() {
    const bool notFirst = m_nCurrentPage != 1;
    // With one page both flags are false and all four buttons are off.
    const bool notLast = m_nCurrentPage != m_nPageCount;
    m_btnFirst.EnableWindow(notFirst);
    m_btnPrevious.EnableWindow(notFirst);
    m_btnNext.EnableWindow(notLast);
    m_btnLast.EnableWindow(notLast);
    m_cboPage.SetCurSel(m_nCurrentPage - 1);
    CString label;
    label.Format(CTextInfo::Instance()->Get(CTextInfo::Page).GetString(), m_nCurrentPage, m_nPageCount);
    m_stcPage.SetWindowText(label);
    m_stcPage.Invalidate();
}

// ---------------------------------------------------------------- searches

void CChatManagerDlg::SearchRecords() {
    CString text;
    m_editSearch.GetWindowText(text);
    // An empty search warns and leaves the current records as they are.
    if (text.IsEmpty()) return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0037));
    ClearRecords();
    ChatRecordScope scope = CurrentScope();
    if (scope.kind == ChatRecordScope::VisitorNameSearch) {
        // After the peer list becomes the matching visitors, the scope still names no records of
        // its own. The filter below therefore finds every record whose content holds the same
        // text.
        if (!SearchVisitorNames(text.str())) return;
        m_editSearch.SetWindowText(L"");
        m_btnUpload.EnableWindow(FALSE);
    } else {
        EnableUploadForScope(scope);
    }
    ChatRecordFilter filter = ChatRecordFilter::ForScope(scope);
    filter.AddContentContaining(text.str());
    ShowScopeRecords(filter);
}

void CChatManagerDlg::SearchByDate() {
    CString text;
    CString firstDay;
    CString lastDay;
    m_editSearch.GetWindowText(text);
    m_editFromDate.GetWindowText(firstDay);
    m_editToDate.GetWindowText(lastDay);
    ClearRecords();
    const ChatRecordScope scope = CurrentScope();
    // The visitor name search scope shows no records by date; the view stays cleared.
    if (scope.kind == ChatRecordScope::VisitorNameSearch) {
        m_btnUpload.EnableWindow(FALSE);
        return;
    }
    EnableUploadForScope(scope);
    ChatRecordFilter filter = ChatRecordFilter::ForScope(scope);
    // The content condition is added only when the search box holds text; the dates always apply.
    if (!text.IsEmpty()) filter.AddContentContaining(text.str());
    filter.AddDays(firstDay.str(), lastDay.str());
    ShowScopeRecords(filter);
}

// ---------------------------------------------------------------- uploads

// The main window takes the shown records over from the bus; the editor
// page then fetches them.
void CChatManagerDlg::UploadRecords() {
    const ChatRecordScope scope = CurrentScope();
    std::wstring target;
    // Only a peer scope gives a target name; every other scope sends an empty one.
    if (scope.kind == ChatRecordScope::Peer) target = PeerOfScope(m_cboScope.GetCurSel())->name;
    CString shown;
    m_editRecords.GetWindowText(shown);
    if (shown.IsEmpty()) shown = L" ";
    CUtility& utility = *CUtility::Instance();
    UploadBuffer::Made buffer = UploadBuffer::Make(CInfoMgr::Instance()->GetUserId(), utility.WToC(OwnName()),
                                                   utility.WToC(target), utility.WToC(shown.str()));
    // release() gives up the buffer's ownership, so the bytes outlive this call and travel with
    // the message.
    SendWindowMsg(WM_SET_CHAT2KNOWBASE, reinterpret_cast<WPARAM>(buffer.bytes.release()), 0);
    OpenUploadEditor();
}

void CChatManagerDlg::OpenUploadEditor() {
    // There is at most one editor: a later upload brings the existing one forward instead of
    // opening another.
    if (m_pUploadEditor) {
        m_pUploadEditor->ShowWindow(SW_SHOW);
        m_pUploadEditor->SetForegroundWindow();
        return;
    }
    m_pUploadEditor = CHtmlDlg::Open(this, CSize(kRecordEditorWidth, kRecordEditorHeight), L"上传编辑器",
                                     OperatorAddress("CreateTerm"));
}

void CChatManagerDlg::ViewUploads() {
    m_htmlPage.ShowWindow(SW_SHOW);
    // The page opened is the TermList address computed in LayoutControls.
    m_htmlPage.Navigate2(m_strUploadsUrl);
    m_btnUpload.ShowWindow(SW_HIDE);
    m_editRecords.ShowWindow(SW_HIDE);
}

// A [Web] page of the client ini for this operator: his user id and the
// stored form of his password.
CString CChatManagerDlg::OperatorAddress(const char* key) {
    CInfoMgr& store = *CInfoMgr::Instance();
    const strLogonInfo* logon = store.GetLogonInfo();
    // Without logon information, the password part stays empty.
    const CString password = logon ? CString(CUtility::Instance()->CToW(logon->password)) : CString();
    return WebAddress::FromClientIni(key, {store.GetUserId(), password});
}
