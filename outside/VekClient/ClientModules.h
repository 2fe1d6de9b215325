#pragma once
// The modules the client loads from its program folder by file name: the
// page bridge it registers at each start, and the components of the chat
// pages. The build puts each of them beside the program.
#include "VekParcel.h"
#include "VekTalk.h"

inline constexpr wchar_t kPageBridgeModule[] = L"libvekcommon.so";
inline constexpr const wchar_t* kClientModules[] = {kPageBridgeModule, kVekTalkModule, kVekParcelModule};
