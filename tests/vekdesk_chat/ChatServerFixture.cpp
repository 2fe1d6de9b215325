/*
 * Builds on the chat page fixture with a local server: SetUp starts it, logs a link on and points
 * the message processor at that link. Helpers then poll what the server received for the own id,
 * or pump the receiver until a condition holds.
 */
#include "ChatServerFixture.h"

#include <algorithm>

#include "CMsgProc.h"
#include "EventWait.h"

void ChatServerTest::SetUp() {
    ChatPageTest::SetUp();
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(link.LogOn(server.TcpPort()));
    CMsgProc::Instance()->SetDataObject(&link.Link());
}

void ChatServerTest::TearDown() {
    // The processor stops pointing at the link before the page fixture is torn down.
    CMsgProc::Instance()->SetDataObject(nullptr);
    ChatPageTest::TearDown();
}

std::vector<std::string> ChatServerTest::Sent(short code, std::size_t count) {
    std::vector<std::string> payloads;
    EventWait::Until([&] {
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId))
            if (frame.code == code) payloads.push_back(frame.payload);
        return payloads.size() >= count;
    });
    return payloads;
}

std::vector<VekServerProcess::Frame> ChatServerTest::SentUpTo(short marker) {
    std::vector<VekServerProcess::Frame> frames;
    EventWait::Until([&] {
        // Frames are moved out as they come, and polling stops once the marker frame is among
        // them.
        for (VekServerProcess::Frame& frame : server.Received(kOwnId)) frames.push_back(std::move(frame));
        return std::any_of(frames.begin(), frames.end(), [marker](const auto& f) { return f.code == marker; });
    });
    return frames;
}

bool ChatServerTest::PumpUntil(const std::function<bool()>& done, int maxMs) {
    return EventWait::Until(
        [&] {
            CMsgProc::Instance()->LoopReceiver();
            return done();
        },
        maxMs);
}
