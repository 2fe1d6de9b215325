#pragma once
// The rich edit of the chat windows and viewers: appends coloured titles and
// text with paragraph indents, and draws emoticon codes as their pictures.
#include <string>
#include <vector>

#include "CRichEditCtrl.h"

class CMyRichEditCtrl : public CRichEditCtrl {
public:
    // From now on each of the `count` codes, typed or put in, is drawn as the
    // picture file beside it (8-bit paths under the program folder). The
    // picture still reads back as its code.
    void Init(int count, const wchar_t* const* codes, const char* const* files);
    // Appends text in a colour.
    void SetTitle(LPCTSTR text, COLORREF colour);
    // Appends text in the default character format.
    void SetText(LPCTSTR text);
    // The paragraph indent of what is appended next.
    BOOL SetParaFormat(PARAFORMAT2& format);
    // The selected text, pictures as their codes, paragraphs ending in "\r\n".
    CString GetText() const;
    // The position where the last occurrence of `text` begins; -1 when none.
    LONG FindLast(LPCTSTR text) const;

protected:
    void OnAttached() override;
    void OnTextAdded(LONG first, LONG last) override;

private:
    struct Emoticon {
        std::wstring code;
        std::wstring file;
    };
    void Append(LPCTSTR text, const CHARFORMAT2W& format);
    int LongestCode() const;
    const Emoticon* EmoticonAt(const CString& text, int index) const;

    std::vector<Emoticon> emoticons_;
};
