/*
 * Extends a rich edit used as a chat view: appended text always goes to the end in a chosen
 * format, and text codes registered by Init are swapped for pictures. OnTextAdded scans the given
 * range widened on both sides by one less than the longest code, takes the longest code at each
 * place, and replaces matches from the last back to the first.
 */
#include "CMyRichEditCtrl.h"

#include <algorithm>

#include "CUtility.h"

void CMyRichEditCtrl::OnAttached() {
    CRichEditCtrl::OnAttached();
    // The chat window follows what the operator types through EN_CHANGE.
    SetEventMask(GetEventMask() | ENM_CHANGE);
}

void CMyRichEditCtrl::Init(int count, const wchar_t* const* codes, const char* const* files) {
    emoticons_.clear();
    // codes and files must each hold count entries; file names are converted to wide text.
    for (int i = 0; i < count; ++i) emoticons_.push_back({codes[i], CUtility::Instance()->CToW(files[i])});
    // Rescans the whole text so codes already present become pictures.
    OnTextAdded(0, GetTextLengthEx());
}

void CMyRichEditCtrl::SetTitle(LPCTSTR text, COLORREF colour) {
    CHARFORMAT2W format;
    GetDefaultCharFormat(format);
    // Clearing auto-colour is what lets crTextColor take effect.
    format.dwEffects &= ~CFE_AUTOCOLOR;
    format.crTextColor = colour;
    Append(text, format);
}

void CMyRichEditCtrl::SetText(LPCTSTR text) {
    CHARFORMAT2W format;
    GetDefaultCharFormat(format);
    Append(text, format);
}

void CMyRichEditCtrl::Append(LPCTSTR text, const CHARFORMAT2W& format) {
    CHARFORMAT2W endFormat = format;
    // The selection moves to the end first, so text is appended and never replaces a selection.
    SetSel(-1, -1);
    SetSelectionCharFormat(endFormat);
    ReplaceSel(text);
}

BOOL CMyRichEditCtrl::SetParaFormat(PARAFORMAT2& format) {
    SetSel(-1, -1);
    return CRichEditCtrl::SetParaFormat(format);
}

CString CMyRichEditCtrl::GetText() const {
    CString text = GetSelText();
    // Returns only the selected text, with the rich edit's lone CR line ends turned into CRLF:
    // "a\rb" becomes "a\r\nb".
    text.Replace(L"\r", L"\r\n");
    return text;
}

int CMyRichEditCtrl::LongestCode() const {
    std::size_t longest = 0;
    for (const Emoticon& emoticon : emoticons_) longest = std::max(longest, emoticon.code.size());
    return static_cast<int>(longest);
}

const CMyRichEditCtrl::Emoticon* CMyRichEditCtrl::EmoticonAt(const CString& text, int index) const {
    const std::wstring_view rest(text.GetString() + index, static_cast<std::size_t>(text.GetLength() - index));
    const Emoticon* found = nullptr;
    for (const Emoticon& emoticon : emoticons_)
        if (rest.starts_with(emoticon.code) && (!found || emoticon.code.size() > found->code.size())) found = &emoticon;
    return found;
}

void CMyRichEditCtrl::OnTextAdded(LONG first, LONG last) {
    if (emoticons_.empty()) return;
    // A code may begin before the new text or end after it.
    const LONG reach = LongestCode() - 1;
    const LONG from = std::max(LONG{0}, first - reach);
    const CString text = GetPositionText(from, last + reach);
    struct Match {
        LONG start;
        const Emoticon* emoticon;
    };
    std::vector<Match> matches;
    for (int i = 0; i < text.GetLength();) {
        const Emoticon* emoticon = EmoticonAt(text, i);
        if (!emoticon) {
            ++i;
            continue;
        }
        matches.push_back({from + i, emoticon});
        // Skips past a match, so matches never overlap.
        i += static_cast<int>(emoticon->code.size());
    }
    // From the last one back, so the earlier positions stay where they were.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        ReplaceWithPicture(it->start, it->start + static_cast<LONG>(it->emoticon->code.size()), it->emoticon->file.c_str(),
                           it->emoticon->code.c_str());
}

LONG CMyRichEditCtrl::FindLast(LPCTSTR text) const {
    const CString all = GetPositionText(0, GetTextLengthEx());
    // Position of the last occurrence in the whole text, or -1 when absent.
    const std::size_t at = all.str().rfind(text);
    return at == std::wstring::npos ? -1 : static_cast<LONG>(at);
}
