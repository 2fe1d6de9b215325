// A visitor's card arriving at the page, the log of lines with odd keys and
// names, and the upload of a conversation to the knowledge base.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>

#include "ChatPageFixture.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "IniFile.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// Stands in for the main window on the bus: records what reaches it and
// takes over the upload buffers, as the main window does.
class MainOnTheBus : public CMsg {
public:
    MainOnTheBus() { CMsgProc::Instance()->SetMainWnd(this); }
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM) override {
        messages.push_back({message, wParam});
        if (message == WM_SET_CHAT2KNOWBASE) {
            const std::unique_ptr<char[]> buffer(reinterpret_cast<char*>(wParam));
            uploads.emplace_back(buffer.get(), 4 + std::strlen(buffer.get() + 4));
        }
        return true;
    }
    int Count(UINT message) const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [message](const auto& m) { return m.first == message; }));
    }

    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<std::string> uploads;
};

class ChatCardTest : public ChatPageTest {
protected:
    void SetUp() override {
        ChatPageTest::SetUp();
        visitor = AddVisitor("V1001", L"1_北京访客");
        ASSERT_TRUE(Open(visitor));
    }
    static std::string Card(const char* key, const wchar_t* name, int fields) {
        std::string text = Gbk(name);
        for (int i = 1; i < fields; ++i) text += "\x02" "f" + std::to_string(i);
        return Key(key) + text;
    }
    CString FirstHeader() const {
        CString text;
        page->GetDlgItemText(CChatDlg::IDC_HEADER_FIRST, text);
        return text;
    }

    MainOnTheBus bus;
    strWebInfo* visitor = nullptr;
};

TEST_F(ChatCardTest, ACompleteCardRenamesTheVisitorAndTellsTheMainWindow) {
    EXPECT_TRUE(Deliver(MSG_WEB_INFO, Card("V1001", L"张先生", 12)));
    EXPECT_TRUE(visitor->shownFlag);
    EXPECT_EQ(visitor->displayName, L"张先生");
    EXPECT_EQ(FirstHeader(), CString(L"张先生"));
    ASSERT_EQ(bus.messages.size(), 2u);
    EXPECT_EQ(bus.messages[0], (std::pair<UINT, WPARAM>{WM_PEER_UPDATED, reinterpret_cast<WPARAM>(visitor)}));
    EXPECT_EQ(bus.messages[1], (std::pair<UINT, WPARAM>{WM_SHOW_INFO, reinterpret_cast<WPARAM>(visitor)}));
}

TEST_F(ChatCardTest, ACardWithTheSameNameOnlySetsTheFlag) {
    EXPECT_TRUE(Deliver(MSG_WEB_INFO, Card("V1001", L"1_北京访客", 12)));
    EXPECT_TRUE(visitor->shownFlag);
    EXPECT_TRUE(bus.messages.empty());
}

struct ShortCardCase {
    const char* key;
    int fields;
};

// A card for another visitor or without its twelve fields is not taken and
// changes nothing, so another window or the main window gets it.
TEST_F(ChatCardTest, ShortOrForeignCardsAreNotTaken) {
    const ShortCardCase cases[] = {{"V1001", 11}, {"V1001", 13}, {"V1001", 1}, {"V2", 12}};
    for (const ShortCardCase& c : cases) {
        EXPECT_FALSE(Deliver(MSG_WEB_INFO, Card(c.key, L"张先生", c.fields))) << c.fields;
        EXPECT_FALSE(visitor->shownFlag);
        EXPECT_EQ(visitor->displayName, L"1_北京访客");
    }
    EXPECT_FALSE(Deliver(MSG_WEB_INFO, Key("V1001").substr(0, 20)));
    EXPECT_TRUE(bus.messages.empty());
}

