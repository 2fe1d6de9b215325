#pragma once
// What the server answers to the options window's requests: saved own
// details (echoed back), a password change (checked against the account and
// kept), the timed auto-replies and the typing preview ('Y'). The control
// interface can make it refuse one kind of request (see README.md).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

class AccountBook;
class OperatorSession;
namespace httplib {
class Server;
}

class OptionsRequests {
public:
    // Results of a password change.
    static constexpr std::uint16_t PASSWORD_CHANGED = 0;
    static constexpr std::uint16_t PASSWORD_REFUSED = 1;
    static constexpr std::uint16_t PASSWORD_WRONG = 2;

    explicit OptionsRequests(AccountBook& accounts) : accounts_(accounts) {}

    // True when the frame was one of these requests; it is answered.
    bool Take(OperatorSession& session, std::int16_t code, std::string_view payload);
    // From now on requests of that code are answered as failed (or no longer).
    void SetRefused(std::int16_t code, bool refused);

    // Runs work on the server's thread; false when it did not run in time.
    using OnServerThread = std::function<bool(const std::function<void()>&)>;
    static void AddRoutes(httplib::Server& http, OptionsRequests& requests, OnServerThread onServerThread);

private:
    std::string ChangePassword(int userId, std::string_view payload);
    bool Refused(std::int16_t code) const { return refused_.count(code) != 0; }

    AccountBook& accounts_;
    std::set<std::int16_t> refused_;
};
