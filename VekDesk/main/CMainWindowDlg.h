#pragma once
// The core both main-window forms share: the pump's main receiver, which
// takes the logon reply and every server frame no other window took, the
// bus messages no other window took, the operator tree and visitor list,
// presence, chat requests and notifications, the first requests after the
// logon, the operator's info.ini and local database, the page callbacks,
// and the end of the client. Each form adds its layout, commands and
// timers, its conversation container, and the points where it differs
// (MainForm and the hooks below).
//
// The host creates a form with `new` after a successful logon, gives it the
// host window (SetMainpWnd) and calls Create(IDD). It deletes itself once
// destroyed.
#include <string_view>

#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CFrameReader.h"
#include "CMsg.h"
#include "CMyListCtrlBT.h"
#include "CTransparentStatic.h"
#include "CTreeCtrlBT.h"
#include "main/KnowledgeHandOff.h"
#include "main/MainForm.h"
#include "main/OperatorTree.h"
#include "requests/ChatRequestPayload.h"
#include "requests/HandOverBook.h"
#include "requests/NotifyColumn.h"
#include "StoreRecords.h"
#include "vekcommon.h"

class CData;
class LogonReply;

class CMainWindowDlg : public CDialog, public CMsg, public ICallBack {
public:
    enum Timer : UINT_PTR {
        TIMER_GET_LEAVE_WORD = 2,
        TIMER_GET_BULLETIN = 3,
        TIMER_LISTEN_AWAY = 7,
        TIMER_BUT_CLOSE = 8,
        TIMER_GET_PHRASE = 9,
        TIMER_RECEIVE = 11,
        TIMER_WEB_TIME_SORT = 13,
        TIMER_GET_MY_INFO = 14,
        TIMER_LOGON_REPLY = 15,
    };
    // How long a window opened after a logon waits for the logon's reply.
    static constexpr UINT LOGON_REPLY_MS = 10000;

    enum MenuItem : UINT {
        ID_SEND_MESSAGE = 32798,
        ID_CHAT_RECORDS = 32800,
        ID_GROUP_BULLETIN = 32802,
        ID_GROUP_CHAT = 32804,
    };
    enum Menu : UINT { IDR_OPERATOR_MENU = 9110, IDR_GROUP_MENU = 9111 };

    // The controls both forms have under the same id.
    enum SharedControl : int {
        IDC_MIN = 9014,
        IDC_MAX = 9016,
        IDC_TREE = 9044,
        IDC_LEAVE_WORD = 9050,
        IDC_BULLETIN = 9052,
        IDC_VISITORS = 9174,
        IDC_HEAD = 9182,
        IDC_AUTO_ACCEPT = 9215,
    };

    CMainWindowDlg(UINT templateId, CWnd* parent, CData* link, const MainForm& form);
    ~CMainWindowDlg() override;

    // The host window: it gets the state text and WM_CLOSE when the client ends.
    void SetMainpWnd(CWnd* host);
    // Rebuilds the operator tree from the store.
    virtual void LoadUserTree();
    // The host opened the window after an accepted logon, whose reply waits
    // in the link; the logon starts online, whatever an earlier one chose.
    // Without that reply the window would hold no operators, settings or
    // database: when it has not come within LOGON_REPLY_MS, the operator is
    // told and the host gets WM_LOGON_AGAIN. A form that takes over
    // meanwhile (WM_RESUME_LOGON) waits for it as long in its turn.
    void AwaitLogonReply();
    // The desktop notifications the window keeps open.
    const NotifyColumn& GetNotifications() const { return notifications_; }
    // The operator quits (the close button under [ExitMode] 1, the host's
    // menu, a signal to end): every chat window ends its visitor's
    // conversation, then the client ends. Once the client ends, whichever
    // way, a quit only makes the end wait on the operator no more.
    void Quit();
    // From the first step of the end on.
    bool Ending() const { return ending_; }

    bool OnRead(const char* frame, const int& length) override;
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The page bridge's callback: its lifetime is the window's own.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The page callbacks: what the scripts of the server's pages ask of the
    // main window. Changing the tab and the knowledge detail need the tabbed
    // form's panes; here they do nothing.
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
    // The form's conversation container: it opens the pages (WM_OPEN_CHAT)
    // and hands them their frames (WM_PEER_MESSAGE); null while there is none.
    virtual CWnd* Conversations() const = 0;
    // The strip above the tree that shows the newest bulletin.
    virtual void ShowNoticeStrip(bool shown) = 0;
    // A conversation had news: the container marks it, the host hears of it
    // unless the operator sees it already.
    virtual void OnPeerActivity(const strPeerInfo* peer) = 0;

