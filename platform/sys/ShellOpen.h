#pragma once
#include <filesystem>
#include <string_view>

namespace sys {

// The one way the client hands an address to the desktop's opener. Only web
// pages (http, https) and mail (mailto) go out; anything else (a file, a
// script address, a bare path, a program name) is refused and logged, so
// text from a server, a page or a peer can never start a program.
class ShellOpen {
public:
    static bool IsAllowed(std::wstring_view address);
    // True when the address was allowed and the desktop took it.
    static bool Open(std::wstring_view address);

    // A file that came from outside is never run: it opens with the
    // desktop's viewer only when it is a plain, non-executable file of a
    // picture or document type; anything else opens its folder instead.
    static bool OpenReceivedFile(const std::filesystem::path& file);
    static bool IsViewableDocument(const std::filesystem::path& file);
    static bool OpenFolder(const std::filesystem::path& folder);
};

}  // namespace sys
