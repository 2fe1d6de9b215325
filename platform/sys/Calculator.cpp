#include "Calculator.h"

#include <QStandardPaths>
#include <QString>
#include <string>

#include "LogFile.h"
#include "Process.h"

namespace sys {

namespace {

// In the order they are looked for.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc",         "mate-calc",
                                        "galculator",       "qalculate-gtk", "xcalc"};

// The first calculator on the PATH; empty when none is.
std::string FirstInstalled() {
    for (const char* name : kCalculators) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

}  // namespace

bool Calculator::Open() {
    const std::string program = FirstInstalled();
    if (program.empty()) {
        LogFile::Write("Calculator: no calculator program is installed");
        return false;
    }
    if (Process::Start(program, {}) > 0) return true;
    LogFile::Write("Calculator: " + program + " did not start");
    return false;
}

}  // namespace sys
