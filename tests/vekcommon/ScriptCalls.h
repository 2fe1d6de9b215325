#pragma once
// Calling Comm as a page script does: by name, through IDispatch::Invoke.
#include "vekcommon.h"

#include <vector>

// Arguments that InvokeByName frees after the call.
VARIANT TextArgument(const wchar_t* text);
VARIANT LongArgument(LONG value);
// Take a reference to the object, as a script's variant holds one.
VARIANT UnknownArgument(IUnknown* object);
VARIANT DispatchArgument(IDispatch* object);
VARIANT LongOutArgument(LONG* value);

struct InvokeOutcome {
    HRESULT result = E_FAIL;
    UINT argumentError = ~0u;
};

// Looks the name up with GetIDsOfNames and invokes it as a method with the
// arguments in their declared order.
InvokeOutcome InvokeByName(IComm& comm, const wchar_t* name, std::vector<VARIANT> arguments);
InvokeOutcome InvokeById(IComm& comm, DISPID member, std::vector<VARIANT> arguments, WORD flags = DISPATCH_METHOD);
DISPID IdOfName(IComm& comm, const wchar_t* name);
