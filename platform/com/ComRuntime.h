#pragma once
// Creating objects: from a module loaded by path, or by class through the
// registration file. Everything runs in this process; there is no marshalling.
#include "ComInterfaces.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// No apartments here: these only count, per thread. The first CoInitialize of
// a thread answers S_OK, later ones S_FALSE.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// The class object of `clsid` from the module at `path`. A bare file name is
// looked for in the executable's folder only, a relative path from the working
// folder. Each module is loaded once. CO_E_DLLNOTFOUND when it cannot be
// loaded, CO_E_ERRORINDLL when it exports no DllGetClassObject.
HRESULT CoGetClassObjectFromModule(LPCOLESTR path, REFCLSID clsid, REFIID iid, void** object);

// Calls DllRegisterServer or DllUnregisterServer of the module at `path`.
HRESULT RegisterServerModule(LPCOLESTR path);
HRESULT UnregisterServerModule(LPCOLESTR path);

// The class that a ProgID names in the registration file; CO_E_CLASSSTRING when none.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// Creates an object of a registered class: loads the module at the absolute
// path that the registration file records and asks its class factory.
// REGDB_E_CLASSNOTREG when the class is not registered or `context` does not
// allow an in-process server.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
