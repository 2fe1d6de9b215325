#include "VekServerProcess.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cstdio>
#include <sstream>

namespace {

// It comes up in half a second; beside twenty suites on six cores, once
// in over 15 s.
constexpr int kStartMs = 30000;
constexpr int kStopMs = 5000;

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

// The build's program folder; test programs land there too.
QString ProgramDir() {
    const QString named = qEnvironmentVariable("VEK_PROGRAM_DIR");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() : named;
}

}  // namespace

VekServerProcess::~VekServerProcess() { Stop(); }

bool VekServerProcess::Start(const QStringList& arguments) {
    arguments_ = arguments;
    return Launch(QStringList{"--port", "0"} + arguments);
}

bool VekServerProcess::Restart() {
    Stop();
    return Launch(arguments_ + QStringList{"--port", QString::number(tcpPort_)});
}

bool VekServerProcess::Launch(const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(ProgramDir() + "/vekserver", QStringList{"--http-port", "0"} + arguments);
    if (!process_.waitForStarted(kStartMs) || !ReadPorts()) {
        std::fprintf(stderr, "vekserver did not come up: %s\n", qPrintable(process_.errorString()));
        Kill();
        return false;
    }
    return true;
}

bool VekServerProcess::ReadPorts() {
    const QDeadlineTimer deadline(kStartMs);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) return false;
        process_.waitForReadyRead(100);
    }
    const QString line = QString::fromUtf8(process_.readLine());
    const auto match = QRegularExpression("tcp=(\\d+) http=(\\d+) file=(\\d+) talk=(\\d+) visitors=(\\S+)").match(line);
    if (!match.hasMatch()) return false;
    tcpPort_ = static_cast<std::uint16_t>(match.captured(1).toUInt());
    httpPort_ = static_cast<std::uint16_t>(match.captured(2).toUInt());
    filePort_ = static_cast<std::uint16_t>(match.captured(3).toUInt());
    talkPort_ = static_cast<std::uint16_t>(match.captured(4).toUInt());
    visitorAddress_ = match.captured(5).toStdString();
    return true;
}

void VekServerProcess::Stop() {
    if (!Running()) return;
    httplib::Client client("127.0.0.1", httpPort_);
    client.Post("/control/shutdown", "", "text/plain");
    if (!process_.waitForFinished(kStopMs)) Kill();
}

void VekServerProcess::Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kStopMs);
}

bool VekServerProcess::Running() const { return process_.state() == QProcess::Running; }

bool VekServerProcess::Inject(int userId, std::int16_t code, const std::string& payload) {
    httplib::Client client("127.0.0.1", httpPort_);
    const std::string path = "/control/inject?user=" + std::to_string(userId) +
                             "&code=" + std::to_string(static_cast<std::uint16_t>(code));
    const auto result = client.Post(path.c_str(), payload, "application/octet-stream");
    return result && result->status == 200;
}

bool VekServerProcess::Refuse(std::int16_t code, bool refused) {
    httplib::Client client("127.0.0.1", httpPort_);
    const std::string path = "/control/refuse?code=" + std::to_string(static_cast<std::uint16_t>(code)) +
                             "&refuse=" + (refused ? "1" : "0");
    const auto result = client.Post(path.c_str(), "", "text/plain");
    return result && result->status == 200;
}

bool VekServerProcess::HoldLeavingLinks(int ms) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Post(("/control/hold-leaving?ms=" + std::to_string(ms)).c_str(), "", "text/plain");
    return result && result->status == 200;
}

std::vector<VekServerProcess::Frame> VekServerProcess::Received(int userId) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Get(("/control/received?user=" + std::to_string(userId)).c_str());
    std::vector<Frame> frames;
    if (!result || result->status != 200) return frames;
    std::istringstream lines(result->body);
    std::string code;
    std::string hex;
    while (lines >> code) {
        std::getline(lines, hex);
        if (!hex.empty() && hex[0] == ' ') hex.erase(0, 1);
        frames.push_back(Frame{static_cast<std::int16_t>(std::stoi(code, nullptr, 16)), FromHex(hex)});
    }
    return frames;
}

