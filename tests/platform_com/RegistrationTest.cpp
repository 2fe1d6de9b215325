/*
 * Tests registration of the test server in com-registry.ini in the test's program folder, and
 * object creation by class and by ProgID through that file. RegistryText and WriteRegistry read
 * and overwrite the file directly. This lets tests inspect what DllRegisterServer wrote and feed
 * in hand-made or malformed entries. CreateCounter fills its output with a non-null value so
 * failures can be checked for clearing it, and it releases the object on success. The first checks
 * of UnregisteredClassIsNotCreated show that each test starts with no entry for the Counter.
 */
#include "ComRegistration.h"
#include "ComRuntime.h"
#include "CounterContract.h"
#include "TestProgramFolder.h"
#include "TestServerModule.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A class id other than the Counter's. It shows that registering or removing the Counter leaves
// other entries alone.
constexpr CLSID kOtherClass = MakeGuid("{0D5E1C7A-2B44-4F61-8A39-7C0E9D2F1B55}");

std::filesystem::path RegistryFile() { return TestProgramFolder::Path() / "com-registry.ini"; }

std::string RegistryText() {
    std::ifstream file(RegistryFile());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteRegistry(const std::string& text) { std::ofstream(RegistryFile()) << text; }

// Builds a class section in the file's format: a header line naming the Counter's class id as
// GuidToString gives it, then a Module= line with the path.
std::string ClassSection(const std::string& module) {
    return "[CLSID\\" + GuidToString(CLSID_Counter) + "]\nModule=" + module + "\n";
}

HRESULT CreateCounter(DWORD context = CLSCTX_INPROC_SERVER) {
    // 1 is never a real object pointer, so a failure that did not write the output shows up in the
    // check below.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    const HRESULT hr = CoCreateInstance(CLSID_Counter, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&object));
    if (SUCCEEDED(hr)) {
        object->Release();
    } else {
        EXPECT_EQ(object, nullptr) << "a failed creation clears the result";
    }
    return hr;
}

TEST(ComRegistration, ServerRecordsItsOwnAbsolutePathAndProgIds) {
    RegisterTestServer();
    const std::string text = RegistryText();
    // canonical resolves links and relative parts, so the file must hold the fully resolved path
    // of the server.
    const auto module = std::filesystem::canonical(std::filesystem::path(TestServerPath()));
    EXPECT_NE(text.find("Module=" + module.string() + "\n"), std::string::npos) << text;
    // The third spelling differs only in letter case, so ProgID lookup must ignore case.
    for (const wchar_t* progId : {L"ComTest.Counter.1", L"ComTest.Counter", L"comtest.COUNTER"}) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_Counter);
    }
}

TEST(ComRegistration, CreatesByClassAndByProgId) {
    RegisterTestServer();
    EXPECT_EQ(CreateCounter(), S_OK);
    // CLSCTX_ALL includes the in-process context, so the in-process server still matches.
    EXPECT_EQ(CreateCounter(CLSCTX_ALL), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"ComTest.Counter", &clsid), S_OK);
    ICounter* counter = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
    counter->Release();
}

TEST(ComRegistration, UnregisteredClassIsNotCreated) {
    EXPECT_EQ(CreateCounter(), REGDB_E_CLASSNOTREG);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"ComTest.Counter", &clsid), CO_E_CLASSSTRING);

    RegisterTestServer();
    EXPECT_EQ(UnregisterServerModule(TestServerPath().c_str()), S_OK);
    EXPECT_EQ(CreateCounter(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(L"ComTest.Counter.1", &clsid), CO_E_CLASSSTRING);
    // A second unregistration finds nothing left to remove and reports S_FALSE instead of an
    // error.
    EXPECT_EQ(UnregisterServerModule(TestServerPath().c_str()), S_FALSE);
}

TEST(ComRegistration, OnlyInProcessServersExist) {
    RegisterTestServer();
    // Without CLSCTX_INPROC_SERVER in the mask, no registered kind of server matches, so the class
    // counts as not registered.
    EXPECT_EQ(CreateCounter(CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER), REGDB_E_CLASSNOTREG);
}

