#pragma once
// What the suites of the two conversation containers (the classic form's chat
// frame and the tabbed form's integrated area) share: an owner that makes the
// container with test panes (its Open and Container), the panes' journal, a
// colleague and a visitor, and the messages the main window sends a container.
#include <gtest/gtest.h>

#include <string>

#include "conversations/CMyTabCtrl.h"
#include "HandleTable.h"
#include "main/VekDeskMessages.h"
#include "StoreRecords.h"
#include "TestChatPane.h"

template <class Owner>
class ContainerFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Open(journal));
        colleague.name = L"李四";
        visitor.displayName = L"7_访客";
    }
    auto& container() { return owner.Container(); }
    CMyTabCtrl& strip() { return container().GetTabStrip(); }
    // A frame about `peer` as the pump hands it on.
    void Deliver(strPeerInfo* peer, const std::string& bytes) {
        const strPeerFrame handed{bytes.data(), static_cast<int>(bytes.size())};
        container().SendMessage(WM_PEER_MESSAGE, reinterpret_cast<WPARAM>(peer), reinterpret_cast<LPARAM>(&handed));
    }
    void Open(strPeerInfo* peer) { container().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer)); }
    TestChatPane* PaneOf(const strPeerInfo* peer) { return dynamic_cast<TestChatPane*>(strip().GetPane(peer)); }
    // Where `window` stands in the container's client area, or in the strip's.
    CRect InContainer(CWnd* window) { return Within(container(), window); }
    CRect InStrip(CWnd* window) { return Within(strip(), window); }
    // The panes made so far are one, handed `bytes` about `peer` and nothing else.
    void ExpectOnlyFrame(const strPeerInfo* peer, const std::string& bytes) {
        ASSERT_EQ(journal.made, 1);
        ASSERT_EQ(journal.frames.size(), 1u);
        EXPECT_EQ(journal.frames[0].peer, peer);
        EXPECT_EQ(journal.frames[0].bytes, bytes);
    }

    // After a logon elsewhere the conversations go on there: the windows of a
    // colleague and a visitor go, and neither is ended from here.
    void ExpectLeavingDestroysEveryPaneUnended() {
        Open(&colleague);
        Open(&visitor);
        const HWND panes[] = {PaneOf(&colleague)->m_hWnd, PaneOf(&visitor)->m_hWnd};
        container().SendMessage(WM_LEAVE_CONVERSATIONS);
        EXPECT_EQ(journal.deleted, 2);
        for (const HWND pane : panes) EXPECT_FALSE(HandleTable::IsLive(pane));
        EXPECT_EQ(strip().GetItemCount(), 0);
        EXPECT_EQ(journal.closeNowCalls + journal.closeChatCalls, 0);
    }

    static CRect Within(CWnd& parent, CWnd* window) {
        CRect rect;
        window->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
        return rect;
    }

    PaneJournal journal;
    Owner owner;
    strUserInfo colleague;
    strWebInfo visitor;
};
