#include "Parameter.h"

Parameter::Parameter(std::wstring name, DataTypeEnum type, ParameterDirectionEnum direction, long size, _variant_t value)
    : name_(std::move(name)), type_(type), direction_(direction), size_(size), value_(std::move(value)) {}

_variant_t Parameter::BoundValue() const {
    if (value_.IsNull() || value_.IsEmpty()) return _variant_t::Null();
    switch (type_) {
        case adSmallInt:
        case adInteger:
        case adBigInt: return _variant_t(static_cast<long long>(value_));
        case adDouble: return _variant_t(static_cast<double>(value_));
        case adBoolean: return _variant_t(static_cast<bool>(value_));
        case adDate:
        case adDBDate:
        case adDBTimeStamp: return _variant_t::Date(static_cast<std::wstring>(value_));
        default: break;
    }
    const std::wstring text = static_cast<std::wstring>(value_);
    if (size_ > 0 && text.size() > static_cast<size_t>(size_))
        throw _com_error(adErrGeneric,
                         L"Parameter " + name_ + L" holds " + std::to_wstring(text.size()) +
                             L" characters, more than its size " + std::to_wstring(size_) + L".",
                         L"ADODB.Parameter");
    return _variant_t(text);
}
