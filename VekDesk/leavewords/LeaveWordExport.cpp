/*
 * Builds the export text block by block: labelled one-line fields, then the content with CR LF
 * line ends, then a blank line. Bytes converts the whole text with CUtility's WToC.
 */
#include "leavewords/LeaveWordExport.h"

#include "CUtility.h"

void LeaveWordExport::Add(const LeaveWord& word) {
    // Only the content's first line gets the three-space indent.
    text_ += L"姓名：" + OneLine(word.Name()) + L"\r\nEmail：" + OneLine(word.Email()) + L"\r\n时间：" +
             OneLine(word.Date()) + L"\r\n电话：" + OneLine(word.Tel()) + L"\r\n留言内容：\r\n   " +
             WithCrLf(word.Content()) + L"\r\n\r\n";
}

std::string LeaveWordExport::Bytes() const { return CUtility::Instance()->WToC(text_); }

std::wstring LeaveWordExport::OneLine(const std::wstring& text) {
    std::wstring line = text;
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    return line;
}

// Content lines go on over further lines, each ending as the file's lines do.
std::wstring LeaveWordExport::WithCrLf(const std::wstring& text) {
    std::wstring lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A CR LF pair is skipped at its CR and written once at its LF, and a lone CR or LF also
        // becomes CR LF. Example: "a\r\nb\rc" gives "a\r\nb\r\nc".
        if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') continue;
        lines += text[at] == L'\n' || text[at] == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, text[at]);
    }
    return lines;
}
