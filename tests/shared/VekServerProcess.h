#pragma once
// The local server (tools/vekserver) as a real process for loopback tests:
// started from $VEK_PROGRAM_DIR on ports the system chooses, scripted through
// its HTTP control interface, stopped at the end.
#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class VekServerProcess {
public:
    struct Frame {
        std::int16_t code = 0;
        std::string payload;
    };

    VekServerProcess() = default;
    ~VekServerProcess();
    VekServerProcess(const VekServerProcess&) = delete;
    VekServerProcess& operator=(const VekServerProcess&) = delete;

    // Starts the server with these arguments (no demo by default) and reads
    // its ports. False, with the reason on stderr, when it did not come up.
    bool Start(const QStringList& arguments = {"--no-demo"});
    // Stops the server and starts a new one with the same arguments on the
    // same frame port, as a restarted service would come back; it knows
    // nothing of the old one's operators and visitors.
    bool Restart();
    // Asks the server to shut down, and kills it when it does not.
    void Stop();
    // Ends the server at once, as a crash or a pulled cable would.
    void Kill();
    bool Running() const;

    std::uint16_t TcpPort() const { return tcpPort_; }
    std::uint16_t HttpPort() const { return httpPort_; }
    // The file relay's query port, and the address where played visitors take files.
    std::uint16_t FilePort() const { return filePort_; }
    const std::string& VisitorAddress() const { return visitorAddress_; }
    // The talk relay's port for calls (remote assistance meets at FilePort).
    std::uint16_t TalkPort() const { return talkPort_; }

    // Control interface. Inject is false when the user is not logged on.
    bool Inject(int userId, std::int16_t code, const std::string& payload);
    std::vector<Frame> Received(int userId);
    std::vector<int> Online();
    // From now on the server answers requests of that code as failed (or no longer).
    bool Refuse(std::int16_t code, bool refused);
    // From now on the server closes its end of a link that ended that late:
    // a client that leaves waits that long to be let go.
    bool HoldLeavingLinks(int ms);
    // What the visitor with that key heard from operators, one event a line.
    std::vector<std::string> VisitorHeard(const std::string& key);

    // The SMS service: ok, or refusing with a reason (UTF-8); what was sent
    // since the last call, one send a line: sender id, numbers joined by
    // commas, the text (UTF-8), each after a blank.
    bool SetSmsAnswer(bool ok, const std::string& reason = "");
    std::vector<std::string> SmsSent();

    // File transfers. Direct off sends colleagues' transfers through the relay.
    struct File {
        std::string name;  // UTF-8
        std::string bytes;
    };
    bool SetDirectFiles(bool allowed);
    // What the visitor of that key offers next; whether it takes offers.
    bool StageVisitorFile(const std::string& key, const File& file);
    bool SetVisitorAccepting(const std::string& key, bool accepting);
    // The last file that visitor received, once; nullopt when none arrived.
    std::optional<File> VisitorReceived(const std::string& key);
    // Whether the visitor of that key accepts calls and remote assistance.
    bool SetVisitorTalking(const std::string& key, bool accepting);

    // The update site. The description is sent as given (8-bit); a file put
    // at `path` is served at FileUrl(path), as `mode` says once it is given:
    // "whole", "chunked" (no length announced), "404", "short" (half the
    // announced body), "stall" (half, then nothing).
    std::string DescriptionUrl() const;
    std::string FileUrl(const std::string& path) const;
    bool SetDescription(const std::string& description);
    bool PutFile(const std::string& path, const std::string& bytes);
    bool ServeFile(const std::string& path, const std::string& mode);

private:
    bool Launch(const QStringList& arguments);
    bool ReadPorts();
    // A visitor's accept switch at a control route.
    bool PostVisitorSwitch(const std::string& route, const std::string& key, bool accepting);
    // The lines of a control page; none when it did not answer 200.
    std::vector<std::string> GetLines(const std::string& path, const std::multimap<std::string, std::string>& params);

    QProcess process_;
    QStringList arguments_;
    std::uint16_t tcpPort_ = 0;
    std::uint16_t httpPort_ = 0;
    std::uint16_t filePort_ = 0;
    std::uint16_t talkPort_ = 0;
    std::string visitorAddress_;
};
