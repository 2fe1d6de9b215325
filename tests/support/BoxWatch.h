#pragma once
// Does something, once, from inside the event loop of the first skinned
// message box that shows, as an operator or a signal would while the box
// waits, and sees whether the box then ended. A box that outlives what was
// done is ended after a while anyway, so that a test of a box that should
// have ended fails instead of hanging.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "common/CMsgDlg.h"
#include "ShownWindows.h"

class BoxWatch {
public:
    static constexpr int kOutlivedMs = 10000;

    explicit BoxWatch(std::function<void()> whileShown) : whileShown_(std::move(whileShown)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }

    bool Acted() const { return acted_; }
    // The box was still up long after what was done.
    bool BoxOutlivedTheAct() const { return outlived_; }

private:
    static CMsgDlg* ShownBox() {
        const std::vector<CMsgDlg*> boxes = ShownWindows<CMsgDlg>();
        return boxes.empty() ? nullptr : boxes.front();
    }
    void Look() {
        CMsgDlg* box = ShownBox();
        if (!acted_ && box) {
            acted_ = true;
            since_.start();
            whileShown_();
        } else if (acted_ && box && since_.elapsed() > kOutlivedMs) {
            outlived_ = true;
            box->EndDialog(IDOK);
        }
    }

    std::function<void()> whileShown_;
    QTimer timer_;
    QElapsedTimer since_;
    bool acted_ = false;
    bool outlived_ = false;
};
