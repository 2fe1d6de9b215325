#pragma once
// The operators' tree as text, one line per item in depth-first order:
// two spaces per level, the text, '#' and the item's picture id.
#include <string>

class CTreeCtrlBT;

class TreeOutline {
public:
    static std::wstring Of(const CTreeCtrlBT& tree);
};
