#pragma once
// The classic main window's conversations: a skinned top-level window on the
// desktop (template 9047) with one chat window per peer in its tab strip and
// the shown peer's name in its caption. It stays hidden until a conversation
// opens and hides again when the last one closes or its close button ends
// them all; the window itself lives as long as the classic main window.
//
// The classic main window makes it with new, creates it with
// CreateOnDesktop, hands it WM_PEER_MESSAGE and WM_OPEN_CHAT (and, after a
// logon elsewhere, WM_LEAVE_CONVERSATIONS, on which the chat windows go
// without ending anything), and ends it with DestroyWindow: the frame deletes
// itself once its window is destroyed, so nothing else deletes it.
#include "CDefaultButton.h"
#include "CDialog.h"
#include "conversations/ChatPaneMaker.h"
#include "conversations/CMyTabCtrl.h"
#include "CPaint.h"
#include "StoreRecords.h"

class CMsg;
struct strPeerFrame;

class CClassicFrameDlg : public CDialog {
public:
    enum { IDD = 9047 };
    static constexpr int IDC_MINIMIZE = 9144;
    static constexpr int IDC_MAXIMIZE = 9145;
    static constexpr int IDC_CLOSE = 9018;
    static constexpr int IDC_TAB_STRIP = 9241;
    static constexpr int kWidth = 799;
    static constexpr int kHeight = 659;
    static constexpr int kPaneWidth = 798;
    static constexpr int kPaneHeight = 603;
    // Sets the window text as given.
    static constexpr UINT WM_SET_FRAME_TEXT = 0x53A;
    // Sets the caption with the given name.
    static constexpr UINT WM_SET_FRAME_NAME = 0x4F9;

    // `mainWindow`: the classic main window, through whose link a visitor's
    // details are asked for.
    explicit CClassicFrameDlg(CMsg* mainWindow);
    ~CClassicFrameDlg() override;

    // Creates the window on the desktop, hidden; false when it could not be
    // made (the caller then deletes the object).
    bool CreateOnDesktop();
    void SetNewMessage(const strPeerInfo* peer) { m_tabStrip.SetNewMessage(peer); }
    bool IsCurrentPeer(const strPeerInfo* peer) const { return m_tabStrip.IsCurrent(peer); }
    void SetPaneMaker(ChatPaneMaker::Maker maker) { m_paneMaker = std::move(maker); }

    CMyTabCtrl& GetTabStrip() { return m_tabStrip; }
    // Where the caption is drawn, invalidated on every caption change.
    CRect TitleBand() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void SetSkin();
    CWnd* GetOrCreatePane(strPeerInfo* peer);
    void OnPeerMessage(strPeerInfo* peer, const strPeerFrame* frame);
    void OpenPane(strPeerInfo* peer);
    void AskForDetails(const strPeerInfo* peer);
    void CloseAll();
    void LeaveAll();
    void SetCaptionText(const CString& text);
    void SetCaptionFor(const strPeerInfo* peer);

    CMsg* m_pMainWindow;
    ChatPaneMaker::Maker m_paneMaker;
    CPaint m_paint;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnClose;
    CMyTabCtrl m_tabStrip;
};
