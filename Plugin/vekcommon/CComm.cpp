/*
 * Implements Comm's COM plumbing and the methods that page scripts call. Calls arrive either
 * through the vtable or through Invoke by way of CommDispatch, and the page-facing methods pass
 * their arguments to the one callback in callBack_. Text ids are first read as numbers with
 * LeadingNumber. With no callback advised, the forwarding methods do nothing and return S_FALSE.
 * Chat2KBLoaded works the other way round: it pulls an excerpt from the callback and pushes it
 * into a script function.
 */
#include "CComm.h"

#include "CComVariant.h"
#include "CommDispatch.h"
#include "LeadingNumber.h"

namespace {

// The conversation excerpt that the main window prepared for the knowledge
// base. The texts belong to the callback.
struct KnowledgeExcerpt {
    // Each field keeps this default when the callback does not write it.
    LONG userId = 0;
    BSTR fromName = const_cast<BSTR>(L"");
    BSTR toName = const_cast<BSTR>(L"");
    BSTR content = const_cast<BSTR>(L"");
};

KnowledgeExcerpt AskForExcerpt(ICallBack& callBack) {
    KnowledgeExcerpt excerpt;
    // The excerpt is returned by value, but its BSTRs still point into the callback's storage,
    // which the contract keeps valid only until the callback's next call.
    callBack.Chat2KnowBase(&excerpt.userId, &excerpt.fromName, &excerpt.toName, &excerpt.content);
    return excerpt;
}

// Calls script(userId, fromName, toName, content); what the script does is its own affair.
void CallScript(IDispatch& script, const KnowledgeExcerpt& excerpt) {
    // Holds the script object for the whole of Invoke, so it stays alive even if the call drops
    // the last outside reference to it.
    script.AddRef();
    // DISPPARAMS lists arguments last first, so content comes first here and userId last. The
    // script still receives them as (userId, fromName, toName, content).
    CComVariant arguments[] = {CComVariant(excerpt.content), CComVariant(excerpt.toName),
                               CComVariant(excerpt.fromName), CComVariant(excerpt.userId)};
    arguments[3].vt = VT_INT;  // the same 32 bits, passed as a plain int
    DISPPARAMS params{arguments, nullptr, 4, 0};
    CComVariant result;
    // DISPID_VALUE calls the function object itself; whatever it returns in result is discarded.
    script.Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    script.Release();
}

}  // namespace

HRESULT CComm::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // IUnknown and IDispatch both answer with the IComm pointer, so every query for them yields
    // the same identity. IObjectWithSite answers with the separate base subobject.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IComm) {
        *object = static_cast<IComm*>(this);
    } else if (iid == IID_IObjectWithSite) {
        *object = static_cast<IObjectWithSite*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Each successful query adds a reference that the caller must Release.
    AddRef();
    return S_OK;
}

ULONG CComm::AddRef() { return ++references_; }

ULONG CComm::Release() {
    // The new count is kept in a local because no member may be read after delete this.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT CComm::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CComm::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CComm::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) {
    // The iid and locale are not used, so names resolve the same way for every locale.
    return CommDispatch::GetIDsOfNames(names, nameCount, ids);
}

HRESULT CComm::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    // Only the HRESULT comes back; nothing is written to result or exception.
    return CommDispatch::Invoke(*this, member, flags, params, argumentError);
}

// The callback is stored without AddRef, so its owner must Unadvise before releasing it.
HRESULT CComm::Advise(ICallBack* pCallBack, LONG* pdwCookie) { return callBack_.Advise(pCallBack, pdwCookie); }

HRESULT CComm::Unadvise(LONG dwCookie) { return callBack_.Unadvise(dwCookie); }

HRESULT CComm::ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) {
    // Fire returns the callback's own HRESULT, so a failure from Fire_ChangeTab reaches the script
    // unchanged.
    return callBack_.Fire(&ICallBack::Fire_ChangeTab, tabindex, menuLevel1, menuLevel2);
}

HRESULT CComm::ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) {
    return callBack_.Fire(&ICallBack::Fire_ShowKBDetail, title, content, left, top);
}

HRESULT CComm::CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return callBack_.Fire(&ICallBack::Fire_CallVisitor, visitorId, userId, managerId, chatId, webId);
}

HRESULT CComm::SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return callBack_.Fire(&ICallBack::Fire_SuperviseUser, visitorId, userId, managerId, chatId, webId);
}

HRESULT CComm::InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return callBack_.Fire(&ICallBack::Fire_InsertDialog, visitorId, userId, managerId, chatId, webId);
}

HRESULT CComm::InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return callBack_.Fire(&ICallBack::Fire_InterruptDialog, visitorId, userId, managerId, chatId, webId);
}

HRESULT CComm::TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return callBack_.Fire(&ICallBack::Fire_TurnDialog, visitorId, userId, managerId, chatId, webId);
}

HRESULT CComm::MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) {
    return callBack_.Fire(&ICallBack::Fire_MessageBoxEx, bstrText, bstrCaption, lType);
}

HRESULT CComm::ReviseVisitorInfo(BSTR webId) { return callBack_.Fire(&ICallBack::Fire_ReviseVisitorInfo, webId); }

HRESULT CComm::RevisedVisitorInfo(BSTR webId, BSTR webname) {
    return callBack_.Fire(&ICallBack::Fire_RevisedVisitorInfo, webId, webname);
}

HRESULT CComm::Chat2KBLoaded(VARIANT scriptCallback) {
    ICallBack* callBack = callBack_.Current();
    // With no callback there is no excerpt, so the script function is not called either.
    if (!callBack) return S_FALSE;
    const KnowledgeExcerpt excerpt = AskForExcerpt(*callBack);
    // The excerpt is requested even when scriptCallback is not a dispatch object. Only a non-null
    // VT_DISPATCH is called, and the result is S_OK either way.
    if (scriptCallback.vt == VT_DISPATCH && scriptCallback.pdispVal) CallScript(*scriptCallback.pdispVal, excerpt);
    return S_OK;
}

HRESULT CComm::OpenChat2KnowBaseWin(BSTR cUserid, BSTR fromName, BSTR toName, BSTR content) {
    // cUserid " 42abc" reaches the callback as 42, and text with no leading digits reaches it as
    // 0. Tell answers S_OK whatever the callback returns.
    return callBack_.Tell(&ICallBack::OpenChat2KnowBaseWin, LeadingNumber(cUserid), fromName, toName, content);
}

HRESULT CComm::OpenViewChat2KnowBaseWin(BSTR kbId) {
    return callBack_.Tell(&ICallBack::OpenViewChat2KnowBaseWin, LeadingNumber(kbId));
}

HRESULT CComm::CloseChat2KnowBaseWin() { return callBack_.Tell(&ICallBack::CloseChat2KnowBaseWin); }
