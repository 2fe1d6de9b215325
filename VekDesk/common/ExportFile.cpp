/*
 * Truncates the file, writes the bytes in binary, and checks the stream only after closing, so a
 * write that fails at close also reports false.
 */
#include "common/ExportFile.h"

#include <filesystem>
#include <fstream>

#include "Utf8.h"

bool ExportFile::Write(const std::wstring& path, std::string_view bytes) {
    std::ofstream file(std::filesystem::path(sys::Utf8::FromWide(path)), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}
