/*
 * Declares Comm, the object that page scripts talk to. It implements IComm, dual through
 * IDispatch, and IObjectWithSite through CObjectWithSite. Its lifetime is set by the reference
 * count alone: the count starts at 1 for the creator, and Release deletes the object when it
 * reaches zero. Every script method goes to the single callback held in callBack_.
 */
#pragma once
// Comm, the one object of vekcommon: carries each call of a page script to the
// main window's advised callback.
#include "CCallBackSlot.h"
#include "CObjectWithSite.h"
#include "vekcommon.h"

#include <atomic>

class CComm final : public IComm, public CObjectWithSite {
public:
    // Starts with one reference, the creator's.
    CComm() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The factory reads this to tell whether only its own reference is left. Another thread may
    // change the value right after it is read.
    ULONG References() const { return references_; }

    // There is no type information object: scripts find the methods by name.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT Advise(ICallBack* pCallBack, LONG* pdwCookie) override;
    HRESULT Unadvise(LONG dwCookie) override;
    HRESULT ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) override;
    HRESULT ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) override;
    HRESULT CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) override;
    HRESULT ReviseVisitorInfo(BSTR webId) override;
    HRESULT RevisedVisitorInfo(BSTR webId, BSTR webname) override;
    HRESULT Chat2KBLoaded(VARIANT scriptCallback) override;
    HRESULT OpenChat2KnowBaseWin(BSTR cUserid, BSTR fromName, BSTR toName, BSTR content) override;
    HRESULT OpenViewChat2KnowBaseWin(BSTR kbId) override;
    HRESULT CloseChat2KnowBaseWin() override;

private:
    // Private so that only Release, at zero, can destroy the object; a stack instance or a direct
    // delete will not compile.
    ~CComm() = default;

    // Atomic so that AddRef and Release from different threads do not lose counts.
    std::atomic<ULONG> references_{1};
    // Holds the advised callback without a reference of its own.
    CCallBackSlot callBack_;
};
