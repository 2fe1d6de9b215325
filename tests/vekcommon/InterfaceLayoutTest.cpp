// Callers built elsewhere reach the methods by their place in the vtable, so
// the places are part of the contract.
#include "vekcommon.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The vtable slot that a pointer to a virtual member names. In the Itanium C++
// ABI such a pointer holds 1 plus the slot's byte offset in the vtable.
template <typename Method>
std::ptrdiff_t SlotOf(Method method) {
    static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t representation[2];
    std::memcpy(representation, &method, sizeof(method));
    EXPECT_EQ(representation[0] % static_cast<std::ptrdiff_t>(sizeof(void*)), 1) << "not a virtual member";
    return (representation[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(VekCommonInterfaces, IdentifiersAreTheContracts) {
    EXPECT_EQ(GuidToString(CLSID_Comm), "{A43945BA-9BE8-409C-9C9C-5833E23238CA}");
    EXPECT_EQ(GuidToString(IID_IComm), "{36681E89-E423-4766-89D4-B1F7D52C3490}");
    EXPECT_EQ(GuidToString(IID_ICallBack), "{D9C4B7DE-EBCD-4734-B691-C7754D4461C8}");
    EXPECT_EQ(GuidToString(LIBID_vekcommonLib), "{0B004CC6-3FEA-42D1-9DD3-FCFE09BC7781}");
}

TEST(VekCommonInterfaces, ICommMethodsFollowIDispatchInOrder) {
    const std::ptrdiff_t vtableSlots[] = {
        SlotOf(&IComm::QueryInterface), SlotOf(&IComm::AddRef), SlotOf(&IComm::Release),
        SlotOf(&IComm::GetTypeInfoCount), SlotOf(&IComm::GetTypeInfo), SlotOf(&IComm::GetIDsOfNames),
        SlotOf(&IComm::Invoke), SlotOf(&IComm::Advise), SlotOf(&IComm::Unadvise),
        SlotOf(&IComm::ChangeTab), SlotOf(&IComm::ShowKBDetail), SlotOf(&IComm::CallVisitor),
        SlotOf(&IComm::SuperviseUser), SlotOf(&IComm::InsertDialog), SlotOf(&IComm::InterruptDialog),
        SlotOf(&IComm::TurnDialog), SlotOf(&IComm::MessageBoxEx), SlotOf(&IComm::ReviseVisitorInfo),
        SlotOf(&IComm::RevisedVisitorInfo), SlotOf(&IComm::Chat2KBLoaded), SlotOf(&IComm::OpenChat2KnowBaseWin),
        SlotOf(&IComm::OpenViewChat2KnowBaseWin), SlotOf(&IComm::CloseChat2KnowBaseWin),
    };
    for (std::ptrdiff_t expected = 0; expected < std::ssize(vtableSlots); ++expected) EXPECT_EQ(vtableSlots[expected], expected);
}

TEST(VekCommonInterfaces, ICallBackMethodsFollowIUnknownInOrder) {
    const std::ptrdiff_t vtableSlots[] = {
        SlotOf(&ICallBack::QueryInterface), SlotOf(&ICallBack::AddRef), SlotOf(&ICallBack::Release),
        SlotOf(&ICallBack::Fire_ChangeTab), SlotOf(&ICallBack::Fire_ShowKBDetail),
        SlotOf(&ICallBack::Fire_CallVisitor), SlotOf(&ICallBack::Fire_SuperviseUser),
        SlotOf(&ICallBack::Fire_InsertDialog), SlotOf(&ICallBack::Fire_InterruptDialog),
        SlotOf(&ICallBack::Fire_TurnDialog), SlotOf(&ICallBack::Fire_MessageBoxEx),
        SlotOf(&ICallBack::Fire_ReviseVisitorInfo), SlotOf(&ICallBack::Fire_RevisedVisitorInfo),
        SlotOf(&ICallBack::Chat2KnowBase), SlotOf(&ICallBack::OpenChat2KnowBaseWin),
        SlotOf(&ICallBack::OpenViewChat2KnowBaseWin), SlotOf(&ICallBack::CloseChat2KnowBaseWin),
    };
    for (std::ptrdiff_t expected = 0; expected < std::ssize(vtableSlots); ++expected) EXPECT_EQ(vtableSlots[expected], expected);
}

}  // namespace
