#pragma once
// A page function handed to an automation object: its default member (a
// method call) asks the page to run the function with the call's arguments.
// The page learns when the last reference goes. After the page's object has
// gone the function can no longer run and a call fails with E_FAIL.
#include <QPointer>

#include "ComInterfaces.h"

class DispatchChannelObject;

class ScriptFunction final : public IDispatch {
public:
    // Starts with one reference, the creator's.
    ScriptFunction(DispatchChannelObject* page, int id);
    ScriptFunction(const ScriptFunction&) = delete;
    ScriptFunction& operator=(const ScriptFunction&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

private:
    ~ScriptFunction() = default;

    QPointer<DispatchChannelObject> page_;
    const int id_;
    ULONG references_ = 1;
};
