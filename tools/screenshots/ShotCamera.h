#pragma once
// Saves pictures of top-level windows into one folder, one PNG a window, and
// finds the windows an action opened: the tool windows, pop-ups and boxes
// open on the desktop, not inside the window that asked for them.
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "WinDefs.h"

class CWnd;
class QImage;
class QSize;
class QWidget;

class ShotCamera {
public:
    explicit ShotCamera(QString folder) : folder_(std::move(folder)) {}

    // Lets pending paints and page loads happen, then saves what the window
    // shows as NAME.png. False (with a line on stderr) when there is no
    // window or the file could not be written.
    bool Save(QWidget* window, const QString& name, int settleMs = kSettleMs);
    bool Save(CWnd* window, const QString& name, int settleMs = kSettleMs);
    // Which windows a picture is of: notifications pop up now and then
    // while the demo runs.
    using WindowKind = std::function<bool(CWnd*)>;
    template <class Window>
    static WindowKind Kind() {
        return [](CWnd* window) { return dynamic_cast<Window*>(window) != nullptr; };
    }
    // Runs `open`, then saves the window of that kind it showed and
    // closes it.
    bool SaveOpened(const QString& name, const WindowKind& kind, const std::function<void()>& open,
                    int settleMs = kSettleMs);
    // Runs `open` and returns the window of that kind it showed;
    // null when none came within a few seconds.
    static QWidget* Open(const WindowKind& kind, const std::function<void()>& open);
    // Closes the window and waits until it is gone: until then it would take
    // the next message that asks for its kind.
    static void CloseAndWait(QWidget* window);
    // A shown window of that class, child or top-level; null when none is.
    template <class Window>
    static Window* FindShown() {
        return dynamic_cast<Window*>(FindShownOwner(Kind<Window>()));
    }
    // Runs `openModal`, which returns once its modal window has ended: the
    // window is saved while it is up and then ended with `answer`.
    bool SaveModal(const QString& name, const WindowKind& kind, const std::function<void()>& openModal,
                   int answer = IDCANCEL, int settleMs = kSettleMs);
    // Saves the window with the windows lying over it (a pop-up made of
    // two top-level windows) as one picture.
    bool SaveStack(QWidget* window, const QList<QWidget*>& above, const QString& name);

    // The windows shown now.
    static QSet<QWidget*> ShownWindows();
    // A window of that kind shown that is not among `before`; null
    // when none came within a few seconds.
    static QWidget* WaitForNewWindow(const QSet<QWidget*>& before, const WindowKind& kind);
    // Closes a top-level window as its close box would; a modal dialog ends
    // with `answer`.
    static void Close(QWidget* window, int answer = IDCANCEL);
    static CWnd* FindShownOwner(const WindowKind& kind);
    // Runs the event loop for that long.
    static void Settle(int milliseconds);

    int Saved() const { return saved_; }
    int Failed() const { return failed_; }

    static constexpr int kSettleMs = 400;

    // Counts a picture that could not be taken, with a line on stderr.
    bool Fail(const QString& name, const char* why);

private:
    bool Write(const QImage& picture, const QString& name, QSize size);

    QString folder_;
    int saved_ = 0;
    int failed_ = 0;
};
