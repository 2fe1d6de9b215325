// Files between two colleagues: straight to each other or through the relay,
// the relay's limit, stopping from either side, refusing, and failures.
#include "EventWait.h"
#include "ParcelFixture.h"
#include <fstream>

namespace {

// 0x500000 is 5 × 1024 × 1024 = 5,242,880 bytes. The relay tests treat it as the boundary: a file
// of exactly this size goes through the relay, and one byte more is refused.
constexpr std::size_t kFiveMegabytes = 0x500000;

// Holds one sender and one receiver. Offer and SendWhole aim both of them at the fixture's server
// and drive them in a fixed order.
class ParcelColleagueTest : public ParcelTest {
protected:
    // 1001 sends `file` to 1002, who saves it as `target` once offered.
    void Offer(const std::filesystem::path& file, const std::filesystem::path& target) {
        // The size is read from the file on disk, and both ends are configured with it. The
        // receiver's PARCEL_INCOMING must carry exactly this value.
        const auto size = static_cast<LONGLONG>(std::filesystem::file_size(file));
        // The sender is operator 1001 sending to 1002 with receive 0. The receiver swaps the ids
        // and uses receive 1, matching the argument each passes to Start.
        ConfigureColleague(sender, 1001, 1002, 0, file, size);
        ConfigureColleague(receiver, 1002, 1001, 1, Folder("in") / file.filename(), size);
        ASSERT_EQ(sender->Start(0), S_OK);
        ASSERT_EQ(sender.WaitFor(PARCEL_REQUEST_SENT), 0);
        // While the offer is still waiting, RequestCheck gives S_FALSE. SendWhole expects S_OK
        // once the file has finished.
        EXPECT_EQ(sender->RequestCheck(), S_FALSE);
        // The receiver is started only after the sender has reported its request as sent with
        // value 0.
        ASSERT_EQ(receiver->Start(1), S_OK);
        ASSERT_EQ(receiver.WaitFor(PARCEL_INCOMING), size);
        // This replaces the path given at configuration, which was Folder("in") plus the file
        // name, with `target` as the place Accept saves to.
        receiver->put_FilePath(target.wstring().c_str());
    }
    // `expectedState` is the value both sides' PARCEL_CONNECTED must carry: PARCEL_DIRECT or
    // PARCEL_RELAYED. Accept answers S_FALSE, and the bytes then arrive through events. Both
    // PARCEL_FINISHED events carry the whole size and are given up to kWholeFileMs.
    void SendWhole(const std::filesystem::path& file, LONG expectedState) {
        const auto target = Folder("in") / "received.bin";
        Offer(file, target);
        EXPECT_EQ(receiver->Accept(), S_FALSE);
        const auto size = static_cast<LONGLONG>(std::filesystem::file_size(file));
        EXPECT_EQ(sender.WaitFor(PARCEL_FINISHED, Parcel::kWholeFileMs), size);
        EXPECT_EQ(receiver.WaitFor(PARCEL_FINISHED, Parcel::kWholeFileMs), size);
        EXPECT_EQ(sender.WaitFor(PARCEL_CONNECTED), expectedState);
        EXPECT_EQ(receiver.WaitFor(PARCEL_CONNECTED), expectedState);
        // At least one progress event must come, and PARCEL_FINISHED must be the receiver's last
        // recorded event.
        EXPECT_TRUE(receiver.Saw(PARCEL_PROGRESS));
        EXPECT_EQ(receiver.Events().back().id, PARCEL_FINISHED);
        EXPECT_EQ(Contents(target), Contents(file));
        EXPECT_EQ(sender->RequestCheck(), S_OK);
    }

    Parcel sender;
    Parcel receiver;
};

TEST_F(ParcelColleagueTest, FiveMegabytesGoStraightToTheColleague) {
    SendWhole(MakeFile("report.bin", kFiveMegabytes), PARCEL_DIRECT);
    // For a 5,242,880-byte file, the sender's first event is PARCEL_OFFERED carrying that size,
    // followed by PARCEL_REQUEST_SENT.
    const std::vector<Parcel::Event> opening(sender.Events().begin(), sender.Events().begin() + 2);
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0].id, PARCEL_OFFERED);
    EXPECT_EQ(opening[0].value, LONGLONG(kFiveMegabytes));
    EXPECT_EQ(opening[1].id, PARCEL_REQUEST_SENT);
}

