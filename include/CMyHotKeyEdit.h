#pragma once
// A field that shows a hot key as text. In screen-capture mode it takes no
// typing: a letter or digit key makes the text "Ctrl + Alt + <key>", the
// form the chat windows read their capture key from.
#include "CMyEdit.h"

class CMyHotKeyEdit : public CMyEdit {
public:
    // 1: screen-capture mode; 0: an ordinary field.
    void SetSrceenHotKey(int mode);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    bool screenMode_ = false;
};
