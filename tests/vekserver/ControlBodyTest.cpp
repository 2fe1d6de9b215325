// The control routes that take a body (a frame's payload, a file, a
// description) take it as it came, whatever its content type, up to the
// route's bound; over loopback, spoken as curl speaks it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <cstdint>
#include <string>

#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WireFrame.h"

namespace {

constexpr int kSocketMs = 30000;
constexpr std::size_t kFrameBody = WireFrame::kMaxBody - 2;  // after the frame's code
// curl's type for --data-binary unless told otherwise.
constexpr const char* kCurlDefault = "application/x-www-form-urlencoded";

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// Bytes a form parser would take apart: '&', '=', '%', '+', a NUL, high bytes.
std::string FormLike(std::size_t count) {
    static const std::string kPiece("name=a&b=%zz\0\xff\x80+", 16);
    std::string bytes;
    while (bytes.size() < count) bytes += kPiece;
    bytes.resize(count);
    return bytes;
}

class ControlBodyTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // A POST with that Content-Type, or none when it is empty.
    HttpAnswer Post(const std::string& target, const std::string& contentType, const std::string& body) {
        std::string head = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                           "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (!contentType.empty()) head += "Content-Type: " + contentType + "\r\n";
        return Exchange(head + "\r\n" + body);
    }
    HttpAnswer Get(const std::string& target) {
        return Exchange("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
    // Sends the request and reads the answer until the server closes.
    HttpAnswer Exchange(const std::string& request) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.HttpPort());
        if (!socket.waitForConnected(kSocketMs)) return {};
        socket.write(request.data(), static_cast<qint64>(request.size()));
        QByteArray answer;
        while (socket.waitForReadyRead(kSocketMs)) answer += socket.readAll();
        answer += socket.readAll();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (!answer.startsWith("HTTP/1.1 ") || headEnd < 0) return {};
        return {answer.mid(9, 3).toInt(), answer.mid(headEnd + 4).toStdString()};
    }

    VekServerProcess server;
};

TEST_F(ControlBodyTest, BodiesOfAnyContentTypeArriveWhole) {
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    const std::string body = FormLike(100000);
    for (const char* type : {kCurlDefault, "", "application/octet-stream", "text/plain"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Post("/control/update/file?path=a.dll", type, body).status, 200);
        EXPECT_TRUE(Get("/update/a.dll").body == body);
        EXPECT_EQ(Post("/control/update/description", type, body).status, 200);
        EXPECT_TRUE(Get("/vekweb/update.asp").body == body);
        EXPECT_EQ(Post("/control/visitor-file?key=V1&name=a.txt", type, body).status, 200);
        EXPECT_EQ(Post("/control/inject?user=1001&code=0x2010", type, body).status, 200);
        const auto frame = manager.Next(MSG_BULLETIN);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(WireFrame::Payload(*frame) == body);
    }
}

TEST_F(ControlBodyTest, AFrameTakesUpToItsPayloadAndAFileMore) {
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    EXPECT_EQ(Post("/control/inject?user=1001&code=0x2010", kCurlDefault, FormLike(kFrameBody)).status, 200);
    const auto frame = manager.Next(MSG_BULLETIN);
    ASSERT_TRUE(frame);
    EXPECT_EQ(WireFrame::Payload(*frame).size(), kFrameBody);
    EXPECT_EQ(Post("/control/inject?user=1001&code=0x2010", kCurlDefault, FormLike(kFrameBody + 1)).status, 413);
    EXPECT_EQ(Post("/control/inject?user=1001&code=0x2010", "", FormLike(kFrameBody + 1)).status, 413);

    // A file is no frame: one larger than a frame is taken.
    const std::string file = FormLike(3 << 20);
    EXPECT_EQ(Post("/control/update/file?path=big.dat", kCurlDefault, file).status, 200);
    EXPECT_TRUE(Get("/update/big.dat").body == file);
}

TEST_F(ControlBodyTest, AMultipartFormIsRefused) {
    const std::string form = "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nbytes\r\n--b--\r\n";
    EXPECT_EQ(Post("/control/update/file?path=a.dll", "multipart/form-data; boundary=b", form).status, 415);
    EXPECT_EQ(Get("/update/a.dll").status, 404);
}

}  // namespace
