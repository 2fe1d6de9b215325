// Bytes as an ini file (8-bit, UTF-8 or UTF-16 with their byte-order marks,
// or anything else): the keys the client reads, read in every form, then a
// key written and read back.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzProgramFolder.h"
#include "IniFile.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};
constexpr Key kClientKeys[] = {{"Info", "Language"}, {"User", "AutoLogin"}, {"Web", "CrmUrl"},
                               {"ExitMode", "state"}, {"Request", "State"}};

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

void ReadClientKeys(const sys::IniFile& ini) {
    for (const Key& key : kClientKeys) {
        static_cast<void>(ini.Read(Wide(key.section), Wide(key.key)));
        static_cast<void>(ini.ReadA(key.section, key.key));
        static_cast<void>(ini.ReadInt(std::string_view(key.section), std::string_view(key.key), -1));
    }
}

// A value written is the value read, whatever the file held around it.
void WriteAndReadBack(sys::IniFile& ini) {
    if (ini.Write(L"Fuzz", L"Key", L"值1") && ini.Read(L"Fuzz", L"Key") != L"值1") std::abort();
    if (ini.WriteA("Fuzz", "Other", "v2") && ini.ReadA("Fuzz", "Other") != "v2") std::abort();
    static_cast<void>(ini.DeleteKey(L"Fuzz", L"Key"));
    ReadClientKeys(ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = FuzzProgramFolder::Make() / "fuzz.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    sys::IniFile ini(path);
    static_cast<void>(ini.FileEncoding());
    ReadClientKeys(ini);
    WriteAndReadBack(ini);
    return 0;
}
