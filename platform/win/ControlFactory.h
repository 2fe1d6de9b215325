#pragma once
// Makes the window object for a control class named in a dialog template.
#include <functional>
#include <memory>
#include <string>

class CWnd;

class ControlFactory {
public:
    using Maker = std::function<std::unique_ptr<CWnd>()>;
    // Returns true so that a source file can register at load time.
    static bool Register(const std::wstring& className, Maker maker);
    template <class Control>
    static bool Register(const std::wstring& className) {
        return Register(className, MakerOf<Control>());
    }
    template <class Control>
    static Maker MakerOf() {
        return [] { return std::make_unique<Control>(); };
    }
    // A control of an unknown class becomes a plain window.
    static std::unique_ptr<CWnd> Make(const std::wstring& className);
};
