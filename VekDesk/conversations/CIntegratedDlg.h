#pragma once
// The conversation area of the tabbed main window (template 9002), two
// columns: the knowledge page over the phrase picker on the left, the visitor
// page over the strip of chat windows on the right. Three dividers move the
// borders. The main window hands it the frames of the conversations
// (WM_PEER_MESSAGE) and the requests to open one (WM_OPEN_CHAT); the area
// makes a peer's chat window when it has none. After a logon elsewhere the
// chat windows go without ending anything (WM_LEAVE_CONVERSATIONS).
#include <memory>
#include <optional>

#include "CBitmap.h"
#include "CDialog.h"
#include "common/CDragDivider.h"
#include "conversations/ChatPaneMaker.h"
#include "conversations/CMyTabCtrl.h"
#include "StoreRecords.h"

class CDataDlg;
class CKnwledgeDlg;
class CPharseDlg;
struct strPeerFrame;

class CIntegratedDlg : public CDialog {
public:
    enum { IDD = 9002 };
    static constexpr int IDC_DIVIDER_LEFT = 9212;     // knowledge page | phrase picker
    static constexpr int IDC_DIVIDER_RIGHT = 9213;    // visitor page | tab strip
    static constexpr int IDC_DIVIDER_COLUMNS = 9214;  // left column | right column
    static constexpr int IDC_TAB_STRIP = 9242;
    static constexpr int IDC_CHAT_TAB = 9001;  // the main window's tab that shows the area

    using PaneMaker = ChatPaneMaker::Maker;

    explicit CIntegratedDlg(CWnd* parent = nullptr);
    ~CIntegratedDlg() override;

    void ShowKBDetail(const CString& title, const CString& content, int x, int y);
    void SetNewMessage(const strPeerInfo* peer) { m_tabStrip.SetNewMessage(peer); }
    bool IsCurrentPeer(const strPeerInfo* peer) const { return m_tabStrip.IsCurrent(peer); }
    void SetPaneMaker(PaneMaker maker) { m_paneMaker = std::move(maker); }

    CMyTabCtrl& GetTabStrip() { return m_tabStrip; }
    CDataDlg* GetKnowledgePage() const { return m_pKnowledgePage.get(); }
    CDataDlg* GetVisitorPage() const { return m_pVisitorPage.get(); }
    CPharseDlg* GetPhrasePicker() const { return m_pPhrasePicker.get(); }
    CKnwledgeDlg* GetKnowledgePopup() const { return m_pKnowledgePopup.get(); }
    CDragDivider& GetDivider(int id);
    const CRect& GetRightColumn() const { return m_rcRightColumn; }

    // Written by the main window before Create: left 5, top 62, right the
    // area's width, bottom its height.
    CRect m_rcPlacement;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    int Width() const { return m_rcPlacement.right; }
    int Height() const { return m_rcPlacement.bottom; }
    void CreatePages();
    void LayOutStrip();
    void CreateDividers();
    CWnd* FindOrMakePane(strPeerInfo* peer);
    void OnPeerMessage(strPeerInfo* peer, const strPeerFrame* frame);
    void AskForCard(const strPeerInfo* peer);
    void OnOpenChat(strPeerInfo* peer);
    void OnDividerMoved(int id, int delta);
    void OnSidePanelChanged(WPARAM change);
    void DragRightDivider(int y);
    void InsertPhrase(const CString* text);

    CBitmap m_stripPicture;
    CRect m_rcRightColumn;
    std::unique_ptr<CDataDlg> m_pKnowledgePage;
    std::unique_ptr<CPharseDlg> m_pPhrasePicker;
    std::unique_ptr<CDataDlg> m_pVisitorPage;
    CDragDivider m_dividerLeft;
    CDragDivider m_dividerRight;
    CDragDivider m_dividerColumns;
    // Where the right divider's middle stood before a call's panel moved it.
    std::optional<int> m_dividerBeforePanel;
    std::unique_ptr<CKnwledgeDlg> m_pKnowledgePopup;
    CMyTabCtrl m_tabStrip;
    PaneMaker m_paneMaker;
};
