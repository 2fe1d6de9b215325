/*
 * Plays the SMS service for operator sessions. Take answers the three SMS request codes from a
 * per-operator table of alert switch and bound number, seeded with three demo colleagues. Sends
 * that pass the checks are kept in sent_ until the /control/sms-sent route takes them.
 * /control/sms-answer sets or clears a refusal reason. Both routes reach the desk only through
 * onServerThread, so its table, refusal and sent list are read and changed only by work run there.
 */
#include "SmsDesk.h"

#include <QtGlobal>
#include <algorithm>

#include "AccountBook.h"
#include "MsgCodes.h"
#include "OperatorSession.h"
#include "ReplyText.h"
#include "ServerText.h"

namespace {

constexpr char kSeatSeparator = 0x02;
constexpr char kNumberSeparator = 0x03;
constexpr char kTextEnd = 0x02;
constexpr char kRecipientEnd = 0x04;
constexpr std::size_t kInfoHead = 4;
constexpr std::size_t kNumberField = 15;
// 14 digits plus a terminating zero byte fit the 15-byte number field that Info writes.
constexpr std::size_t kMaxNumber = 14;  // digits, so the field keeps its zero byte

}  // namespace

SmsDesk::SmsDesk(const AccountBook& accounts) : accounts_(accounts) {
    // The demo company's colleagues have bound these; 1004's cannot be
    // chosen from the seat tree, only typed.
    bindings_[1002] = {'1', "13800138002"};
    bindings_[1003] = {'3', "13900139003"};
    bindings_[1004] = {'1', "15000150004"};
}

bool SmsDesk::Take(OperatorSession& session, std::int16_t code, std::string_view payload) {
    switch (code) {
        case MSG_GET_SMS_INFO: session.Send(code, Info(session.userId)); return true;
        case MSG_SET_SMS: session.Send(code, Bind(session.userId, payload)); return true;
        case MSG_SMS_SEND: session.Send(code, Send(session.userId, payload)); return true;
        default: return false;
    }
}

std::vector<SmsDesk::Sent> SmsDesk::TakeSent() { return std::exchange(sent_, {}); }

// Four unread bytes, the alert switch, the own number in 15 zero-padded
// bytes, then "id 0x03 number" for each other operator with a number.
std::string SmsDesk::Info(int userId) const {
    const auto own = bindings_.find(userId);
    // An operator with no binding is answered with alerts '0' and no number.
    const Binding binding = own != bindings_.end() ? own->second : Binding{};
    std::string payload(kInfoHead, '\0');
    payload += binding.alerts;
    payload += binding.number;
    // Pads to exactly 4+1+15 = 20 bytes. For example, the 11-digit "13800138002" is followed by 4
    // zero bytes.
    payload.resize(kInfoHead + 1 + kNumberField, '\0');
    std::string seats;
    for (const Account& account : accounts_.Accounts()) {
        const auto bound = bindings_.find(account.userId);
        // Leaves out the asker and anyone without a bound number, and lists operators in the
        // book's order. If 1002 asks, this gives "1003 0x03 13900139003 0x02 1004 0x03
        // 15000150004", provided both accounts are in the book.
        if (account.userId == userId || bound == bindings_.end() || bound->second.number.empty()) continue;
        if (!seats.empty()) seats += kSeatSeparator;
        seats += std::to_string(account.userId) + kNumberSeparator + bound->second.number;
    }
    return payload + seats + '\0';
}

// '0' or '1', then the number (none unbinds it).
std::string SmsDesk::Bind(int userId, std::string_view payload) {
    // The size check runs only after the empty check, so size()-1 cannot wrap. For example,
    // "113800138002" binds alerts '1' with that number. A lone "0" stores an empty number, which
    // Info then leaves out of colleagues' lists.
    const bool wellFormed = !payload.empty() && (payload[0] == '0' || payload[0] == '1') &&
                            payload.size() - 1 <= kMaxNumber && (payload.size() == 1 || IsNumber(payload.substr(1)));
    if (!wellFormed) qWarning("vekserver: SMS binding of operator %d malformed; refused", userId);
    // A binding refusal is a bare "N", with no reason, unlike Send.
    if (!wellFormed || refusal_) return "N";
    bindings_[userId] = Binding{payload[0], std::string(payload.substr(1))};
    return "Y";
}

// The text, 0x02, then each number followed by 0x04.
std::string SmsDesk::Send(int userId, std::string_view payload) {
    const std::size_t textEnd = payload.find(kTextEnd);
    Sent sent{userId, {}, std::string(payload.substr(0, textEnd))};
    // With no 0x02 separator, rest stays empty and no numbers are found, so the send is refused
    // below.
    std::string_view rest = textEnd == std::string_view::npos ? std::string_view() : payload.substr(textEnd + 1);
    // For example, "hi 0x02 138 0x04 139 0x04" gives text "hi" and numbers {"138","139"}, leaving
    // rest empty. A last number without its 0x04 is left in rest, and that makes the send
    // malformed.
    for (std::size_t end; (end = rest.find(kRecipientEnd)) != std::string_view::npos; rest.remove_prefix(end + 1))
        sent.numbers.emplace_back(rest.substr(0, end));
    const bool wellFormed = textEnd != std::string_view::npos && rest.empty() && !sent.numbers.empty() &&
                            std::all_of(sent.numbers.begin(), sent.numbers.end(), IsNumber);
    if (!wellFormed) {
        qWarning("vekserver: SMS of operator %d names no recipient properly; refused", userId);
        return "N" + ServerText::Gbk("短信格式错误");
    }
    // Form is checked first, so a malformed send reports the format error even while a refusal is
    // set. A refused send is not kept.
    if (refusal_) return "N" + *refusal_;
    sent_.push_back(std::move(sent));
    return "Y";
}

bool SmsDesk::IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SmsDesk::AddRoutes(httplib::Server& http, SmsDesk& desk, OnServerThread onServerThread) {
    http.Post("/control/sms-answer", [&desk, onServerThread](const httplib::Request& request, httplib::Response& response) {
        const std::string ok = request.get_param_value("ok");
        // When ok is missing, get_param_value gives an empty string, which also gets the 400.
        if (ok != "0" && ok != "1") return ReplyText(response, 400, "give ok=1, or ok=0 and reason=TEXT\n");
        std::optional<std::string> refusal;
        // An ok=0 without a reason sets an empty reason, which still refuses. Sends then answer
        // just "N".
        if (ok == "0") refusal = ServerText::Gbk(request.get_param_value("reason"));
        if (!onServerThread([&] { desk.SetRefusal(refusal); })) return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
    http.Get("/control/sms-sent", [&desk, onServerThread](const httplib::Request&, httplib::Response& response) {
        std::vector<Sent> sent;
        // TakeSent empties the list, so each send is reported by only one call.
        if (!onServerThread([&] { sent = desk.TakeSent(); })) return ReplyText(response, 503, "server busy\n");
        std::string text;
        for (const Sent& message : sent) {
            std::string numbers;
            for (const std::string& number : message.numbers) numbers += (numbers.empty() ? "" : ",") + number;
            const std::string words = ServerText::OneLine(ServerText::Utf8(message.text));
            // One line per send. For example: "1002 13800138002,13900139003 text", with the text's
            // line breaks written as \n.
            text += std::to_string(message.senderId) + ' ' + numbers + ' ' + words + '\n';
        }
        ReplyText(response, 200, text);
    });
}
