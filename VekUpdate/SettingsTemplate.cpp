/*
 * Puts a downloaded template in place of its settings file by renaming it over the ".ini" of the
 * same base name. For the top-level Client.ini, the five company and logon values are read from
 * the old file before the rename. They are written into the new file afterwards.
 */
#include "SettingsTemplate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <system_error>

#include "Gbk.h"
#include "IniFile.h"
#include "InstallPath.h"
#include "UpdateLog.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemplateEnding = "inf";
constexpr std::size_t kValueBytes = 499;

struct KeptValue {
    const char* section;
    const char* key;
    std::string value;
};

std::array<KeptValue, 5> KeptValuesOf(const fs::path& clientIni) {
    std::array<KeptValue, 5> kept{{{"Co.", "Id", {}},
                                   {"Co.", "Name", {}},
                                   {"Logon", "Id", {}},
                                   {"Logon", "Pwd", {}},
                                   {"Logon", "SendType", {}}}};
    const sys::IniFile ini(clientIni);
    for (KeptValue& value : kept)
        value.value = sys::Gbk::CutToBytes(ini.ReadA(value.section, value.key).value_or(""), kValueBytes);
    return kept;
}

std::optional<fs::path> FullPath(std::string_view gbkRelativePath) {
    const auto relative = InstallPath::FromDescription(gbkRelativePath);
    return relative ? InstallPath::Under(GetAppDirectory(), *relative) : std::nullopt;
}

}  // namespace

bool IsSettingsTemplate(std::string_view gbkRelativePath) { return gbkRelativePath.ends_with(kTemplateEnding); }

void InstallSettingsTemplate(std::string_view gbkRelativePath) {
    // Four characters, the ".inf", are dropped, so "Skin\Set.inf" becomes "Skin\Set.ini". The min
    // keeps a name shorter than four characters from wrapping around.
    const std::size_t baseLength = gbkRelativePath.size() - std::min<std::size_t>(4, gbkRelativePath.size());
    const std::string settings = std::string(gbkRelativePath.substr(0, baseLength)) + ".ini";
    const auto from = FullPath(gbkRelativePath);
    const auto to = FullPath(settings);
    if (!from || !to) return;
    const bool isClientIni = settings == "Client.ini";
    // The old values must be read now, because after the rename the old Client.ini is gone.
    const auto kept = isClientIni ? std::optional(KeptValuesOf(*to)) : std::nullopt;
    // Renaming replaces the old file in one step: a failed move keeps it.
    std::error_code error;
    fs::rename(*from, *to, error);
    if (error) {
        WriteLog(sys::Gbk::FromWide(L"移动文件%s失败").c_str(), AnsiPath(*to).c_str());
        return;
    }
    if (!kept) return;
    sys::IniFile ini(*to);
    // An empty kept value is not written, so the template's own value stays.
    for (const KeptValue& value : *kept)
        if (!value.value.empty()) ini.WriteA(value.section, value.key, value.value);
}
