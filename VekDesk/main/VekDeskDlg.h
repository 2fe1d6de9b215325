#pragma once
// The tabbed main window (template 9000): the pump's main receiver, which
// takes the logon reply and every server frame no other window took, owns
// the first requests after the logon, the operator's info.ini and the local
// database, and ends the client.
//
// The host creates it with `new` after a successful logon, gives it the host
// window (SetMainpWnd) and calls Create(IDD). It deletes itself once
// destroyed.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CFont.h"
#include "CFrameReader.h"
#include "CMsg.h"
#include "CMyListCtrlBT.h"
#include "common/CDataDlg.h"
#include "common/CDragDivider.h"
#include "conversations/strTabPaneInfo.h"
#include "CTransparentStatic.h"
#include "CTreeCtrlBT.h"
#include "main/DeskLayout.h"
#include "main/KnowledgeHandOff.h"
#include "main/OperatorTree.h"
#include "requests/ChatRequestPayload.h"
#include "requests/HandOverBook.h"
#include "requests/NotifyColumn.h"
#include "SkinPicture.h"
#include "StoreRecords.h"
#include "vekcommon.h"

class CData;
class LogonReply;
class CIntegratedDlg;

class VekDeskDlg : public CDialog, public CMsg, public ICallBack {
public:
    enum { IDD = 9000 };

    enum Timer : UINT_PTR {
        TIMER_GET_LEAVE_WORD = 2,
        TIMER_GET_BULLETIN = 3,
        TIMER_LISTEN_AWAY = 7,
        TIMER_BUT_CLOSE = 8,
        TIMER_GET_PHRASE = 9,
        TIMER_RECEIVE = 11,
        TIMER_WEB_TIME_SORT = 13,
        TIMER_GET_MY_INFO = 14,
        TIMER_NOTHING = 100,
        TIMER_DESTROY = 101,
    };

    enum MenuItem : UINT {
        ID_SEND_MESSAGE = 32798,
        ID_CHAT_RECORDS = 32800,
        ID_GROUP_BULLETIN = 32802,
        ID_GROUP_CHAT = 32804,
    };
    enum Menu : UINT { IDR_OPERATOR_MENU = 9110, IDR_GROUP_MENU = 9111 };

    enum Control : int {
        IDC_TAB_TALK = 9001,
        IDC_TAB_CRM = 9003,
        IDC_TAB_DATA = 9004,
        IDC_TAB_SEAT = 9006,
        IDC_TAB_SYS_SET = 9008,
        IDC_TAB_TEL = 9010,
        IDC_TAB_SMS = 9012,
        IDC_MIN = 9014,
        IDC_MAX = 9016,
        IDC_CLOSE = 9018,
        IDC_TREE = 9044,
        IDC_LEAVE_WORD = 9050,
        IDC_BULLETIN = 9052,
        IDC_HELP = 9055,
        IDC_TITLE = 9128,
        IDC_MENU = 9157,
        IDC_VISITORS = 9174,
        IDC_HEAD = 9182,
        IDC_DIVIDER = 9214,
        IDC_AUTO_ACCEPT = 9215,
        IDC_NOTICE_BUTTON = 9216,
        IDC_CHANGE = 9228,
        IDC_NOTICE_LINE = 9230,
        IDC_OPTIONS = 9239,
        IDC_OWN_NAME = 10013,
    };

    VekDeskDlg(CWnd* parent, CData* link);
    ~VekDeskDlg() override;

    // The host window: it gets the state text and WM_CLOSE when the client ends.
    void SetMainpWnd(CWnd* host);
    // The tab shown first (9001 unless the host asks for another).
    void SetShowDlgID(UINT tabId);
    // Rebuilds the operator tree from the store.
    void LoadUserTree();
    // The tab row's panes in the order of the tabs, and the tab shown now.
    const std::vector<strTabPaneInfo>& GetTabPanes() const { return tabPanes_; }
    UINT GetCurrentTab() const { return currentTab_; }
    // The desktop notifications the window keeps open.
    const NotifyColumn& GetNotifications() const { return notifications_; }

