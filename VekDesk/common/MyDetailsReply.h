#pragma once
// The MSG_MY_INFO reply, read by the main window at logon and by the options
// window when its personal page asked: real name, mobile, telephone, QQ, MSN,
// e-mail, greeting and the typing-preview flag, 0x02-separated (GBK). The
// user name is not part of it.
#include <string_view>

class MyDetailsReply {
public:
    // Stores what the reply holds in the own record and marks its details
    // loaded; fields that are missing keep their value. False without an
    // own record.
    static bool Store(std::string_view payload);
};
