#pragma once
// The text of a desktop notification: a read-only edit in the notification's
// colours. A left press never reaches the edit (no caret, no focus): the
// notification hears of it as STN_CLICKED, as it would from a static.
#include "CEdit.h"

class CNotifyContent : public CEdit {
public:
    void SetTextColor(COLORREF colour);
    // The hand cursor over the text, when a click on it opens something.
    void SetHandCursor(bool hand) { handCursor_ = hand; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool handCursor_ = false;
};