std::vector<std::string> VekServerProcess::VisitorHeard(const std::string& key) {
    return GetLines("/control/visitor", {{"key", key}});
}

bool VekServerProcess::SetSmsAnswer(bool ok, const std::string& reason) {
    httplib::Client client("127.0.0.1", httpPort_);
    const std::string path = std::string("/control/sms-answer?ok=") + (ok ? "1" : "0") +
                             "&reason=" + httplib::detail::encode_query_param(reason);
    const auto result = client.Post(path.c_str(), "", "text/plain");
    return result && result->status == 200;
}

std::vector<std::string> VekServerProcess::SmsSent() { return GetLines("/control/sms-sent", {}); }

std::vector<std::string> VekServerProcess::GetLines(const std::string& path,
                                                    const std::multimap<std::string, std::string>& params) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Get(path.c_str(), httplib::Params(params.begin(), params.end()), httplib::Headers{});
    std::vector<std::string> lines;
    if (!result || result->status != 200) return lines;
    std::istringstream body(result->body);
    for (std::string line; std::getline(body, line);) lines.push_back(line);
    return lines;
}

std::string VekServerProcess::DescriptionUrl() const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/vekweb/update.asp?action=Auto";
}

std::string VekServerProcess::FileUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/update/" + path;
}

bool VekServerProcess::SetDescription(const std::string& description) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Post("/control/update/description", description, "text/plain");
    return result && result->status == 200;
}

bool VekServerProcess::PutFile(const std::string& path, const std::string& bytes) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Post(("/control/update/file?path=" + path).c_str(), bytes, "application/octet-stream");
    return result && result->status == 200;
}

bool VekServerProcess::ServeFile(const std::string& path, const std::string& mode) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Post(("/control/update/serve?path=" + path + "&mode=" + mode).c_str(), "", "text/plain");
    return result && result->status == 200;
}

std::vector<int> VekServerProcess::Online() {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Get("/control/online");
    std::vector<int> users;
    if (!result || result->status != 200) return users;
    std::istringstream lines(result->body);
    for (int user = 0; lines >> user;) users.push_back(user);
    return users;
}

bool VekServerProcess::SetDirectFiles(bool allowed) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Post(allowed ? "/control/file-direct?allowed=1" : "/control/file-direct?allowed=0", "",
                                    "text/plain");
    return result && result->status == 200;
}

bool VekServerProcess::StageVisitorFile(const std::string& key, const File& file) {
    httplib::Client client("127.0.0.1", httpPort_);
    const std::string path = "/control/visitor-file?key=" + httplib::detail::encode_query_param(key) +
                             "&name=" + httplib::detail::encode_query_param(file.name);
    const auto result = client.Post(path.c_str(), file.bytes, "application/octet-stream");
    return result && result->status == 200;
}

bool VekServerProcess::SetVisitorAccepting(const std::string& key, bool accepting) {
    return PostVisitorSwitch("/control/visitor-answer", key, accepting);
}

bool VekServerProcess::SetVisitorTalking(const std::string& key, bool accepting) {
    return PostVisitorSwitch("/control/visitor-talk", key, accepting);
}

bool VekServerProcess::PostVisitorSwitch(const std::string& route, const std::string& key, bool accepting) {
    httplib::Client client("127.0.0.1", httpPort_);
    const std::string path =
        route + "?key=" + httplib::detail::encode_query_param(key) + (accepting ? "&accept=1" : "&accept=0");
    const auto result = client.Post(path.c_str(), "", "text/plain");
    return result && result->status == 200;
}

std::optional<VekServerProcess::File> VekServerProcess::VisitorReceived(const std::string& key) {
    httplib::Client client("127.0.0.1", httpPort_);
    const auto result = client.Get(("/control/visitor-received?key=" + httplib::detail::encode_query_param(key)).c_str());
    if (!result || result->status != 200) return std::nullopt;
    return File{httplib::detail::decode_url(result->get_header_value("X-File-Name"), true), result->body};
}