// Keys and names reach the log as bound values, unchanged.
TEST_F(ChatCardTest, ApostrophesAreLoggedUnchanged) {
    strWebInfo* odd = AddVisitor("V'1", L"O'Brien");
    ASSERT_TRUE(Open(odd));
    EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorLine(*odd, L"12:00:00\nit's me")));
    using Row = std::vector<std::wstring>;
    EXPECT_EQ(ChatTable(), std::vector<Row>{(Row{L"V'1", L"it's me", L"O'Brien"})});
}

class ChatUploadTest : public ChatCardTest {
protected:
    void SetUp() override {
        ChatCardTest::SetUp();
        SetEditorTemplate("about:blank");
    }
    static void SetEditorTemplate(const char* pattern) {
        sys::IniFile(TestProgramFolder::Path() / "VekClient.ini").WriteA("Web", "CreateTerm", pattern);
    }
    void TearDown() override {
        for (QWidget* popup : Editors()) popup->close();
        ChatCardTest::TearDown();
        WindowProbe::ProcessEvents();
    }
    static std::vector<QWidget*> Editors() {
        std::vector<QWidget*> editors;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QString::fromWCharArray(L"上传编辑器"))
                editors.push_back(window);
        return editors;
    }
};

// The whole conversation goes out on the bus each time; the editor opens
// once and is raised after that.
TEST_F(ChatUploadTest, UploadHandsTheConversationOverAndOpensTheEditorOnce) {
    EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorLine(*visitor, L"12:00:00\n请问有货吗")));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
    ASSERT_EQ(bus.uploads.size(), 2u);
    const std::string expected =
        Int32(kOwnId) + Gbk(L"王经理") + "\x02" + Gbk(L"1_北京访客") + "\x02" + Gbk(DisplayText().GetString());
    EXPECT_EQ(bus.uploads[0], expected);
    EXPECT_EQ(bus.uploads[1], expected);
    const std::vector<QWidget*> editors = Editors();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->size(), QSize(806, 600));

    editors[0]->close();
    ASSERT_TRUE(EventWait::Until([] { return Editors().empty(); }));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
    EXPECT_EQ(Editors().size(), 1u);
}

// The editor's template gets the user id and the password; one that asks
// for more, or for another kind, opens no editor, and the conversation still
// goes out on the bus.
TEST_F(ChatUploadTest, AnEditorOpensOnlyFromATemplateThatFits) {
    struct Case {
        const char* pattern;
        bool opens;
    };
    const Case cases[] = {
        {"about:blank", true},
        {"http://127.0.0.1:9/kb/create.html?uid=%d", true},
        {"http://127.0.0.1:9/kb/create.html?uid=%d&pwd=%s&r=%d", false},
        {"http://127.0.0.1:9/kb/create.html?uid=%s", false},
    };
    EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorLine(*visitor, L"12:00:00\n在吗")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SetEditorTemplate(c.pattern);
        const size_t uploadsBefore = bus.uploads.size();
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
        EXPECT_EQ(bus.uploads.size(), uploadsBefore + 1);
        ASSERT_EQ(Editors().size(), c.opens ? 1u : 0u);
        if (!c.opens) continue;
        Editors()[0]->close();
        ASSERT_TRUE(EventWait::Until([] { return Editors().empty(); }));
    }
}

TEST_F(ChatUploadTest, AnEmptyConversationIsNotUploaded) {
    CMsgDlg::AnswerNext(IDOK);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"对不起，聊天记录不能为空！"));
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(bus.uploads.empty());
    EXPECT_TRUE(Editors().empty());
}

// A page that goes while its editor is open leaves the editor working.
TEST_F(ChatUploadTest, TheEditorOutlivesItsPage) {
    EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorLine(*visitor, L"12:00:00\n在吗")));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_UPLOAD);
    page->DestroyWindow();
    WindowProbe::ProcessEvents();
    ASSERT_EQ(Editors().size(), 1u);
    Editors()[0]->close();
    EXPECT_TRUE(EventWait::Until([] { return Editors().empty(); }));
}

}  // namespace
