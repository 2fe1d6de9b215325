/*
 * Reads and writes the registration file. "CLSID\{guid}" sections carry ProgID,
 * VersionIndependentProgID and Module keys, and one "ProgID" section maps each ProgID to a class.
 * Load parses the whole file into classes_ and progIds_, and edits change only those. Save writes
 * everything to a temporary file and renames it over the old one. Section names, keys and ProgID
 * lookups compare case-insensitively, ASCII only.
 */
#include "ComRegistry.h"

#include "ProgramFolder.h"

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

constexpr std::string_view kClassSectionPrefix = "CLSID\\";
constexpr std::string_view kProgIdSection = "ProgID";

bool SameText(std::string_view a, std::string_view b) {
    // ranges::equal also compares lengths, so texts of different lengths are never equal.
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::filesystem::path ComRegistry::FilePath() {
    return sys::ProgramFolder::Root() / "com-registry.ini";
}

ComRegistry ComRegistry::Load() {
    ComRegistry registry;
    // When the file is missing, the stream fails, the loop reads nothing and the registry comes
    // back empty.
    std::ifstream file(FilePath());
    std::string section;
    for (std::string line; std::getline(file, line);) {
        line = Trimmed(line);
        // A bracketed line sets the section for the lines after it. Lines without '=', such as
        // blank or stray lines, are ignored.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        // Splits at the first '=', so a value may itself hold '='; key and value are both trimmed.
        if (equals != std::string::npos) registry.ReadLine(section, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
    return registry;
}

void ComRegistry::ReadLine(const std::string& section, const std::string& key, const std::string& value) {
    if (SameText(section, kProgIdSection)) {
        // A ProgID whose value is not a GUID is dropped.
        if (const auto clsid = ParseGuid(value)) MapProgId(key, *clsid);
        return;
    }
    // Only sections that start with "CLSID\" in any case hold classes; all others are skipped.
    if (!SameText(std::string_view(section).substr(0, kClassSectionPrefix.size()), kClassSectionPrefix)) return;
    const auto clsid = ParseGuid(std::string_view(section).substr(kClassSectionPrefix.size()));
    if (!clsid) return;
    // operator[] creates the class entry on its first line, even when the key is unknown; a
    // repeated key overwrites the earlier value.
    ClassEntry& entry = classes_[*clsid];
    if (SameText(key, "ProgID")) entry.progId = value;
    if (SameText(key, "VersionIndependentProgID")) entry.versionIndependentProgId = value;
    if (SameText(key, "Module")) entry.module = value;
}

HRESULT ComRegistry::Save() const {
    const auto path = FilePath();
    auto temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& [clsid, entry] : classes_) {
            file << '[' << kClassSectionPrefix << GuidToString(clsid) << "]\n";
            if (!entry.progId.empty()) file << "ProgID=" << entry.progId << '\n';
            if (!entry.versionIndependentProgId.empty()) file << "VersionIndependentProgID=" << entry.versionIndependentProgId << '\n';
            // Module is written even when it is empty; ModuleOf treats an empty module as
            // unregistered.
            file << "Module=" << entry.module.string() << '\n';
        }
        file << '[' << kProgIdSection << "]\n";
        for (const auto& [progId, clsid] : progIds_) file << progId << '=' << GuidToString(clsid) << '\n';
        // flush returns the stream, whose state also reflects any earlier failed write.
        if (!file.flush()) {
            qWarning("cannot write %s", temporary.c_str());
            return E_FAIL;
        }
    }
    std::error_code error;
    // rename replaces the file in one step, so a reader sees either the old file or the new one,
    // never a half-written file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        qWarning("cannot replace %s: %s", path.c_str(), error.message().c_str());
        return E_FAIL;
    }
    return S_OK;
}

std::optional<std::filesystem::path> ComRegistry::ModuleOf(const CLSID& clsid) const {
    const auto found = classes_.find(clsid);
    if (found == classes_.end() || found->second.module.empty()) return std::nullopt;
    return found->second.module;
}

std::optional<CLSID> ComRegistry::ClassOfProgId(std::string_view progId) const {
    // A linear search for the first case-insensitive match; MapProgId keeps at most one entry per
    // ProgID, ignoring case.
    const auto found = std::ranges::find_if(progIds_, [&](const auto& mapping) { return SameText(mapping.first, progId); });
    if (found == progIds_.end()) return std::nullopt;
    return found->second;
}

void ComRegistry::SetClass(const CLSID& clsid, const ClassEntry& entry) {
    // Removing first drops any ProgIDs from an earlier registration that the new entry no longer
    // names.
    RemoveClass(clsid);
    classes_[clsid] = entry;
    // When both ProgIDs are the same text, the second MapProgId replaces the first, leaving a
    // single mapping.
    for (const auto& progId : {entry.progId, entry.versionIndependentProgId}) {
        if (!progId.empty()) MapProgId(progId, clsid);
    }
}

bool ComRegistry::RemoveClass(const CLSID& clsid) {
    const bool hadClass = classes_.erase(clsid) > 0;
    // Also counts ProgIDs whose class has no section, so a leftover ProgID line still counts as
    // removed.
    const bool hadProgIds = std::erase_if(progIds_, [&](const auto& mapping) { return mapping.second == clsid; }) > 0;
    return hadClass || hadProgIds;
}

void ComRegistry::MapProgId(const std::string& progId, const CLSID& clsid) {
    // Mapping a ProgID again, in any case, replaces the old mapping; the new spelling is kept and
    // moves to the end.
    std::erase_if(progIds_, [&](const auto& mapping) { return SameText(mapping.first, progId); });
    progIds_.emplace_back(progId, clsid);
}
