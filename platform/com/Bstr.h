#pragma once
// BSTR: a counted wide string. The block starts with a 32-bit byte count,
// followed by the characters and a terminating NUL that the count excludes;
// the BSTR points at the first character. Embedded NULs are part of the text.
#include "../win/WinDefs.h"

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// A copy of the NUL-terminated `text`; null for null text or when memory runs out.
BSTR SysAllocString(LPCOLESTR text);
// `length` characters copied from `text`, or zeroed when `text` is null.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
// Frees a BSTR from the functions above; null is allowed.
void SysFreeString(BSTR text);
// Length in characters, embedded NULs included; 0 for null.
UINT SysStringLen(BSTR text);
