/*
 * Shows the stored bulletins in a checkbox list, newest first with unread rows bold, and keeps
 * m_rows as the copy that list rows, custom drawing and the viewer all index by position.
 * LoadBulletin refills both from BulletinTable whenever the table changes: after deletes and after
 * a bulletin frame is stored. Publishing and viewing run in separate top-level dialogs; at most
 * one of each is open, this window is disabled while either is, and each calls OnPublishingClosed
 * or OnViewerClosed so the pointer is cleared and the window re-enabled. Incoming MSG_BULLETIN and
 * MSG_GET_BULLETIN frames are stored locally, announced with WM_BULLETIN_ARRIVED and passed on
 * with WM_OPEN_NOTIFY.
 */
#include "bulletins/CBulletinDlg.h"

#include <utility>

#include "bulletins/CNewBulletinDlg.h"
#include "bulletins/CSeeBulletinDlg.h"
#include "CBrush.h"
#include "CDC.h"
#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "common/HandCursor.h"
#include "common/CScrollSkinHost.h"
#include "common/CTextInfo.h"
#include "common/PayloadText.h"
#include "common/ShowSkinMessageBox.h"
#include "common/SkinColours.h"
#include "common/TemplateControls.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "requests/CNotifyDlg.h"

namespace {

using T = TemplateControls;

constexpr int kBulletinWidth = 562;
constexpr int kBulletinHeight = 390;
constexpr int kBulletinButtonTop = 359;
// A new-bulletin frame's text starts after the sender id, so these bytes are skipped before
// splitting the fields.
constexpr int kSenderBytes = 4;
// A new-bulletin frame must split into exactly this many fields; field 0 is the content.
constexpr std::size_t kNewBulletinFields = 2;
constexpr COLORREF kBulletinListFrame = 0xB0ACAB;

const bool registeredCBulletinDlg = DialogTemplates::Register(DialogTemplate{
    CBulletinDlg::IDD, kBulletinWidth, kBulletinHeight, WS_POPUP | DS_CENTER, 0, L"公告",
    {
        T::Control(CBulletinDlg::IDC_MINIMIZE, L"Button", T::At(kBulletinWidth - 60, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CBulletinDlg::IDC_MAXIMIZE, L"Button", T::At(kBulletinWidth - 40, 8, 12, 11), BS_PUSHBUTTON | WS_DISABLED),
        T::Control(CBulletinDlg::IDC_TITLE_CLOSE, L"Button", T::At(kBulletinWidth - 20, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CBulletinDlg::IDC_LIST, L"SysListView32", T::At(9, 38, 540, 318), LVS_REPORT | LVS_SHOWSELALWAYS),
        T::Control(CBulletinDlg::IDC_SELECT_ALL, L"Button", T::At(17, kBulletinButtonTop + 7, 50, 13), BS_AUTOCHECKBOX, L"全选"),
        T::Control(CBulletinDlg::IDC_PUBLISH, L"Button", T::At(321, kBulletinButtonTop, 72, 26), BS_PUSHBUTTON, L"发布"),
        T::Control(CBulletinDlg::IDC_DELETE, L"Button", T::At(399, kBulletinButtonTop, 72, 26), BS_PUSHBUTTON, L"删除"),
        T::Control(CBulletinDlg::IDC_CLOSE, L"Button", T::At(477, kBulletinButtonTop, 72, 26), BS_PUSHBUTTON, L"关闭"),
    }});

}  // namespace

// WM_OPEN_BULLETIN and IDC_TITLE_CLOSE go to the ToolWindow base.
CBulletinDlg::CBulletinDlg() : ToolWindow(IDD, WM_OPEN_BULLETIN, IDC_TITLE_CLOSE) {
    // The bold face DrawRow selects for unread rows; read rows use the client's shared font.
    m_boldFont.CreateFont(12, 6, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"宋体");
}

CBulletinDlg::~CBulletinDlg() = default;

void CBulletinDlg::DoDataExchange(CDataExchange* dx) {
    ToolWindow::DoDataExchange(dx);
    const std::pair<int, CWnd*> controls[] = {
        {IDC_MINIMIZE, &m_btnMinimize}, {IDC_MAXIMIZE, &m_btnMaximize}, {IDC_SELECT_ALL, &m_btnSelectAll},
        {IDC_PUBLISH, &m_btnPublish},   {IDC_DELETE, &m_btnDelete},     {IDC_CLOSE, &m_btnClose},
        {IDC_LIST, &m_list},
    };
    // Binds each member to its control from the registered template.
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CBulletinDlg::OnInitDialog() {
    // The base must run first so the controls bound in DoDataExchange exist before they are
    // skinned and filled.
    ToolWindow::OnInitDialog();
    SetWindowText(L"公告");
    SetWindowPos(nullptr, 0, 0, kBulletinWidth, kBulletinHeight, SWP_NOMOVE | SWP_NOZORDER);
    SkinControls();
    // Column 0 is left empty: it only carries the row's check box.
    m_list.InsertColumn(0, L"", LVCFMT_CENTER, 20);
    // Starts wide; LoadBulletin narrows it once the rows need a scroll bar.
    m_list.InsertColumn(1, L"公告内容", LVCFMT_LEFT, WIDE_CONTENT);
    m_list.InsertColumn(2, L"接收时间", LVCFMT_LEFT, 170);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // Subclassed after the columns exist so the custom header draws them.
    m_header.SubclassWindow(m_list.GetHeaderCtrl()->m_hWnd);
    // Rows are loaded only after the columns are inserted, because SetItemText writes into columns
    // 1 and 2.
    LoadBulletin();
    if (m_scrollSkin.LoadBitmap(IDB_SCROLL_SKIN)) AttachSkinScroll(&m_list, m_scrollSkin);
    return TRUE;
}

void CBulletinDlg::SkinControls() {
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    PlaceTitleButtons(m_btnMinimize, m_btnMaximize);
    m_btnSelectAll.SetSkin(L"check", 1, 16);
    for (CDefaultButton* button : {&m_btnPublish, &m_btnDelete, &m_btnClose}) {
        button->SetSkin(L"butDefault");
        button->SetTextColor(kButtonTextColour);
        button->SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
}

void CBulletinDlg::PaintContent(CDC& dc) {
    Painter().SetDlgMode(this);
    CBrush frame(kBulletinListFrame);
    // One pixel outside the list's template rectangle, so the frame surrounds the list.
    const CRect around(CPoint(8, 37), CSize(543, 320));
    dc.FrameRect(&around, &frame);
}

// ------------------------------------------------------------ the list

void CBulletinDlg::LoadBulletin() {
    // Clears the list before m_rows is replaced, so no row points past the new vector.
    m_list.DeleteAllItems();
    m_rows = BulletinTable::Newest();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const int index = m_list.InsertItem(static_cast<int>(row), L"");
        m_list.SetItemText(index, 1, m_rows[row].content.c_str());
        m_list.SetItemText(index, 2, m_rows[row].time.c_str());
        // The item data keeps the table key (Bid), so DeleteChecked acts on bulletins and not on
        // row positions.
        m_list.SetItemData(index, static_cast<DWORD_PTR>(m_rows[row].id));
    }
    // Narrowed to leave room for the vertical scroll bar, e.g. 17 rows keep 350 and 18 rows get
    // 333.
    m_list.SetColumnWidth(1, m_list.GetItemCount() < ROWS_FOR_SCROLL ? WIDE_CONTENT : NARROW_CONTENT);
}

// Unread bulletins bold, read ones in the client's font.
LRESULT CBulletinDlg::DrawRow(const NMLVCUSTOMDRAW& draw) {
    // Asking for item notifications is the only way to get a per-row font.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || !draw.nmcd.hdc) return CDRF_DODEFAULT;
    // Row positions match m_rows because LoadBulletin inserts item n from m_rows[n]; the bounds
    // check draws out-of-range rows in the normal font.
    const std::size_t row = draw.nmcd.dwItemSpec;
    const bool unread = row < m_rows.size() && m_rows[row].unread;
    draw.nmcd.hdc->SelectObject(unread ? &m_boldFont : &CInfoMgr::Instance()->Font);
    // Tells the list to use the font just selected into its DC.
    return CDRF_NEWFONT;
}

void CBulletinDlg::CheckAll() {
    // The box has already toggled when IDC_SELECT_ALL arrives, so its new state is copied to every
    // row.
    const BOOL checked = m_btnSelectAll.GetCheck() == BST_CHECKED;
    for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, checked);
}

void CBulletinDlg::DeleteChecked() {
    std::vector<int> checked;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetCheck(row)) checked.push_back(static_cast<int>(m_list.GetItemData(row)));
    CTextInfo& texts = *CTextInfo::Instance();
    // Nothing is checked: warn and keep the list as it is.
    if (checked.empty()) return Warn(texts.Get(CTextInfo::MT0038), MB_ICONWARNING);
    if (ShowSkinMessageBox(m_hWnd, texts.Get(CTextInfo::MT0039), kMessageCaption, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return;
    // Remove's result is ignored; the reload shows whatever the table still holds.
    for (const int id : checked) BulletinTable::Remove(id);
    // Cleared because the reloaded rows all start unchecked.
    m_btnSelectAll.SetCheck(BST_UNCHECKED);
    LoadBulletin();
}

void CBulletinDlg::Warn(const CString& text, UINT flags) { ShowSkinMessageBox(m_hWnd, text, kMessageCaption, flags, 0); }

// ------------------------------------------------------------ the dialogs

void CBulletinDlg::OpenNewBulletinDlg() {
    // Only one publishing dialog at a time; a second click does nothing.
    if (m_pNewBulletin) return;
    // On the desktop: a window inside the list would be disabled with it.
    auto* dialog = new CNewBulletinDlg(this);
    if (!dialog->Create(CNewBulletinDlg::IDD, nullptr)) {
        delete dialog;
        return;
    }
    // Stored only after Create succeeds, so a failed open leaves no pointer behind.
    m_pNewBulletin = dialog;
    dialog->ShowWindow(SW_SHOW);
    dialog->CenterWindow();
    // Stays disabled until OnPublishingClosed.
    EnableWindow(FALSE);
}

void CBulletinDlg::OpenNewBulletinFor(const std::wstring& name) {
    // If the dialog is already open, the early return leaves it in place and the name is
    // preselected in it.
    OpenNewBulletinDlg();
    if (m_pNewBulletin) m_pNewBulletin->PreselectRecipient(name);
}

// The viewer steps through the ids the list shows now.
void CBulletinDlg::OpenBulletinViewer(int row) {
    // Only one viewer at a time; positions outside the last load are ignored.
    if (m_pViewer || row < 0 || row >= static_cast<int>(m_rows.size())) return;
    std::vector<int> ids;
    // Snapshot of the keys in list order; later reloads do not change what the viewer steps
    // through.
    for (const StoredBulletin& bulletin : m_rows) ids.push_back(bulletin.id);
    // The row becomes the viewer's starting position in that snapshot.
    auto* viewer = new CSeeBulletinDlg(this, std::move(ids), row);
    if (!viewer->Create(CSeeBulletinDlg::IDD, nullptr)) {
        delete viewer;
        return;
    }
    m_pViewer = viewer;
    viewer->ShowWindow(SW_SHOW);
    viewer->CenterWindow();
    EnableWindow(FALSE);
}

void CBulletinDlg::ShowBulletinById(int bulletinId) {
    // Set before the search; the viewer reads it in OnInitDialog to decide whether its list button
    // shows.
    m_bForOneBulletin = true;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].id == bulletinId) return OpenBulletinViewer(static_cast<int>(row));
}

void CBulletinDlg::OnPublishingClosed() {
    m_pNewBulletin = nullptr;
    EnableWindow(TRUE);
}

void CBulletinDlg::OnViewerClosed() {
    m_pViewer = nullptr;
    // Re-enabled here, as the viewer was opened with this window disabled.
    EnableWindow(TRUE);
    Invalidate();
}

// Updates the cached row instead of reloading, so DrawRow stops drawing it bold on the next
// repaint.
void CBulletinDlg::OnBulletinRead(int bulletinId) {
    for (StoredBulletin& bulletin : m_rows)
        if (bulletin.id == bulletinId) bulletin.unread = false;
    m_list.Invalidate();
}

// The dialogs it opened go with it.
void CBulletinDlg::OnDestroy() {
    // Each pointer is cleared before the dialog is destroyed, so no pointer to a closing dialog is
    // left here.
    if (CNewBulletinDlg* dialog = std::exchange(m_pNewBulletin, nullptr)) dialog->DestroyWindow();
    if (CSeeBulletinDlg* viewer = std::exchange(m_pViewer, nullptr)) viewer->DestroyWindow();
    ToolWindow::OnDestroy();
}

// ------------------------------------------------------------ frames

bool CBulletinDlg::OnRead(const char* frame, const int& length) {
    // Returning false leaves the frame for the base to handle.
    const CFrameReader reader(frame, length);
    if (reader.Code() == MSG_BULLETIN) {
        SaveNewBulletin(reader);
        return true;
    }
    if (reader.Code() == MSG_GET_BULLETIN) {
        SaveStoredBulletin(reader);
        return true;
    }
    return false;
}

void CBulletinDlg::SaveNewBulletin(const CFrameReader& frame) {
    const std::optional<std::int32_t> senderId = frame.SenderId();
    // A frame with no readable sender id is dropped without notification.
    if (!senderId) return;
    const std::vector<RecordText> fields = PayloadText::WideFields(frame.TextFrom(kSenderBytes));
    // Any other field count drops the frame, with no store and no notification.
    if (fields.size() != kNewBulletinFields) return;
    // The list is refreshed and the main window told only when the store accepted the bulletin;
    // the notification below goes out either way.
    if (LocalMessageStore::AddNewBulletin(*senderId, fields[0])) Stored(fields[0]);
    Notify(frame, CNotifyDlg::KIND_NEW_BULLETIN);
}

void CBulletinDlg::SaveStoredBulletin(const CFrameReader& frame) {
    // Stored-bulletin frames have no sender prefix, so the text is split from offset 0.
    const std::vector<RecordText> fields = PayloadText::WideFields(frame.TextFrom(0));
    if (fields.size() != LocalMessageStore::kStoredBulletinFields) return;
    // Fields are passed as 0, 2, 1; field 1 is the content that is announced.
    if (LocalMessageStore::AddStoredBulletin(fields[0], fields[2], fields[1])) Stored(fields[1]);
    Notify(frame, CNotifyDlg::KIND_BULLETIN);
}

void CBulletinDlg::Stored(const std::wstring& content) {
    // The main window gets a pointer to this local text, which lives only until Stored returns.
    const CString text(content.c_str());
    SendWindowMsg(WM_BULLETIN_ARRIVED, reinterpret_cast<WPARAM>(&text), 0);
    // Reloaded after announcing, so the new bulletin appears at the top.
    LoadBulletin();
}

void CBulletinDlg::Notify(const CFrameReader& frame, int kind) {
    // The whole frame payload is handed on with the kind, as a view that lives only for this call.
    const std::string_view payload(frame.Payload(), static_cast<std::size_t>(frame.PayloadLength()));
    SendWindowMsg(WM_OPEN_NOTIFY, reinterpret_cast<WPARAM>(&payload), kind);
}

// ------------------------------------------------------------ input

BOOL CBulletinDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        case IDC_CLOSE: StartClosing(); return TRUE;
        case IDC_DELETE: DeleteChecked(); return TRUE;
        // Runs after the check box toggles, so CheckAll reads the new state.
        case IDC_SELECT_ALL: CheckAll(); return TRUE;
        case IDC_PUBLISH: OpenNewBulletinDlg(); return TRUE;
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

BOOL CBulletinDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from other controls go straight to the base.
    if (!header || header->idFrom != IDC_LIST) return ToolWindow::OnNotify(wParam, lParam, result);
    if (header->code == NM_CUSTOMDRAW) {
        *result = DrawRow(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
    }
    if (header->code == NM_DBLCLK) {
        // iItem is -1 when the double click lands below the last row; that case is ignored.
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        if (row >= 0) {
            // Opened from the list, so the viewer hides its list button.
            m_bForOneBulletin = false;
            OpenBulletinViewer(row);
        }
    }
    return ToolWindow::OnNotify(wParam, lParam, result);
}

BOOL CBulletinDlg::PreTranslateMessage(MSG* msg) {
    // Shows the hand cursor while the pointer is over the list.
    HandCursor::ShowOver(msg, {&m_list});
    return ToolWindow::PreTranslateMessage(msg);
}