TEST_F(ParcelColleagueTest, FiveMegabytesGoThroughTheRelayWhenTheSenderCannotBeReached) {
    // With direct files turned off on the server, the same transfer must report PARCEL_RELAYED
    // instead of PARCEL_DIRECT.
    ASSERT_TRUE(server.SetDirectFiles(false));
    SendWhole(MakeFile("report.bin", kFiveMegabytes), PARCEL_RELAYED);
}

// Both sides' PARCEL_FINISHED carry 0, and the received file compares equal to an empty one.
TEST_F(ParcelColleagueTest, AnEmptyFileArrivesEmpty) { SendWhole(MakeFile("empty.txt", 0), PARCEL_DIRECT); }

TEST_F(ParcelColleagueTest, TheRelayRefusesMoreThanFiveMegabytesAndNothingIsLeft) {
    ASSERT_TRUE(server.SetDirectFiles(false));
    const auto target = Folder("in") / "big.bin";
    // 5,242,881 bytes is one over the relay's limit. Accept still answers S_FALSE, and both sides
    // then get PARCEL_CONNECTED with PARCEL_RELAY_TOO_LARGE.
    Offer(MakeFile("big.bin", kFiveMegabytes + 1), target);
    EXPECT_EQ(receiver->Accept(), S_FALSE);
    EXPECT_EQ(receiver.WaitFor(PARCEL_CONNECTED), PARCEL_RELAY_TOO_LARGE);
    EXPECT_EQ(sender.WaitFor(PARCEL_CONNECTED), PARCEL_RELAY_TOO_LARGE);
    // The target's removal is polled, since it may lag behind the events.
    EXPECT_TRUE(EventWait::Until([&] { return !std::filesystem::exists(target); }));
}

// Stopping is the colleague's own business to tell (his frames do): the
// other side ends quietly and keeps no part of the file.
TEST_F(ParcelColleagueTest, StoppingOnEitherSideEndsBothWithoutAPartialFile) {
    // Each pass builds its own `from` and `to`, so events from the first pass cannot satisfy the
    // second pass's waits.
    for (const bool senderStops : {true, false}) {
        SCOPED_TRACE(senderStops ? "the sender stops" : "the receiver stops");
        Parcel from;
        Parcel to;
        // Large enough to be under way when the first progress is seen; sparse, so quick to make.
        const auto file = Folder("out") / "large.bin";
        std::ofstream(file).close();
        // 64 × 5,242,880 = 335,544,320 bytes.
        std::filesystem::resize_file(file, 64 * kFiveMegabytes);
        // Each pass uses a different target, so the removal checks of one pass never see the other
        // pass's file.
        const auto target = Folder("in") / (senderStops ? "a.bin" : "b.bin");
        ConfigureColleague(from, 1001, 1002, 0, file, 64 * kFiveMegabytes);
        ConfigureColleague(to, 1002, 1001, 1, target, 64 * kFiveMegabytes);
        Parcel& stopping = senderStops ? from : to;
        Parcel& other = senderStops ? to : from;
        // The side under test stops itself from inside its first PARCEL_PROGRESS event.
        stopping.onEvent = [&](const Parcel::Event& event) {
            if (event.id == PARCEL_PROGRESS) stopping->Stop();
        };
        ASSERT_EQ(from->Start(0), S_OK);
        ASSERT_GE(from.WaitFor(PARCEL_REQUEST_SENT), 0);
        ASSERT_EQ(to->Start(1), S_OK);
        ASSERT_GE(to.WaitFor(PARCEL_INCOMING), 0);
        EXPECT_EQ(to->Accept(), S_FALSE);
        ASSERT_GE(stopping.WaitFor(PARCEL_PROGRESS), 0);
        EXPECT_TRUE(EventWait::Until([&] { return !std::filesystem::exists(target); }));
        // `lastDone` holds the other side's count from the previous poll.
        LONGLONG lastDone = -1;
        other->get_BytesDone(&lastDone);
        // The other side has stopped moving bytes.
        EXPECT_TRUE(EventWait::Until([&] {
            LONGLONG done = 0;
            other->get_BytesDone(&done);
            const bool settled = done == lastDone;
            lastDone = done;
            // The predicate holds only when two successive polls read the same byte count and the
            // target is gone. `lastDone` is updated on each call, so every poll compares against
            // the one before.
            return settled && !std::filesystem::exists(target);
        }));
        EXPECT_FALSE(other.Saw(PARCEL_FINISHED));
        EXPECT_FALSE(stopping.Saw(PARCEL_FINISHED));
        // The callback is dropped before this pass's Parcels go out of scope.
        stopping.onEvent = nullptr;
    }
}