TEST(ComRegistration, OtherClassesKeepTheirEntries) {
    ASSERT_EQ(RegisterClassEntry(kOtherClass, "Other.Thing", "/opt/other/libother.so"), S_OK);
    RegisterTestServer();
    ASSERT_EQ(UnregisterServerModule(TestServerPath().c_str()), S_OK);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"Other.Thing", &clsid), S_OK);
    EXPECT_EQ(clsid, kOtherClass);

    ASSERT_EQ(RegisterClassEntry(kOtherClass, "Other.Renamed", "/opt/other/libother.so"), S_OK);
    // Registering the same class again with a new ProgID removes the old ProgID's mapping.
    EXPECT_EQ(CLSIDFromProgID(L"Other.Thing", &clsid), CO_E_CLASSSTRING) << "registering again replaces the ProgID";
    EXPECT_EQ(CLSIDFromProgID(L"Other.Renamed", &clsid), S_OK);
}

TEST(ComRegistration, RefusesEntriesThatCouldNotBeReadBack) {
    const struct {
        std::string progId;
        std::filesystem::path module;
        std::string currentProgId;
    } cases[] = {
        {"Ok.Name", "relative/libx.so", ""},
        {"Ok.Name", "", ""},
        {"Ok.Name", "/opt/x/lib\nx.so", ""},
        {"", "/opt/x/libx.so", ""},
        {"Bad=Name", "/opt/x/libx.so", ""},
        {"[Bad]", "/opt/x/libx.so", ""},
        {"Bad\nName", "/opt/x/libx.so", ""},
        {"Ok.Name", "/opt/x/libx.so", "Bad=Current"},
    };
    for (const auto& c : cases) {
        // Each case holds a value the file could not carry back intact. These are a relative or
        // empty module path, an embedded newline, an empty ProgID, an '=' or brackets in a name,
        // or a bad current ProgID.
        EXPECT_EQ(RegisterClassEntry(kOtherClass, c.progId, c.module, c.currentProgId), E_INVALIDARG) << c.progId << c.module;
    }
    // Rejected entries are refused before anything is written, so the registry file is never
    // created.
    EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
}

TEST(ComRegistration, LoadsOnlyTheModuleTheFileNames) {
    const auto serverFile = std::filesystem::path(TestServerPath()).filename().string();
    const struct {
        std::string module;
        HRESULT expected;
    } cases[] = {
        {serverFile, CO_E_DLLNOTFOUND},
        {"/nonexistent/" + serverFile, CO_E_DLLNOTFOUND},
        {std::filesystem::path(NonServerLibraryPath()).string(), CO_E_ERRORINDLL},
        {std::filesystem::path(TestServerPath()).string(), S_OK},
    };
    for (const auto& c : cases) {
        // Each case overwrites the whole file, so no earlier case's entry remains.
        WriteRegistry(ClassSection(c.module));
        EXPECT_EQ(CreateCounter(), c.expected) << c.module;
    }
}

TEST(ComRegistration, SkipsLinesItDoesNotUnderstand) {
    // The junk lines and the section with an unparsable class id come before the valid section and
    // are skipped. The ProgID line has no class id as its value, so the name stays unmapped and
    // lookup gives CO_E_CLASSSTRING while creation by class still works.
    WriteRegistry("garbage\n[CLSID\\{not a guid}]\nModule=/x.so\n[ProgID]\nComTest.Counter=nonsense\n" +
                  ClassSection(std::filesystem::path(TestServerPath()).string()));
    EXPECT_EQ(CreateCounter(), S_OK);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"ComTest.Counter", &clsid), CO_E_CLASSSTRING);
}

TEST(ComRegistration, InitializeCountsPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A second CoInitialize on the same thread only raises a count and reports S_FALSE.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    // This third call has no matching CoInitialize. The next CoInitialize returning S_OK shows the
    // count was left at zero.
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

}  // namespace
