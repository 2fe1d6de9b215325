#pragma once
// The registration file "com-registry.ini" in the program folder: one section
// per class with its ProgIDs and the absolute path of its module, and a
// [ProgID] section mapping each ProgID to its class. Private to the COM layer.
//
//   [CLSID\{6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}]
//   ProgID=example.Thing.1
//   VersionIndependentProgID=example.Thing
//   Module=/opt/app/libexample.so
//   [ProgID]
//   example.Thing.1={6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}
//   example.Thing={6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8}
#include "ComResult.h"
#include "Guid.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ComRegistry {
public:
    struct ClassEntry {
        std::string progId;
        std::string versionIndependentProgId;
        std::filesystem::path module;
    };

    static std::filesystem::path FilePath();
    // The file as it is now; a missing file is an empty registry. Lines it
    // does not understand are skipped.
    static ComRegistry Load();
    // Replaces the file as a whole, through a temporary file, so a failed
    // write leaves the old one.
    HRESULT Save() const;

    std::optional<std::filesystem::path> ModuleOf(const CLSID& clsid) const;
    std::optional<CLSID> ClassOfProgId(std::string_view progId) const;

    void SetClass(const CLSID& clsid, const ClassEntry& entry);
    // Whether there was anything of the class to remove.
    bool RemoveClass(const CLSID& clsid);

private:
    void ReadLine(const std::string& section, const std::string& key, const std::string& value);
    void MapProgId(const std::string& progId, const CLSID& clsid);

    std::map<CLSID, ClassEntry> classes_;
    std::vector<std::pair<std::string, CLSID>> progIds_;
};
