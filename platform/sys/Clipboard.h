#pragma once
#include <QImage>
#include <string>
#include <string_view>

namespace sys {

// The desktop clipboard (QGuiApplication::clipboard). Needs a
// QGuiApplication; without one, setting does nothing and getting is empty.
class Clipboard {
public:
    static bool SetText(std::wstring_view text);
    static std::wstring Text();

    static bool SetImage(const QImage& image);
    // A null image when the clipboard holds none.
    static QImage Image();
};

}  // namespace sys
