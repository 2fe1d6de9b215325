/*
 * Builds a static table of IComm's script methods. Each entry holds a dispatch id, a name,
 * argument kinds derived from the C++ parameter types, and a caller made for that method.
 * GetIDsOfNames looks names up in the table. Invoke looks the id up, has DispatchArguments convert
 * the DISPPARAMS against the entry's kinds, then calls the method through the IComm vtable.
 */
#include "CommDispatch.h"

#include "DispatchArguments.h"

#include <algorithm>
#include <wchar.h>
#include <span>
#include <string_view>
#include <utility>

namespace {

using Caller = HRESULT (*)(IComm&, const DispatchArguments&);

struct DispatchMember {
    DISPID id;
    const wchar_t* name;
    std::span<const ArgumentKind> kinds;
    Caller call;
};

template <typename Method>
struct MethodShape;

template <typename... Params>
struct MethodShape<HRESULT (IComm::*)(Params...)> {
    // A method with more parameters than converted_ has slots is rejected at compile time.
    static_assert(sizeof...(Params) <= DispatchArguments::kMostArguments);
    static constexpr std::array<ArgumentKind, sizeof...(Params)> kinds{KindOf<Params>()...};

    template <auto method>
    static HRESULT Call(IComm& comm, const DispatchArguments& arguments) {
        // Index expands alongside Params, so ChangeTab becomes comm.ChangeTab(As<LONG>(0),
        // As<LONG>(1), As<LONG>(2)).
        return CallWith<method>(comm, arguments, std::index_sequence_for<Params...>{});
    }

    template <auto method, std::size_t... Index>
    static HRESULT CallWith(IComm& comm, const DispatchArguments& arguments, std::index_sequence<Index...>) {
        return (comm.*method)(arguments.As<Params>(Index)...);
    }
};

template <auto method>
constexpr DispatchMember Member(DISPID id, const wchar_t* name) {
    using Shape = MethodShape<decltype(method)>;
    return {id, name, Shape::kinds, &Shape::template Call<method>};
}

// Ids run from 1 to 16 in vtable order, matching vekcommon.h. A new IComm method needs an entry
// here, or scripts cannot reach it.
const DispatchMember kMembers[] = {
    Member<&IComm::Advise>(1, L"Advise"),
    Member<&IComm::Unadvise>(2, L"Unadvise"),
    Member<&IComm::ChangeTab>(3, L"ChangeTab"),
    Member<&IComm::ShowKBDetail>(4, L"ShowKBDetail"),
    Member<&IComm::CallVisitor>(5, L"CallVisitor"),
    Member<&IComm::SuperviseUser>(6, L"SuperviseUser"),
    Member<&IComm::InsertDialog>(7, L"InsertDialog"),
    Member<&IComm::InterruptDialog>(8, L"InterruptDialog"),
    Member<&IComm::TurnDialog>(9, L"TurnDialog"),
    Member<&IComm::MessageBoxEx>(10, L"MessageBoxEx"),
    Member<&IComm::ReviseVisitorInfo>(11, L"ReviseVisitorInfo"),
    Member<&IComm::RevisedVisitorInfo>(12, L"RevisedVisitorInfo"),
    Member<&IComm::Chat2KBLoaded>(13, L"Chat2KBLoaded"),
    Member<&IComm::OpenChat2KnowBaseWin>(14, L"OpenChat2KnowBaseWin"),
    Member<&IComm::OpenViewChat2KnowBaseWin>(15, L"OpenViewChat2KnowBaseWin"),
    Member<&IComm::CloseChat2KnowBaseWin>(16, L"CloseChat2KnowBaseWin"),
};

const DispatchMember* MemberNamed(const wchar_t* name) {
    const auto found = std::ranges::find_if(kMembers, [name](const DispatchMember& member) {
        // A linear search that ignores case, so "changetab" finds ChangeTab.
        return ::wcscasecmp(member.name, name) == 0;
    });
    return found == std::end(kMembers) ? nullptr : found;
}

const DispatchMember* MemberWithId(DISPID id) {
    const auto found = std::ranges::find(kMembers, id, &DispatchMember::id);
    return found == std::end(kMembers) ? nullptr : found;
}

}  // namespace

HRESULT CommDispatch::GetIDsOfNames(LPOLESTR* names, UINT nameCount, DISPID* ids) {
    if (!names || !ids || nameCount == 0) return E_INVALIDARG;
    // Every slot is set to DISPID_UNKNOWN first, so a failed lookup leaves no stale ids.
    std::fill_n(ids, nameCount, DISPID_UNKNOWN);
    const DispatchMember* member = names[0] ? MemberNamed(names[0]) : nullptr;
    if (!member) return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    // When parameter names follow, ids[0] is still filled in, but the call reports failure.
    return nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT CommDispatch::Invoke(IComm& comm, DISPID id, WORD flags, DISPPARAMS* params, UINT* argumentError) {
    const DispatchMember* member = MemberWithId(id);
    // A call without the DISPATCH_METHOD bit, such as a plain property get, returns
    // DISP_E_MEMBERNOTFOUND.
    if (!member || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    const DISPPARAMS none;
    DispatchArguments arguments(params ? *params : none);
    const HRESULT converted = arguments.Convert(member->kinds, argumentError);
    if (FAILED(converted)) return converted;
    // The method runs only after every argument has converted.
    return member->call(comm, arguments);
}
