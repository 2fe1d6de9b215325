/*
 * Records are escaped and appended to body_ in the order they are added. Html wraps body_ between
 * the fixed head and tail and converts the whole to UTF-8, and Save writes that text through
 * ExportFile.
 */
#include "records/ChatExportDocument.h"

#include "common/ExportFile.h"
#include "Utf8.h"

namespace {

// A pre block with pre-wrap keeps the records' own line breaks and spaces while letting long lines
// wrap.
constexpr const wchar_t* kHead =
    L"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>聊天记录</title>\r\n</head>\r\n"
    L"<body>\r\n<pre style=\"font-family:宋体,SimSun,serif;font-size:9pt;white-space:pre-wrap\">";
constexpr const wchar_t* kTail = L"</pre>\r\n</body>\r\n</html>\r\n";
// The colour of the titles in the view, 0x00408000.
constexpr const wchar_t* kTitleStart = L"<span style=\"color:#008040\">";

}  // namespace

void ChatExportDocument::Add(const ChatRecord& record) {
    if (record.startsDay) body_ += Escaped(record.DaySeparator());
    body_ += kTitleStart + Escaped(record.Title()) + L"</span>" + Escaped(record.Line());
}

std::string ChatExportDocument::Html() const { return sys::Utf8::FromWide(kHead + body_ + kTail); }

bool ChatExportDocument::Save(const std::wstring& path) const { return ExportFile::Write(path, Html()); }

std::wstring ChatExportDocument::Escaped(const std::wstring& text) {
    // Five characters become entities and every other one is copied: a<b & "c" turns into a&lt;b
    // &amp; &quot;c&quot;.
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
            case L'&': escaped += L"&amp;"; break;
            case L'<': escaped += L"&lt;"; break;
            case L'>': escaped += L"&gt;"; break;
            case L'"': escaped += L"&quot;"; break;
            case L'\'': escaped += L"&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}
