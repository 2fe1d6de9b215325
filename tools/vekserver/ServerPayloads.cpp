/*
 * Builds the byte payloads the server sends to operators: logon results, the group tree, online
 * states, relayed colleague messages and fixed demo data. JoinRecords flattens lists with 0x03
 * between records and 0x04 between fields, and larger parts are joined with FIELD_SEPARATOR. Demo
 * texts are written in UTF-8, and GbkFields converts them to GBK through ServerText::Gbk.
 */
#include "ServerPayloads.h"

#include "MsgCodes.h"
#include "ServerText.h"
#include "WireFrame.h"

namespace {


// Joins records with 0x03, each record's fields with 0x04.
template <typename Item, typename Fields>
std::string JoinRecords(const std::vector<Item>& items, Fields fieldsOf) {
    // Separators go only between items. For example, records {"1","a"} and {"2","b"} give "1 0x04
    // a 0x03 2 0x04 b".
    std::string text;
    for (const Item& item : items) {
        if (!text.empty()) text.push_back(RECORD_SEPARATOR);
        bool first = true;
        for (const std::string& field : fieldsOf(item)) {
            if (!first) text.push_back(RECORD_FIELD_SEPARATOR);
            text.append(field);
            first = false;
        }
    }
    return text;
}

}  // namespace

std::string ServerPayloads::LogonAccepted(const Account& me, const AccountBook& book, const StateOf& stateOf) {
    // The rights letters follow "Y" directly, so FIELD_SEPARATOR marks where they end. The list
    // that follows covers every account in the book, the caller included.
    std::string payload = "Y" + me.rights;
    payload.push_back(FIELD_SEPARATOR);
    payload.append(JoinRecords(book.Accounts(), [&](const Account& account) {
        return std::vector<std::string>{std::to_string(account.userId), account.name, std::to_string(stateOf(account.userId))};
    }));
    return payload;
}

std::string ServerPayloads::LogonRefused(int reason) {
    std::string payload = "N";
    // For example, reason 3 gives "N3".
    payload += std::to_string(reason);
    return payload;
}

std::string ServerPayloads::UserGroup(const AccountBook& book) {
    std::string payload = JoinRecords(book.Groups(), [](const CompanyGroup& group) {
        return std::vector<std::string>{std::to_string(group.groupId), group.name, std::to_string(group.parentId)};
    });
    payload.push_back(FIELD_SEPARATOR);
    payload.append(JoinRecords(book.Accounts(), [](const Account& account) {
        return std::vector<std::string>{std::to_string(account.userId), std::to_string(account.groupId)};
    }));
    return payload;
}

std::string ServerPayloads::StateList(const AccountBook& book, const StateOf& stateOf) {
    std::string payload;
    for (const Account& account : book.Accounts()) {
        // Each record is the 4 bytes from AppendInt32 plus one byte. That byte is an ASCII digit
        // only while stateOf answers 0 to 9.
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

namespace {

// Joins UTF-8 texts with 0x02 and hands them over in GBK.
std::string GbkFields(std::initializer_list<std::string> fields) {
    // The whole joined text is converted to GBK in one go. For example, {"a","b"} becomes GBK of
    // "a 0x02 b".
    std::string text;
    for (const std::string& field : fields) {
        if (!text.empty()) text.push_back(FIELD_SEPARATOR);
        text.append(field);
    }
    return ServerText::Gbk(text);
}

}  // namespace

std::string ServerPayloads::MyInfo(const Account& me) {
    const std::string id = std::to_string(me.userId);
    // Every field is derived from the user id. For user 1002 this gives "王1002", mobile
    // "13800131002" and telephone "010-62881002". The last field "1" turns the typing preview on.
    return GbkFields({"王" + id, "1380013" + id, "010-6288" + id, "8800" + id, "op" + id + "@msn.example.com",
                      "op" + id + "@example.com", "您好，我是客服" + id + "，很高兴为您服务！", "1"});
}

std::vector<std::string> ServerPayloads::StoredLeaveWords() {
    return {
        GbkFields({"2024-05-06 09:12:30", "李先生", "li@example.com", "13912345678", "请问你们的产品支持开发票吗？"}),
        GbkFields({"2024-05-06 21:40:05", "张女士", "zhang@example.com", "021-55667788", "订单 20240506 还没发货，请尽快联系我。"}),
    };
}

std::vector<std::string> ServerPayloads::StoredBulletins() {
    return {
        GbkFields({"1001", "五一期间客服值班安排已更新，请查看排班表。", "2024-04-28 10:00:00"}),
        GbkFields({"1002", "新版产品手册已上传到知识库。", "2024-05-02 14:30:00"}),
    };
}

std::string ServerPayloads::AutoReply() {
    // Auto-reply is enabled, with a first text after 30 s and a second after 120 s.
    return GbkFields({"1", "30", "您好，客服正在忙，请稍候。", "120", "抱歉让您久等了，我们马上回复您。"});
}

std::vector<std::string> ServerPayloads::PublicPhrases() {
    return {
        GbkFields({"问候", "您好，欢迎光临，请问有什么可以帮您？"}),
        GbkFields({"结束", "感谢您的咨询，祝您生活愉快！"}),
        GbkFields({"发货", "订单付款后 48 小时内发货。"}),
    };
}
