#pragma once
// What the test server offers and its tests call: one class with a dual
// interface and one outgoing dispatch interface.
#include "ComInterfaces.h"

inline constexpr CLSID CLSID_Counter = MakeGuid("{5B0C7E12-3A41-4C8E-9F20-6D1E2B7A9C03}");
inline constexpr IID IID_ICounter = MakeGuid("{5B0C7E13-3A41-4C8E-9F20-6D1E2B7A9C03}");
inline constexpr IID DIID_ICounterEvents = MakeGuid("{5B0C7E14-3A41-4C8E-9F20-6D1E2B7A9C03}");
inline constexpr char kCounterProgId[] = "ComTest.Counter.1";
inline constexpr char kCounterCurrentProgId[] = "ComTest.Counter";

constexpr DISPID DISPID_CountChars = 1;
// Event: Counted(LONG count), fired by every CountChars.
constexpr DISPID DISPID_Counted = 1;

struct ICounter : IDispatch {
    // The number of characters in `text`, embedded NULs included.
    virtual HRESULT CountChars(BSTR text, LONG* count) = 0;

protected:
    ~ICounter() = default;
};
