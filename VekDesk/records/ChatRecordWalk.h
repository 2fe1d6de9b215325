#pragma once
// Reads the records that the chat record manager shows and exports
// (UName, ChatTime as "yyyy/mm/dd HH:MM:SS", Content) from the current one
// on. A record without a name is the operator's own line. A database error
// on the way is logged and ends the walk.
#include <string>

#include "Ado.h"

struct ChatRecord {
    std::wstring name;
    std::wstring time;
    std::wstring content;
    std::wstring day;       // the time up to its first blank
    bool startsDay = false;  // the first of the walk, or a day other than the one before

    // The pieces the record is shown and exported as, each ending in CR LF.
    std::wstring DaySeparator() const;
    std::wstring Title() const { return name + L" " + time + L"\r\n"; }
    std::wstring Line() const { return content + L"\r\n"; }
};

class ChatRecordWalk {
public:
    ChatRecordWalk(_RecordsetPtr records, std::wstring ownName);

    // Reads the current record and moves past it; false at the end.
    bool Next(ChatRecord& record);

    // A field's text; empty for a null field.
    static std::wstring Text(const _variant_t& value);
    // How a database error met on the way through records is logged.
    static void LogError(const _com_error& error);

private:

    _RecordsetPtr records_;
    std::wstring ownName_;
    std::wstring previousDay_;
    bool first_ = true;
    bool failed_ = false;
};
