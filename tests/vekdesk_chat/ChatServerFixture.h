#pragma once
// A chat page whose operator (1001) is logged on to the local server: the
// pump reads his link, and the test reads back what he sent.
#include <functional>
#include <string>
#include <vector>

#include "ChatPageFixture.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

class ChatServerTest : public ChatPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the operator sent with that code since the last call, in order,
    // waiting until `count` of them arrived.
    std::vector<std::string> Sent(short code, std::size_t count);
    // Everything the operator sent since the last call, in order, up to and
    // including the first frame with `marker`: what he did before an action
    // that sends `marker` has all reached the server by then.
    std::vector<VekServerProcess::Frame> SentUpTo(short marker);
    // Runs the pump until `done` holds; false when it did not in time.
    bool PumpUntil(const std::function<bool()>& done, int maxMs = 10000);

    VekServerProcess server;
    TestOperator link{kOwnId};
};
