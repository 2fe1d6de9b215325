// The knowledge pop-up over the knowledge page: placed and filled for an
// entry, its content as plain text, inserted into the shown chat window,
// and hidden once the mouse has left it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "AreaOwner.h"
#include "common/CDataDlg.h"
#include "conversations/CInfoDlg.h"
#include "conversations/CKnwledgeDlg.h"
#include "conversations/KnowledgeText.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "WindowProbe.h"

namespace {

struct TextCase {
    const wchar_t* html;
    const wchar_t* plain;
};

TEST(KnowledgeTextTest, TagsGoParagraphsEndLines) {
    const TextCase cases[] = {
        {L"<P>先<B>付款</B>后发货</P><P>七天退换</P>", L"先付款后发货\r\n七天退换\r\n"},
        {L"第一行<BR>第二行&nbsp;末尾", L"第一行\r\n第二行 末尾"},
        {L"价格 > 100 元", L"价格 > 100 元"},
        {L"a < b", L"a < b"},
        {L"<font color=red>红</font>字<font color=red>再</font>", L"红字再"},
        {L"", L""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(KnowledgeText::PlainOf(c.html), CString(c.plain)) << c.html;
}

class KnowledgePopupTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Open(journal));
        popup = owner.area->GetKnowledgePopup();
        ASSERT_NE(popup, nullptr);
        info = popup->GetInfo();
        ASSERT_NE(info, nullptr);
    }
    CRect PageRect() const {
        CRect page;
        owner.area->GetKnowledgePage()->GetWindowRect(&page);
        return page;
    }
    void ShowEntry() { owner.area->ShowKBDetail(L"退换货", L"<P>七天<B>无理由</B>退换</P>", 40, 60); }
    void MoveCursorTo(const CPoint& point) { ::SetCursorPos(point.x, point.y); }
    CString InfoText() const {
        CString text;
        info->m_editText.GetWindowText(text);
        return text;
    }

    PaneJournal journal;
    AreaOwner owner;
    CKnwledgeDlg* popup = nullptr;
    CInfoDlg* info = nullptr;
};

TEST_F(KnowledgePopupTest, NothingShowsBeforeAnEntry) {
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_FALSE(info->IsWindowVisible());
}

TEST_F(KnowledgePopupTest, ShowsTheEntryBesideThePointOfThePage) {
    ShowEntry();
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->m_waiting, 1);
    CRect shown;
    popup->GetWindowRect(&shown);
    const CRect page = PageRect();
    EXPECT_EQ(shown, CRect(CPoint(page.left + 40 - 10, page.top + 60 - 5), CSize(260, 270)));
    CRect inner;
    info->GetWindowRect(&inner);
    EXPECT_EQ(inner, CRect(shown.left + 22, shown.top + 10, shown.right - 10, shown.bottom - 12));
    EXPECT_TRUE(info->IsWindowVisible());
    EXPECT_EQ(InfoText().Find(L"退换货"), 0);
    EXPECT_GT(InfoText().Find(L"七天无理由退换"), 0);
    EXPECT_EQ(InfoText().Find(L"<"), -1);
    EXPECT_EQ(info->GetContent(), CString(L"七天无理由退换\r\n"));
}

TEST_F(KnowledgePopupTest, InsertPutsThePlainContentIntoTheShownChatWindow) {
    strUserInfo colleague;
    owner.area->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)));
    ShowEntry();
    info->SendMessage(WM_COMMAND, CInfoDlg::IDC_INSERT);
    auto* pane = dynamic_cast<TestChatPane*>(owner.area->GetTabStrip().GetPane(&colleague));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->InputText().Find(L"七天无理由退换"), 0);
    EXPECT_EQ(pane->InputText().Find(L"<"), -1);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_FALSE(info->IsWindowVisible());
}

TEST_F(KnowledgePopupTest, CloseButtonEnterAndEscape) {
    ShowEntry();
    info->SendMessage(WM_COMMAND, IDOK);
    info->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(info->IsWindowVisible());
    info->SendMessage(WM_COMMAND, CInfoDlg::IDC_CLOSE);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_FALSE(info->IsWindowVisible());
}

// Asked to hide with the mouse over it, the pop-up waits until the mouse
// has left it.
TEST_F(KnowledgePopupTest, HidesOnceTheMouseHasLeft) {
    ShowEntry();
    CRect shown;
    popup->GetWindowRect(&shown);
    MoveCursorTo(shown.CenterPoint());
    owner.area->ShowKBDetail(L"", L"", 0, 0);
    ASSERT_TRUE(EventWait::Until([&] { return popup->m_waiting == 0; }));
    EXPECT_TRUE(popup->IsWindowVisible());
    MoveCursorTo(CPoint(shown.right + 50, shown.bottom + 50));
    EXPECT_TRUE(EventWait::Until([&] { return !popup->IsWindowVisible() && !info->IsWindowVisible(); }));
}

TEST_F(KnowledgePopupTest, HidesAtOnceWhenTheMouseIsElsewhere) {
    ShowEntry();
    CRect shown;
    popup->GetWindowRect(&shown);
    MoveCursorTo(CPoint(shown.right + 50, shown.bottom + 50));
    owner.area->ShowKBDetail(L"", L"", 0, 0);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_FALSE(info->IsWindowVisible());
}

TEST_F(KnowledgePopupTest, PercentsOutsideTheRangeCountAsFull) {
    for (const int percent : {-1, 0, 50, 100, 101, 255}) EXPECT_TRUE(popup->UpdateLayered(percent)) << percent;
    EXPECT_DOUBLE_EQ(popup->GetWidget()->windowOpacity(), 1.0);
    popup->UpdateLayered(50);
    EXPECT_NEAR(popup->GetWidget()->windowOpacity(), 127 / 255.0, 0.01);
}

// The key colour around the info child's controls lets the picture through.
TEST_F(KnowledgePopupTest, TheKeyColourAroundTheInfoChildDoesNotShow) {
    ShowEntry();
    WindowProbe::ProcessEvents();
    QImage shot(260, 270, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, popup->GetWidget()->grab());
    painter.drawPixmap(22, 10, info->GetWidget()->grab());
    painter.end();
    const QRgb keyed = shot.pixel(24, 100);
    EXPECT_NE(keyed, qRgb(0xFF, 0x00, 0xFF)) << "the key colour shows";
}

}  // namespace
