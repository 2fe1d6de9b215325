#pragma once
// IComm by name: the methods that scripts see, with their dispatch
// identifiers, and Invoke carried to the vtable method of the same name.
#include "vekcommon.h"

class CommDispatch {
public:
    // Names are matched without regard to case. Only the method's own name is
    // known: parameter names answer DISP_E_UNKNOWNNAME.
    static HRESULT GetIDsOfNames(LPOLESTR* names, UINT nameCount, DISPID* ids);
    // The method's own result, or the reason the arguments did not fit it.
    static HRESULT Invoke(IComm& comm, DISPID member, WORD flags, DISPPARAMS* params, UINT* argumentError);
};
