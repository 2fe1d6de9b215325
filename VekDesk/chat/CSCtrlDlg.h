#pragma once
// The remote-assistance panel of a chat page, its side panel (220 pixels
// wide) while remote assistance runs. It binds a VekTalk instance of its own
// when it is made, hands it the parties and the relay ([File] FileIP and
// FilePortTCP), and turns the instance's events into the remote-assistance
// codes the page sends to its peer.
#include "chat/ChatPanelDlg.h"
#include "chat/PanelEventSink.h"
#include "StoreRecords.h"

struct IConnectionPoint;
struct IConnectionPointContainer;
struct IVekTalk;

class CSCtrlDlg : public ChatPanelDlg {
public:
    enum { IDD = 9075 };
    static constexpr int PANEL_WIDTH = 220;

    explicit CSCtrlDlg(CWnd* page);
    ~CSCtrlDlg() override;

    // The page shows the side panel for it; a previous assistance stops.
    void ShowPanel();
    // Mode 0: the operator invites; 1: the operator answers the peer's
    // invitation. False without a component or when the start failed.
    bool StartAssist(void* peer, int mode);
    void StopAssist();
    // The panel's VekTalk instance; null when it could not be made.
    IVekTalk* Component() const { return m_pTalk; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void BindComponent();
    void AdviseSink();
    void OnRemoteEvent(DISPID event);
    void HidePanel();
    void Configure(const strPeerInfo& peer, int mode);

    PanelEventSink m_sink;
    IVekTalk* m_pTalk = nullptr;
    DWORD m_dwCookie = 0;
    IConnectionPointContainer* m_pContainer = nullptr;
    IConnectionPoint* m_pPoint = nullptr;
    strPeerInfo* m_pPeer = nullptr;
};
