#pragma once
// The host program (VekClient) as a real process for end-to-end tests: run
// from $VEK_PROGRAM_DIR with --trace, so each frame and link loss it sees
// comes back as a line of its stdout. Its stderr is kept and passed on.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

class VekClientProcess {
public:
    VekClientProcess() = default;
    ~VekClientProcess();
    VekClientProcess(const VekClientProcess&) = delete;
    VekClientProcess& operator=(const VekClientProcess&) = delete;

    // Starts VekClient --trace with these arguments; the password goes in
    // through VEK_PASSWORD (empty: the login windows ask). The program is
    // the build's unless another copy is named.
    bool Start(const QStringList& arguments, const std::string& password, const QString& program = {});
    // A variable of the program's environment, for the next Start.
    void SetEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }
    // The program starts with SIGTERM, SIGINT and SIGHUP handled by default;
    // the next Start with `signal` ignored, as nohup does for SIGHUP.
    void IgnoreAtStart(int signal) { ignoredAtStart_ = signal; }
    // The next Start runs the program in a process group of its own, led by
    // it, as a shell runs a job.
    void AsAJob() { asAJob_ = true; }
    // A whole program with its browser engine starts slowly on a busy machine;
    // the waits below end as soon as what they wait for happens.
    static constexpr int kProcessMs = 60000;
    // True as soon as a line of its output contains `text`.
    bool WaitForLine(const std::string& text, int maxMs = kProcessMs);
    // The exit code once it ended by itself, or -1 when it did not in time.
    int WaitForExit(int maxMs = kProcessMs);
    // The process's id while it runs.
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    const std::string& Output() const { return output_; }
    const std::string& Errors() const { return errors_; }

private:
    QProcess process_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    int ignoredAtStart_ = 0;
    bool asAJob_ = false;
    std::string output_;
    std::string errors_;
};
