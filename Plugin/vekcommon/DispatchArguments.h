#pragma once
// The arguments of an IDispatch::Invoke, read in their declared order and
// converted to the types that the method takes.
#include "CComVariant.h"
#include "vekcommon.h"

#include <array>
#include <span>
#include <type_traits>

enum class ArgumentKind { Long, Text, Variant, CallBack, LongOut };

template <typename T>
constexpr ArgumentKind KindOf() {
    if constexpr (std::is_same_v<T, LONG>) return ArgumentKind::Long;
    else if constexpr (std::is_same_v<T, BSTR>) return ArgumentKind::Text;
    else if constexpr (std::is_same_v<T, VARIANT>) return ArgumentKind::Variant;
    else if constexpr (std::is_same_v<T, ICallBack*>) return ArgumentKind::CallBack;
    else {
        static_assert(std::is_same_v<T, LONG*>, "no dispatch argument of this type");
        return ArgumentKind::LongOut;
    }
}

class DispatchArguments {
public:
    static constexpr std::size_t kMostArguments = 5;

    explicit DispatchArguments(const DISPPARAMS& params) : params_(params) {}
    DispatchArguments(const DispatchArguments&) = delete;
    DispatchArguments& operator=(const DispatchArguments&) = delete;

    // Checks and converts every argument against `kinds`. On failure
    // `argumentError` names the offending argument by its place in rgvarg.
    HRESULT Convert(std::span<const ArgumentKind> kinds, UINT* argumentError);

    template <typename T>
    T As(std::size_t index) const {
        if constexpr (KindOf<T>() == ArgumentKind::Long) return converted_[index].lVal;
        else if constexpr (KindOf<T>() == ArgumentKind::Text) return converted_[index].bstrVal;
        else if constexpr (KindOf<T>() == ArgumentKind::Variant) return Source(index);
        else if constexpr (KindOf<T>() == ArgumentKind::CallBack) return static_cast<ICallBack*>(converted_[index].punkVal);
        else return Source(index).plVal;
    }

private:
    const VARIANT& Source(std::size_t index) const;
    HRESULT ConvertOne(std::size_t index, ArgumentKind kind);
    HRESULT TakeCallBack(std::size_t index);

    const DISPPARAMS& params_;
    std::array<CComVariant, kMostArguments> converted_;
};
