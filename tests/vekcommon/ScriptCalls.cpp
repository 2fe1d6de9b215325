#include "ScriptCalls.h"

#include <algorithm>
#include <gtest/gtest.h>

VARIANT TextArgument(const wchar_t* text) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = text ? SysAllocString(text) : nullptr;
    return argument;
}

VARIANT LongArgument(LONG value) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

namespace {

VARIANT InterfaceArgument(VARTYPE type, IUnknown* object) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = type;
    argument.punkVal = object;
    if (object) object->AddRef();
    return argument;
}

}  // namespace

VARIANT UnknownArgument(IUnknown* object) { return InterfaceArgument(VT_UNKNOWN, object); }

VARIANT DispatchArgument(IDispatch* object) { return InterfaceArgument(VT_DISPATCH, object); }

VARIANT LongOutArgument(LONG* value) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BYREF | VT_I4;
    argument.plVal = value;
    return argument;
}

DISPID IdOfName(IComm& comm, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 12345;
    EXPECT_EQ(comm.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << name;
    return id;
}

InvokeOutcome InvokeById(IComm& comm, DISPID member, std::vector<VARIANT> arguments, WORD flags) {
    std::ranges::reverse(arguments);
    DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    VARIANT result;
    VariantInit(&result);
    InvokeOutcome outcome;
    outcome.result = comm.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, &outcome.argumentError);
    EXPECT_EQ(result.vt, VT_EMPTY) << "no method of Comm has a result";
    for (VARIANT& argument : arguments) VariantClear(&argument);
    return outcome;
}

InvokeOutcome InvokeByName(IComm& comm, const wchar_t* name, std::vector<VARIANT> arguments) {
    return InvokeById(comm, IdOfName(comm, name), std::move(arguments));
}
