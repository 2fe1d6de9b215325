/*
 * Runs the client program as a child QProcess for end-to-end tests. Start fixes the child's
 * environment and signal handling, then collects stdout into output_ and stderr into errors_, also
 * copying stderr to this process's stderr. The waits poll those members or the process state
 * through EventWait until the condition holds or time runs out. A child still running when this
 * object is destroyed is killed.
 */
#include "VekClientProcess.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "EventWait.h"

VekClientProcess::~VekClientProcess() {
    if (!Running()) return;
    // Waiting after the kill lets the child be reaped before process_ is destroyed.
    process_.kill();
    process_.waitForFinished();
}

bool VekClientProcess::Start(const QStringList& arguments, const std::string& password, const QString& program) {
    // environment_ began as the system environment, so it now holds every SetEnvironment value
    // plus this password, replacing any earlier VEK_PASSWORD.
    environment_.insert("VEK_PASSWORD", QString::fromStdString(password));
    process_.setProcessEnvironment(environment_);
    // The signals to end as a desktop or a terminal leaves them, whatever the
    // test runner ignores (a shell's background job ignores SIGINT).
    process_.setChildProcessModifier([ignored = ignoredAtStart_, asAJob = asAJob_] {
        // Runs in the child before the program replaces it. The lambda captured copies of the
        // fields. With ignoredAtStart_ still 0, no signal matches, so all three go back to their
        // default handling.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        if (asAJob) ::setpgid(0, 0);
    });
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { output_ += process_.readAllStandardOutput().toStdString(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] {
        const QByteArray errors = process_.readAllStandardError();
        errors_ += errors.toStdString();
        std::fwrite(errors.constData(), 1, static_cast<std::size_t>(errors.size()), stderr);
    });
    // An empty program falls back to $VEK_PROGRAM_DIR/VekClient, and --trace always comes before
    // the caller's arguments.
    process_.start(program.isEmpty() ? qEnvironmentVariable("VEK_PROGRAM_DIR") + "/VekClient" : program,
                   QStringList{"--trace"} + arguments);
    return process_.waitForStarted();
}

bool VekClientProcess::WaitForLine(const std::string& text, int maxMs) {
    // Searches everything collected so far, so text that arrived before this call also counts.
    return EventWait::Until([&] { return output_.find(text) != std::string::npos; }, maxMs);
}

int VekClientProcess::WaitForExit(int maxMs) {
    if (!EventWait::Until([&] { return !Running(); }, maxMs)) return -1;
    // A crash returns -1, just like a timeout.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
