#pragma once
// The chat page: one conversation with one peer (a colleague, a visitor, a
// multi-person conversation or a supervised visitor dialog), shown as a tab
// of a conversation container. Its CMsg part is on the pump, so it sees every
// server frame first and takes those of its own peer; a container hands it
// the frames that arrived before the page existed (HandleForwardedMsg).
//
// The container sets the peer and the placement, then calls Create; the page
// deletes itself once its window is destroyed.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "chat/ChatPane.h"
#include "chat/PhraseMenu.h"
#include "CHtmlCtrl.h"
#include "CImageList.h"
#include "CListCtrl.h"
#include "CMsg.h"
#include "CMyRichEditCtrl.h"
#include "CStatic.h"
#include "CTransparentStatic.h"
#include "StoreRecords.h"

class CFileDlg;
class CFrameReader;
class CGroupDlg;
class CHtmlDlg;
class CRobotDlg;
class CSCtrlDlg;
class CVideoDlg;
struct IVekTalk;
struct strReceivedLine;

class CChatDlg : public CDialog, public CMsg, public ChatPane {
public:
    enum { IDD = 9945 };

    enum Timer : UINT_PTR {
        TIMER_ROBOT = 2,
        TIMER_AUTO_REPLY_1 = 3,
        TIMER_AUTO_REPLY_2 = 4,
        // A screen shot on its way; the file panel stops it when it has gone.
        TIMER_PICTURE = 100,
    };

    enum Control : int {
        IDC_INFO_BROWSER = 9019,
        IDC_SIDE_TOGGLE = 9055,
        IDC_PERSONAL_INFO = 9066,
        IDC_ADD_GROUP = 9068,
        IDC_DIVERT = 9069,
        IDC_MAIL = 9070,
        IDC_BLOCK = 9071,
        IDC_END = 9072,
        IDC_DISPLAY = 9073,
        IDC_FACE = 9074,
        IDC_SEND_FILE = 9075,
        IDC_INPUT = 9076,
        IDC_VIDEO = 9077,
        IDC_CAPTURE = 9078,
        IDC_REMOTE = 9079,
        IDC_CALCULATOR = 9080,
        IDC_PHRASE = 9081,
        IDC_HISTORY = 9082,
        IDC_ROBOT = 9083,
        IDC_SEND = 9084,
        IDC_ROBOT_STATE = 9119,
        IDC_ROBOT_LINE = 9146,
        IDC_HEADER_SECOND = 9160,
        IDC_HEADER_FIRST = 9161,
        IDC_HEADER_ICON = 9182,
        IDC_SIDE_TAB_1 = 9201,
        IDC_SIDE_TAB_2 = 9202,
        IDC_SIDE_TAB_3 = 9203,
        IDC_SIDE_TAB_4 = 9204,
        IDC_SEND_KEY = 9216,
        IDC_MEMBER_LIST = 9218,
        IDC_ROBOT_ICON = 9225,
        IDC_UPLOAD = 9240,
        IDC_TYPING = 10000,
    };

    // The screen capture's hot key.
    static constexpr int CAPTURE_HOT_KEY = 40962;

    // Commands of the send-key menu.
    static constexpr UINT IDR_SEND_KEY_MENU = 9108;
    static constexpr UINT ID_SEND_KEY_ENTER = 32794;
    static constexpr UINT ID_SEND_KEY_CTRL_ENTER = 32796;
    // The video button's menu.
    static constexpr UINT IDR_VIDEO_MENU = 9073;
    static constexpr UINT ID_VIDEO = 32775;
    static constexpr UINT ID_AUDIO = 32777;
    static constexpr UINT ID_VIDEO_SET = 32779;

    explicit CChatDlg(CWnd* parent = nullptr);
    ~CChatDlg() override;

    // Set by the container before Create.
    void SetPeer(strPeerInfo* peer) { m_pPeer = peer; }
    strPeerInfo* GetPeer() const { return m_pPeer; }
    void SetPlacement(const RECT& placement) { m_rcPlacement = placement; }
    const RECT& GetPlacement() const { return m_rcPlacement; }
    // The panel where the operator picks the members of a group conversation.
    CGroupDlg* GetGroupPanel() const { return m_pGroupDlg; }
    // The robot's answers for the visitor's last line.
    CRobotDlg* GetRobotPanel() const { return m_pRobotDlg; }
    // The strip where files move.
    CFileDlg* GetFilePanel() const { return m_pFileDlg; }
    // Where calls show and report; the remote-assistance panel.
    CVideoDlg* GetVideoPanel() const { return m_pVideoDlg; }
    CSCtrlDlg* GetRemotePanel() const { return m_pRemoteDlg; }
    // The page's talk component; null when VekTalk could not be made.
    IVekTalk* GetTalk() const { return m_pTalk; }
    // The input box, where the containers insert phrases.
    HWND GetInputWindow() const override { return m_editInput.GetSafeHwnd(); }

