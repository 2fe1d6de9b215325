#pragma once
// The file and picture transfer strip of a chat page, 45 pixels high below
// its display. It drives one VekParcel instance, loaded from its module by
// path, whose events arrive on this thread through the panel's sink; it
// tells a colleague of offers and cancels with MSG_SEND_FILE_USER and asks
// the file relay where to meet him, off this thread, before each transfer.
// Pictures travel the same way without the strip; a received one is kept
// under "CatchScreen\" and handed to the page. Deletes itself when its
// window goes.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "CDefaultButton.h"
#include "CMyProgressCtrl.h"
#include "CTransparentStatic.h"
#include "chat/PanelEventSink.h"
#include "chat/ChatPanelDlg.h"
#include "StoreRecords.h"

class CChatDlg;
struct IVekParcel;

class CFileDlg : public ChatPanelDlg {
public:
    enum { IDD = 9051 };
    enum Control : int {
        IDC_NAME = 9086,
        IDC_FILE = 9087,
        IDC_PROGRESS = 9089,
        IDC_CANCEL = 9090,
        IDC_STATUS = 9119,
    };

    explicit CFileDlg(CChatDlg* page);
    ~CFileDlg() override;

    // The file sent, or the name of the file received; marks pictures.
    void SetFilePath(const wchar_t* path);
    void SetFileSize(std::int64_t size);
    // Configures and starts the component: 0 sending, 1 receiving. False
    // without a component or for a peer that takes no files.
    bool StartTransfer(strPeerInfo* peer, int receive);
    // Ends the running transfer; always true.
    bool Cancel();
    void Relayout();
    // Stops the running transfer once the messages before come through; a
    // transfer started in between goes on.
    void PostStop();
    // The page saves an offered file: the component writes it at `path`
    // (absolute) and takes the offer; a file held for the answer is moved
    // there. The component's answer, or the move's: a held file that cannot
    // go there stays held, offered as before.
    HRESULT AcceptOffer(const wchar_t* path);
    // The offer is refused, or the colleague ended the transfer, his offer
    // or the operator's: the transfer stops as PostStop stops it, a picture
    // of the operator's is no longer waited for, and a file held for the
    // answer goes.
    void ForgetOffer();

    CDefaultButton& FileButton() { return m_btnFile; }
    const CString& FilePath() const { return m_strFilePath; }
    bool HasComponent() const { return m_pParcel != nullptr; }
    // Where the component's events come in.
    IDispatch* EventSink() { return &m_sink; }

    // "%.2fM", "%dk" or "%dbyte" of a byte count.
    static CString SizeText(std::int64_t bytes);

    // 1 from the connection until the transfer ends or is cancelled.
    int m_nBusy = 0;
    // 1 when the file's extension is a picture's.
    int m_nPicture = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void PostNcDestroy() override;

private:
    struct RelayPlace {
        std::string address;
        int rendezvousPort = 0;
        int relayPort = 0;
    };

    void LoadComponent();
    void ReleaseComponent();
    void SetSkin();
    void ReadRelaySetting();

    // --- Starting ---
    void QueryRelay();
    static std::optional<RelayPlace> AskRelay(const std::string& host, int port, const std::string& ids, int receive);
    void OnRelayAnswer(unsigned query);
    bool ConfigureColleague(const RelayPlace& place);
    bool ConfigureVisitor();
    bool ConfigureFile();
    bool StartComponent();
    void StopComponent();

    // --- Events ---
    HRESULT OnParcelEvent(DISPID event, long long value);
    void OnOffered();
    void OnConnected(long state);
    void OnProgress(long long bytesDone);
    void OnFinished();
    void OnReceivedPictureFinished();
    void OnRequestSent();
    HRESULT OnIncoming(long long size);
    void TakeIncomingPicture();
    void HoldAsOffer();
    HRESULT KeepHeldFile(const wchar_t* path);
    void DropHeldFile();
    void FailTransfer();
    void EndTransfer();
    void PictureEnded();
    void UpdateProgress();

    void SendControl(char subCode);
    void ShowStrip(bool shown);
    CString FileName() const;
    strUserInfo* Colleague() const;
    strWebInfo* Visitor() const;

    CDefaultButton m_btnCancel;
    CMyProgressCtrl m_progress;
    CTransparentStatic m_stcName;
    CDefaultButton m_btnFile;
    PanelEventSink m_sink;
    IVekParcel* m_pParcel = nullptr;
    CTransparentStatic m_stcStatus;
    DWORD m_dwCookie = 0;
    int m_nDirection = 0;
    CString m_strFilePath;
    std::int64_t m_nFileSize = 0;
    strPeerInfo* m_pPeer = nullptr;
    std::time_t m_tStart = 0;
    std::time_t m_tLastShown = 0;
    std::int64_t m_nBytesDone = 0;
    std::string m_strRelayHost;
    int m_nRelayPort = 0;
    CChatDlg* m_pPage;
    // The name a received picture was offered under, and where a received
    // picture that holds no picture waits for the operator's answer.
    CString m_strOfferedName;
    CString m_strHeldFile;

    // A picture of the operator's own is on its way: the page waits for it
    // until it ends, whichever way it ends.
    bool m_bSendingPicture = false;

    // Counts the transfers started, so a stop posted for one never ends a later one.
    unsigned m_nTransfer = 0;
    // The answer of the relay query under way, filled in off this thread
    // before WM_RELAY_ANSWER comes; answers of an older query are dropped.
    std::shared_ptr<std::optional<RelayPlace>> m_relayAnswer;
    unsigned m_nQuery = 0;
};
