/*
 * With mode 1 the edit turns read-only and each letter or digit key shows Ctrl + Alt + that key,
 * other keys doing nothing; any other mode keeps plain edit behaviour.
 */
#include "CMyHotKeyEdit.h"

#include <string>

void CMyHotKeyEdit::SetSrceenHotKey(int mode) {
    screenMode_ = mode == 1;
    SetReadOnly(screenMode_);
}

void CMyHotKeyEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!screenMode_) return CMyEdit::OnKeyDown(key, repeat, flags);
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    if (letter || digit) SetWindowText((std::wstring(L"Ctrl + Alt + ") + static_cast<wchar_t>(key)).c_str());
}
