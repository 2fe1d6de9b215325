#include "VekCommonModule.h"

#include "ComRuntime.h"
#include "ComServerExports.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

std::wstring VekCommonPath() {
    const std::string path = VEKCOMMON_MODULE_PATH;
    return std::wstring(path.begin(), path.end());
}

void RegisterVekCommon() { ASSERT_EQ(RegisterServerModule(VekCommonPath().c_str()), S_OK); }

HRESULT VekCommonCanUnloadNow() {
    void* module = dlopen(VEKCOMMON_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (!module) return E_FAIL;
    const auto canUnloadNow = reinterpret_cast<decltype(&DllCanUnloadNow)>(dlsym(module, "DllCanUnloadNow"));
    const HRESULT hr = canUnloadNow ? canUnloadNow() : E_FAIL;
    dlclose(module);
    return hr;
}

IComm* CreateComm() {
    IComm* comm = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IComm, reinterpret_cast<void**>(&comm)), S_OK);
    return comm;
}
