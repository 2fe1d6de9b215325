#include "main/LogonReply.h"

#include "CFrameReader.h"
#include "MsgCodes.h"

namespace {
constexpr std::string_view kRightLetters = "SRMVDCBJYH";
}  // namespace

LogonReply::LogonReply(std::string_view text) : text_(text), separator_(text.find(FIELD_SEPARATOR)) {}

std::optional<std::uint32_t> LogonReply::Rights() const {
    if (separator_ == std::string_view::npos) return std::nullopt;
    return RightsOf(text_.substr(0, separator_));
}

std::vector<LogonReply::Record> LogonReply::Operators() const {
    std::vector<Record> records;
    if (separator_ == std::string_view::npos) return records;
    for (const std::string_view record : CFrameReader::Split(text_.substr(separator_ + 1), RECORD_SEPARATOR)) {
        records.push_back(CFrameReader::Split(record, RECORD_FIELD_SEPARATOR));
    }
    return records;
}

std::uint32_t LogonReply::RightsOf(std::string_view letters) {
    std::uint32_t rights = 0;
    for (const char letter : letters) {
        const std::size_t bit = kRightLetters.find(letter);
        if (bit != std::string_view::npos) rights |= 1u << bit;
    }
    return rights;
}