// A refusal is the receiver stopping an offer without accepting it. The `in` folder must then be
// completely empty. Accept called after Stop answers S_OK, not S_FALSE.
TEST_F(ParcelColleagueTest, ARefusedOfferLeavesNothingBehind) {
    const auto target = Folder("in") / "refused.bin";
    Offer(MakeFile("refused.bin", 4096), target);
    EXPECT_EQ(receiver->Stop(), S_OK);
    EXPECT_EQ(sender->Stop(), S_OK);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_empty(Folder("in")));
    EXPECT_EQ(receiver->Accept(), S_OK);
}

TEST_F(ParcelColleagueTest, AnExistingFileIsNeverOverwritten) {
    const auto target = Folder("in") / "kept.txt";
    std::ofstream(target) << "mine";
    Offer(MakeFile("kept.txt", 100), target);
    // Accept still answers S_FALSE. The refusal to overwrite shows up only as PARCEL_BROKEN, with
    // the old contents "mine" kept.
    EXPECT_EQ(receiver->Accept(), S_FALSE);
    EXPECT_EQ(receiver.WaitFor(PARCEL_CONNECTED), PARCEL_BROKEN);
    EXPECT_EQ(Contents(target), "mine");
}

TEST_F(ParcelColleagueTest, AcceptWantsAnAbsolutePath) {
    Offer(MakeFile("x.bin", 10), Folder("in") / "x.bin");
    receiver->put_FilePath(L"x.bin");
    // The relative path "x.bin" is rejected by Accept itself with E_INVALIDARG.
    EXPECT_EQ(receiver->Accept(), E_INVALIDARG);
}

// `direction` and `ids` are sent with RelayReply before the transfer starts, with -1 meaning no
// query is sent. `own` and `peer` configure the transfer, and `letIn` says whether it should get
// past the rendezvous.
struct RelayQueryCase {
    const char* name;
    int direction;  // -1: no query
    std::string ids;
    int own;
    int peer;
    bool letIn;
};

