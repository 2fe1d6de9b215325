#pragma once
// The entry points an in-process server exports, by these unmangled names.
// A server includes this header and defines them; the loader looks them up.
#include "ComInterfaces.h"

extern "C" {
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllCanUnloadNow();
}
