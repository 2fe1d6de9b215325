#include "ShotCamera.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "CDialog.h"
#include "CWnd.h"
#include "EventWait.h"
#include "MessageLoop.h"

namespace {

constexpr int kNewWindowWaitMs = 8000;

}  // namespace

bool ShotCamera::Save(QWidget* window, const QString& name, int settleMs) {
    if (!window) return Fail(name, "no such window");
    Settle(settleMs);
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path, "PNG")) return Fail(name, "not written");
    ++saved_;
    std::printf("%s.png %dx%d\n", qPrintable(name), window->width(), window->height());
    std::fflush(stdout);
    return true;
}

bool ShotCamera::Save(CWnd* window, const QString& name, int settleMs) {
    return Save(window ? window->GetWidget() : nullptr, name, settleMs);
}

bool ShotCamera::SaveOpened(const QString& name, const WindowKind& kind, const std::function<void()>& open,
                            int settleMs) {
    const QSet<QWidget*> before = ShownWindows();
    open();
    QPointer<QWidget> opened = WaitForNewWindow(before, kind);
    const bool saved = Save(opened, name, settleMs);
    // Until it is gone, the window would take the next message that asks for its kind.
    if (opened) Close(opened);
    EventWait::Until([&] { return opened.isNull(); }, kNewWindowWaitMs);
    return saved;
}

// The modal loop runs inside `openModal`: the picture is taken from a timer
// that fires within it.
bool ShotCamera::SaveModal(const QString& name, const WindowKind& kind, const std::function<void()>& openModal,
                           int settleMs) {
    const QSet<QWidget*> before = ShownWindows();
    bool saved = false;
    bool taken = false;
    QTimer::singleShot(0, [&] {
        QWidget* opened = WaitForNewWindow(before, kind);
        saved = Save(opened, name, settleMs);
        taken = true;
        if (opened) Close(opened);
    });
    openModal();
    if (!taken) EventWait::Until([&] { return taken; }, kNewWindowWaitMs);
    return saved;
}

QSet<QWidget*> ShotCamera::ShownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) shown.insert(window);
    }
    return shown;
}

QWidget* ShotCamera::WaitForNewWindow(const QSet<QWidget*>& before, const WindowKind& kind) {
    QWidget* found = nullptr;
    EventWait::Until(
        [&] {
            for (QWidget* window : ShownWindows()) {
                if (!before.contains(window) && kind(MessageLoop::OwnerOf(window))) found = window;
            }
            return found != nullptr;
        },
        kNewWindowWaitMs);
    return found;
}

void ShotCamera::Close(QWidget* window) {
    if (auto* dialog = dynamic_cast<CDialog*>(MessageLoop::OwnerOf(window)); dialog && dialog->IsModal()) {
        dialog->EndDialog(IDCANCEL);
    } else if (CWnd* owner = MessageLoop::OwnerOf(window)) {
        owner->SendMessage(WM_CLOSE);
    } else {
        window->close();
    }
}

void ShotCamera::Settle(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

bool ShotCamera::Fail(const QString& name, const char* why) {
    ++failed_;
    std::fprintf(stderr, "screenshots: %s: %s\n", qPrintable(name), why);
    return false;
}
