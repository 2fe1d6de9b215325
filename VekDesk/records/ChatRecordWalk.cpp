/*
 * Walks an ADO recordset one row at a time, turning each row into a ChatRecord and marking where a
 * new day begins, so that callers can put DaySeparator before that record.
 */
#include "records/ChatRecordWalk.h"

#include "CUtility.h"

namespace {

const std::wstring kRule(90, L'-');

}  // namespace

// A rule of 90 dashes above and below a tab-indented Date line, with CR LF after each piece.
std::wstring ChatRecord::DaySeparator() const { return L"\r\n" + kRule + L"\r\n\tDate:" + day + L"\r\n" + kRule + L"\r\n"; }

ChatRecordWalk::ChatRecordWalk(_RecordsetPtr records, std::wstring ownName)
    : records_(std::move(records)), ownName_(std::move(ownName)) {}

bool ChatRecordWalk::Next(ChatRecord& record) {
    // Once a database error has ended the walk it stays ended, even if the recordset could go on.
    if (failed_ || !records_) return false;
    try {
        if (records_->EndOfFile()) return false;
        record.name = Text(records_->GetCollect(L"UName"));
        if (record.name.empty()) record.name = ownName_;
        record.time = Text(records_->GetCollect(L"ChatTime"));
        record.content = Text(records_->GetCollect(L"Content"));
        records_->MoveNext();
    } catch (const _com_error& error) {
        LogError(error);
        failed_ = true;
        return false;
    }
    // A time with no blank makes find return npos, so the whole time becomes the day.
    record.day = record.time.substr(0, record.time.find(L' '));
    record.startsDay = first_ || record.day != previousDay_;
    previousDay_ = record.day;
    first_ = false;
    return true;
}

std::wstring ChatRecordWalk::Text(const _variant_t& value) {
    return value.IsNull() || value.IsEmpty() ? std::wstring() : static_cast<std::wstring>(value);
}

void ChatRecordWalk::LogError(const _com_error& error) {
    CUtility::Instance()->WriteToLog(L"Source = " + error.Source() + L"\tDescription = " + error.Description());
}
