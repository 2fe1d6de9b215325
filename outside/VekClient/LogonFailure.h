#pragma once
// Why a logon failed, in the client's language: the text table's entries for
// the two refusals the server names (1 unknown user, 2 wrong password), its
// number for any other, and the link's own failures.
#include <cstdint>

#include "CString.h"
#include "HostLogon.h"

class LogonFailure {
public:
    static constexpr std::uint32_t kUnknownUser = 1;
    static constexpr std::uint32_t kWrongPassword = 2;

    // `refusal` is the server's reason, read only for Outcome::Refused.
    static CString Text(HostLogon::Outcome outcome, std::uint32_t refusal);

private:
    static CString RefusalText(std::uint32_t refusal);
};
