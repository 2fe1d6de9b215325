#pragma once
// The export of the chat record manager: a UTF-8 HTML document that office
// programs and browsers open (saved as ".doc"). The records read as in the
// manager's view: day separators, each title (name and time) in green, each
// line below it. Every text from the records is escaped.
#include <string>

#include "records/ChatRecordWalk.h"

class ChatExportDocument {
public:
    void Add(const ChatRecord& record);
    std::string Html() const;
    // Writes the whole document in place of what the file held; false when
    // it could not be written completely.
    bool Save(const std::wstring& path) const;

private:
    static std::wstring Escaped(const std::wstring& text);

    std::wstring body_;
};
