/*
 * Tests for the CMsgProc singleton pump. LoopReceiver reads frames queued on a CData link and
 * offers each one to the receivers added by PushMsgThis, in order, until one OnRead returns true,
 * then to the main window only if none took it. Bus messages from SendWindowMsg reach every
 * receiver, and the main window only when none took them. Later tests change the receivers during
 * a delivery, run the pump again inside a handler, grow the receive buffer, drop codeless frames,
 * release the pump mid-delivery, watch frames through an observer and send without a link.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "CData.h"
#include "CFrameReader.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "FrameSupport.h"
#include "LogFile.h"
#include "MsgCodes.h"

namespace {

using Log = std::vector<std::string>;

// Records what reaches it; takes frames whose code it handles and bus
// messages when told to; may act inside a delivery.
class Receiver : public CMsg {
public:
    // OnRead returns true only for codes in codes. OnReadWindowMsg always answers takesBus.
    Receiver(std::string name, Log& log, std::vector<short> codes = {}, bool takesBus = false)
        : name_(std::move(name)), log_(log), codes_(std::move(codes)), takesBus_(takesBus) {}

    bool OnRead(const char* frame, const int& length) override {
        const short code = CFrameReader(frame, length).Code();
        // Log entries read "name:code", with the code as a signed short.
        log_.push_back(name_ + ":" + std::to_string(code));
        // onRead runs before the answer, so a test can change the pump in the middle of a
        // delivery.
        if (onRead) onRead();
        return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
    }
    bool OnReadWindowMsg(UINT message, WPARAM, LPARAM) override {
        log_.push_back(name_ + ":bus" + std::to_string(message));
        return takesBus_;
    }

    std::function<void()> onRead;

private:
    std::string name_;
    Log& log_;
    std::vector<short> codes_;
    bool takesBus_;
};

class PumpTest : public testing::Test {
protected:
    // Each test gives the pump its own link to queue frames on.
    void SetUp() override { Pump()->SetDataObject(&link); }
    void TearDown() override { CMsgProc::Release(); }

    static CMsgProc* Pump() { return CMsgProc::Instance(); }
    // Builds a frame with the default payload "x" and adds it to the link's receive queue.
    void Queue(unsigned short code, std::string_view payload = "x") {
        const std::string frame = MakeFrame(code, payload);
        link.QueueReceived(frame.data(), static_cast<int>(frame.size()));
    }

    CData link;
    Log log;
};

struct FrameCase {
    const char* name;
    std::vector<short> takenByA;
    std::vector<short> takenByB;
    unsigned short code;
    Log expected;
};

class FrameDeliveryTest : public PumpTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(FrameDeliveryTest, OffersInOrderUntilTakenAndMainOnlyWhenNoneTook) {
    const FrameCase& c = GetParam();
    // Main takes MSG_CHAT_WEB, but it is offered the frame only after A and B have both declined
    // it.
    Receiver a("A", log, c.takenByA), b("B", log, c.takenByB), main("M", log, {MSG_CHAT_WEB, MSG_LOGON});
    Pump()->PushMsgThis(&a);
    Pump()->PushMsgThis(&b);
    Pump()->SetMainWnd(&main);
    Queue(c.code);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, c.expected);
}

// The log shows MSG_CHAT_WEB as 2. In FirstTakes, B is never offered the frame. In
// HighCodeIsNegative, 0x8001 reads as -32767, which matches nobody's list, so it goes on to main.
INSTANTIATE_TEST_SUITE_P(
    Rules, FrameDeliveryTest,
    testing::Values(FrameCase{"NoneTakes", {}, {}, MSG_CHAT_WEB, {"A:2", "B:2", "M:2"}},
                    FrameCase{"FirstTakes", {MSG_CHAT_WEB}, {MSG_CHAT_WEB}, MSG_CHAT_WEB, {"A:2"}},
                    FrameCase{"SecondTakes", {}, {MSG_CHAT_WEB}, MSG_CHAT_WEB, {"A:2", "B:2"}},
                    FrameCase{"HighCodeIsNegative", {MSG_CHAT_USER}, {MSG_USER_GROUP}, 0x8001,
                              {"A:-32767", "B:-32767", "M:-32767"}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

struct BusCase {
    const char* name;
    bool aTakes;
    bool bTakes;
    Log expected;
};

class BusDeliveryTest : public PumpTest, public testing::WithParamInterface<BusCase> {};

TEST_P(BusDeliveryTest, ReachesEveryReceiverAndMainOnlyWhenNoneTook) {
    const BusCase& c = GetParam();
    Receiver a("A", log, {}, c.aTakes), b("B", log, {}, c.bTakes), main("M", log);
    Pump()->PushMsgThis(&a);
    Pump()->PushMsgThis(&b);
    Pump()->SetMainWnd(&main);
    // A sends the message itself and still receives it. 0x4ce appears in the log as 1230.
    a.SendWindowMsg(0x4ce, 0, 0);
    EXPECT_EQ(log, c.expected);
}

// A receiver that takes a bus message does not stop the others from getting it; it only keeps main
// from getting it.
INSTANTIATE_TEST_SUITE_P(Rules, BusDeliveryTest,
                         testing::Values(BusCase{"NoneTakes", false, false, {"A:bus1230", "B:bus1230", "M:bus1230"}},
                                         BusCase{"FirstTakes", true, false, {"A:bus1230", "B:bus1230"}},
                                         BusCase{"BothTake", true, true, {"A:bus1230", "B:bus1230"}}),
                         [](const testing::TestParamInfo<BusCase>& info) { return info.param.name; });

TEST_F(PumpTest, ReceiverLeavingInsideOnReadLetsTheOthersHaveTheFrame) {
    Receiver a("A", log), b("B", log), main("M", log);
    // A leaves during frame 1, but B and M still get frame 1. Frame 2 then reaches only B and M.
    a.onRead = [&] { Pump()->EraseMsgThis(&a); };
    Pump()->PushMsgThis(&a);
    Pump()->PushMsgThis(&b);
    Pump()->SetMainWnd(&main);
    Queue(MSG_CHAT_USER);
    Queue(MSG_CHAT_WEB);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"A:1", "B:1", "M:1", "B:2", "M:2"}));
}

TEST_F(PumpTest, ReceiverRemovedByAnEarlierOneIsSkipped) {
    Receiver a("A", log), b("B", log), main("M", log);
    // B is erased before its turn, so frame 1 skips it and goes straight to main.
    a.onRead = [&] { Pump()->EraseMsgThis(&b); };
    Pump()->PushMsgThis(&a);
    Pump()->PushMsgThis(&b);
    Pump()->SetMainWnd(&main);
    Queue(MSG_CHAT_USER);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"A:1", "M:1"}));
}

TEST_F(PumpTest, ReceiverJoiningInsideOnReadGetsOnlyLaterFrames) {
    Receiver a("A", log), late("L", log), main("M", log);
    // L joins during frame 1, gets no part of it, and is offered frame 2 after A.
    a.onRead = [&] { Pump()->PushMsgThis(&late); };
    Pump()->PushMsgThis(&a);
    Pump()->SetMainWnd(&main);
    Queue(MSG_CHAT_USER);
    Queue(MSG_CHAT_WEB);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"A:1", "M:1", "A:2", "L:2", "M:2"}));
}

TEST_F(PumpTest, NestedLoopInsideAHandlerDeliversEachFrameOnce) {
    Receiver a("A", log), main("M", log);
    bool nested = false;
    // The outer loop offers frame 1 to A. A's nested loop then delivers frames 2 and 3 in full.
    // Main gets frame 1 last, and no frame is repeated.
    a.onRead = [&] {
        if (nested) return;
        nested = true;  // a modal box whose timer runs the pump again
        Pump()->LoopReceiver();
    };
    Pump()->PushMsgThis(&a);
    Pump()->SetMainWnd(&main);
    Queue(MSG_CHAT_USER);
    Queue(MSG_CHAT_WEB);
    Queue(MSG_CHAT_GROUP);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"A:1", "A:2", "M:2", "A:3", "M:3", "M:1"}));
}

// Reads its frame only after running the pump again, as a handler does after
// a modal box returns.
class ReaderAfterNestedLoop : public CMsg {
public:
    bool OnRead(const char* frame, const int& length) override {
        // The frame is read only after the nested loop, which delivered the large second frame,
        // has returned.
        if (!nestedDone_) {
            nestedDone_ = true;
            CMsgProc::Instance()->LoopReceiver();
            firstText = std::string(CFrameReader(frame, length).TextFrom(0));
        }
        return true;
    }
    std::string firstText;

private:
    bool nestedDone_ = false;
};

TEST_F(PumpTest, FrameKeepsItsBytesWhileANestedLoopRuns) {
    ReaderAfterNestedLoop main;
    Pump()->SetMainWnd(&main);
    Queue(MSG_CHAT_USER, "first");
    // Larger than the buffer the pump starts with: the nested loop needs room of its own.
    Queue(MSG_CHAT_WEB, std::string(CMsgProc::RECEIVE_BUFFER_SIZE * 2, 's'));
    Pump()->LoopReceiver();
    // The first frame's bytes must still be intact after the nested loop has used a buffer of its
    // own.
    EXPECT_EQ(main.firstText, "first");
}

// Keeps what each delivered frame held: its length, whether its payload came
// whole, and whether a NUL follows it.
class WholeFrameReceiver : public CMsg {
public:
    struct Seen {
        int length;
        bool payloadWhole;
        bool nulAfter;
        bool operator==(const Seen&) const = default;
    };
    bool OnRead(const char* frame, const int& length) override {
        const std::string_view payload = CFrameReader(frame, length).BytesFrom(0);
        // The payload counts as whole when its size is length - 5 and every byte is 'p'.
        // frame[length] checks for a NUL after the frame.
        const bool whole = payload.size() == static_cast<std::size_t>(length - 5) &&
                           payload.find_first_not_of('p') == std::string_view::npos;
        seen.push_back({length, whole, frame[length] == '\0'});
        return true;
    }
    bool OnReadWindowMsg(UINT, WPARAM, LPARAM) override { return false; }

    std::vector<Seen> seen;
};

// A company of thousands makes logon replies and group lists far larger than
// the buffer the pump starts with; small frames after a large one still come
// whole and end where they end.
TEST_F(PumpTest, EveryFrameTheWireAllowsIsDeliveredWholeWhateverCameBefore) {
    WholeFrameReceiver main;
    Pump()->SetMainWnd(&main);
    const int start = CMsgProc::RECEIVE_BUFFER_SIZE;
    // Three link bytes plus 2^20 payload bytes, 1048579 in all.
    const int wireLimit = 3 + (1 << 20);
    // The lengths go around the starting buffer size (one less, equal, one more), then to much
    // larger frames, with small frames after large ones so stale lengths or leftover bytes would
    // show.
    const std::vector<int> lengths = {5, start - 1, start, start + 1, 80078, 7, wireLimit, 32078, 12};
    for (const int length : lengths) {
        const std::string frame = MakeFrame(MSG_CHAT_WEB, std::string(static_cast<std::size_t>(length - 5), 'p'));
        link.QueueReceived(frame.data(), length);
    }
    Pump()->LoopReceiver();
    std::vector<WholeFrameReceiver::Seen> expected;
    for (const int length : lengths) expected.push_back({length, true, true});
    EXPECT_EQ(main.seen, expected);
}

TEST_F(PumpTest, CodelessFramesAreDroppedAndLogged) {
    Receiver main("M", log);
    Pump()->SetMainWnd(&main);
    // Four bytes are too short for a code, so this frame is dropped, the next one is still
    // delivered, and a line is written to the system log file.
    link.QueueReceived("abcd", 4);
    Queue(MSG_CHAT_USER);
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"M:1"}));
    std::ifstream logFile(sys::LogFile::SystemPath());
    std::stringstream text;
    text << logFile.rdbuf();
    EXPECT_NE(text.str().find("without a code"), std::string::npos);
}

// CMsg leaves the pump when it is destroyed; EraseCWndThis drops the main one.
TEST_F(PumpTest, GoneWindowNoLongerReceives) {
    Receiver main("M", log);
    Pump()->SetMainWnd(&main);
    {
        Receiver chat("C", log);
        Pump()->PushMsgThis(&chat);
        // Main is erased here, and chat leaves the pump when it is destroyed at the block's end,
        // so no one is left to receive.
        Pump()->EraseCWndThis(&main);
    }
    Queue(MSG_CHAT_USER);
    Pump()->LoopReceiver();
    EXPECT_TRUE(log.empty());
}

TEST_F(PumpTest, ReleaseInsideAHandlerEndsTheDeliveryQuietly) {
    Receiver a("A", log), b("B", log);
    // After the release, neither B nor frame 2 gets any delivery.
    a.onRead = [] { CMsgProc::Release(); };
    CMsgProc::Instance()->PushMsgThis(&a);
    CMsgProc::Instance()->PushMsgThis(&b);
    Queue(MSG_CHAT_USER);
    Queue(MSG_CHAT_WEB);
    CMsgProc::Instance()->LoopReceiver();
    EXPECT_EQ(log, (Log{"A:1"}));
}

// The observer sees each delivered frame first, whoever takes it, and takes none.
TEST_F(PumpTest, FrameObserverSeesEveryDeliveredFrameBeforeTheReceivers) {
    Receiver chat("C", log, {MSG_CHAT_USER}), main("M", log);
    Pump()->PushMsgThis(&chat);
    Pump()->SetMainWnd(&main);
    // The observer prints the payload after the 5 header bytes. The codeless "abcd" frame never
    // reaches it, because the pump drops that frame.
    Pump()->SetFrameObserver([this](const char* frame, int length) {
        log.push_back("seen:" + std::string(frame + 5, static_cast<size_t>(length - 5)));
    });
    Queue(MSG_CHAT_USER, "taken");
    link.QueueReceived("abcd", 4);
    Queue(MSG_CHAT_WEB, "left");
    Pump()->LoopReceiver();
    EXPECT_EQ(log, (Log{"seen:taken", "C:1", "seen:left", "C:2", "M:2"}));
}

TEST_F(PumpTest, SendFailsWithoutAWorkingLink) {
    Receiver a("A", log);
    // The link is set but not connected, so Send fails. With no link at all, it fails as well.
    EXPECT_FALSE(a.Send(MSG_CHANGE_STATE, "1", 1));  // not connected
    Pump()->SetDataObject(nullptr);
    EXPECT_FALSE(a.Send(MSG_CHANGE_STATE, "1", 1));
}

}  // namespace
