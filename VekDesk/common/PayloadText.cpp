/*
 * Splits payloads at FIELD_SEPARATOR, converts GBK fields to wide text through CUtility, and reads
 * decimal numbers leniently.
 */
#include "common/PayloadText.h"

#include <charconv>

#include "CFrameReader.h"
#include "CUtility.h"
#include "MsgCodes.h"

std::vector<std::string_view> PayloadText::Fields(std::string_view text) {
    return CFrameReader::Split(text, FIELD_SEPARATOR);
}

std::vector<RecordText> PayloadText::WideFields(std::string_view text) {
    std::vector<RecordText> fields;
    for (const std::string_view field : Fields(text)) fields.push_back(Wide(field));
    return fields;
}

RecordText PayloadText::Wide(std::string_view gbk) { return CUtility::Instance()->CToW(gbk); }

int PayloadText::Decimal(std::string_view text) {
    // from_chars accepts no leading '+', so one is dropped here first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    // Failures leave value at 0: "+12x" gives 12, while "abc" and an out-of-range number give 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
