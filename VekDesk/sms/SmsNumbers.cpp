/*
 * Accepts a mobile number for a use by matching its first three characters against that use's list
 * of prefixes.
 */
#include "sms/SmsNumbers.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>

namespace {

bool OneOf(long prefix, std::initializer_list<long> accepted) {
    return std::find(accepted.begin(), accepted.end(), prefix) != accepted.end();
}

}  // namespace

bool SmsNumbers::HasPrefixFor(Use use, const std::wstring& number) {
    // wcstol stops at the first non-digit, so "138..." gives 138, while a non-numeric start gives
    // 0, which no list holds.
    const long prefix = std::wcstol(number.substr(0, 3).c_str(), nullptr, 10);
    switch (use) {
        case Use::Own: return OneOf(prefix, {134, 135, 136, 137, 138, 139, 150, 151, 157, 158, 159, 187, 188});
        case Use::Seat: return OneOf(prefix, {134, 135, 136, 137, 138, 139, 157, 158, 159});
        case Use::Send: return OneOf(prefix, {134, 135, 136, 137, 138, 139, 150, 151, 152, 157, 158, 159, 188});
    }
    return false;
}
