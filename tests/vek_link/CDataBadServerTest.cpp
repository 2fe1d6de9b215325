// The link against a server of the test's own that misbehaves on the wire.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <string>

#include "EventWait.h"
#include "TestOperator.h"
#include "WireFrame.h"

namespace {

// Longer than any wait here should take.
constexpr int kLongMs = 60000;

class MisbehavingServer {
public:
    // Answers the first bytes it gets with `reply`.
    explicit MisbehavingServer(std::string reply) : reply_(std::move(reply)) {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            QTcpSocket* client = listener_.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
                client->readAll();
                client->write(reply_.data(), static_cast<qint64>(reply_.size()));
            });
        });
    }
    std::uint16_t Port() const { return listener_.serverPort(); }

private:
    std::string reply_;
    QTcpServer listener_;
};

TEST(CDataBadServer, MalformedOrOversizedFrameLosesTheLinkButKeepsWhatCameBefore) {
    const std::string accepted = WireFrame::Encode(0x2000, "Y");
    const std::string badHeaders[] = {std::string("\x01\x00\x00\x07", 4), std::string("\xff\xff\xff", 3),
                                      std::string("\x01\x00\x10", 3)};
    for (const std::string& bad : badHeaders) {
        MisbehavingServer server(accepted + bad);
        TestOperator operatorLink(1001);
        ASSERT_TRUE(operatorLink.LogOn(server.Port()));
        ASSERT_TRUE(EventWait::Until([&] { return operatorLink.LinkLostCount() > 0; }));
        EXPECT_EQ(operatorLink.LinkLostCount(), 1);
        EXPECT_FALSE(operatorLink.Link().IsConnected());
        EXPECT_FALSE(operatorLink.Send(0x2001, "1"));
        char frame[64];
        EXPECT_EQ(operatorLink.Link().Recv(frame, sizeof frame), 6) << "the reply before the bad bytes stays queued";
    }
}

TEST(CDataBadServer, ConnectFailsWhenNothingListens) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const auto port = closed.serverPort();
    closed.close();
    TestOperator operatorLink(1001);
    EXPECT_FALSE(operatorLink.Link().Connect("127.0.0.1", port));
    EXPECT_FALSE(operatorLink.Link().IsConnected());
    EXPECT_EQ(operatorLink.LinkLostCount(), 0);
}

// A server that never lets go of a leaving client: the client stops waiting
// when its time is up, or when it disconnects meanwhile.
struct LeaveCase {
    const char* name;
    int withinMs;
    void (*meanwhile)(CData& link);
};

class CDataLeavingSilentServer : public testing::TestWithParam<LeaveCase> {};

TEST_P(CDataLeavingSilentServer, StopsWaiting) {
    MisbehavingServer server("");
    TestOperator operatorLink(1001);
    ASSERT_TRUE(operatorLink.Link().Connect("127.0.0.1", server.Port()));
    if (void (*meanwhile)(CData&) = GetParam().meanwhile) {
        QTimer::singleShot(0, [&operatorLink, meanwhile] { meanwhile(operatorLink.Link()); });
    }
    QElapsedTimer waited;
    waited.start();
    operatorLink.Link().Leave(GetParam().withinMs);
    EXPECT_LT(waited.elapsed(), kLongMs);
    EXPECT_FALSE(operatorLink.Link().IsConnected());
    EXPECT_EQ(operatorLink.LinkLostCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CDataLeavingSilentServer,
    testing::Values(LeaveCase{"TimeIsUp", 50, nullptr},
                    LeaveCase{"Disconnected", kLongMs, [](CData& link) { link.Disconnect(); }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// Asked to leave again while it waits, the link goes on waiting for the
// server to let go (this one never even takes the connection): cut short,
// the wait would lose what the server sent before it let go.
TEST(CDataBadServer, LeaveAskedAgainWhileItWaitsLetsTheFirstWaitOn) {
    QTcpServer deaf;
    ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost, 0));
    deaf.pauseAccepting();
    TestOperator operatorLink(1001);
    ASSERT_TRUE(operatorLink.Link().Connect("127.0.0.1", deaf.serverPort()));
    constexpr int kWithinMs = 400;
    bool askedAgain = false;
    QTimer::singleShot(0, [&] {
        operatorLink.Link().Leave(kLongMs);
        askedAgain = true;
    });
    QElapsedTimer waited;
    waited.start();
    operatorLink.Link().Leave(kWithinMs);
    EXPECT_TRUE(askedAgain);
    EXPECT_GE(waited.elapsed(), kWithinMs / 2);
    EXPECT_FALSE(operatorLink.Link().IsConnected());
    EXPECT_EQ(operatorLink.LinkLostCount(), 0);
}

}  // namespace