// The rendezvous lets a transfer in only after the relay query its panel
// made: the sender's has direction 0 and names him first, the receiver's has
// direction 1 and names him first; ids cut to 17 bytes as the query carries
// them. Each query lets one transfer in.
TEST_F(ParcelColleagueTest, TheRendezvousLetsInOnlyWhatARelayQueryNamed) {
    // One set of relay ports is fetched once and shared by every case's Parcel.
    const RelayPorts ports = Parcel::QueryRelay(server, 9, 9, 0);
    const auto file = MakeFile("a.bin", 10);
    const std::vector<RelayQueryCase> senders{
        {"the sender's query", 0, "1001\x02" "1002", 1001, 1002, true},
        {"no query, the last one used", -1, "", 1001, 1002, false},
        {"a receiver's direction", 1, "1001\x02" "1002", 1001, 1002, false},
        {"the ids the other way", 0, "1002\x02" "1001", 1001, 1002, false},
        {"another sender", 0, "1003\x02" "1002", 1001, 1002, false},
        {"another receiver", 0, "1001\x02" "1003", 1001, 1002, false},
        {"ids cut to 17 bytes", 0, "1234567890\x02" "123456", 1234567890, 1234567891, true},
    };
    // Order matters. The second case sends no query and relies on the first case's query having
    // been used up. In the last case, "1234567890\x02123456" is 10 + 1 + 6 = 17 bytes, which is
    // the pair 1234567890 and 1234567891 cut to 17.
    for (const RelayQueryCase& c : senders) {
        SCOPED_TRACE(c.name);
        if (c.direction >= 0) {
            // An answered query always returns 13 bytes.
            ASSERT_EQ(Parcel::RelayReply(server, c.direction, c.ids).size(), 13u);
        }
        Parcel parcel;
        parcel.ConfigureColleague(ports, c.own, c.peer, file, 10);
        ASSERT_EQ(parcel->Start(0), S_OK);
        if (c.letIn) {
            EXPECT_EQ(parcel.WaitFor(PARCEL_REQUEST_SENT), 0);
        } else {
            // A sender turned away at the rendezvous sees PARCEL_NO_SERVER.
            EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_NO_SERVER);
        }
    }

    // A real sender from 1001 to 1002 is left waiting, so that an admitted receiver has a 10-byte
    // offer to see.
    ConfigureColleague(sender, 1001, 1002, 0, file, 10);
    ASSERT_EQ(sender->Start(0), S_OK);
    ASSERT_EQ(sender.WaitFor(PARCEL_REQUEST_SENT), 0);
    const std::vector<RelayQueryCase> receivers{
        {"a sender's direction", 0, "1002\x02" "1001", 1002, 1001, false},
        {"the ids the other way", 1, "1001\x02" "1002", 1002, 1001, false},
        {"the receiver's query", 1, "1002\x02" "1001", 1002, 1001, true},
    };
    for (const RelayQueryCase& c : receivers) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Parcel::RelayReply(server, c.direction, c.ids).size(), 13u);
        Parcel parcel;
        parcel.ConfigureColleague(ports, c.own, c.peer, Folder("in") / "a.bin", 10);
        ASSERT_EQ(parcel->Start(1), S_OK);
        if (c.letIn) {
            EXPECT_EQ(parcel.WaitFor(PARCEL_INCOMING), 10);
        } else {
            // A receiver turned away ends with PARCEL_BROKEN, unlike a refused sender.
            EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_BROKEN);
        }
    }
}

// The direction is 16 bits, 0 or 1; any other query is closed unanswered.
TEST_F(ParcelColleagueTest, TheRelayAnswersNoQueryOfAnotherDirection) {
    // 0x100 and 0x101 have a low byte of 0 and 1. They are refused only because all 16 bits of the
    // direction are compared.
    for (const int direction : {2, 0x100, 0x101}) {
        SCOPED_TRACE(direction);
        EXPECT_TRUE(Parcel::RelayReply(server, direction, "1001\x02" "1002").empty());
    }
    // The same ids with direction 1 are answered, so the empty replies above come from the
    // direction alone.
    EXPECT_EQ(Parcel::RelayReply(server, 1, "1001\x02" "1002").size(), 13u);
}

TEST_F(ParcelColleagueTest, AnUnreachableRelayIsReported) {
    const auto file = MakeFile("a.bin", 10);
    ConfigureColleague(sender, 1001, 1002, 0, file, 10);
    // With the server stopped, Start's result is not checked. The failure comes as
    // PARCEL_NO_SERVER, and PARCEL_OFFERED is never raised.
    server.Stop();
    sender->Start(0);
    EXPECT_EQ(sender.WaitFor(PARCEL_CONNECTED), PARCEL_NO_SERVER);
    EXPECT_FALSE(sender.Saw(PARCEL_OFFERED));
}

// A stopped transfer's events still on their way are not delivered.
TEST_F(ParcelColleagueTest, NoEventAfterStop) {
    ConfigureColleague(sender, 1001, 1002, 0, MakeFile("a.bin", 10), 10);
    sender->Start(0);
    sender->Stop();
    // Nothing may come; wait a moment to see that nothing does.
    EventWait::Until([] { return false; }, 300);
    EXPECT_TRUE(sender.Events().empty());
}

}  // namespace
