/*
 * A filter is built as two lists kept in step: the condition texts, which Where joins into one
 * clause, and the column-value pairs that Prepare binds in the same order. The scope gives at most
 * one first condition, and content and date conditions follow it.
 */
#include "records/ChatRecordScope.h"

#include "common/CUserDatabase.h"
#include "common/LikePattern.h"

ChatRecordFilter ChatRecordFilter::ForScope(const ChatRecordScope& scope) {
    ChatRecordFilter filter;
    switch (scope.kind) {
        case ChatRecordScope::Visitors: filter.Add("len(UId) > 10"); break;
        case ChatRecordScope::Colleagues: filter.Add("len(UId) <= 10"); break;
        case ChatRecordScope::Peer: filter.Add("UId = ?", "UId", scope.peerId); break;
        default: break;
    }
    return filter;
}

void ChatRecordFilter::AddContentContaining(std::wstring_view text) {
    const std::string condition = std::string("Content LIKE ? ") + LikePattern::ESCAPE_CLAUSE;
    conditions_.push_back(condition);
    values_.emplace_back("Content", LikePattern::Containing(text));
}

void ChatRecordFilter::AddDays(const std::wstring& firstDay, const std::wstring& lastDay) {
    Add("[Time] >= ?", "Time", firstDay + L" 00:00:00");
    Add("[Time] <= ?", "Time", lastDay + L" 23:59:59");
}

void ChatRecordFilter::Add(const char* condition, const char* column, std::wstring value) {
    conditions_.emplace_back(condition);
    values_.emplace_back(column, std::move(value));
}

std::string ChatRecordFilter::Where() const {
    std::string where;
    // Two conditions give " WHERE len(UId) > 10 AND Content LIKE ? ..."; no conditions give an
    // empty string.
    for (const std::string& condition : conditions_) where += (where.empty() ? " WHERE " : " AND ") + condition;
    return where;
}

bool ChatRecordFilter::Prepare(CUserDatabase& database, const char* statement) const {
    if (!database.PrepareCommand(statement, Where().c_str())) return false;
    // Values are bound in the order their conditions were added, which matches their markers; the
    // visitor and colleague conditions have no marker and add no value. Any failed bind returns
    // false.
    for (const auto& [column, value] : values_)
        if (!database.AddParameter(column, value, static_cast<long>(value.size()), adVarChar, adParamInput)) return false;
    return true;
}
