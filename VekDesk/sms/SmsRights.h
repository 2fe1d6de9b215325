#pragma once
// Whether the logged-on operator may send SMS and bind a number.
#include "CInfoMgr.h"

class SmsRights {
public:
    static constexpr std::uint32_t RIGHT_SMS = 0x10;  // D

    static bool Granted() { return (CInfoMgr::Instance()->Function & RIGHT_SMS) != 0; }
};
