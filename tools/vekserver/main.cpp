// vekserver: the local server for tests and for trying the client out.
// See README.md for the command line and the control interface.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "AccountBook.h"
#include "ControlHttp.h"
#include "DemoCast.h"
#include "FileRelay.h"
#include "TalkRelay.h"
#include "VekServer.h"
#include "VisitorFiles.h"
#include "VisitorTalk.h"

namespace {

// The ports default to 0. The ports actually used are read back from each server and printed once
// everything listens. The demo is on by default, with an 8000 ms period.
struct Options {
    std::uint16_t tcpPort = 0;
    std::uint16_t httpPort = 0;
    std::uint16_t filePort = 0;
    std::uint16_t talkPort = 0;
    bool demo = true;
    int demoPeriodMs = 8000;
    int colleagues = 0;
    std::string wwwDir;
};

std::optional<std::uint16_t> ParsePort(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // The text must parse as an unsigned number no larger than 65535. For example, "70000" and
    // "abc" both give nullopt, while "0" is accepted.
    if (!ok || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// Any name other than the first three selects talkPort. ParseOptions only calls this for the four
// port options.
std::uint16_t& PortOption(Options& options, const QString& name) {
    if (name == "--port") return options.tcpPort;
    if (name == "--http-port") return options.httpPort;
    if (name == "--file-port") return options.filePort;
    return options.talkPort;
}

std::optional<Options> ParseOptions(const QStringList& arguments) {
    Options options;
    // The loop starts at 1 to skip the program name. An option that needs a value but comes last
    // fails the hasValue check and falls through to the else, which rejects it. A repeated option
    // overrides its earlier value.
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        const bool hasValue = at + 1 < arguments.size();
        if (argument == "--no-demo") {
            options.demo = false;
        } else if (argument == "--demo") {
            options.demo = true;
        } else if ((argument == "--port" || argument == "--http-port" || argument == "--file-port" ||
                    argument == "--talk-port") &&
                   hasValue) {
            const auto port = ParsePort(arguments[++at]);
            if (!port) return std::nullopt;
            PortOption(options, argument) = *port;
        } else if (argument == "--demo-period" && hasValue) {
            // toInt gives 0 on bad text, so non-numbers are rejected by the same check as zero or
            // negative periods.
            options.demoPeriodMs = arguments[++at].toInt();
            if (options.demoPeriodMs <= 0) return std::nullopt;
        } else if (argument == "--colleagues" && hasValue) {
            bool ok = false;
            options.colleagues = arguments[++at].toInt(&ok);
            // Zero colleagues is allowed. Text that is not a number fails through ok.
            if (!ok || options.colleagues < 0) return std::nullopt;
        } else if (argument == "--www" && hasValue) {
            options.wwwDir = arguments[++at].toStdString();
        } else {
            // Any unknown argument rejects the whole command line, which leads to the usage text
            // and exit code 2.
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto options = ParseOptions(app.arguments());
    if (!options) {
        std::fprintf(stderr,
                     "usage: vekserver [--port N] [--http-port N] [--file-port N] [--talk-port N] [--demo | --no-demo] "
                     "[--demo-period MS] [--colleagues N] [--www DIR]\n");
        return 2;
    }
    // The demo account book, with any added colleagues, is moved into the server, so later changes
    // go through the server.
    AccountBook accounts = AccountBook::Demo();
    accounts.AddColleagues(options->colleagues);
    VekServer server(std::move(accounts));
    if (!server.Listen(options->tcpPort)) {
        std::fprintf(stderr, "vekserver: cannot listen on TCP port %u\n", unsigned{options->tcpPort});
        return 1;
    }
    FileRelay relay;
    if (!relay.Listen(options->filePort)) {
        std::fprintf(stderr, "vekserver: cannot relay files on port %u\n", unsigned{options->filePort});
        return 1;
    }
    // Events from the talk relay are logged in the visitor's record on the server.
    TalkRelay talk([&server](const std::string& key, const std::string& event) { server.VisitorHears(key, event); });
    if (!talk.Listen(options->talkPort)) {
        std::fprintf(stderr, "vekserver: cannot relay talks on port %u\n", unsigned{options->talkPort});
        return 1;
    }
    // Sockets that the file relay passes to this callback are handed to the talk relay.
    relay.SetOtherStreams([&talk](QTcpSocket* socket) { talk.Take(socket); });
    // It takes references to server and talk, which are declared earlier and so outlive it.
    VisitorTalk visitorTalk(server, talk);
    VisitorFiles visitorFiles;
    if (!visitorFiles.Listen()) {
        std::fprintf(stderr, "vekserver: no loopback address for the visitors' files\n");
        return 1;
    }
    ControlHttp control(server);
    control.AddFileRoutes(relay, visitorFiles);
    control.AddTalkRoutes(visitorTalk);
    // Start returns the bound port, or nothing on failure.
    const auto httpPort = control.Start(options->httpPort, options->wwwDir);
    if (!httpPort) {
        std::fprintf(stderr, "vekserver: cannot serve HTTP on port %u\n", unsigned{options->httpPort});
        return 1;
    }
    std::unique_ptr<DemoCast> demo;
    // The demo starts only after every listener is up, and it is given the visitors' loopback
    // address.
    if (options->demo) demo = std::make_unique<DemoCast>(server, options->demoPeriodMs, visitorFiles.Address());
    std::printf("vekserver tcp=%u http=%u file=%u talk=%u visitors=%s\n", unsigned{server.Port()}, unsigned{*httpPort},
                unsigned{relay.QueryPort()}, unsigned{talk.Port()}, visitorFiles.Address().c_str());
    // The flush makes the startup line visible at once even when stdout is a pipe, where output
    // would otherwise sit in a buffer.
    std::fflush(stdout);
    const int result = app.exec();
    // The HTTP control is stopped after the event loop ends, before the other objects are
    // destroyed.
    control.Stop();
    return result;
}
