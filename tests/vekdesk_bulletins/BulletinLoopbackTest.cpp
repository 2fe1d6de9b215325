#include "BulletinFixture.h"
#include "bulletins/CNewBulletinDlg.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "MsgCodes.h"
#include "requests/CNotifyDlg.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

namespace {

class BulletinLoopbackTest : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        ASSERT_TRUE(server.Start());
    }
    // The client's pump on that operator's link.
    static void Pump(TestOperator& client) {
        CMsgProc::Instance()->SetDataObject(&client.Link());
    }
    static bool PumpUntil(const std::function<bool()>& done) {
        return EventWait::Until([&] {
            CMsgProc::Instance()->LoopReceiver();
            return done();
        });
    }
    static std::string Published(const std::wstring& text, std::initializer_list<int> recipients) {
        std::string payload = Gbk(text) + '\x02';
        for (const int id : recipients) payload += Int32(id);
        return payload;
    }
    // The MSG_GET_BULLETIN answers the operator gets, after asking.
    static std::vector<std::string> StoredFor(TestOperator& colleague) {
        EXPECT_TRUE(colleague.Send(MSG_GET_BULLETIN, ""));
        std::vector<std::string> answers;
        while (const std::optional<std::string> frame = colleague.Next(MSG_GET_BULLETIN, 2000)) answers.push_back(frame->substr(5));
        return answers;
    }

    VekServerProcess server;
};

// Published from the dialog: the colleague logged on gets it at once, the
// one who logs on later when he asks for the stored bulletins.
TEST_F(BulletinLoopbackTest, PublishedToOneOnlineAndOneLoggingOnLater) {
    AddColleagues();
    TestOperator self(kOwnId);
    TestOperator online(1003);
    ASSERT_TRUE(self.LogOn(server.TcpPort()));
    ASSERT_TRUE(online.LogOn(server.TcpPort()));
    Pump(self);
    OpenList();
    Command(list, CBulletinDlg::IDC_PUBLISH);
    CNewBulletinDlg* dialog = list->GetPublishingDlg();
    ASSERT_NE(dialog, nullptr);
    dialog->PreselectRecipient(L"售后");  // 赵六, 1005, not logged on
    dialog->PreselectRecipient(L"售前");  // 王经理 and 张三 (1003)
    dialog->GetDlgItem(CNewBulletinDlg::IDC_CONTENT)->SetWindowText(L"  今晚十点系统维护。 ");
    Command(dialog, CNewBulletinDlg::IDC_PUBLISH);
    EXPECT_TRUE(Boxes().empty());
    CString left;
    dialog->GetDlgItem(CNewBulletinDlg::IDC_CONTENT)->GetWindowText(left);
    EXPECT_TRUE(left.IsEmpty());

    const std::optional<std::string> live = online.Next(MSG_BULLETIN);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->substr(5, 4), Int32(kOwnId));
    EXPECT_EQ(live->substr(9, live->find('\x02') - 9), Gbk(L"今晚十点系统维护。"));
    // The publisher chose himself too: his own list stores it.
    ASSERT_TRUE(PumpUntil([&] { return !StoredContents().empty(); }));
    EXPECT_EQ(StoredContents(), std::vector<std::wstring>{L"今晚十点系统维护。"});

    TestOperator later(1005);
    ASSERT_TRUE(later.LogOn(server.TcpPort()));
    const std::vector<std::string> stored = StoredFor(later);
    ASSERT_EQ(stored.size(), 3u) << "the one that waited, then the two built-in ones";
    EXPECT_EQ(stored.front().substr(0, stored.front().rfind('\x02')), "1001\x02" + Gbk(L"今晚十点系统维护。"));
}

// On the receiving side: the open list stores the live one and the one that
// waited, and the main window hears of both (its counter and notification).
TEST_F(BulletinLoopbackTest, ReceivedLiveAndAtLogonWithCounterAndNotification) {
    TestOperator publisher(1002);
    ASSERT_TRUE(publisher.LogOn(server.TcpPort()));
    ASSERT_TRUE(publisher.Send(MSG_BULLETIN, Published(L"早会改到九点", {1003})));

    TestOperator self(1003);
    ASSERT_TRUE(self.LogOn(server.TcpPort()));
    Pump(self);
    OpenList();
    BulletinBus bus;
    ASSERT_TRUE(self.Send(MSG_GET_BULLETIN, ""));
    ASSERT_TRUE(PumpUntil([&] { return bus.arrived.size() == 3; }));  // the one that waited, then two built-in
    EXPECT_EQ(bus.arrived.front(), L"早会改到九点");
    ASSERT_TRUE(publisher.Send(MSG_BULLETIN, Published(L"下午培训", {1003})));
    ASSERT_TRUE(PumpUntil([&] { return bus.arrived.size() == 4; }));
    EXPECT_EQ(bus.arrived.back(), L"下午培训");
    ASSERT_EQ(bus.notified.size(), 4u);
    EXPECT_EQ(bus.notified[0].second, CNotifyDlg::KIND_BULLETIN);
    EXPECT_EQ(bus.notified[3].second, CNotifyDlg::KIND_NEW_BULLETIN);
    EXPECT_EQ(ListContents().size(), 4u);
}

}  // namespace
