#pragma once
// The emoticon codes of the chat pages and their pictures under the program
// folder. The rich edits draw the first DRAWN of them; the last code stays
// plain text.
class EmoticonTable {
public:
    static constexpr int COUNT = 19;
    static constexpr int DRAWN = 18;

    static const wchar_t* const Codes[COUNT];
    static const char* const Files[COUNT];
};
