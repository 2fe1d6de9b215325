#pragma once
// Reading the 8-bit (GBK) texts of payloads.
#include <string_view>
#include <vector>

#include "StoreRecords.h"

class PayloadText {
public:
    // Splits at each 0x02: n separators give n + 1 fields.
    static std::vector<std::string_view> Fields(std::string_view text);
    static std::vector<RecordText> WideFields(std::string_view text);
    static RecordText Wide(std::string_view gbk);
    // The leading decimal number (with an optional sign), 0 when there is none.
    static int Decimal(std::string_view text);
};
