#pragma once
// An edit with a flat one-pixel border in a colour of the window's choosing.
#include "CEdit.h"

class CMyEdit : public CEdit {
public:
    void SetBorderColor(COLORREF colour);
};
