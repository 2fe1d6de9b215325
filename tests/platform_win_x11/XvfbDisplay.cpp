#include "XvfbDisplay.h"

#include <QStandardPaths>

namespace {

constexpr int kStartMs = 20000;

}  // namespace

XvfbDisplay::~XvfbDisplay() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(kStartMs)) process_.kill();
}

// -displayfd makes Xvfb pick a free display and print its number once it
// accepts connections.
XvfbDisplay::State XvfbDisplay::Start() {
    const QString binary = QStandardPaths::findExecutable("Xvfb");
    if (binary.isEmpty()) return state_ = State::NoBinary;
    process_.start(binary, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QByteArray number;
    while (!number.contains('\n') && process_.waitForReadyRead(kStartMs)) number += process_.readAllStandardOutput();
    if (!number.contains('\n')) return state_ = State::Failed;
    name_ = ":" + QString::fromLatin1(number.trimmed());
    return state_ = State::Running;
}
