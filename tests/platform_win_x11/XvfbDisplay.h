#pragma once
// A private X server for tests that need a real X11 display: Xvfb on a free
// display number, ended with the object.
#include <QProcess>
#include <QString>

class XvfbDisplay {
public:
    enum class State { NoBinary, Failed, Running };

    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts Xvfb from PATH and waits until it takes clients.
    State Start();
    State GetState() const { return state_; }
    // ":N" while running.
    const QString& Name() const { return name_; }

private:
    QProcess process_;
    QString name_;
    State state_ = State::NoBinary;
};