    BOOL OnInitDialog() override;
    // The commands both forms have under the same id; each form's own come first.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;

    // Commands both forms have.
    void OnLeaveWordButton();
    void OnBulletinButton();
    void ResetBulletinCount();
    void ResetLeaveWordCount();
    void OnPopupClosed();
    // The operator's accept: the pane opens, then the accept goes out; true
    // when the link took it.
    bool SetWebRequest(strWebInfo* visitor);
    void LoadUserList();
    void OnDivert(int targetUserId, LPARAM tag);
    void OpenChat(strPeerInfo* peer);
    // Ending. The close button and the window manager's close start
    // TIMER_BUT_CLOSE; its tick runs OnButClose.
    void OnCloseButton();
    void OnButClose();
    int ShowBox(const wchar_t* text, UINT flags);
    CString StoredPassword() const;
    int OwnUserId() const;
    void WriteToLog(const char* line) const;

    const MainForm& form_;
    CWnd* host_ = nullptr;
    CTreeCtrlBT tree_;
    CMyListCtrlBT visitors_;
    CDefaultButton autoAccept_;
    CTransparentStatic title_;
    CTransparentStatic ownName_;
    OperatorTree operatorTree_{tree_};
    NotifyColumn notifications_;
    IComm* comm_ = nullptr;
    HCURSOR handCursor_ = nullptr;

private:
    void CreateBridge();
    // Logon.
    void HandleMsgLogon(const CFrameReader& frame);
    void OnLogonReplyMissing();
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
    void KeepChosenState(int state);
    int ChosenState() const;
    void SetState(int state);
    void ShowHeadPicture(int state);
    // Presence.
    void OnListenAway();
    void OnLinkState(WPARAM state);
    void LinkInterrupted();
    // The tree and the list.
    void OnAutoAcceptClicked();
    void OnMenuItem(UINT id);
    void OnChangeTreeUser(int userId);
    void OnTreeClick();
    void OnTreeRightClick();
    void OnTreeDoubleClick(CPoint point);
    void OnListRightClick(int row);
    void OnListDoubleClick(int row);
    void PopUpMenu(UINT menuId);
    void OnGroupChat();
    bool OnSendReq(const strWebInfo& visitor);
    void ShowTalkingRow(const strWebInfo* visitor);
    int VisitorRow(const strWebInfo* visitor) const;
    void OnWebTimeSort();
    // Notifications.
    void OnWebRequest(strWebInfo* visitor);
    void OpenNotifyDlg(int kind, std::string_view payload);
    void OpenPulicMsg(strPeerInfo* peer, const char* text);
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
    void ShowCount(int id, const wchar_t* caption, int count);
    void OpenNotify(const CFrameReader& frame, int kind);
    void DropShortFrame(const CFrameReader& frame, const char* handler) const;
    // The bus and the host window.
    void RemoveGoneVisitor(const strWebInfo* visitor);
    void OnBulletinArrived(const CString* content);
    void SetShowInfo(const strWebInfo* visitor);
    void OpenHelp();
    // Page callbacks.
    HRESULT Supervise(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId, int mode);
    supUser* MakeSupervision(BSTR visitorId, BSTR chatId, std::int32_t userId, std::int32_t managerId,
                             std::int32_t webId, int mode);
    void SendSupervise(const supUser& record);
    // A page pop-up on the desktop, owned by this window; its handle, or
    // null when it could not be made.
    HWND OpenPagePopup(int width, int height, const wchar_t* caption, const CString& address);
    static void RaisePopup(HWND popup);
    void CloseRevisePopup();
    void OnForcedLogout(UINT flags);
    // The one end of the client, whichever way it comes.
    void EndClient();
    void SendEmptyRequest(short code);

    LONG adviseCookie_ = 0;
    bool ending_ = false;
    int shownState_ = 0;
    bool resumed_ = false;  // made again by a form switch, the link already logged on
    int leaveWordCount_ = 0;
    int bulletinCount_ = 0;
    // The operator or visitor the operator menu was opened for.
    strPeerInfo* menuPeer_ = nullptr;
    CBitmap headPicture_;
    HandOverBook handOvers_;
    KnowledgeHandOff knowledgeHandOff_;
    // The page pop-ups: revise visitor, upload editor, knowledge view.
    HWND revisePopup_ = nullptr;
    HWND editorPopup_ = nullptr;
    HWND viewPopup_ = nullptr;
};
