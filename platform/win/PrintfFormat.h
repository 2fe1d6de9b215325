#pragma once
// printf-style formatting with the Windows meaning of the conversions: in wide
// formats %s and %c take wide arguments and %S/%C narrow ones; %I64d is a
// 64-bit integer. Formats are always the program's own constants.
#include <cstdarg>
#include <string>

class PrintfFormat {
public:
    static std::wstring Wide(const wchar_t* format, va_list args);
    static std::string Narrow(const char* format, va_list args);

private:
    static std::wstring TranslateWide(const wchar_t* format);
    static std::string TranslateNarrow(const char* format);
};
