/*
 * Builds and manages an XDG autostart desktop entry for a named command. EntryPath picks the file
 * under the config home. Enable quotes each argument, escapes the joined Exec line and writes the
 * whole entry through QSaveFile. Disable deletes the file, and IsEnabled reads it back only to
 * look for a Hidden=true line.
 */
#include "Autostart.h"

#include <QSaveFile>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace sys {

namespace fs = std::filesystem;

namespace {

fs::path ConfigHome() {
    // An unset, empty or relative XDG_CONFIG_HOME is ignored, so the path falls back to
    // $HOME/.config, or to /.config when HOME is unset or empty.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".config";
}

std::string QuoteArgument(const std::string& arg) {
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    // Quoting is needed only when the argument is empty or holds a reserved character; an empty
    // argument becomes "" so it still counts as one argument.
    bool quote = arg.empty() || arg.find_first_of(reserved) != std::string::npos;
    for (char c : arg) {
        // Inside double quotes only these four characters are backslash-escaped, e.g. a$b becomes
        // "a\$b".
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        // A '%' starts a field code in an Exec value, so it is doubled whether or not the argument
        // is quoted.
        if (c == '%') out += '%';
    }
    return quote ? '"' + out + '"' : out;
}

std::string EscapeString(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

fs::path Autostart::EntryPath(std::string_view name) {
    return ConfigHome() / "autostart" / (std::string(name) + ".desktop");
}

std::string Autostart::ExecValue(const std::vector<std::string>& argv) {
    std::string exec;
    for (const auto& a : argv) {
        if (!exec.empty()) exec += ' ';
        exec += QuoteArgument(a);
    }
    // Escaping runs after quoting, so backslashes added by QuoteArgument are doubled too: the
    // argument a"b becomes "a\"b" and then "a\\"b".
    return EscapeString(exec);
}

bool Autostart::Enable(std::string_view name, const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const fs::path path = EntryPath(name);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" + EscapeString(std::string(name)) + "\n"
                       "Exec=" + ExecValue(argv) + "\n"
                       "X-GNOME-Autostart-enabled=true\n";
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        // cancelWriting leaves any earlier entry as it was; commit replaces the file only when
        // every byte was written.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool Autostart::Disable(std::string_view name) {
    std::error_code ec;
    // fs::remove returns false for a missing file without setting ec, so a missing entry also
    // gives false.
    return fs::remove(EntryPath(name), ec) && !ec;
}

bool Autostart::IsEnabled(std::string_view name) {
    std::ifstream in(EntryPath(name));
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line == "Hidden=true") return false;
    }
    return true;
}

}  // namespace sys
