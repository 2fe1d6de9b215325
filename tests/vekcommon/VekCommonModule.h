#pragma once
// The vekcommon module that the build put in the program folder, as the tests reach it.
#include "vekcommon.h"

#include <string>

std::wstring VekCommonPath();
// Runs its DllRegisterServer; the entry lands in this test's program folder.
void RegisterVekCommon();
// Its DllCanUnloadNow, through the loaded module.
HRESULT VekCommonCanUnloadNow();
// Comm by class, or a null pointer with a test failure.
IComm* CreateComm();

// Releases an interface pointer when it goes.
template <typename Interface>
class Held {
public:
    explicit Held(Interface* pointer = nullptr) : pointer_(pointer) {}
    ~Held() {
        if (pointer_) pointer_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_;
};
