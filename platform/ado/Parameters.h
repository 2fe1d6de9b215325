#pragma once
// The parameters of a command, in marker order.
#include "Parameter.h"

#include <vector>

class Parameters {
public:
    void Append(const _ParameterPtr& parameter);
    void Clear() { items_.clear(); }
    long GetCount() const { return static_cast<long>(items_.size()); }
    std::vector<_variant_t> BoundValues() const;

private:
    std::vector<_ParameterPtr> items_;
};
