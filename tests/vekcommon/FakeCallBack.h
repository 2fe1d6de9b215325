#pragma once
// A main window's callback as the tests see it: it writes down each call as
// "Name(arg,arg,...)" and answers with the result it is given. Like the main
// windows, it lives on the stack and only counts references to show them.
#include "vekcommon.h"

#include <string>
#include <vector>

class FakeCallBack final : public ICallBack {
public:
    // The knowledge-base excerpt that Chat2KnowBase hands out.
    struct Excerpt {
        LONG userId = 0;
        std::wstring fromName, toName, content;
    };

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; }

    HRESULT Fire_ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) override;
    HRESULT Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) override;
    HRESULT Fire_CallVisitor(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_MessageBoxEx(BSTR bstrText, BSTR bstrCaption, LONG lType) override;
    HRESULT Fire_ReviseVisitorInfo(BSTR webId) override;
    HRESULT Fire_RevisedVisitorInfo(BSTR webId, BSTR webname) override;
    HRESULT Chat2KnowBase(LONG* cUserid, BSTR* fromName, BSTR* toName, BSTR* content) override;
    HRESULT OpenChat2KnowBaseWin(LONG cUserid, BSTR fromName, BSTR toName, BSTR content) override;
    HRESULT OpenViewChat2KnowBaseWin(LONG kbId) override;
    HRESULT CloseChat2KnowBaseWin() override;

    void Answer(HRESULT result) { answer_ = result; }
    // Without an excerpt Chat2KnowBase sets nothing.
    void Offer(const Excerpt& excerpt);
    const std::vector<std::wstring>& calls() const { return calls_; }
    // The string pointers of the last call, as received.
    const std::vector<BSTR>& lastTexts() const { return lastTexts_; }
    ULONG references() const { return references_; }

private:
    template <typename... Args>
    HRESULT Record(const wchar_t* name, Args... args);

    HRESULT answer_ = S_OK;
    bool offering_ = false;
    Excerpt excerpt_;
    std::vector<std::wstring> calls_;
    std::vector<BSTR> lastTexts_;
    ULONG references_ = 0;
};
