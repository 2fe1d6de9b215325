#pragma once
// What a server's DllRegisterServer and DllUnregisterServer call to write and
// remove its entry in the registration file of the program folder.
#include "ComResult.h"
#include "Guid.h"

#include <filesystem>
#include <string_view>

// The absolute path of the loaded module that holds `address`, as the dynamic
// loader reports it; empty when no module holds it. A server passes the
// address of one of its own functions.
std::filesystem::path ModulePathOf(const void* address);

// Records the class, its ProgID (and optionally a version-independent one) and
// the module that serves it, replacing an earlier entry of the class.
// E_INVALIDARG for a module path that is not absolute or a ProgID that is
// empty or holds '=', '[', ']' or a control character; E_FAIL when the file
// cannot be written.
HRESULT RegisterClassEntry(const CLSID& clsid, std::string_view progId, const std::filesystem::path& modulePath,
                           std::string_view versionIndependentProgId = {});
// Removes the class and every ProgID that names it; S_FALSE when it was not there.
HRESULT UnregisterClassEntry(const CLSID& clsid);
