/*
 * Turns knowledge-base HTML into plain text by fixed string replacements, then strips tags one
 * distinct tag at a time.
 */
#include "conversations/KnowledgeText.h"

#include <string>

namespace {

// Searching resumes after the inserted text, so a `to` that contains `from` is never replaced
// again. Callers here never pass an empty `from`.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Each pass takes the first tag and removes every copy of that exact tag.
CString KnowledgeText::PlainOf(const CString& html) {
    std::wstring text = html.str();
    // Matching is case-sensitive: "<br>" is only stripped as a tag and ends no line. Entities are
    // replaced before tags are stripped.
    ReplaceAll(text, L"<BR>", L"\r\n");
    ReplaceAll(text, L"</P>", L"\r\n");
    ReplaceAll(text, L"&nbsp;", L" ");
    for (;;) {
        const std::size_t open = text.find(L'<');
        const std::size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L'>', open);
        // An unclosed '<' stops the stripping; it and everything after it stay as they are.
        if (close == std::wstring::npos) break;
        ReplaceAll(text, text.substr(open, close - open + 1), L"");
    }
    return CString(text.c_str());
}
