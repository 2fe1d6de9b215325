#pragma once
// The rules for the names of files that a chat page sends and receives.
// Names from a peer are outside input: only their base name is ever used,
// and a received file never takes the place of one that exists.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class FileNames {
public:
    // The text after the last "/" or "\".
    static std::wstring BaseName(std::wstring_view path);
    // The text after the last ".", lower-cased; empty without one.
    static std::wstring Extension(std::wstring_view name);
    // The text after the first "." of the base name, as it is; empty without one.
    static std::wstring FullExtension(std::wstring_view name);
    // jpg, jpeg, bmp, png or gif by the name.
    static bool IsPictureName(std::wstring_view name);
    // A picture by what the file holds.
    static bool HoldsPicture(std::wstring_view path);
    // exe, com and jsp are never sent.
    static bool IsRefusedForSending(std::wstring_view name);
    // A peer's name made safe to store: its base name without control
    // characters; "file" when nothing usable is left ("", ".", "..").
    static std::wstring SafeName(std::wstring_view offered);
    // An offered name made safe as SafeName does; a picture whose name begins
    // with 0x03, which asks to be kept under its own name, keeps that mark
    // in front.
    static std::wstring SafeOfferedName(std::wstring_view offered);
    // Whether an offered name asks to be kept: it begins with 0x03.
    static bool AsksToKeepName(std::wstring_view name);
    // `folder`/`name`, or when that exists the first free "stem (n).ext",
    // the extension from the first dot ("report (2).tar.gz").
    static std::filesystem::path FreePath(const std::filesystem::path& folder, std::wstring_view name);
    // The GBK form of a name, cut at a whole character to `maxBytes`.
    static std::string GbkName(std::wstring_view name, std::size_t maxBytes);
};
