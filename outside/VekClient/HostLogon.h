#pragma once
// Logs on over the link: who logs on, connect, and the server's answer, as
// the login and logging-in dialogs will do it.
#include <string>

class CData;

class HostLogon {
public:
    enum class Outcome { Accepted, Unreachable, Refused, NoAnswer };

    // Who logs on, for the link and the store (as the login window does); the
    // password as typed, of which both keep the stored form.
    static void SetCredentials(CData& link, int userId, const std::string& password);
    // Connects, which sends the logon, and waits for the reply. The reply
    // stays queued for the main window. A refusal's reason (the number after
    // the reply's first byte) goes to SetLastError3.
    static Outcome Connect(CData& link, const std::string& server, int port);

    // Takes every received frame off the link's queue: what a failed logon
    // left there must not answer the next one.
    static void DropReplies(CData& link);

private:
    static bool AwaitReply(const CData& link);
    static Outcome ReadReply(CData& link);
};
