#pragma once
// What the host is told on its command line. Without a password the login
// windows ask for the logon, starting from the user id given here.
#include <QStringList>
#include <optional>
#include <string>

struct HostOptions {
    int userId = 1001;
    std::string password;  // as typed; empty: ask in the login window
    std::string server = "127.0.0.1";
    int port = 0;
    // Test hooks: one stdout line per received frame and per link loss; each
    // message box answered at once; one colleague line sent after logon.
    bool trace = false;
    bool answerBoxes = false;
    int sendLineTo = 0;
};

class HostCommandLine {
public:
    // The options, or nullopt when the line is malformed or has no port.
    // Without --password, the password comes from `passwordFromEnvironment`.
    static std::optional<HostOptions> Parse(const QStringList& arguments, const char* passwordFromEnvironment);
    static const char* Usage();
    // Blanks the value of --password in the process's own argument memory,
    // so that others listing processes no longer see it.
    static void HidePassword(int argc, char** argv);
};
