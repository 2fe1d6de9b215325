#pragma once
// One value for a "?" marker of a command, with its ADO type, direction and size.
#include "AdoEnums.h"
#include "AdoPtr.h"
#include "_variant_t.h"

#include <string>

class Parameter {
public:
    Parameter(std::wstring name, DataTypeEnum type, ParameterDirectionEnum direction, long size, _variant_t value);

    const std::wstring& GetName() const { return name_; }
    const _variant_t& GetValue() const { return value_; }
    // The value as it is bound: converted to the parameter's type, dates in
    // their stored form. Raises _com_error when it does not convert, or when
    // a text is longer than the size (it is never cut).
    _variant_t BoundValue() const;

private:
    std::wstring name_;
    DataTypeEnum type_;
    ParameterDirectionEnum direction_;
    long size_;
    _variant_t value_;
};

using _ParameterPtr = AdoPtr<Parameter>;
