// Files between an operator and a visitor, who is reached at its address.
#include <optional>
#include <string_view>

#include "EventWait.h"
#include "ParcelFixture.h"
#include "TestOperator.h"

namespace {

// The message type that TestOperator::Next waits for to get a visitor's chat request.
constexpr std::int16_t kMsgChatReq = 0x4008;

class ParcelVisitorTest : public ParcelTest {};

// Sending with receive 0 to visitor V1001: PARCEL_FINISHED carries 300000, and the server must
// have recorded the file under its own name, spaces included, with identical bytes.
TEST_F(ParcelVisitorTest, AFileReachesTheVisitor) {
    Parcel parcel;
    const auto file = MakeFile("price list.xls", 300000);
    ConfigureVisitor(parcel, "V1001", file, 300000);
    ASSERT_EQ(parcel->Start(0), S_OK);
    EXPECT_EQ(parcel.WaitFor(PARCEL_FINISHED), 300000);
    EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_DIRECT);
    const auto received = server.VisitorReceived("V1001");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->name, "price list.xls");
    EXPECT_EQ(received->bytes, Contents(file));
}

// A visitor of the server's demo asks for a chat with the address where it
// takes files as its third text, as a real visitor does: a file sent there
// arrives.
TEST_F(ParcelVisitorTest, ADemoVisitorTakesFilesAtTheAddressOfItsRequest) {
    VekServerProcess demo;
    // A separate demo server is used, with "--demo-period" set to 20, beside the fixture's own
    // server.
    ASSERT_TRUE(demo.Start({"--demo", "--demo-period", "20"}));
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(demo.TcpPort()));
    const std::optional<std::string> request = manager.Next(kMsgChatReq);
    ASSERT_TRUE(request);
    // The message is read at fixed offsets. The first 5 bytes are skipped, and the rest must be
    // longer than 72 bytes. The key is the 32-byte field at offset 8, cut at its first NUL. The
    // texts start at 72, and the address is whatever follows the last \x02.
    const std::string_view payload = std::string_view(*request).substr(5);
    ASSERT_GT(payload.size(), 72u);
    const std::string_view keyField = payload.substr(8, 32);
    const std::string key(keyField.substr(0, keyField.find('\0')));
    const std::string_view texts = payload.substr(72);
    const std::string address(texts.substr(texts.rfind('\x02') + 1));
    EXPECT_EQ(address, demo.VisitorAddress());

    Parcel parcel;
    const auto file = MakeFile("price.xls", 1000);
    parcel.ConfigureVisitor(address, key.c_str(), file, 1000);
    ASSERT_EQ(parcel->Start(0), S_OK);
    EXPECT_EQ(parcel.WaitFor(PARCEL_FINISHED), 1000);
    const auto received = demo.VisitorReceived(key);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->bytes, Contents(file));
}

TEST_F(ParcelVisitorTest, AVisitorsRefusalEndsTheTransfer) {
    // With V1001 refusing, the transfer ends PARCEL_BROKEN, never finishes, and the server records
    // nothing for it.
    ASSERT_TRUE(server.SetVisitorAccepting("V1001", false));
    Parcel parcel;
    ConfigureVisitor(parcel, "V1001", MakeFile("a.txt", 10), 10);
    parcel->Start(0);
    EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_BROKEN);
    EXPECT_FALSE(parcel.Saw(PARCEL_FINISHED));
    EXPECT_FALSE(server.VisitorReceived("V1001"));
}

TEST_F(ParcelVisitorTest, TheVisitorsFileArrivesWhateverItsSize) {
    // Sizes 0, 1 and 200000. For size 1 the staged file is the single byte \x89, and for 200000 it
    // is \x89 followed by 199,999 'v' bytes.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{200000}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'v');
        if (size) bytes.front() = '\x89';
        ASSERT_TRUE(server.StageVisitorFile("V1001", {"photo.png", bytes}));
        Parcel parcel;
        const auto target = Folder("in") / ("photo" + std::to_string(size) + ".png");
        ConfigureVisitor(parcel, "V1001", "photo.png", LONGLONG(size));
        parcel->Start(1);
        ASSERT_EQ(parcel.WaitFor(PARCEL_INCOMING), LONGLONG(size));
        LONGLONG offered = -1;
        // get_FileSize gives the size the visitor offered, and it must match the value carried by
        // PARCEL_INCOMING.
        parcel->get_FileSize(&offered);
        EXPECT_EQ(offered, LONGLONG(size));
        parcel->put_FilePath(target.wstring().c_str());
        EXPECT_EQ(parcel->Accept(), S_FALSE);
        EXPECT_EQ(parcel.WaitFor(PARCEL_FINISHED), LONGLONG(size));
        EXPECT_EQ(Contents(target), bytes);
        // The saved file must not carry the others-execute permission bit.
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::others_exec,
                  std::filesystem::perms::none);
    }
}

TEST_F(ParcelVisitorTest, NothingOfferedIsReported) {
    Parcel parcel;
    // Nothing is staged for V2002, so receiving ends PARCEL_BROKEN without any PARCEL_INCOMING.
    ConfigureVisitor(parcel, "V2002", "none.png", 0);
    parcel->Start(1);
    EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_BROKEN);
    EXPECT_FALSE(parcel.Saw(PARCEL_INCOMING));
}

// Refusing lets the visitor know; its file stays with it.
TEST_F(ParcelVisitorTest, StoppingAnOfferRefusesIt) {
    ASSERT_TRUE(server.StageVisitorFile("V1001", {"a.txt", "abc"}));
    Parcel parcel;
    ConfigureVisitor(parcel, "V1001", "a.txt", 3);
    parcel->Start(1);
    ASSERT_EQ(parcel.WaitFor(PARCEL_INCOMING), 3);
    // Stopping after PARCEL_INCOMING answers S_OK, and nothing is written to the `in` folder.
    EXPECT_EQ(parcel->Stop(), S_OK);
    EXPECT_TRUE(std::filesystem::is_empty(Folder("in")));
}

}  // namespace
