#pragma once
#include <string>

namespace sys {

// A new random GUID in the registry format
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex, 38 characters).
class Guid {
public:
    static std::wstring New();
    static std::string NewA();
};

}  // namespace sys
