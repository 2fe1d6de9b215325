#include "TestOperator.h"

#include <vector>

#include "CUtility.h"
#include "EventWait.h"

namespace {

constexpr int kBufferSize = 1 << 21;
constexpr std::int16_t kMsgLogon = 0x2000;
// The local server answers a logon at once, but on two cores running eight
// suites with browser engines, its answer took more than 10 s to be read once.
constexpr int kLogonReplyMs = 30000;

std::int16_t CodeOf(const std::vector<char>& frame) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(frame[3]) | (static_cast<unsigned char>(frame[4]) << 8));
}

}  // namespace

TestOperator::TestOperator(int userId, const std::string& password) : userId_(userId) {
    link_.SetUserId(userId);
    std::string stored = password;
    CUtility::Instance()->EncryptString(stored.data());
    link_.SetPwd(stored.c_str());
    link_.SetLinkLostHandler([this] { ++linkLost_; });
}

bool TestOperator::LogOn(std::uint16_t port) {
    if (!link_.Connect("127.0.0.1", port)) return false;
    std::vector<char> reply(kBufferSize);
    if (!EventWait::Until([&] { return link_.LookRecv(reply.data(), kBufferSize) > 0; }, kLogonReplyMs)) return false;
    return CodeOf(reply) == kMsgLogon && reply[5] == 'Y';
}

std::optional<std::string> TestOperator::Next(std::int16_t code, int maxMs) {
    std::vector<char> frame(kBufferSize);
    std::optional<std::string> found;
    EventWait::Until([&] {
        for (int length; !found && (length = link_.Recv(frame.data(), kBufferSize)) > 0;) {
            if (CodeOf(frame) == code) found = std::string(frame.data(), static_cast<std::size_t>(length));
        }
        return found.has_value();
    }, maxMs);
    return found;
}

std::vector<std::string> TestOperator::UpTo(std::int16_t code, int maxMs) {
    std::vector<char> frame(kBufferSize);
    std::vector<std::string> taken;
    EventWait::Until([&] {
        for (int length; (length = link_.Recv(frame.data(), kBufferSize)) > 0;) {
            taken.emplace_back(frame.data(), static_cast<std::size_t>(length));
            if (CodeOf(frame) == code) return true;
        }
        return false;
    }, maxMs);
    return taken;
}

bool TestOperator::Send(std::int16_t code, const std::string& payload) {
    return link_.Send(code, payload.data(), static_cast<short>(payload.size()));
}
