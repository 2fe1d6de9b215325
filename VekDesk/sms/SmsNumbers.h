#pragma once
// Which mobile numbers each SMS operation takes: only the length (checked
// by the operation) and the first three characters, read as a decimal
// number, count.
#include <string>

class SmsNumbers {
public:
    static constexpr std::size_t LENGTH = 11;

    enum class Use {
        Own,   // binding the operator's own number
        Seat,  // a colleague's number from the seat tree
        Send,  // a typed number, and every number a send goes to
    };

    static bool HasPrefixFor(Use use, const std::wstring& number);
};
