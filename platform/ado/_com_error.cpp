/*
 * Keeps a UTF-8 copy of the description so that what() can return a pointer that lives as long as
 * the error. The copy is made from the member, which is declared earlier and so already set, not
 * from the moved-from argument.
 */
#include "_com_error.h"

#include "WideText.h"

_com_error::_com_error(std::uint32_t code, std::wstring description, std::wstring source)
    : code_(code),
      description_(std::move(description)),
      source_(std::move(source)),
      utf8Description_(WideText::ToUtf8(description_)) {}
