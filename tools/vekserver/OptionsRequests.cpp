/*
 * Answers the option-setting requests an operator sends, and lets the control interface mark any
 * message code as refused. Take handles four codes, replies on the same session, and returns false
 * for any other code so the caller can route it elsewhere. A refused code gets the negative answer
 * and nothing is changed. ChangePassword goes through AccountBook and turns its result into a
 * two-byte code.
 */
#include "OptionsRequests.h"

#include <httplib.h>

#include <QtGlobal>
#include <charconv>
#include <optional>

#include "AccountBook.h"
#include "MsgCodes.h"
#include "OperatorSession.h"
#include "ReplyText.h"

namespace {

const std::string kYes = "Y";
const std::string kNo = "N";

// Writes 16 bits low byte first: 0x0102 gives the bytes 02 01.
std::string Result(std::uint16_t result) {
    return std::string{static_cast<char>(result & 0xFF), static_cast<char>(result >> 8)};
}

// A message code, decimal or 0x-hex.
std::optional<std::int16_t> CodeParam(const std::string& text) {
    // rfind at position 0 tests the prefix: "0x1F" parses 1F as hex and "31" as decimal. "0x"
    // alone or "-1" fails, because from_chars reads no digits.
    const bool hex = text.rfind("0x", 0) == 0;
    const char* last = text.data() + text.size();
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + (hex ? 2 : 0), last, value, hex ? 16 : 10);
    if (text.empty() || error != std::errc() || end != last || value > 0xFFFF) return std::nullopt;
    // Values above 0x7FFF wrap to negative: 0xFFFF becomes -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

bool OptionsRequests::Take(OperatorSession& session, std::int16_t code, std::string_view payload) {
    const bool refused = Refused(code);
    switch (code) {
        // A refused request gets an empty reply; otherwise the payload is echoed back unchanged.
        case MSG_SET_MY_INFO: session.Send(code, refused ? std::string() : std::string(payload)); return true;
        case MSG_SET_PWD:
            session.Send(code, refused ? Result(PASSWORD_REFUSED) : ChangePassword(session.userId, payload));
            return true;
        case MSG_SET_AUTO_REPLY: session.Send(code, refused ? kNo : kYes); return true;
        // Input preview needs a 4-byte payload; any other size answers N.
        case MSG_SET_INPUT_PREVIEW: session.Send(code, refused || payload.size() != 4 ? kNo : kYes); return true;
        default: return false;
    }
}

void OptionsRequests::SetRefused(std::int16_t code, bool refused) {
    if (refused) {
        refused_.insert(code);
    } else {
        refused_.erase(code);
    }
}

// Both passwords come in their stored form, separated by one zero byte.
std::string OptionsRequests::ChangePassword(int userId, std::string_view payload) {
    // The split is at the first zero byte, so the new password keeps any later zero bytes.
    const std::size_t separator = payload.find('\0');
    if (separator == std::string_view::npos) {
        qWarning("vekserver: password change of operator %d without its separator; refused", userId);
        return Result(PASSWORD_REFUSED);
    }
    switch (accounts_.ChangePassword(userId, payload.substr(0, separator), payload.substr(separator + 1))) {
        case AccountBook::Check::Accepted: qInfo("vekserver: operator %d changed the password", userId); return Result(PASSWORD_CHANGED);
        case AccountBook::Check::WrongPassword: return Result(PASSWORD_WRONG);
        case AccountBook::Check::UnknownUser: return Result(PASSWORD_REFUSED);
    }
    // Reached only when the result is none of the three values named above.
    return Result(PASSWORD_REFUSED);
}

void OptionsRequests::AddRoutes(httplib::Server& http, OptionsRequests& requests, OnServerThread onServerThread) {
    http.Post("/control/refuse", [&requests, onServerThread](const httplib::Request& request,
                                                             httplib::Response& response) {
        const auto code = CodeParam(request.get_param_value("code"));
        const std::string refuse = request.get_param_value("refuse");
        if (!code || (refuse != "0" && refuse != "1"))
            return ReplyText(response, 400, "give code=C and refuse=0 or 1\n");
        // refuse is already known to be "0" or "1", so the comparison gives the switch.
        if (!onServerThread([&] { requests.SetRefused(*code, refuse == "1"); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
}
