/*
 * Checks that FrameDecoder rebuilds whole frames from a byte stream cut at any point, and that
 * WireFrame::Encode, Code and Payload agree on one byte layout. FeedInChunks pushes the stream
 * through one decoder in fixed-size pieces, collects each frame the callback hands out, and stops
 * at the first result other than Ok. A test therefore sees both the frames delivered before an
 * error and the error itself.
 */
#include "FrameDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WireFrame.h"

namespace {

struct Fed {
    FrameDecoder::Result result = FrameDecoder::Result::Ok;
    std::vector<std::string> frames;
};

// Feeds the stream in pieces of `chunk` bytes, as a socket may deliver it.
Fed FeedInChunks(const std::string& stream, std::size_t chunk) {
    FrameDecoder decoder;
    Fed fed;
    // Feeding stops after the first piece that returns anything but Ok, so later bytes never reach
    // a decoder that has already rejected the stream.
    for (std::size_t at = 0; at < stream.size() && fed.result == FrameDecoder::Result::Ok; at += chunk) {
        const std::string piece = stream.substr(at, chunk);
        fed.result = decoder.Feed(piece.data(), piece.size(), [&](std::string frame) { fed.frames.push_back(frame); });
    }
    return fed;
}

TEST(FrameDecoder, FramesComeOutWholeHoweverTheBytesArrive) {
    const std::string first = WireFrame::Encode(0x2000, std::string("Y\x02", 2));
    const std::string second = WireFrame::Encode(-2, "");
    const std::string third = WireFrame::Encode(0x0001, std::string(5000, 'x'));
    // Pieces of 1, 2, 3 and 7 bytes split headers in the middle. The 5000-byte payload spans two
    // 4096-byte pieces, and 100000 delivers all three frames at once.
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 4096u, 100000u}) {
        const Fed fed = FeedInChunks(first + second + third, chunk);
        ASSERT_EQ(fed.result, FrameDecoder::Result::Ok) << chunk;
        ASSERT_EQ(fed.frames, (std::vector<std::string>{first, second, third})) << chunk;
    }
}

TEST(FrameDecoder, EncodedFrameHasTheLayoutWindowsRead) {
    const std::string frame = WireFrame::Encode(static_cast<std::int16_t>(0x8001), "ab");
    // The literal pins every byte of the frame, so a change to header width or byte order fails
    // here before Code and Payload are even read back.
    EXPECT_EQ(frame, std::string("\x04\x00\x00\x01\x80" "ab", 7));
    EXPECT_EQ(WireFrame::Code(frame), static_cast<std::int16_t>(0x8001));
    EXPECT_EQ(WireFrame::Payload(frame), "ab");
}

TEST(FrameDecoder, BadLengthsStopTheStream) {
    struct Case {
        std::string bytes;
        FrameDecoder::Result expected;
    };
    const Case cases[] = {
        {std::string("\x00\x00\x00", 3), FrameDecoder::Result::Malformed},
        {std::string("\x01\x00\x00\x01", 4), FrameDecoder::Result::Malformed},
        {std::string("\xff\xff\xff", 3), FrameDecoder::Result::TooLarge},
        {std::string("\x03\x00\x10", 3), FrameDecoder::Result::TooLarge},
    };
    for (const Case& bad : cases) {
        // Each bad header follows one good frame in the same piece, so the count of 1 shows that
        // the decoder hands out the good frame before it reports the bad one.
        const Fed fed = FeedInChunks(WireFrame::Encode(1, "ok") + bad.bytes, 4096);
        EXPECT_EQ(fed.result, bad.expected);
        EXPECT_EQ(fed.frames.size(), 1u) << "the good frame before the bad one is kept";
    }
}

TEST(FrameDecoder, LargestAllowedFrameIsAccepted) {
    // The payload is two bytes short of kMaxBody, which leaves room for the 16-bit code, so this
    // frame sits exactly at the limit.
    const Fed fed = FeedInChunks(WireFrame::Encode(1, std::string(WireFrame::kMaxBody - 2, 'z')), 65536);
    EXPECT_EQ(fed.result, FrameDecoder::Result::Ok);
    ASSERT_EQ(fed.frames.size(), 1u);
}

}  // namespace