    // A frame that a main window handed on from its code field; `length`
    // counts the bytes from there.
    void HandleForwardedMsg(const char* item, int length) override;
    // Before the container closes the tab: false keeps the page open.
    bool CloseChat() override;
    // The same steps without questions.
    void CloseChatNow() override;
    void DoResize() override;

    // CMsg
    bool OnRead(const char* frame, const int& length) override;
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Writes a line into the display: kind 1 the operator's own, 2 the
    // peer's, 0 a system line.
    void AppendMessage(int kind, const wchar_t* text);
    void OnSendMessage();
    // Text at the input's caret; the input gets the focus.
    void InsertInputText(const CString& text);

    // --- Robot (CChatDlgRobot.cpp) ---
    // On while the robot panel has answers: the panel takes the side panel's place.
    void SetRobotCountdown(bool on);
    // The countdown to sending the panel's first answer starts from the robot time.
    void StartRobotCountdown();
    // The countdown stops ticking and its line empties; the panel stays.
    void HaltRobotCountdown();
    // Both: the panel leaves the layout too.
    void StopRobotCountdown();
    // From the group panel as it closes: with confirm the member rows become
    // the conversation's members (a colleague's page turns into a group
    // page); without, the rows go back to the members.
    void SetGroupMembers(bool confirm);

    // --- Files (CChatDlgFiles.cpp) ---
    void SendFile();
    void SendDroppedFile(const ENDROPFILES* drop);
    void SendScreenShot();
    // From the file panel: a peer offers the file of that name; a received
    // file is stored at `path`; the screen shot on its way has gone.
    void ShowIncomingOffer(const CString& name);
    void ShowReceivedFile(const CString& path);
    void OnPictureGone();
    // Kind 1 the operator's own picture, 2 the peer's.
    void AppendPicture(int kind, const wchar_t* path);

    // --- Calls and remote assistance (CChatDlgTalk.cpp) ---
    // From the video panel: a call shows with that width, or (0) ended.
    void OnVideoPanel(int width);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

private:
    // The side panel's width until the operator drags it.
    static constexpr int DEFAULT_SIDE_WIDTH = 220;
    // The titles of the lines in the view: the operator's own and the peer's.
    static constexpr COLORREF OWN_TITLE_COLOUR = 0x408000;
    static constexpr COLORREF PEER_TITLE_COLOUR = 0xff0000;

    // --- Peer ---
    PeerKind Kind() const { return m_pPeer->kind; }
    strUserInfo* Colleague() const;
    strWebInfo* Visitor() const;
    strGroupInfo* Group() const;
    supUser* Supervised() const;
    bool IsOwnVisitor(const CFrameReader& frame, int keyOffset) const;
    bool IsOwnColleague(const CFrameReader& frame) const;
    CString PeerName() const;

    // --- Set-up (CChatDlg.cpp) ---
    void HideControlsMadeHidden();
    void InitMemberList();
    void InitRichEdits();
    void CreatePanels();
    void RegisterCaptureHotKey();
    void HideByKindAndRights();
    bool OnCommandByControl(UINT id, UINT code);
    bool OnInputNotification(UINT code);
    bool OnKey(const MSG& msg);
    void InsertLineBreak();
    // The closing steps; with `ask` the operator may keep the page.
    bool Close(bool ask);
    void LeaveGroup();

    // --- Lines in (CChatDlgReceive.cpp) ---
    bool ReceiveChatMsg(const CFrameReader& frame);
    void ShowReceivedMsg(const strReceivedLine& line);
    CString ReceivedWords(const strReceivedLine& line, CString& title);
    void NotifyNewMessage();
    bool OnWebDialog(const CFrameReader& frame);
    bool IsSystemLine(const CString& text) const;
    void WriteSystemLine(const CString& text);
    void WriteTitle(const CString& title, COLORREF colour, int indent);
    void WriteWords(const CString& words, int indent);
    void SetIndent(int twips);
    void ScrollDisplayToEnd();
    void InsertChatLog(const CString& text, const CString& name, const CString& time);

    // --- Lines out (CChatDlgSend.cpp) ---
    enum class LineSent { Sent, TooLong, TooSoon, LinkDown };
    LineSent SendLine(const CString& text, bool byHand);
    bool SendToUser(const CString& text);
    bool SendToWeb(const CString& text);
    bool SendToGroup(const CString& text);
    // A reply the operator did not type: header and words, to the visitor.
    void SendUnshownToVisitor(const CString& words);
    bool HoldsRightC() const;
    bool IsPeerAbsent() const;
    bool SendPayload(short code, const std::string& payload);

