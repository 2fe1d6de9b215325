#pragma once
// The leave-words as the export writes them: one block per leave-word, in
// code page 936 with CR LF line ends. Each text goes in as it is, never as a
// format; a line break inside a one-line field becomes a blank, so no field
// can make a line of its own that reads as part of another block.
#include <string>
#include <vector>

struct LeaveWord {
    // In the order of MSG_GET_LEAVE_WORD: date, name, e-mail, telephone, content.
    std::vector<std::wstring> fields;

    const std::wstring& Date() const { return fields[0]; }
    const std::wstring& Name() const { return fields[1]; }
    const std::wstring& Email() const { return fields[2]; }
    const std::wstring& Tel() const { return fields[3]; }
    const std::wstring& Content() const { return fields[4]; }
    bool operator==(const LeaveWord&) const = default;
};

class LeaveWordExport {
public:
    void Add(const LeaveWord& word);
    // The blocks so far, in code page 936.
    std::string Bytes() const;

private:
    static std::wstring OneLine(const std::wstring& text);
    static std::wstring WithCrLf(const std::wstring& text);

    std::wstring text_;
};
