#pragma once
// The contract of vekcommon, the bridge between the scripts of the pages that
// the main windows show and the main windows themselves.
//
// A page script creates "vekcommon.Comm" and calls IComm, through IDispatch by
// name. There is one Comm object per process: the main window creates it at
// start-up and hands it its ICallBack with Advise, and every IComm call is
// carried to that callback.
#include "ComInterfaces.h"

// Type library vekcommonLib 1.0.
inline constexpr GUID LIBID_vekcommonLib = MakeGuid("{0B004CC6-3FEA-42D1-9DD3-FCFE09BC7781}");
inline constexpr CLSID CLSID_Comm = MakeGuid("{A43945BA-9BE8-409C-9C9C-5833E23238CA}");
inline constexpr IID IID_IComm = MakeGuid("{36681E89-E423-4766-89D4-B1F7D52C3490}");
inline constexpr IID IID_ICallBack = MakeGuid("{D9C4B7DE-EBCD-4734-B691-C7754D4461C8}");

// What the main windows implement. The strings of the Fire_ methods belong to
// the caller: copy what you keep, free nothing. The [out] strings of
// Chat2KnowBase stay yours and must stay valid until your next call; the caller
// copies them. Comm keeps no reference to the callback: Unadvise before it goes.
struct ICallBack : IUnknown {
    virtual HRESULT Fire_ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) = 0;
    virtual HRESULT Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) = 0;
    virtual HRESULT Fire_CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT Fire_MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) = 0;
    virtual HRESULT Fire_ReviseVisitorInfo(BSTR webId) = 0;
    virtual HRESULT Fire_RevisedVisitorInfo(BSTR webId, BSTR webname) = 0;
    virtual HRESULT Chat2KnowBase(LONG* cUserid, BSTR* fromName, BSTR* toName, BSTR* content) = 0;
    virtual HRESULT OpenChat2KnowBaseWin(LONG cUserid, BSTR fromName, BSTR toName, BSTR content) = 0;
    virtual HRESULT OpenViewChat2KnowBaseWin(LONG kbId) = 0;
    virtual HRESULT CloseChat2KnowBaseWin() = 0;

protected:
    ~ICallBack() = default;
};

// What page scripts call. Dual: the dispatch identifier of each method is its
// place in this list, from 1 (Advise) to 16 (CloseChat2KnowBaseWin).
struct IComm : IDispatch {
    // The cookie is always 1; a later Advise replaces the earlier callback.
    virtual HRESULT Advise(ICallBack* pCallBack, LONG* pdwCookie) = 0;
    // Any cookie of 1 or more clears the one callback.
    virtual HRESULT Unadvise(LONG dwCookie) = 0;
    virtual HRESULT ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) = 0;
    virtual HRESULT ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) = 0;
    virtual HRESULT CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) = 0;
    virtual HRESULT MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) = 0;
    virtual HRESULT ReviseVisitorInfo(BSTR webId) = 0;
    virtual HRESULT RevisedVisitorInfo(BSTR webId, BSTR webname) = 0;
    // Asks the callback for the excerpt and calls the script function
    // scriptCallback(userId, fromName, toName, content) with it.
    virtual HRESULT Chat2KBLoaded(VARIANT scriptCallback) = 0;
    virtual HRESULT OpenChat2KnowBaseWin(BSTR cUserid, BSTR fromName, BSTR toName, BSTR content) = 0;
    virtual HRESULT OpenViewChat2KnowBaseWin(BSTR kbId) = 0;
    virtual HRESULT CloseChat2KnowBaseWin() = 0;

protected:
    ~IComm() = default;
};
