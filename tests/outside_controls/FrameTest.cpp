/*
 * Tests for CFrameReader and CFrameWriter over frames built by MakeFrame. They cover decoding the
 * code as a signed little-endian short, key, integer, byte and text reads that never pass the
 * stated length, splitting payloads at the three separators, text converted by CUtility surviving
 * a frame, and the writer refusing appends beyond its capacity.
 */
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CFrameReader.h"
#include "CFrameWriter.h"
#include "CUtility.h"
#include "FrameSupport.h"
#include "MsgCodes.h"

namespace {

// Exactly 32 characters, so a key read fills its field with no NUL of its own.
const std::string KEY32 = "0123456789abcdef0123456789ABCDEF";

TEST(FrameReaderTest, ReadsTheCodeAsSignedLittleEndian) {
    // Length 5 is the three link bytes plus the two code bytes, with no payload.
    EXPECT_EQ(CFrameReader(MakeFrame(0x4008, "").data(), 5).Code(), MSG_CHAT_REQ);
    const std::string high = MakeFrame(0x8001, "");
    // As a signed 16-bit value, 0x8001 is -32767.
    EXPECT_EQ(CFrameReader(high.data(), 5).Code(), static_cast<short>(-32767));
}

TEST(FrameReaderTest, CodeAtOrAbove0x8000MatchesNoMessage) {
    const std::array codes = {MSG_CHAT_USER, MSG_CHAT_WEB, MSG_LOGON, MSG_CHAT_REQ, MSG_TURN_DIALOG, MSG_USER_GROUP};
    // Each of these raw codes reads as a negative short, so none can equal one of the listed
    // message codes.
    for (const unsigned short raw : {0x8000, 0x8001, 0xE001, 0xFFFF}) {
        const std::string frame = MakeFrame(raw, "");
        const short code = CFrameReader(frame.data(), 5).Code();
        for (const short known : codes) EXPECT_NE(code, known) << std::hex << raw;
    }
}

TEST(FrameReaderTest, KeyFillingAll32BytesEndsWithNulInItsBuffer) {
    // The key starts at payload offset 8 and is followed by "tail", so the byte after it is not
    // NUL and KeyAt must terminate the copy itself.
    const std::string frame = MakeFrame(MSG_CHAT_REQ, std::string(8, '\x01') + KEY32 + "tail");
    char key[VISITOR_KEY_SIZE];
    // Filling with 'X' shows that the NUL checked at key[32] is written by KeyAt.
    std::fill(std::begin(key), std::end(key), 'X');
    ASSERT_TRUE(CFrameReader(frame.data(), static_cast<int>(frame.size())).KeyAt(8, key));
    EXPECT_EQ(std::string(key), KEY32);
    EXPECT_EQ(key[32], '\0');
}

TEST(FrameReaderTest, ShortKeyStopsAtItsPadding) {
    // Padded in place: GCC 12 at -O2 misreads the concatenation of two temporaries as an overflow.
    std::string padded = "abc";
    // NUL-padded to 32 bytes, so the copied key ends at its first NUL.
    padded.resize(32, '\0');
    const std::string frame = MakeFrame(MSG_CHAT_REQ, padded);
    char key[VISITOR_KEY_SIZE];
    ASSERT_TRUE(CFrameReader(frame.data(), static_cast<int>(frame.size())).KeyAt(0, key));
    EXPECT_STREQ(key, "abc");
}

// payloadBytes is how much of the payload counts as arrived, and the three flags say which reads
// must succeed at that length.
struct TruncatedCase {
    int payloadBytes;
    bool keyAt8;
    bool int32At4;
    bool byteAt40;
};

class TruncatedFrameTest : public testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedFrameTest, ReadsOnlyWhatArrived) {
    const TruncatedCase& c = GetParam();
    // The buffer goes on past the frame, as a receive buffer does.
    const std::string buffer = MakeFrame(MSG_CHAT_REQ, std::string(100, 'k'));
    // The buffer holds 100 more 'k' bytes past the stated length, so a read that ignored the
    // length would still find data.
    const CFrameReader reader(buffer.data(), 5 + c.payloadBytes);
    char key[VISITOR_KEY_SIZE];
    // A key at 8 needs 40 bytes, so 39 fails and 40 succeeds. Int32At(4) needs 8 bytes, and
    // ByteAt(40) needs 41.
    EXPECT_EQ(reader.KeyAt(8, key), c.keyAt8);
    if (!c.keyAt8) {
        // A failed key read leaves an empty string rather than leftover stack bytes.
        EXPECT_STREQ(key, "");
    }
    EXPECT_EQ(reader.Int32At(4).has_value(), c.int32At4);
    EXPECT_EQ(reader.ByteAt(40).has_value(), c.byteAt40);
    EXPECT_EQ(reader.BytesFrom(0).size(), static_cast<size_t>(c.payloadBytes));
}

INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedFrameTest,
                         testing::Values(TruncatedCase{0, false, false, false}, TruncatedCase{7, false, false, false},
                                         TruncatedCase{8, false, true, false}, TruncatedCase{39, false, true, false},
                                         TruncatedCase{40, true, true, false}, TruncatedCase{41, true, true, true}));

TEST(FrameReaderTest, FrameTooShortForACodeHasNothing) {
    // Every length here is below the 5 bytes that the link bytes and the code take.
    for (const int length : {-1, 0, 3, 4}) {
        const CFrameReader reader("\x01\x02\x03\x04\x05", length);
        EXPECT_FALSE(reader.HasCode()) << length;
        EXPECT_EQ(reader.Code(), 0);
        EXPECT_EQ(reader.PayloadLength(), 0);
        EXPECT_TRUE(reader.BytesFrom(0).empty());
    }
}

TEST(FrameReaderTest, FrameHandedOnFromItsCodeFieldReadsLikeTheWhole) {
    const std::string frame = MakeFrame(MSG_CHAT_WEB, std::string("\x07\x01\x00\x00", 4) + "hello");
    const CFrameReader whole(frame.data(), static_cast<int>(frame.size()));
    // FromCodeField is given a pointer to the code field and the length without the three link
    // bytes, and it must read the same fields.
    const CFrameReader handedOn = CFrameReader::FromCodeField(frame.data() + 3, static_cast<int>(frame.size()) - 3);
    EXPECT_EQ(handedOn.Code(), MSG_CHAT_WEB);
    // The bytes 07 01 00 00 read little-endian are 0x0107, which is 263.
    EXPECT_EQ(handedOn.SenderId(), 263);
    EXPECT_EQ(handedOn.SenderId(), whole.SenderId());
    EXPECT_EQ(handedOn.TextFrom(CFrameReader::RELAYED_TEXT_OFFSET), "hello");
}

TEST(FrameReaderTest, Int32IsLittleEndianAndSigned) {
    const std::string frame = MakeFrame(MSG_CHAT_USER, std::string("\x00\x01\x00\x00\xff\xff\xff\xff", 8));
    const CFrameReader reader(frame.data(), static_cast<int>(frame.size()));
    // 00 01 00 00 gives 256, and ff ff ff ff gives -1 because the value is signed.
    EXPECT_EQ(reader.Int32At(0), 256);
    EXPECT_EQ(reader.Int32At(4), -1);
}

TEST(FrameReaderTest, TextEndsAtTheFrameOrAtANul) {
    const std::string frame = MakeFrame(MSG_LOGON, std::string("Yab\0cd", 6));
    const CFrameReader reader(frame.data(), static_cast<int>(frame.size()));
    // TextFrom(1) stops at the NUL and gives "ab". BytesFrom keeps the NUL and "cd", and offset 6
    // is the payload's end, so the text there is empty.
    EXPECT_EQ(reader.TextFrom(1), "ab");
    EXPECT_EQ(reader.BytesFrom(1), std::string_view("ab\0cd", 5));
    EXPECT_TRUE(reader.TextFrom(6).empty());
}