    bool OnRead(const char* frame, const int& length) override;
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The page bridge's callback: its lifetime is the window's own.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The page callbacks: what the scripts of the server's pages ask of the
    // main window.
    HRESULT Fire_ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) override;
    HRESULT Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) override;
    HRESULT Fire_CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_MessageBoxEx(BSTR text, BSTR caption, LONG type) override;
    HRESULT Fire_ReviseVisitorInfo(BSTR webId) override;
    HRESULT Fire_RevisedVisitorInfo(BSTR webId, BSTR webName) override;
    HRESULT Chat2KnowBase(LONG* userId, BSTR* fromName, BSTR* toName, BSTR* content) override;
    HRESULT OpenChat2KnowBaseWin(LONG userId, BSTR fromName, BSTR toName, BSTR content) override;
    HRESULT OpenViewChat2KnowBaseWin(LONG knowledgeId) override;
    HRESULT CloseChat2KnowBaseWin() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT OnNcHitTest(CPoint point) override;

private:
    // The head picture, and the visitor list while it has rows, show the hand.
    bool ShowsHandOver(HWND window) const;
    // Start-up.
    void CreateBridge();
    void CreateDlg();
    // Layout, tabs and painting.
    CSize PlaceFirstTime();
    void BindSkinnedButtons(CDataExchange* dx);
    void CreateBrowserPanes(const DeskLayout& layout);
    void AddTabPane(int tabId, CWnd* pane, const CString& address);
    void ShowFirstTab();
    void SetSkin();
    void SetTabUI();
    DeskLayout Layout() const;
    void PlaceControls();
    void PlaceSideColumn(const DeskLayout& layout);
    void SetWindowRegion();
    void OnTabCommand(UINT tabId);
    void ShowDlg(UINT tabId);
    void PressTabButton(UINT tabId);
    void SetDrawRect(bool noticeStripShown);
    void DoResize(int delta);
    void PaintHeaderBox(CDC& dc, const CRect& box, const CRect& header, const wchar_t* text);
    // Logon.
    void HandleMsgLogon(const CFrameReader& frame);
    void LogonSucceed(std::string_view text);
    void LoadUserInfo();
    void StartRequestTimers();
    void SaveUserList(const LogonReply& reply);
    void ReplaceOperators(const LogonReply& reply);
    void UpdateOperators(const LogonReply& reply);
    strUserInfo* MakeOwnRecordWhenMissing();
    void ShowOwnName(const wchar_t* format);
    void OpenLocalDatabase();
    void ReportDatabaseFailure();
    void OnResumeLogon();
    void OnSetState(WPARAM state);
    void SetState(int state);
    void ShowHeadPicture(int state);
    // Presence.
    void OnListenAway();
    void OnLinkState(WPARAM state);
    void LinkInterrupted();
    // The tree and the list.
    void OnChangeTreeUser(int userId);
    void OnTreeClick();
    void OnTreeRightClick();
    void OnTreeDoubleClick(CPoint point);
    void OnListRightClick(int row);
    void OnListDoubleClick(int row);
    void PopUpMenu(UINT menuId);
    void OnMenuItem(UINT id);
    void OnGroupChat();
    void LoadUserList();
    // The operator's accept: the pane opens, then the accept goes out; true
    // when the link took it.
    bool SetWebRequest(strWebInfo* visitor);
    bool OnSendReq(const strWebInfo& visitor);
    void ShowTalkingRow(const strWebInfo* visitor);
    int VisitorRow(const strWebInfo* visitor) const;
    void OnWebTimeSort();
    void OnAutoAcceptClicked();
    // Notifications.
    void OnWebRequest(strWebInfo* visitor);
    void OpenNotifyDlg(int kind, std::string_view payload);
    void OpenPulicMsg(strPeerInfo* peer, const char* text);
    void OnDivert(int targetUserId, LPARAM tag);
    // The tree item under the cursor.
    HTREEITEM TreeItemAtCursor() const;
    // Frames.
    void HandleMsgChat(const CFrameReader& frame);
    void HandleMsgSendFile(const CFrameReader& frame);
    // Audio, video and remote assistance share one layout.
    void HandleMsgVideo(const CFrameReader& frame);
    void HandleMsgWebDialog(const CFrameReader& frame);
    void HandleMsgGetLeaveWord(const CFrameReader& frame);
    void HandleMsgGetBulletin(const CFrameReader& frame);
    void HandleMsgBulletin(const CFrameReader& frame);
    void HandleMsgMyInfo(const CFrameReader& frame);
    void HandleMsgGetPhrase(const CFrameReader& frame);
    void HandleMsgGetAutoReply(const CFrameReader& frame);
    void HandleMsgChangeState(const CFrameReader& frame);
    void HandleMsgUserStateList(const CFrameReader& frame);
    void HandleMsgChatReq(const CFrameReader& frame);
    strWebInfo* RecordRequest(const ChatRequestPayload::Request& request);
    void HandleUserGroup(const CFrameReader& frame);
    // Hands a frame about a colleague on with the colleague's record.
    void HandOnColleagueFrame(const CFrameReader& frame);
    // The store's record of the visitor the frame is about, made by `fill`
    // from the text at `textOffset` when the store does not know it yet.
    strWebInfo* VisitorOf(const CFrameReader& frame, int textOffset,
                          void (*fill)(strWebInfo&, std::string_view));
    void HandOn(const strPeerInfo* peer, const CFrameReader& frame);
    void AddVisitorRowIfMissing(strWebInfo* visitor);
    void PlayRequestSound();
    void ShowNotice(const RecordText& content);
    void CountLeaveWord();
    void CountBulletin();
    void OpenNotify(const CFrameReader& frame, int kind);
    static void DropShortFrame(const CFrameReader& frame, const char* handler);
    // The bus, the commands and the host window.
    void ResetBulletinCount();
    void ResetLeaveWordCount();
    void RemoveGoneVisitor(const strWebInfo* visitor);
    void OnBulletinArrived(const CString* content);
    void SetShowInfo(const strWebInfo* visitor);
    void OpenHelp();
    void OnPeerActivity(const strPeerInfo* peer);
    void SwitchToClassic();
    void OnMenuCommand(UINT busMessage);
    void OnPopupClosed();
    // Page callbacks.
    HRESULT Supervise(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId, int mode);
    bool IsOwnManagerId(BSTR managerId) const;
    supUser* MakeSupervision(BSTR visitorId, BSTR chatId, std::int32_t userId, std::int32_t managerId,
                             std::int32_t webId, int mode);
    void SendSupervise(const supUser& record);
    // A page pop-up on the desktop, owned by this window; its handle, or
    // null when it could not be made.
    HWND OpenPagePopup(int width, int height, const wchar_t* caption, const CString& address);
    static void RaisePopup(HWND popup);
    void CloseRevisePopup();
    CString StoredPassword() const;
    // Ending.
    void OnButClose();
    void OnForcedLogout(UINT flags);
    void CloseHost();
    int ShowBox(const wchar_t* text, UINT flags);
    void SendEmptyRequest(short code);
    int OwnUserId() const;

    CWnd* host_ = nullptr;
    UINT showDlgId_ = IDC_TAB_TALK;
    UINT currentTab_ = IDC_TAB_TALK;
    std::vector<strTabPaneInfo> tabPanes_;
    std::vector<std::unique_ptr<CDataDlg>> browserPanes_;
    // The colours of the lines under the tab row: the shown tab's.
    std::array<COLORREF, strTabPaneInfo::COLOUR_COUNT> tabColours_;
    std::array<CDefaultButton, 17> skinnedButtons_;
    CDefaultButton autoAccept_;
    CTransparentStatic title_;
    CTransparentStatic ownName_;
    CDragDivider divider_;
    SkinPicture background_;
    CFont headerFont_;
    int treeBottom_ = 0;
    std::unique_ptr<CIntegratedDlg> integrated_;
    IComm* comm_ = nullptr;
    LONG adviseCookie_ = 0;
    int shownState_ = 0;
    int chosenState_ = 1;
    int leaveWordCount_ = 0;
    int bulletinCount_ = 0;
    bool noticeStripShown_ = false;
    HCURSOR handCursor_ = nullptr;
    CTreeCtrlBT tree_;
    CMyListCtrlBT visitors_;
    OperatorTree operatorTree_{tree_};
    // The operator or visitor the operator menu was opened for.
    strPeerInfo* menuPeer_ = nullptr;
    CBitmap headPicture_;
    NotifyColumn notifications_;
    HandOverBook handOvers_;
    KnowledgeHandOff knowledgeHandOff_;
    // The page pop-ups: revise visitor, upload editor, knowledge view.
    HWND revisePopup_ = nullptr;
    HWND editorPopup_ = nullptr;
    HWND viewPopup_ = nullptr;
};
