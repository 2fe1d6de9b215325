#pragma once
// A visitor's line as the server passes it on to the host tests' operator.
#include <string>

#include "CUtility.h"
#include "FrameBytes.h"

// Site, 4 bytes, key[32], state, the line, then the visitor's name.
inline std::string VisitorLine(const char* key, const wchar_t* name, const wchar_t* line) {
    CUtility& utility = *CUtility::Instance();
    return Int32(3) + Int32(0) + Key(key) + "1" + utility.WToC(line) + "\x02" + utility.WToC(name) + "\x02\x02\x02";
}