TEST(FrameReaderTest, SplitsFieldsRecordsAndRecordFields) {
    // These expectations hold with FIELD_SEPARATOR as \x02, RECORD_SEPARATOR as \x03 and
    // RECORD_FIELD_SEPARATOR as \x04: \x02 gives two parts, the first part splits into two records
    // at \x03, and each record splits at \x04.
    const std::string payload = std::string("1\x04") + "A\x04" + "0\x03" + "2\x04" + "B\x04" + "1" + "\x02" + "7\x04" + "1";
    const auto parts = CFrameReader::Split(payload, FIELD_SEPARATOR);
    ASSERT_EQ(parts.size(), 2u);
    const auto records = CFrameReader::Split(parts[0], RECORD_SEPARATOR);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(CFrameReader::Split(records[1], RECORD_FIELD_SEPARATOR), (std::vector<std::string_view>{"2", "B", "1"}));
    EXPECT_EQ(CFrameReader::Split(parts[1], RECORD_FIELD_SEPARATOR), (std::vector<std::string_view>{"7", "1"}));
    // Empty input gives one empty piece, and a trailing separator gives a trailing empty piece.
    EXPECT_EQ(CFrameReader::Split("", FIELD_SEPARATOR).size(), 1u);
    EXPECT_EQ(CFrameReader::Split("a\x02", FIELD_SEPARATOR), (std::vector<std::string_view>{"a", ""}));
}

TEST(FrameTextTest, GbkTextRoundTripsThroughAFrame) {
    CUtility* utility = CUtility::Instance();
    const std::wstring name = L"访客_张三 (%s)";
    CFrameWriter writer(2048);
    ASSERT_TRUE(writer.AppendInt32(42));
    ASSERT_TRUE(writer.AppendBytes(utility->WToC(name)));
    ASSERT_TRUE(writer.AppendByte(FIELD_SEPARATOR));
    ASSERT_TRUE(writer.AppendBytes(utility->WToC(L"第二")));
    const std::string frame = MakeFrame(MSG_CHAT_WEB, std::string_view(writer.Payload(), writer.Length()));
    const CFrameReader reader(frame.data(), static_cast<int>(frame.size()));
    // TextFrom(4) skips the 4-byte integer 42 and ends at the frame's end, since the converted
    // text holds no NUL.
    const auto fields = CFrameReader::Split(reader.TextFrom(4), FIELD_SEPARATOR);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(utility->CToW(fields[0]), name);
    EXPECT_EQ(utility->CToW(fields[1]), L"第二");
    // The two characters count as 4.
    EXPECT_EQ(utility->GetStringLen(L"第二"), 4);
}

TEST(FrameWriterTest, WritesKeysZeroPaddedAndRefusesWhatDoesNotFit) {
    CFrameWriter writer(40);
    ASSERT_TRUE(writer.AppendInt32(0x01020304));
    ASSERT_TRUE(writer.AppendKey("abc"));
    // 0x01020304 is written as 04 03 02 01, and "abc" is NUL-padded to 32 bytes, so 36 bytes are
    // used.
    EXPECT_EQ(std::string(writer.Payload(), writer.Length()), std::string("\x04\x03\x02\x01" "abc") + std::string(29, '\0'));
    // A 33-byte key and 5 bytes against the 4 left are both refused and add nothing, so "1234"
    // then fills the 40 bytes exactly.
    EXPECT_FALSE(writer.AppendKey(KEY32 + "!"));
    EXPECT_FALSE(writer.AppendBytes("12345"));
    EXPECT_EQ(writer.Length(), 36);
    EXPECT_TRUE(writer.AppendBytes("1234"));
    EXPECT_EQ(writer.Room(), 0);
    EXPECT_FALSE(writer.AppendByte('x'));
}

}  // namespace
