/*
 * Declares the test server's COM object, reachable as ICounter, with IDispatch and IUnknown, and
 * as IConnectionPointContainer. Its private destructor leaves Release as the only way to destroy
 * it. A static counter of live instances backs the module's unload check.
 */
#pragma once
#include "CConnectionPoint.h"
#include "CounterContract.h"

#include <atomic>

// The test server's one class: counts characters and tells its sinks.
class Counter final : public ICounter, public IConnectionPointContainer {
public:
    Counter();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT CountChars(BSTR text, LONG* count) override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID eventIid, IConnectionPoint** point) override;

    // Objects alive in the module, for DllCanUnloadNow.
    static int LiveObjects();

private:
    // Private, so objects can only be created with new and ended through Release.
    ~Counter();

    HRESULT InvokeCountChars(DISPPARAMS& params, VARIANT* result, UINT* argumentError);

    // Starts at 1 for the code that created the object. CounterFactory::CreateInstance gives that
    // reference back after its QueryInterface.
    std::atomic<ULONG> references_{1};
    // Built from *this, so the connection point fires events on behalf of this Counter.
    CConnectionPoint events_;
    static std::atomic<int> liveObjects_;
};
