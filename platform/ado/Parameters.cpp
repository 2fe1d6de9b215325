#include "Parameters.h"

void Parameters::Append(const _ParameterPtr& parameter) {
    if (!parameter) throw _com_error(adErrNullPointer, L"Invalid pointer.", L"ADODB.Parameters");
    items_.push_back(parameter);
}

std::vector<_variant_t> Parameters::BoundValues() const {
    std::vector<_variant_t> values;
    values.reserve(items_.size());
    for (const _ParameterPtr& parameter : items_) values.push_back(parameter->BoundValue());
    return values;
}
