#pragma once
// The chat record manager (template 9066), "聊天记录": browses, searches,
// exports and deletes the conversations that the chat windows keep in table
// Chat of the local database. Its left pane lists every peer with records,
// visitors and colleagues apart; its right pane shows the records of the
// chosen scope 25 a page, grouped by day, or the server's page of uploads.
//
// One opens for each request on the desktop; it takes nothing from the pump
// (its CMsg part only speaks on the bus), closes through timer 1 and deletes
// itself once destroyed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Ado.h"
#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CHtmlCtrl.h"
#include "CImageList.h"
#include "CListCtrl.h"
#include "CMsg.h"
#include "CMyComboBox.h"
#include "CMyEdit.h"
#include "CMyRichEditCtrl.h"
#include "CPaint.h"
#include "CTransparentStatic.h"
#include "records/ChatRecordScope.h"
#include "StoreRecords.h"

class CHtmlDlg;
class ChatRecordWalk;

class CChatManagerDlg : public CDialog, public CMsg {
public:
    enum { IDD = 9066 };

    enum Control : int {
        IDC_CLOSE = 9018,
        IDC_PAGE_VIEW = 9019,
        IDC_SEARCH = 9033,
        IDC_FIND = 9035,
        IDC_EXPORT = 9140,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_RESTORE = 9146,
        IDC_NEXT = 9152,
        IDC_FIRST = 9157,
        IDC_PREVIOUS = 9158,
        IDC_LAST = 9160,
        IDC_SCOPE_LABEL = 9165,
        IDC_FROM_LABEL = 9166,
        IDC_TO_DATE_LABEL = 9168,
        IDC_TO_PAGE_LABEL = 9169,
        IDC_PAGE_UNIT_LABEL = 9170,
        IDC_PEER_LIST = 9174,
        IDC_RELOAD = 9176,
        IDC_DELETE = 9177,
        IDC_SCOPE = 9181,
        IDC_FROM_DATE = 9187,
        IDC_TO_DATE = 9188,
        IDC_FROM_DATE_BUTTON = 9189,
        IDC_TO_DATE_BUTTON = 9190,
        IDC_RECORDS = 9192,
        IDC_PAGE_LABEL = 9193,
        IDC_PAGE = 9194,
        IDC_UPLOAD = 9216,
        IDC_VIEW_UPLOADS = 9240,
    };

    enum Timer : UINT_PTR {
        TIMER_RELOAD = 0,
        TIMER_CLOSE = 1,
    };

    // The header rows of the peer list carry these as item data.
    static constexpr DWORD_PTR VISITOR_HEADER = static_cast<DWORD_PTR>(-1);
    static constexpr DWORD_PTR COLLEAGUE_HEADER = static_cast<DWORD_PTR>(-2);
    static constexpr int PAGE_SIZE = 25;

    explicit CChatManagerDlg(CWnd* parent = nullptr);
    ~CChatManagerDlg() override;

    // With `select`, the next paint selects that peer's row and shows its
    // records.
    void SetInitialPeer(BOOL select, strPeerInfo* peer);
    strPeerInfo* GetInitialPeer() const { return m_pInitialPeer; }

    CString m_strUploadsUrl;
    CPaint m_paint;
    CBitmap m_bmpHead;
    CHtmlCtrl m_htmlPage;
    CHtmlDlg* m_pUploadEditor = nullptr;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnClose;
    CDefaultButton m_btnExport;
    CDefaultButton m_btnReload;
    CDefaultButton m_btnDelete;
    CDefaultButton m_btnViewUploads;
    CDefaultButton m_btnUpload;
    CMyComboBox m_cboScope;
    CMyEdit m_editSearch;
    CDefaultButton m_btnFind;
    CMyComboBox m_cboPage;
    CDefaultButton m_btnRestore;
    CDefaultButton m_btnFirst;
    CDefaultButton m_btnPrevious;
    CDefaultButton m_btnNext;
    CDefaultButton m_btnLast;
    CTransparentStatic m_stcPage;
    CMyEdit m_editFromDate;
    CMyEdit m_editToDate;
    CDefaultButton m_btnFromDate;
    CDefaultButton m_btnToDate;
    CTransparentStatic m_stcScopeLabel;
    CTransparentStatic m_stcFromLabel;
    CTransparentStatic m_stcToDateLabel;
    CTransparentStatic m_stcToPageLabel;
    CTransparentStatic m_stcPageUnitLabel;
    CListCtrl m_listPeers;
    CMyRichEditCtrl m_editRecords;
    _RecordsetPtr m_pRecordset;
    std::vector<std::unique_ptr<ChatPeerEntry>> m_peers;
    CImageList m_images;
    int m_nRecordCount = 0;
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;
    int m_nPageSize = PAGE_SIZE;
    BOOL m_bSelectOnPaint = FALSE;
    strPeerInfo* m_pInitialPeer = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override { delete this; }

private:
    // Posted by a paint that is to select the initial peer, so the selection
    // (and any message box it shows) comes after the paint.
    static constexpr UINT WM_SELECT_INITIAL_PEER = 0x8001;  // the application's own range

    // Layout, skins and painting.
    void SkinControls();
    void LayoutControls();
    void PlaceBar(int width);
    void PlaceTools(int width);
    void PlacePanes(int width, int height);
    void PlacePager(int width, int height);
    void FitLabels();
    void ResetDates();
    void Paint();
    void PaintPanes(CDC& dc, int width, int height);
    void Maximize();
    void Restore();

    // The peer list and the scope box.
    void LoadVisitorList();
    void StartPeerList();
    // Rows of (UId, UName, PeerTime); a visitor's row shows its time, or its
    // id when `namedById`.
    void FillPeers(_RecordsetPtr& rows, bool namedById);
    int AddPeer(const std::wstring& id, const std::wstring& name);
    void InsertHeaderRow(int index, const CString& text, DWORD_PTR data);
    void InsertPeerRow(int index, const std::wstring& text, DWORD_PTR data);
    void FitNameColumn();
    int FindPeerRow(const std::wstring& id) const;
    void SelectPeerRow(int row);
    ChatRecordScope CurrentScope() const;
    void RestoreScope(const ChatRecordScope& scope);
    const ChatPeerEntry* PeerOfScope(int entry) const;
    void EnableUploadForScope(const ChatRecordScope& scope);
    void ShowPeerRecords(int row);
    void SelectInitialPeer();
    bool SearchVisitorNames(const std::wstring& text);

    // The records and their pages.
    static constexpr const char* kRecordsStatement =
        "SELECT UName, Format([Time],'yyyy/mm/dd HH:MM:SS') AS ChatTime, Content FROM Chat%s ORDER BY [Time]";
    std::array<CWnd*, 5> PagerControls();
    void ClearRecords();
    bool OpenRecords(const ChatRecordFilter& filter);
    void ShowScopeRecords(const ChatRecordFilter& filter);
    void ShowRecords(int page);
    void ShowRecordWalk(ChatRecordWalk& walk);
    void UpdatePager();
    void SearchRecords();
    void SearchByDate();

    // Export, delete, uploads, dates.
    void ExportToDoc();
    CString ProposedFileName(const ChatRecordScope& scope) const;
    void DeleteRecords();
    void UploadRecords();
    void OpenUploadEditor();
    void ViewUploads();
    static CString OperatorAddress(const char* key);
    void OpenDatePicker(CMyEdit& box, const CDefaultButton& button);
    void ShowWarning(const CString& text);
    std::wstring OwnName() const;
};
