#include "ScriptFunction.h"

#include <QVariantList>

#include "DispatchChannelObject.h"
#include "ScriptValues.h"

ScriptFunction::ScriptFunction(DispatchChannelObject* page, int id) : page_(page), id_(id) {}

HRESULT ScriptFunction::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IDispatch) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG ScriptFunction::AddRef() { return ++references_; }

ULONG ScriptFunction::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        if (page_) emit page_->scriptFunctionReleased(id_);
        delete this;
    }
    return left;
}

HRESULT ScriptFunction::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ScriptFunction::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT ScriptFunction::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) {
    if (ids) *ids = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

// The page runs the function later, on its own turn; what it returns is not
// waited for.
HRESULT ScriptFunction::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                               UINT*) {
    if (member != DISPID_VALUE || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!params || (params->cArgs != 0 && !params->rgvarg)) return E_INVALIDARG;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (!page_) return E_FAIL;
    QVariantList arguments;
    for (UINT index = params->cArgs; index > 0; --index)
        arguments.append(script_values::FromVariant(params->rgvarg[index - 1]));
    emit page_->scriptFunctionCalled(id_, arguments);
    return S_OK;
}
