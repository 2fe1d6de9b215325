/*
 * Returns folded copies; each byte passes through unsigned char so bytes above 127 never reach
 * toupper or tolower as negative values.
 */
#include "AsciiCase.h"

#include <cctype>

std::string AsciiCase::Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string AsciiCase::Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
