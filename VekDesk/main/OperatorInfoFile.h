#pragma once
// The operator's settings file "<user id>\info.ini" under the program folder,
// made from the embedded template (file resource 9059, UTF-8 with a
// byte-order mark) when it is missing.
#include <string>

#include "CInfoMgr.h"

class OperatorInfoFile {
public:
    static constexpr UINT TEMPLATE_RESOURCE = 9059;
    static constexpr std::uint32_t RIGHT_ROBOT = 0x2;

    explicit OperatorInfoFile(int userId);

    // The title of a file whose [Info] Title is empty; the template's own.
    static const wchar_t* DefaultTitle();

    // Makes the operator's folder and, when missing, the file from the
    // template. False when the file cannot be written.
    bool Prepare() const;
    // Reads the settings into the store, clamped to what the client handles.
    // An empty title is replaced by the default and written back.
    void LoadInto(CInfoMgr& store) const;

    int ExitMode() const;
    // Windows-style, relative to the program folder.
    const std::string& File() const { return file_; }

private:
    int ReadInt(const char* section, const char* key) const;
    RecordText ReadText(const wchar_t* section, const wchar_t* key) const;
    RecordText LoadTitle() const;

    int userId_;
    std::string file_;
};
