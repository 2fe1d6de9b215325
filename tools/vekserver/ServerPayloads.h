#pragma once
// Payloads of the frames the server writes to operators about operators.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountBook.h"

class ServerPayloads {
public:
    using StateOf = std::function<int(int userId)>;

    // "Y", the rights letters, 0x02, then per operator "id 0x04 name 0x04
    // state", records separated by 0x03.
    static std::string LogonAccepted(const Account& me, const AccountBook& book, const StateOf& stateOf);
    // "N" and the reason's number.
    static std::string LogonRefused(int reason);
    // Groups "id 0x04 name 0x04 parent" separated by 0x03, then 0x02, then
    // assignments "user 0x04 group" separated by 0x03.
    static std::string UserGroup(const AccountBook& book);
    // Per operator: int32 user id and the state as one ASCII digit.
    static std::string StateList(const AccountBook& book, const StateOf& stateOf);
    // What a colleague sent, behind the colleague's int32 user id.
    static std::string FromColleague(int senderId, std::string_view payload);

    // Answers to the requests a main window makes after its logon; fields
    // separated by 0x02, one record per frame where there are several.
    // Own details: real name, mobile, telephone, QQ, MSN, e-mail, greeting,
    // typing preview (0 or 1).
    static std::string MyInfo(const Account& me);
    // Per leave-word: date, name, e-mail, telephone, content.
    static std::vector<std::string> StoredLeaveWords();
    // Per bulletin: sender id (decimal), content, time.
    static std::vector<std::string> StoredBulletins();
    // Enabled, first delay (s), first text, second delay (s), second text.
    static std::string AutoReply();
    // Per public phrase: title, content.
    static std::vector<std::string> PublicPhrases();
};
