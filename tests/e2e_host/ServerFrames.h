#pragma once
// Frames about visitors as the local server passes them on, for injecting.
#include <string>

#include "CUtility.h"
#include "FrameBytes.h"

// A visitor's chat request: site, 4 bytes, key, second key, then the texts (the name second).
inline std::string ChatRequest(const char* key, const wchar_t* name) {
    return Int32(3) + Int32(0) + Key(key) + Key("SK") + "old\x02" + CUtility::Instance()->WToC(name) + "\x02" "ref";
}

// A visitor's line: site, 4 bytes, key[32], state, line, name.
inline std::string VisitorLine(const char* key, const wchar_t* name, const wchar_t* line) {
    CUtility& utility = *CUtility::Instance();
    return Int32(3) + Int32(0) + Key(key) + "1" + utility.WToC(line) + "\x02" + utility.WToC(name) + "\x02\x02\x02";
}
