#include "CData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFrame("\x05\x00\x00\x00\x20Yabc", 9);

TEST(CDataQueue, LookRecvLeavesTheFrameAndRecvTakesIt) {
    CData link;
    char buffer[64] = {};
    EXPECT_EQ(link.LookRecv(buffer, sizeof buffer), 0);
    EXPECT_EQ(link.PendingLength(), 0);
    link.QueueReceived(kFrame.data(), static_cast<int>(kFrame.size()));
    link.QueueReceived("\x02\x00\x00\x01\x20", 5);
    EXPECT_EQ(link.PendingLength(), 9) << "the oldest frame's length";

    ASSERT_EQ(link.LookRecv(buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), kFrame);
    EXPECT_EQ(buffer[9], '\0');
    ASSERT_EQ(link.LookRecv(buffer, sizeof buffer), 9) << "peeking again sees the same frame";
    ASSERT_EQ(link.Recv(buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), kFrame);
    EXPECT_EQ(link.PendingLength(), 5);
    EXPECT_EQ(link.Recv(buffer, sizeof buffer), 5);
    EXPECT_EQ(link.PendingLength(), 0);
    EXPECT_EQ(link.Recv(buffer, sizeof buffer), 0);
}

TEST(CDataQueue, FrameThatDoesNotFitIsRefused) {
    CData link;
    link.QueueReceived(kFrame.data(), static_cast<int>(kFrame.size()));
    link.QueueReceived("\x02\x00\x00\x01\x20", 5);
    char buffer[9] = {};

    EXPECT_EQ(link.LookRecv(buffer, 8), -1);
    EXPECT_EQ(link.LookRecv(buffer, 9), 9) << "a peek that did not fit keeps the frame";
    EXPECT_EQ(link.Recv(buffer, 8), -1);
    EXPECT_EQ(link.Recv(buffer, 9), 5) << "Recv drops what cannot fit so the queue moves on";
}

TEST(CDataQueue, StoredTextsComeBackCutToTheBuffer) {
    CData link;
    link.SetUserId(1001);
    link.SetPwd("secret-form");
    link.SetPorxy(2, "proxy.example.com", 8080, "me", "pw");
    link.SetLastError3(12);

    char password[7];
    link.GetPwd(password, sizeof password);
    EXPECT_STREQ(password, "secret");
    int type = 0;
    int port = 0;
    char host[100], user[100], proxyPassword[100];
    link.GetPorxy(type, port, host, user, proxyPassword);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(port, 8080);
    EXPECT_STREQ(host, "proxy.example.com");
    EXPECT_STREQ(user, "me");
    EXPECT_STREQ(proxyPassword, "pw");
    EXPECT_EQ(link.GetUserId(), 1001);
    EXPECT_EQ(link.GetLastError3(), 12u);
}

TEST(CDataQueue, SendWithoutALinkFails) {
    CData link;
    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.Send(0x2001, "1", 1));
}

}  // namespace
