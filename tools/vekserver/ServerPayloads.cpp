#include "ServerPayloads.h"

#include "WireFrame.h"

namespace {

constexpr char kField = 0x02;
constexpr char kRecord = 0x03;
constexpr char kRecordField = 0x04;

// Joins records with 0x03, each record's fields with 0x04.
template <typename Item, typename Fields>
std::string JoinRecords(const std::vector<Item>& items, Fields fieldsOf) {
    std::string text;
    for (const Item& item : items) {
        if (!text.empty()) text.push_back(kRecord);
        bool first = true;
        for (const std::string& field : fieldsOf(item)) {
            if (!first) text.push_back(kRecordField);
            text.append(field);
            first = false;
        }
    }
    return text;
}

}  // namespace

std::string ServerPayloads::LogonAccepted(const Account& me, const AccountBook& book, const StateOf& stateOf) {
    std::string payload = "Y" + me.rights;
    payload.push_back(kField);
    payload.append(JoinRecords(book.Accounts(), [&](const Account& account) {
        return std::vector<std::string>{std::to_string(account.userId), account.name, std::to_string(stateOf(account.userId))};
    }));
    return payload;
}

std::string ServerPayloads::LogonRefused(int reason) { return "N" + std::to_string(reason); }

std::string ServerPayloads::UserGroup(const AccountBook& book) {
    std::string payload = JoinRecords(book.Groups(), [](const CompanyGroup& group) {
        return std::vector<std::string>{std::to_string(group.groupId), group.name, std::to_string(group.parentId)};
    });
    payload.push_back(kField);
    payload.append(JoinRecords(book.Accounts(), [](const Account& account) {
        return std::vector<std::string>{std::to_string(account.userId), std::to_string(account.groupId)};
    }));
    return payload;
}

std::string ServerPayloads::StateList(const AccountBook& book, const StateOf& stateOf) {
    std::string payload;
    for (const Account& account : book.Accounts()) {
        WireFrame::AppendInt32(payload, account.userId);
        payload.push_back(static_cast<char>('0' + stateOf(account.userId)));
    }
    return payload;
}

std::string ServerPayloads::FromColleague(int senderId, std::string_view payload) {
    std::string relayed;
    WireFrame::AppendInt32(relayed, senderId);
    relayed.append(payload);
    return relayed;
}
