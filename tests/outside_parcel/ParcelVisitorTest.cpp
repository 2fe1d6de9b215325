// Files between an operator and a visitor, who is reached at its address.
#include "EventWait.h"
#include "ParcelFixture.h"

namespace {

class ParcelVisitorTest : public ParcelTest {};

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

TEST_F(ParcelVisitorTest, AVisitorsRefusalEndsTheTransfer) {
    ASSERT_TRUE(server.SetVisitorAccepting("V1001", false));
    Parcel parcel;
    ConfigureVisitor(parcel, "V1001", MakeFile("a.txt", 10), 10);
    parcel->Start(0);
    EXPECT_EQ(parcel.WaitFor(PARCEL_CONNECTED), PARCEL_BROKEN);
    EXPECT_FALSE(parcel.Saw(PARCEL_FINISHED));
    EXPECT_FALSE(server.VisitorReceived("V1001"));
}

TEST_F(ParcelVisitorTest, TheVisitorsFileArrivesWhateverItsSize) {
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
        parcel->get_FileSize(&offered);
        EXPECT_EQ(offered, LONGLONG(size));
        parcel->put_FilePath(target.wstring().c_str());
        EXPECT_EQ(parcel->Accept(), S_FALSE);
        EXPECT_EQ(parcel.WaitFor(PARCEL_FINISHED), LONGLONG(size));
        EXPECT_EQ(Contents(target), bytes);
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::others_exec,
                  std::filesystem::perms::none);
    }
}

TEST_F(ParcelVisitorTest, NothingOfferedIsReported) {
    Parcel parcel;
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
    EXPECT_EQ(parcel->Stop(), S_OK);
    EXPECT_TRUE(std::filesystem::is_empty(Folder("in")));
}

}  // namespace
