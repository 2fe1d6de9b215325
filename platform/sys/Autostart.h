#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// "Start with the system": an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when XDG_CONFIG_HOME
// is unset or not absolute). Present means on, as the Run value on Windows.
class Autostart {
public:
    static std::filesystem::path EntryPath(std::string_view name);

    // Writes the entry to run the command (argv[0] the program, then its
    // arguments; quoted as desktop entries require). False when it cannot
    // be written.
    static bool Enable(std::string_view name, const std::vector<std::string>& argv);

    // Removes the entry. False when there was none or it cannot be removed
    // (as deleting a missing Run value fails).
    static bool Disable(std::string_view name);

    // True when the entry exists, whatever its command, unless it says
    // Hidden=true (the desktop's own way of switching an entry off).
    static bool IsEnabled(std::string_view name);

    // The Exec value for a command: each argument quoted when needed, '%'
    // doubled, then escaped as a desktop-file string.
    static std::string ExecValue(const std::vector<std::string>& argv);
};

}  // namespace sys
