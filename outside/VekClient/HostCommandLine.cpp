#include "HostCommandLine.h"

#include <cstring>

namespace {

std::optional<int> PositiveNumber(const QString& text, int maximum) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number <= 0 || number > maximum) return std::nullopt;
    return number;
}

// Takes the option at `at` (and its value); false when it is not one we know.
bool TakeOption(const QStringList& arguments, qsizetype& at, HostOptions& options) {
    const QString& name = arguments[at];
    if (name == "--trace") return options.trace = true;
    if (name == "--answer-boxes") return options.answerBoxes = true;
    if (at + 1 >= arguments.size()) return false;
    const QString& value = arguments[++at];
    if (name == "--server") {
        options.server = value.toStdString();
        return !options.server.empty();
    }
    if (name == "--password") {
        options.password = value.toStdString();
        return true;
    }
    std::optional<int> number;
    if (name == "--port") number = PositiveNumber(value, 65535);
    if (name == "--user" || name == "--send-line-to") number = PositiveNumber(value, 0x7FFFFFFF);
    if (!number) return false;
    (name == "--port" ? options.port : name == "--user" ? options.userId : options.sendLineTo) = *number;
    return true;
}

}  // namespace

std::optional<HostOptions> HostCommandLine::Parse(const QStringList& arguments, const char* passwordFromEnvironment) {
    HostOptions options;
    if (passwordFromEnvironment) options.password = passwordFromEnvironment;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        if (!TakeOption(arguments, at, options)) return std::nullopt;
    }
    if (options.port == 0) return std::nullopt;
    return options;
}

const char* HostCommandLine::Usage() {
    return "usage: VekClient --port N [--server HOST] [--user ID] [--password TEXT]\n"
           "       The password may come from the environment variable VEK_PASSWORD instead.\n"
           "       Without a password the login window asks for the logon.\n"
           "       Test hooks: --trace, --answer-boxes, --send-line-to ID\n";
}

void HostCommandLine::HidePassword(int argc, char** argv) {
    for (int at = 1; at + 1 < argc; ++at) {
        if (std::strcmp(argv[at], "--password") == 0) std::memset(argv[at + 1], '*', std::strlen(argv[at + 1]));
    }
}
