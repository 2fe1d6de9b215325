/*
 * Finds the window an action opened by comparing the visible owned widgets before and after it,
 * then testing each new one's owning CWnd with the WindowKind. It then grabs that window to
 * NAME.png in folder_. Settle pumps events so paints and deletions land first, and saved_ and
 * failed_ count the outcomes.
 */
#include "ShotCamera.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPainter>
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

// This is the bound for every poll here: a new window appearing, a closed one being destroyed, and
// SaveModal's timer finishing.
constexpr int kNewWindowWaitMs = 8000;

}  // namespace

bool ShotCamera::Save(QWidget* window, const QString& name, int settleMs) {
    // The QPointer turns null if the widget is deleted while Settle runs events, and the second
    // check reports that as closed.
    QPointer<QWidget> shown = window;
    if (!shown) return Fail(name, "no such window");
    Settle(settleMs);
    if (!shown) return Fail(name, "closed before its picture");
    return Write(window->grab().toImage(), name, window->size());
}

bool ShotCamera::SaveStack(QWidget* window, const QList<QWidget*>& above, const QString& name) {
    if (!window) return Fail(name, "no such window");
    Settle(kSettleMs);
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    for (QWidget* layer : above) {
        // Each layer is drawn at its offset from the base window: a base at (100,100) and a layer
        // at (130,160) puts the layer at (30,60); hidden or null layers are skipped.
        if (layer && layer->isVisible()) painter.drawPixmap(layer->pos() - window->pos(), layer->grab());
    }
    painter.end();
    return Write(picture, name, window->size());
}

bool ShotCamera::Write(const QImage& picture, const QString& name, QSize size) {
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG")) return Fail(name, "not written");
    ++saved_;
    std::printf("%s.png %dx%d\n", qPrintable(name), size.width(), size.height());
    std::fflush(stdout);
    return true;
}

bool ShotCamera::Save(CWnd* window, const QString& name, int settleMs) {
    return Save(window ? window->GetWidget() : nullptr, name, settleMs);
}

bool ShotCamera::SaveOpened(const QString& name, const WindowKind& kind, const std::function<void()>& open,
                            int settleMs) {
    // A null result from Open makes Save fail with "no such window", and CloseAndWait then returns
    // at once.
    QWidget* opened = Open(kind, open);
    const bool saved = Save(opened, name, settleMs);
    CloseAndWait(opened);
    return saved;
}

QWidget* ShotCamera::Open(const WindowKind& kind, const std::function<void()>& open) {
    const QSet<QWidget*> before = ShownWindows();
    open();
    return WaitForNewWindow(before, kind);
}

void ShotCamera::CloseAndWait(QWidget* window) {
    if (!window) return;
    QPointer<QWidget> closing = window;
    Close(window);
    EventWait::Until([&] { return closing.isNull(); }, kNewWindowWaitMs);
}

CWnd* ShotCamera::FindShownOwner(const WindowKind& kind) {
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* owner = MessageLoop::OwnerOf(widget);
        if (owner && widget->isVisible() && kind(owner)) return owner;
    }
    return nullptr;
}

// The modal loop runs inside `openModal`: the picture is taken from a timer
// that fires within it.
bool ShotCamera::SaveModal(const QString& name, const WindowKind& kind, const std::function<void()>& openModal,
                           int answer, int settleMs) {
    const QSet<QWidget*> before = ShownWindows();
    bool saved = false;
    bool taken = false;
    // The timer is queued before openModal so it fires inside the modal loop while the window is
    // up; closing with `answer` ends that loop and lets openModal return.
    QTimer::singleShot(0, [&] {
        QWidget* opened = WaitForNewWindow(before, kind);
        saved = Save(opened, name, settleMs);
        taken = true;
        if (opened) Close(opened, answer);
    });
    openModal();
    // If openModal returned before the timer ran, this waits for it, since saved is only set
    // there.
    if (!taken) EventWait::Until([&] { return taken; }, kNewWindowWaitMs);
    return saved;
}

// Pop-ups made as a page's children count too.
QSet<QWidget*> ShotCamera::ShownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* widget : QApplication::allWidgets()) {
        // Widgets that MessageLoop maps to no CWnd are left out, so every window compared has an
        // owner for the WindowKind to test.
        if (widget->isVisible() && MessageLoop::OwnerOf(widget)) shown.insert(widget);
    }
    return shown;
}

QWidget* ShotCamera::WaitForNewWindow(const QSet<QWidget*>& before, const WindowKind& kind) {
    QWidget* found = nullptr;
    EventWait::Until(
        [&] {
            for (QWidget* window : ShownWindows()) {
                // All new matches are scanned, and the last one in iteration order is kept.
                if (!before.contains(window) && kind(MessageLoop::OwnerOf(window))) found = window;
            }
            return found != nullptr;
        },
        kNewWindowWaitMs);
    return found;
}

void ShotCamera::Close(QWidget* window, int answer) {
    if (auto* dialog = dynamic_cast<CDialog*>(MessageLoop::OwnerOf(window)); dialog && dialog->IsModal()) {
        dialog->EndDialog(answer);
    } else if (CWnd* owner = MessageLoop::OwnerOf(window)) {
        owner->SendMessage(WM_CLOSE);
    } else {
        window->close();
    }
}

void ShotCamera::Settle(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // The do-while runs one pass even for zero milliseconds, which is how a settle of 0 still lets
    // pending events run.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Pending deleteLater requests are delivered as well, so closed windows are destroyed and
        // their QPointers turn null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

bool ShotCamera::Fail(const QString& name, const char* why) {
    ++failed_;
    std::fprintf(stderr, "screenshots: %s: %s\n", qPrintable(name), why);
    return false;
}
