// vekcommon registers itself in the program folder, and every creation of
// Comm in a process, by class or by either ProgID, yields the one object.
#include "CComBSTR.h"
#include "ComRuntime.h"
#include "FakeCallBack.h"
#include "FakeScript.h"
#include "TestProgramFolder.h"
#include "VekCommonModule.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string RegistryText() {
    std::ifstream file(TestProgramFolder::Path() / "com-registry.ini");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

IUnknown* CreateByProgId(const wchar_t* progId) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId;
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    return object;
}

IClassFactory* ClassObject() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(CoGetClassObjectFromModule(VekCommonPath().c_str(), CLSID_Comm, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
}

TEST(VekCommonRegistration, RecordsItsOwnAbsolutePathAndBothProgIds) {
    RegisterVekCommon();
    const auto module = std::filesystem::canonical(std::filesystem::path(VekCommonPath()));
    EXPECT_NE(RegistryText().find("Module=" + module.string() + "\n"), std::string::npos) << RegistryText();
    for (const wchar_t* progId : {L"vekcommon.Comm.1", L"vekcommon.Comm"}) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId;
        EXPECT_EQ(clsid, CLSID_Comm) << progId;
    }
}

TEST(VekCommonRegistration, EveryCreationYieldsTheOneObject) {
    RegisterVekCommon();
    Held<IComm> byClass(CreateComm());
    Held<IUnknown> byProgId(CreateByProgId(L"vekcommon.Comm"));
    Held<IUnknown> byVersionedProgId(CreateByProgId(L"vekcommon.Comm.1"));
    Held<IUnknown> identity;
    ASSERT_EQ(byClass->QueryInterface(IID_IUnknown, identity.out()), S_OK);
    EXPECT_EQ(byProgId.get(), identity.get());
    EXPECT_EQ(byVersionedProgId.get(), identity.get());

    FakeCallBack callBack;
    LONG cookie = 0;
    ASSERT_EQ(byClass->Advise(&callBack, &cookie), S_OK);
    Held<IComm> second;
    ASSERT_EQ(byProgId->QueryInterface(IID_IComm, second.out()), S_OK);
    EXPECT_EQ(second->ReviseVisitorInfo(CComBSTR(L"w1")), S_OK);
    EXPECT_EQ(callBack.calls(), std::vector<std::wstring>{L"Fire_ReviseVisitorInfo(w1)"});
    EXPECT_EQ(second->Unadvise(cookie), S_OK);
}

TEST(VekCommonRegistration, UnregisteredNamesNoLongerResolve) {
    RegisterVekCommon();
    ASSERT_EQ(UnregisterServerModule(VekCommonPath().c_str()), S_OK);
    for (const wchar_t* progId : {L"vekcommon.Comm.1", L"vekcommon.Comm"}) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), CO_E_CLASSSTRING) << progId;
    }
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

TEST(VekCommonRegistration, ClassObjectRefusesWhatItCannotMake) {
    Held<IClassFactory> factory(ClassObject());
    ASSERT_NE(factory.get(), nullptr);
    FakeScript outer;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    IClassFactory* other = nullptr;
    EXPECT_EQ(CoGetClassObjectFromModule(VekCommonPath().c_str(), IID_IComm, IID_IClassFactory, reinterpret_cast<void**>(&other)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
}

TEST(VekCommonRegistration, CommAnswersForItsInterfacesOnly) {
    RegisterVekCommon();
    Held<IComm> comm(CreateComm());
    const struct {
        IID iid;
        HRESULT expected;
    } cases[] = {
        {IID_IUnknown, S_OK}, {IID_IDispatch, S_OK}, {IID_IComm, S_OK}, {IID_IObjectWithSite, S_OK},
        {IID_ICallBack, E_NOINTERFACE}, {IID_IClassFactory, E_NOINTERFACE},
        {IID_IConnectionPointContainer, E_NOINTERFACE}, {LIBID_vekcommonLib, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        IUnknown* object = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(comm->QueryInterface(c.iid, reinterpret_cast<void**>(&object)), c.expected) << GuidToString(c.iid);
        if (c.expected == S_OK) {
            object->Release();
        } else {
            EXPECT_EQ(object, nullptr) << GuidToString(c.iid);
        }
    }
    EXPECT_EQ(comm->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(VekCommonRegistration, CommKeepsTheSiteItIsGiven) {
    RegisterVekCommon();
    Held<IObjectWithSite> withSite;
    {
        Held<IComm> comm(CreateComm());
        ASSERT_EQ(comm->QueryInterface(IID_IObjectWithSite, withSite.out()), S_OK);
    }
    FakeScript site;
    IUnknown* given = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, reinterpret_cast<void**>(&given)), E_FAIL);
    EXPECT_EQ(given, nullptr);
    ASSERT_EQ(withSite->SetSite(&site), S_OK);
    EXPECT_EQ(site.references(), 1u);
    ASSERT_EQ(withSite->GetSite(IID_IDispatch, reinterpret_cast<void**>(&given)), S_OK);
    EXPECT_EQ(given, static_cast<IUnknown*>(&site));
    given->Release();
    EXPECT_EQ(withSite->GetSite(IID_ICallBack, reinterpret_cast<void**>(&given)), E_NOINTERFACE);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, nullptr), E_POINTER);
    ASSERT_EQ(withSite->SetSite(nullptr), S_OK);
    EXPECT_EQ(site.references(), 0u);
}

TEST(VekCommonRegistration, ModuleMayUnloadOnlyWhenNothingHoldsIt) {
    RegisterVekCommon();
    Held<IClassFactory> factory(ClassObject());
    EXPECT_EQ(VekCommonCanUnloadNow(), S_OK);
    {
        Held<IComm> comm(CreateComm());
        EXPECT_EQ(VekCommonCanUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(VekCommonCanUnloadNow(), S_OK) << "the object itself stays for the next creation";
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(VekCommonCanUnloadNow(), S_FALSE);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(VekCommonCanUnloadNow(), S_OK);
}

}  // namespace
