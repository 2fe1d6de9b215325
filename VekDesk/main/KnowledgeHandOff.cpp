#include "main/KnowledgeHandOff.h"

#include <cstdint>
#include <string_view>

#include "CUtility.h"
#include "MsgCodes.h"

namespace {

constexpr std::size_t kKnowledgeIdBytes = 4;

// The text up to the next separator; `text` keeps what follows it.
std::string_view NextField(std::string_view& text) {
    const std::size_t end = text.find(FIELD_SEPARATOR);
    const std::string_view field = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return field;
}

}  // namespace

void KnowledgeHandOff::Hold(char* buffer) { pending_.reset(buffer); }

void KnowledgeHandOff::Keep(LONG userId, const CString& fromName, const CString& toName, const CString& content) {
    userId_ = userId;
    fromName_ = fromName;
    toName_ = toName;
    content_ = content;
}

void KnowledgeHandOff::TakePending() {
    if (!pending_) return;
    const std::unique_ptr<char[]> buffer = std::move(pending_);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kKnowledgeIdBytes; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[i])) << (8 * i);
    std::string_view text(buffer.get() + kKnowledgeIdBytes);
    CUtility& utility = *CUtility::Instance();
    const std::string_view from = NextField(text);
    const std::string_view to = NextField(text);
    Keep(static_cast<LONG>(static_cast<std::int32_t>(bits)), CString(utility.CToW(from).c_str()),
         CString(utility.CToW(to).c_str()), CString(utility.CToW(text).c_str()));
}
