// The file panel's side of VekParcel's events: what its sink answers the
// component, and what reaches the page.
#include <gtest/gtest.h>

#include <stdexcept>

#include "chat/CFileDlg.h"
#include "chat/ChatMessages.h"
#include "chat/PanelEventSink.h"
#include "ChatPageFixture.h"
#include "CComVariant.h"
#include "VekParcel.h"

namespace {

struct SinkCase {
    const char* name;
    PanelEventSink::Handler handler;
    HRESULT answer;
};

TEST(PanelEventSink, AnswersWhatThePanelAnswersAndFailsWhatThrows) {
    const std::vector<SinkCase> cases{
        {"handled", [](DISPID, long long) { return S_OK; }, S_OK},
        {"not known", [](DISPID, long long) { return S_FALSE; }, S_FALSE},
        {"a standard exception", [](DISPID, long long) -> HRESULT { throw std::runtime_error("broken"); }, E_FAIL},
        {"anything else thrown", [](DISPID, long long) -> HRESULT { throw 5; }, E_FAIL},
    };
    for (const SinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelEventSink sink(DIID_IVekParcelEvents, c.handler);
        DISPPARAMS none{};
        EXPECT_EQ(sink.Invoke(PARCEL_PROGRESS, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), c.answer);
    }
}

// A page that counts the notices its file panel sends it.
class NoticeCountingPage : public CChatDlg {
public:
    int notices = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_FILE_NOTICE) ++notices;
        return CChatDlg::WindowProc(message, wParam, lParam);
    }
};

struct EventCase {
    const char* name;
    DISPID event;
    bool panelEnabled;
    HRESULT answer;
    int notices;
    bool offerShown;
};

// Events 1 to 7 are the component's; others are answered S_FALSE and change
// nothing. An offered file waits for the operator, unless the panel is
// disabled: then the component takes it as it is, and refuses to without a
// place to write it (answered E_FAIL).
TEST_F(ChatPageTest, TheFilePanelAnswersEachEventOfTheComponent) {
    const std::vector<EventCase> cases{
        {"before the first event", 0, true, S_FALSE, 0, false},
        {"after the last event", 8, true, S_FALSE, 0, false},
        {"the reserved event", PARCEL_NOTICE, true, S_OK, 1, false},
        {"an offer on a disabled panel", PARCEL_INCOMING, false, E_FAIL, 0, false},
        {"an offer", PARCEL_INCOMING, true, S_OK, 0, true},
    };
    strUserInfo* colleague = AddColleague(1004, L"李工");
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* counting = new NoticeCountingPage();
        ASSERT_TRUE(Open(counting, colleague));
        CFileDlg& panel = *page->GetFilePanel();
        ASSERT_TRUE(panel.HasComponent());
        panel.SetFilePath(L"plan.doc");
        panel.EnableWindow(c.panelEnabled ? TRUE : FALSE);
        CComVariant size(LONG{3});
        DISPPARAMS arguments{&size, nullptr, 1, 0};
        EXPECT_EQ(panel.EventSink()->Invoke(c.event, IID_NULL, 0, DISPATCH_METHOD, &arguments, nullptr, nullptr,
                                            nullptr),
                  c.answer);
        EXPECT_EQ(counting->notices, c.notices);
        EXPECT_EQ(DisplayText().Find(L"给您发送文件：plan.doc(另存为:拒绝)") != -1, c.offerShown);
        EXPECT_FALSE(panel.IsWindowVisible());
        page->DestroyWindow();
    }
}

}  // namespace
