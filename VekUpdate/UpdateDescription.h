#pragma once
// The update description the update server returns: the newest version, the
// files to download with the folder each belongs in, and the program to
// start afterwards. 8-bit text (code page 936):
//
//   "#" version "#" { file-URL "^" subfolder "#" } "@" run-target
//
// A file's name is the part of its URL after the last "/"; it goes to the
// subfolder (backslashes, relative to the program folder; may be empty).
#include <string>
#include <string_view>
#include <vector>

struct UpdateItem {
    std::string fileUrl;
    std::string subfolder;
    // Subfolder + "\" + the file's name, or the name alone without a subfolder.
    std::string relativePath;
};

class UpdateDescription {
public:
    enum class Verdict {
        Failure,         // no description at all (an error page, a failed fetch)
        NetworkTrouble,  // something else answered
        UpToDate,
        Download,
    };

    static UpdateDescription Parse(std::string_view text);

    // What to do with an installed version. An empty installed version is 0;
    // a version that is not numbers and dots is never updated from or to.
    Verdict Check(std::string_view installedVersion) const;

    const std::string& Version() const { return version_; }
    const std::vector<UpdateItem>& Items() const { return items_; }
    const std::string& RunTarget() const { return runTarget_; }

private:
    bool hasList_ = false;
    bool listIsValid_ = false;
    std::string version_;
    std::vector<UpdateItem> items_;
    std::string runTarget_;
};
