// HTTP GET against the local server's update site over loopback.
#include "HttpGet.h"

#include <gtest/gtest.h>

#include "VekServerProcess.h"

using inet::HttpGet;
using inet::HttpOptions;
using inet::HttpResult;

namespace {

// i*7 alone would repeat every 256 bytes. The i/251 term shifts the pattern by one every 251
// bytes, so a block delivered at the wrong offset differs. Byte 0 is NUL, which tests binary
// handling.
std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class HttpGetTest : public testing::Test {
protected:
    // Each test starts the local server process before any request.
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    struct Received {
        HttpResult result;
        int lengthCalls = 0;
        std::optional<std::uint64_t> length;
        std::string body;
    };
    // The length callback counts its calls and keeps the announced length, or nullopt when none is
    // sent. The body callback appends each piece and returns true to go on.
    Received Get(const std::string& url, const HttpOptions& options = {}) {
        Received received;
        received.result = HttpGet::Fetch(
            url, options,
            [&](std::optional<std::uint64_t> length) {
                ++received.lengthCalls;
                received.length = length;
            },
            [&](std::string_view piece) {
                received.body.append(piece);
                return true;
            });
        return received;
    }

    VekServerProcess server;
};

TEST_F(HttpGetTest, HandsOutTheWholeBodyAfterItsLength) {
    const std::string file = Bytes(100000);
    ASSERT_TRUE(server.PutFile("dir/a.dll", file));
    const Received received = Get(server.FileUrl("dir/a.dll"));
    EXPECT_TRUE(received.result.ok) << received.result.error;
    EXPECT_EQ(received.result.status, 200);
    EXPECT_EQ(received.lengthCalls, 1);
    EXPECT_EQ(received.length, file.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 100000-byte bodies.
    EXPECT_TRUE(received.body == file);
}

TEST_F(HttpGetTest, ABodyWithoutAnnouncedLengthComesWhole) {
    const std::string file = Bytes(45000);
    ASSERT_TRUE(server.PutFile("a.dll", file));
    // The "chunked" mode sends no length up front. The length callback must still run once, with
    // nullopt.
    ASSERT_TRUE(server.ServeFile("a.dll", "chunked"));
    const Received received = Get(server.FileUrl("a.dll"));
    EXPECT_TRUE(received.result.ok) << received.result.error;
    EXPECT_EQ(received.lengthCalls, 1);
    EXPECT_EQ(received.length, std::nullopt);
    EXPECT_TRUE(received.body == file);
}

TEST_F(HttpGetTest, AnEmptyBodyStillTellsItsLength) {
    ASSERT_TRUE(server.PutFile("empty", ""));
    const Received received = Get(server.FileUrl("empty"));
    EXPECT_TRUE(received.result.ok) << received.result.error;
    EXPECT_EQ(received.lengthCalls, 1);
    // An empty body still reports its length, 0, through one call.
    EXPECT_EQ(received.length, 0u);
}

TEST_F(HttpGetTest, FailedTransfersFail) {
    ASSERT_TRUE(server.PutFile("a.dll", Bytes(40000)));
    HttpOptions quick;
    // A one-second stall timeout lets the "stall" case fail quickly.
    quick.stallTimeout = std::chrono::seconds(1);
    const struct {
        const char* mode;
        long status;
    } cases[] = {{"404", 404}, {"short", 200}, {"stall", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(server.ServeFile("a.dll", c.mode));
        const Received received = Get(server.FileUrl("a.dll"), quick);
        EXPECT_FALSE(received.result.ok);
        EXPECT_FALSE(received.result.error.empty());
        EXPECT_EQ(received.result.status, c.status);
        EXPECT_LT(received.body.size(), 40000u);
    }
    // The error answer's body is never handed out as the file.
    ASSERT_TRUE(server.ServeFile("a.dll", "404"));
    const Received notFound = Get(server.FileUrl("a.dll"));
    // On an error status the length callback never runs and no body piece is handed out.
    EXPECT_EQ(notFound.lengthCalls, 0);
    EXPECT_TRUE(notFound.body.empty());
}

TEST_F(HttpGetTest, OnlyWebAddressesAreFetched) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not an address",
                                  "http://127.0.0.1:1/unreachable"}) {
        SCOPED_TRACE(url);
        const Received received = Get(url);
        EXPECT_FALSE(received.result.ok);
        EXPECT_EQ(received.result.status, 0);
        EXPECT_TRUE(received.body.empty());
    }
}

TEST_F(HttpGetTest, AReceiverStopsTheTransfer) {
    ASSERT_TRUE(server.PutFile("a.dll", Bytes(200000)));
    std::size_t pieces = 0;
    // A null length callback is accepted. Returning false from the body callback stops the
    // transfer after the first piece and marks the result failed.
    const HttpResult result = HttpGet::Fetch(server.FileUrl("a.dll"), {}, nullptr, [&](std::string_view) {
        ++pieces;
        return false;
    });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(pieces, 1u);
}

TEST_F(HttpGetTest, TextIsFetchedWholeUpToItsLimit) {
    const std::string description = "#2.0.1.600#" + server.FileUrl("a.dll") + "^#@VekRun.exe";
    ASSERT_TRUE(server.SetDescription(description));
    std::string body;
    EXPECT_TRUE(HttpGet::FetchText(server.DescriptionUrl(), {}, body, 1000).ok);
    EXPECT_EQ(body, description);
    // A limit one character below the text's size fails, and the output string is left empty.
    EXPECT_FALSE(HttpGet::FetchText(server.DescriptionUrl(), {}, body, description.size() - 1).ok);
    EXPECT_TRUE(body.empty());
}

}  // namespace