    // --- Robot (CChatDlgRobot.cpp) ---
    void UpdateRobotLine();
    void SetRobotState(int state);
    void OnRobotTick();
    void LearnAnswer(const CString& question, const CString& answer);
    void OnAutoReplyTimer(UINT_PTR id);
    void StopAutoReplies();
    void EndAutomaticAnswers();
    static bool RobotOn();

    // --- Input aids (CChatDlgInputAids.cpp) ---
    void ShowFacePicker();
    void ShowSendKeyMenu();
    void ShowPhraseMenu();
    void InsertPhrase(int index);

    // --- Typing (CChatDlgTyping.cpp) ---
    void SendInputState();
    void SendInputStop();
    void SendTypingNotice(bool typing);
    bool OnUserInputState(const CFrameReader& frame);
    bool OnWebInputState(const CFrameReader& frame);
    bool OnInputPreview(const CFrameReader& frame);
    void ShowTypingLine(bool typing);
    void PlaceInputBox();

    // --- Visitor card, transcript and upload (CChatDlgLog.cpp) ---
    bool OnWebInfo(const CFrameReader& frame);
    std::vector<std::string> LoadTodayTranscript();
    CString DisplayWholeText() const;
    void UploadChatRecord();
    void OpenUploadEditor();

    // --- Hand-over, blocking and ending (CChatDlgHandOver.cpp) ---
    void OnDivertButton();
    const wchar_t* DivertRefusal() const;
    void TransferDialog(int userId);
    CString TransferRefusal(int userId) const;
    bool OnTurnDialog(const CFrameReader& frame);
    void BlockVisitor();
    void EndVisitorDialog();
    bool EndVisitorDialogOnExit();
    void SendInterruptDialog();

    // --- Supervision (CChatDlgSupervision.cpp) ---
    bool OnSuperviseUser(const CFrameReader& frame);
    void CopyToSupervisors(const CString& line);
    void CopyToSupervised(const CString& line);
    void SendCopy(const supUser& record, std::int32_t addressee, const CString& line);
    bool OnSuperviseChat(const CFrameReader& frame);
    void EndSupervision();

    // --- Multi-person conversations (CChatDlgGroup.cpp) ---
    void OnAddGroup();
    CString AddGroupRefusal() const;
    void OnGroupMember(int userId, bool add);
    void BecomeGroupPage(strGroupInfo* group);
    bool OnGroupQuit(const CFrameReader& frame);
    int FindMemberRow(std::int32_t userId) const;
    void AddMemberRow(std::int32_t userId);
    void FillMemberRows();

    // --- Files (CChatDlgFiles.cpp) ---
    struct IncomingFile {
        std::int64_t size = 0;
        CString name;
        // Where "另存为" stands in the display; -1 without an offer line.
        long linkPosition = -1;
    };
    bool OnUserFile(const CFrameReader& frame);
    bool OnWebFile(const CFrameReader& frame);
    void OnFileControl(const CFrameReader& frame);
    void OnColleagueFileControl(const CFrameReader& frame);
    void TakeOffer(std::int64_t size, std::string_view gbkName);
    bool AnswerIncomingFile(int answer);
    void RefuseIncomingFile();
    bool SaveIncomingFile();
    void OnLinkClick(const ENLINK& link);
    void OpenLink(const CString& text);
    void ShowFileStrip(bool shown);
    void RemoveOfferLinks();
    void SetLink(long first, long last, bool link);
    const wchar_t* SendRefusal(bool anotherRuns) const;
    const wchar_t* FileRefusal(const CString& path, std::int64_t size) const;
    bool StartSending(const CString& path, std::int64_t size);
    void SendCapturedPicture(const CString& bmp);
    void NotifyVisitorOfFile(const CString& name);

    // --- Calls and remote assistance (CChatDlgTalk.cpp) ---
    int CreateTalk();
    void ReleaseTalk();
    void SetTalkServer();
    void OnTalkInvite(const CFrameReader& frame);
    void AcceptTalk(int code);
    void ShowVideoMenu();
    void StartVideo();
    void StartAudio();
    void StartCall(bool video);
    CString CallRefusal(bool video) const;
    void TakeSidePanel(int width);
    void OnRemoteButton();
    CString RemoteRefusal() const;
    void OnStrlStart();
    void OnStrlPanel(bool shown, int width);
    void SendStrlCode(int code);
    bool OnStrl(const CFrameReader& frame);
    void EndTalkOnClose();
    void CancelRemoteOnClose();
    int RemoteCancelCode() const;

