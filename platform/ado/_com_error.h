#pragma once
// The error that every data-layer operation raises: a code (an HRESULT value),
// the failing component and a readable description.
#include <cstdint>
#include <exception>
#include <string>

class _com_error : public std::exception {
public:
    _com_error(std::uint32_t code, std::wstring description, std::wstring source);

    std::uint32_t Error() const { return code_; }
    const std::wstring& Description() const { return description_; }
    const std::wstring& Source() const { return source_; }
    const char* what() const noexcept override { return utf8Description_.c_str(); }

private:
    std::uint32_t code_;
    std::wstring description_;
    std::wstring source_;
    std::string utf8Description_;
};
