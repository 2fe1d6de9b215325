#include "FakeCallBack.h"

namespace {

std::wstring Shown(LONG value) { return std::to_wstring(value); }

std::wstring Shown(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L"<null>"; }

void KeepIfText(std::vector<BSTR>& texts, LONG) {}

void KeepIfText(std::vector<BSTR>& texts, BSTR text) { texts.push_back(text); }

}  // namespace

template <typename... Args>
HRESULT FakeCallBack::Record(const wchar_t* name, Args... args) {
    std::wstring call = std::wstring(name) + L"(";
    std::wstring separator;
    ((call += separator + Shown(args), separator = L","), ...);
    calls_.push_back(call + L")");
    lastTexts_.clear();
    (KeepIfText(lastTexts_, args), ...);
    return answer_;
}

HRESULT FakeCallBack::QueryInterface(REFIID iid, void** object) {
    if (iid != IID_IUnknown && iid != IID_ICallBack) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<ICallBack*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeCallBack::Fire_ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) {
    return Record(L"Fire_ChangeTab", tabindex, menuLevel1, menuLevel2);
}

HRESULT FakeCallBack::Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) {
    return Record(L"Fire_ShowKBDetail", title, content, left, top);
}

HRESULT FakeCallBack::Fire_CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Record(L"Fire_CallVisitor", visitorId, userId, managerId, chatId, webId);
}

HRESULT FakeCallBack::Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Record(L"Fire_SuperviseUser", visitorId, userId, managerId, chatId, webId);
}

HRESULT FakeCallBack::Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Record(L"Fire_InsertDialog", visitorId, userId, managerId, chatId, webId);
}

HRESULT FakeCallBack::Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Record(L"Fire_InterruptDialog", visitorId, userId, managerId, chatId, webId);
}

HRESULT FakeCallBack::Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Record(L"Fire_TurnDialog", visitorId, userId, managerId, chatId, webId);
}

HRESULT FakeCallBack::Fire_MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) {
    return Record(L"Fire_MessageBoxEx", bstrText, bstrCaption, lType);
}

HRESULT FakeCallBack::Fire_ReviseVisitorInfo(BSTR webId) { return Record(L"Fire_ReviseVisitorInfo", webId); }

HRESULT FakeCallBack::Fire_RevisedVisitorInfo(BSTR webId, BSTR webname) {
    return Record(L"Fire_RevisedVisitorInfo", webId, webname);
}

HRESULT FakeCallBack::Chat2KnowBase(LONG* cUserid, BSTR* fromName, BSTR* toName, BSTR* content) {
    if (offering_) {
        *cUserid = excerpt_.userId;
        *fromName = excerpt_.fromName.data();
        *toName = excerpt_.toName.data();
        *content = excerpt_.content.data();
    }
    return Record(L"Chat2KnowBase");
}

HRESULT FakeCallBack::OpenChat2KnowBaseWin(LONG cUserid, BSTR fromName, BSTR toName, BSTR content) {
    return Record(L"OpenChat2KnowBaseWin", cUserid, fromName, toName, content);
}

HRESULT FakeCallBack::OpenViewChat2KnowBaseWin(LONG kbId) { return Record(L"OpenViewChat2KnowBaseWin", kbId); }

HRESULT FakeCallBack::CloseChat2KnowBaseWin() { return Record(L"CloseChat2KnowBaseWin"); }

void FakeCallBack::Offer(const Excerpt& excerpt) {
    excerpt_ = excerpt;
    offering_ = true;
}