    // --- Look (CChatDlgLayout.cpp) ---
    void SkinControls();
    void PlaceFixedControls();
    void LayoutTools(int kind);
    // The client area changed since the last layout.
    bool LayoutIsStale() const;
    void PlaceHeaderButtons();
    void PlaceToolRow();
    void LayoutSidePanel();
    void LayoutColleagueSide();
    void LayoutVisitorSide();
    void LayoutGroupSide();
    void PlaceDisplay(int width, int top = 77);
    void PlaceSideToggle();
    void PlaceFileStrip();
    void NavigateCheckedTab();
    void SelectSideTab(int tab);
    void SelectVisitorTab(int tab);
    void SelectColleagueTab(int tab);
    void EndColleagueSideTab();
    void PutSideTab(int k, const CString& text, bool checked = true);
    static int SideTabOf(const CString& text);
    CString SideTabText(int tab) const;
    bool SideTabRuns(int tab) const;
    void OnSideTab(const CString& tabText);
    void InitInfoPanel();
    void SetHeaderLabels();
    void FillInfoUrls();
    void ToggleSidePanel();
    void ShowColleagueInfo();
    void ShowSideTabs(bool show);
    void Show(CWnd& control, bool show);
    void PaintPage();
    void PaintHeader(CDC& dc, int width);
    void PaintSidePanel(CDC& dc);
    void PaintToolBand(CDC& dc, int width, int height);
    int DisplayHeight() const;
    bool SidePanelShown() const;

    // Controls, in their order on the page.
    CDefaultButton m_btnPersonalInfo;
    CDefaultButton m_btnAddGroup;
    CDefaultButton m_btnDivert;
    CDefaultButton m_btnMail;
    CDefaultButton m_btnBlock;
    CDefaultButton m_btnEnd;
    CDefaultButton m_btnFace;
    CDefaultButton m_btnSendFile;
    CDefaultButton m_btnVideo;
    CDefaultButton m_btnCapture;
    CDefaultButton m_btnRemote;
    CDefaultButton m_btnCalculator;
    CDefaultButton m_btnPhrase;
    CDefaultButton m_btnRobot;
    CDefaultButton m_btnUpload;
    CDefaultButton m_btnSideToggle;
    CDefaultButton m_btnHistory;
    CDefaultButton m_btnSend;
    CDefaultButton m_btnSendKey;
    CDefaultButton m_btnSideTabs[4];
    CDefaultButton m_btnTyping;
    CTransparentStatic m_stcHeaderFirst;
    CTransparentStatic m_stcHeaderSecond;
    CTransparentStatic m_stcRobotLine;
    CTransparentStatic m_stcRobotState;

    BYTE m_bCountdownActive = 0;
    // Ended, blocked or handed over: nothing answers the visitor by itself.
    bool m_bDialogEnded = false;
    int m_nTypingSent = 0;
    // The peer's last typing notice said typing; decides the input's height
    // even while the page, and so the typing line, is hidden.
    BYTE m_bPeerTyping = 0;
    int m_nPanelWidth = 0;
    BYTE m_bTalkActive = 0;
    int m_nRemoteActive = 0;
    int m_nSideContentShown = 0;
    CRect m_rcLayout;
    int m_nSidePanelWidth = 220;
    int m_nSidePanelHidden = 0;
    int m_nInfoPageShown = 0;
    int m_nCurrentSideTab = 0;
    CBitmap m_bmpHeader;
    CFileDlg* m_pFileDlg = nullptr;
    BYTE m_bFileStripShown = 0;
    CVideoDlg* m_pVideoDlg = nullptr;
    CSCtrlDlg* m_pRemoteDlg = nullptr;
    IVekTalk* m_pTalk = nullptr;
    CRobotDlg* m_pRobotDlg = nullptr;
    CGroupDlg* m_pGroupDlg = nullptr;
    CHtmlDlg* m_pPopup = nullptr;  // the upload editor while it is open
    std::time_t m_tLastSend = 0;
    CHtmlCtrl m_htmlInfo;
    CString m_strInfoUrls[3];
    int m_nIncomingFilePending = 0;
    int m_nPictureIdle = 1;
    CString m_strSentFilePath;
    std::int64_t m_nSentFileSize = 0;
    CString m_strReceivedFile;
    IncomingFile m_incomingFile;
    int m_nCaptureRunning = 0;
    CMyRichEditCtrl m_editDisplay;
    CMyRichEditCtrl m_editInput;
    int m_nRobotCountdown = 0;
    strPeerInfo* m_pPeer = nullptr;
    CString m_strLastReceived;
    CStatic m_stcHeaderIcon;
    CBitmap m_bmpHeadIcon;
    CStatic m_stcRobotIcon;
    CBitmap m_bmpRobotIcon;
    CListCtrl m_listMembers;
    CImageList m_imgMembers;
    PhraseMenu m_phraseMenu;
    RECT m_rcPlacement{};
};
