#pragma once
// The hand that the tool windows show over their lists and trees.
#include <initializer_list>

#include "CWnd.h"

class HandCursor {
public:
    // For PreTranslateMessage: the hand while the mouse moves over one of
    // the controls. The move goes on to the control.
    static void ShowOver(const MSG* msg, std::initializer_list<const CWnd*> controls);
};
