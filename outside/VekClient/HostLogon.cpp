#include "HostLogon.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "CData.h"
#include "CInfoMgr.h"
#include "CUtility.h"
#include "MsgCodes.h"

namespace {

constexpr int kReplyWaitMs = 20000;
constexpr int kPollMs = 50;
constexpr int kReplyPayloadOffset = 5;
// Room for the largest frame the link accepts.
constexpr int kReplyBufferSize = (1 << 20) + 8;

}  // namespace

void HostLogon::SetCredentials(CData& link, int userId, const std::string& password) {
    std::string stored = password;
    CUtility::Instance()->EncryptString(stored.data());
    link.SetUserId(userId);
    link.SetPwd(stored.c_str());
    CInfoMgr::Instance()->SetLogonInfo(userId, stored.c_str(), false);
}

HostLogon::Outcome HostLogon::Connect(CData& link, const std::string& server, int port) {
    if (!link.Connect(server, static_cast<std::uint16_t>(port))) return Outcome::Unreachable;
    if (!AwaitReply(link)) return Outcome::NoAnswer;
    return ReadReply(link);
}

bool HostLogon::AwaitReply(const CData& link) {
    const QDeadlineTimer deadline(kReplyWaitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (link.LookRecv(nullptr, 0) != 0 || !link.IsConnected() || deadline.hasExpired()) loop.quit();
    });
    poll.start(kPollMs);
    loop.exec();
    return link.LookRecv(nullptr, 0) != 0;
}

HostLogon::Outcome HostLogon::ReadReply(CData& link) {
    std::vector<char> reply(kReplyBufferSize);
    const int length = link.LookRecv(reply.data(), kReplyBufferSize);
    const bool isLogonReply = length > kReplyPayloadOffset &&
                              static_cast<short>(static_cast<unsigned char>(reply[3]) |
                                                 (static_cast<unsigned char>(reply[4]) << 8)) == MSG_LOGON;
    if (isLogonReply && reply[kReplyPayloadOffset] == 'Y') return Outcome::Accepted;
    if (isLogonReply) link.SetLastError3(static_cast<std::uint32_t>(std::atoi(&reply[kReplyPayloadOffset + 1])));
    return Outcome::Refused;
}

void HostLogon::DropReplies(CData& link) {
    std::vector<char> frame(kReplyBufferSize);
    while (link.LookRecv(nullptr, 0) != 0) link.Recv(frame.data(), kReplyBufferSize);
}
