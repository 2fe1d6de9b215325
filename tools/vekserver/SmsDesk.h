#pragma once
// The SMS service as the server plays it: what an operator's SMS window asks
// (MSG_GET_SMS_INFO: his alert switch, his bound number and the colleagues'
// numbers), binding a number (MSG_SET_SMS, answered 'Y' or 'N') and sending
// (MSG_SMS_SEND, answered 'Y', or 'N' and the reason). Nothing goes to a
// telephone: each send is kept for the control interface, and the control
// interface can make the service refuse with a reason of its choosing.
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AccountBook;
class OperatorSession;

class SmsDesk {
public:
    // Runs work on the server's thread; false when it did not run in time.
    using OnServerThread = std::function<bool(const std::function<void()>&)>;

    struct Sent {
        int senderId = 0;
        std::vector<std::string> numbers;
        std::string text;  // GBK
    };

    explicit SmsDesk(const AccountBook& accounts);

    // True when the frame was an SMS request; its answer went back.
    bool Take(OperatorSession& session, std::int16_t code, std::string_view payload);
    // With a reason (GBK), binding and sending are refused from now on;
    // without, they are done again.
    void SetRefusal(std::optional<std::string> reason) { refusal_ = std::move(reason); }
    // The sends done since the last call, oldest first.
    std::vector<Sent> TakeSent();

    static void AddRoutes(httplib::Server& http, SmsDesk& desk, OnServerThread onServerThread);

private:
    struct Binding {
        char alerts = '0';
        std::string number;
    };

    std::string Info(int userId) const;
    std::string Bind(int userId, std::string_view payload);
    std::string Send(int userId, std::string_view payload);
    static bool IsNumber(std::string_view text);

    const AccountBook& accounts_;
    std::map<int, Binding> bindings_;
    std::optional<std::string> refusal_;
    std::vector<Sent> sent_;
};
