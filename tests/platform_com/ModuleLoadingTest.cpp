/*
 * Tests loading a COM server module straight from a file with CoGetClassObjectFromModule, without
 * the registry. ClassObjectFrom fills the output with a non-null value first, so every failed call
 * can be checked for setting it back to null. One test loads the test server both by absolute path
 * and by bare file name and expects the same class factory both times. The other test runs a table
 * of paths that are missing, are not libraries, are not servers or lack the class, and checks the
 * error code for each.
 */
#include "ComRuntime.h"
#include "CounterContract.h"
#include "TestProgramFolder.h"
#include "TestServerModule.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

HRESULT ClassObjectFrom(const std::wstring& path, const CLSID& clsid, IClassFactory** factory) {
    *factory = reinterpret_cast<IClassFactory*>(1);
    const HRESULT hr = CoGetClassObjectFromModule(path.c_str(), clsid, IID_IClassFactory, reinterpret_cast<void**>(factory));
    if (FAILED(hr)) {
        EXPECT_EQ(*factory, nullptr) << "a failed load clears the result";
    }
    return hr;
}

TEST(ComModules, LoadsByPathAndByBareNameFromTheExecutableFolder) {
    IClassFactory* byPath = nullptr;
    IClassFactory* byName = nullptr;
    ASSERT_EQ(ClassObjectFrom(TestServerPath(), CLSID_Counter, &byPath), S_OK);
    // The bare file name has no folder part. It is expected to load the server that the build puts
    // beside the test program.
    ASSERT_EQ(ClassObjectFrom(std::filesystem::path(TestServerPath()).filename().wstring(), CLSID_Counter, &byName), S_OK);
    // CounterFactory is one static object per module, so equal pointers show that both calls
    // reached the same loaded module.
    EXPECT_EQ(byPath, byName) << "one module, loaded once";

    ICounter* counter = nullptr;
    ASSERT_EQ(byPath->CreateInstance(nullptr, IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
    counter->Release();
    byPath->Release();
    byName->Release();
}

TEST(ComModules, FailsCleanlyForWhatIsNoServer) {
    const auto notALibrary = TestProgramFolder::Path() / "notes.so";
    // Writes plain text under a library-like name, so the loader must reject the file's content
    // and not only a missing file.
    std::ofstream(notALibrary) << "plain text";
    const struct {
        std::wstring path;
        CLSID clsid;
        HRESULT expected;
    } cases[] = {
        {L"/nonexistent/folder/libMissing.so", CLSID_Counter, CO_E_DLLNOTFOUND},
        {L"libNoSuchModule.so", CLSID_Counter, CO_E_DLLNOTFOUND},
        {L"libc.so.6", CLSID_Counter, CO_E_DLLNOTFOUND},
        {notALibrary.wstring(), CLSID_Counter, CO_E_DLLNOTFOUND},
        {L"", CLSID_Counter, E_INVALIDARG},
        {NonServerLibraryPath(), CLSID_Counter, CO_E_ERRORINDLL},
        {TestServerPath(), IID_ICounter, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const auto& c : cases) {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(ClassObjectFrom(c.path, c.clsid, &factory), c.expected) << std::filesystem::path(c.path);
    }
    // A null output pointer is expected to give E_POINTER.
    EXPECT_EQ(CoGetClassObjectFromModule(TestServerPath().c_str(), CLSID_Counter, IID_IClassFactory, nullptr), E_POINTER);
}

}  // namespace
