#pragma once
// The owner-painted strip of chat windows along the bottom of a conversation
// container. Each tab carries one chat window, a child of the strip; the
// selected tab shows its window and has a close glyph; a tab with unseen
// activity stays marked until it is shown. The parent hears WM_TAB_CHANGED
// when the shown window changes and WM_TAB_CLOSED when the last tab is gone.
// When the tabs do not fit, skinned arrows scroll them.
#include <memory>
#include <vector>

#include "CFont.h"
#include "common/CSkinSpinButton.h"
#include "conversations/strChatTabInfo.h"
#include "CTabCtrl.h"
#include "CToolTipCtrl.h"
#include "SkinPicture.h"
#include "StoreRecords.h"

class ChatPane;

class CMyTabCtrl : public CTabCtrl {
public:
    static constexpr int kBarHeight = 28;
    static constexpr UINT kSpinId = 1;
    static constexpr int kMinTabWidth = 100;

    ~CMyTabCtrl() override;

    // Appends a tab for the pane; the selection stays where it was.
    int AddPane(CWnd* pane, strPeerInfo* peer, int newMessage);
    CWnd* GetPane(const strPeerInfo* peer) const;
    void SelectPane(CWnd* pane);
    void SetNewMessage(const strPeerInfo* peer);
    bool IsCurrent(const strPeerInfo* peer) const;
    void UpdateCaption(const strPeerInfo* peer);
    // Ends every conversation without questions and drops every tab.
    void RemoveAll();
    // Drops every tab and destroys its chat window without ending the
    // conversation, so that nobody is told: it goes on elsewhere.
    void LeaveAll();
    void SetTabImages(const CString& button, const CString& barBackground, const CString& icons, const CString& close);

    const strChatTabInfo* GetTabInfo(int index) const;
    // A tab's rectangle as shown, after scrolling.
    CRect GetTabRect(int index) const;
    static CRect CloseGlyphRect(const CRect& tab);
    static CString CaptionOf(const strPeerInfo* peer);
    // The skinned arrows, once the tabs overflowed; null before.
    CSkinSpinButton* GetSpin() { return m_spinSubclassed ? &m_spin : nullptr; }
    int GetFirstVisibleTab() const { return m_firstVisible; }

protected:
    void OnAttached() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    static CWnd* PaneOf(const strChatTabInfo& item);
    static ChatPane* ChatOf(const strChatTabInfo& item);
    int IndexOf(const strPeerInfo* peer) const;
    int IndexOf(const CWnd* pane) const;
    int IndexOf(HWND pane) const;
    int TabAt(CPoint point) const;
    void Show(int index);
    void Remove(int index);
    void ReKey(strPeerInfo* newPeer, const strPeerInfo* oldPeer);
    void RemovePanes(bool endConversations);
    void DestroyPanes(bool endConversations);
    void LayoutPanes();
    void PlaceSpin();
    // The first tab that may lead the row so that the last one still fits.
    int LastFirstTab(int rowWidth) const;
    void PaintTab(CDC& dc, int index);
    void TellParent(UINT message, const strPeerInfo* peer);

    int m_spinSubclassed = 0;
    CFont m_font;
    CRect m_spinPlace;
    std::vector<std::unique_ptr<strChatTabInfo>> m_items;
    CSkinSpinButton m_spin;
    SkinPicture m_button;
    SkinPicture m_icons;
    SkinPicture m_barBackground;
    SkinPicture m_close;
    int m_firstVisible = 0;
    CToolTipCtrl m_tip;
};
