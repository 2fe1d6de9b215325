#pragma once
// The component's own texts, written in the sources as UTF-8.
#include <QString>

namespace talk_text {

inline QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace talk_text
