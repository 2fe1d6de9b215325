#pragma once
// The queue behind PostMessage: each message waits on the Qt event loop and is
// delivered later, or dropped when its window is gone by then.
#include <QObject>

#include "WinDefs.h"

class PostedMessages : public QObject {
public:
    static PostedMessages& Instance();
    void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs `call` on the user-interface thread and waits for it.
    static LRESULT OnUiThread(const std::function<LRESULT()>& call);

protected:
    void customEvent(QEvent* event) override;
};
