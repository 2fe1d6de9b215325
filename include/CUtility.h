#pragma once
// Helpers of the control library: ini files, paths under the program folder,
// code page 936 text, the password's stored form, the log, sounds, resources,
// pinyin keys, and the file and process checks before an update.
//
// File names are Windows-style and relative to the program folder
// ("12\info.ini", "Skin\Default\a.bmp") unless absolute. 8-bit text is GBK.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "WinDefs.h"

class CUtility {
public:
    static CUtility* Instance();
    static void Release();

    // Reads a value into `buffer` of `size` bytes (characters for the wide
    // form), cut at a whole character to fit with its NUL; `size` becomes the
    // length read. False, with an empty buffer, when the key is missing or
    // has no text.
    bool ReadIniString(const char* section, const char* key, char* buffer, int& size, const char* file);
    bool ReadIniStringW(const wchar_t* section, const wchar_t* key, wchar_t* buffer, int& size, const wchar_t* file);
    // The value's leading number, or `def` when there is none.
    int ReadIniInt(const char* section, const char* key, const char* file, int def = 0);
    bool WriteIniString(const char* section, const char* key, const char* value, const char* file);
    bool WriteIniInt(const char* section, const char* key, int value, const char* file);

    // The program folder, with a trailing '/'.
    std::string GetFullPath();
    // The program folder followed by the formatted text (a constant format of
    // the caller), mapped to a real path. UTF-8.
    std::string GetFullPath(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::wstring CToW(std::string_view gbk);
    std::string WToC(std::wstring_view text);
    // Bytes of the GBK form.
    int GetStringLen(std::wstring_view text);
    // Splits at each separator: n separators give n + 1 fields. Returns the count.
    int StringToVector(std::wstring_view text, std::vector<std::wstring>& fields, wchar_t separator);

    int GetComId(int userId);
    bool IsAdmin(int userId);

    // The password's stored form and back, in place on NUL-terminated 8-bit
    // text. The length stays, so the text fits the buffer it came in.
    void EncryptString(char* text);
    void DecryptString(char* text);

    // One line in the program's log. The text is written as it is.
    void WriteToLog(const char* gbk);
    void WriteToLog(std::wstring_view text);
    // Plays a .wav file (a Windows-style path or a full one); returns at once.
    // The file is found once per name and program folder: a sound may come
    // with every line.
    void MyPlaySound(const char* file);
    // Writes the embedded file resource ":/FILE/<id>" to `path`. The module is
    // not needed: every library's resources are reachable from the process.
    bool ExportFile(UINT resourceId, const char* path, HMODULE module = nullptr);
    // A 24-bit bitmap file saved again as JPEG.
    bool Bmp24ToJpg(const char* bmpFile, const char* jpgFile);
    // Whether the whole text matches the regular expression.
    bool Checkout(std::wstring_view text, std::wstring_view pattern);

    bool IsChinese(std::wstring_view text);
    // Pinyin keys: each Chinese character becomes its syllable (ChineseToSpell)
    // or its initial letter (ChineseToSpell1); every other character stays.
    std::wstring ChineseToSpell(std::wstring_view text);
    std::wstring ChineseToSpell1(std::wstring_view text);
    // A new GUID text, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    std::wstring newGUID();

    // Whether the update server offers a newer version than the installed
    // one ([Info] Ver of VekClient.ini; none is 0): the version that the
    // update description at [Web] UpdateUrl names. False without an address,
    // an answer or a readable version. `abandon`, asked about once a second
    // while the server is asked, gives the check up (false) when it says so.
    bool CheckVersion(const std::function<bool()>& abandon = nullptr);
    // Non-zero when this user runs the executable of that name in the
    // program folder ("VekUpdate.exe" is also found without ".exe").
    int IsProcess(const char* exeName);
    // Non-zero when the program folder holds "Update".
    int IsUpdateFolder();
    // Non-zero when both files exist and have the same size.
    int IsEqualFileSize(const char* file1, const char* file2);
    // Deletes every file (not the sub-folders) in the folder.
    void DeleFolderFile(const char* folder);
    int IsFileExists(const char* file);
    // Moves the file into the folder, replacing a file of the same name.
    bool IsMoveFile(const char* file, const char* folder);

private:
    CUtility() = default;

    std::filesystem::path SoundFile(const char* file);

    static std::unique_ptr<CUtility> instance_;
    std::mutex soundFilesMutex_;
    // By the program folder and the name asked for.
    std::map<std::string, std::filesystem::path> soundFiles_;
};
