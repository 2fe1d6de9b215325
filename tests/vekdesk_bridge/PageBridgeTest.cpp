// Pages of the local server call Comm from a browser pane: the advised
// callback receives each call with its arguments, the callback's result comes
// back to the script, a page function receives the knowledge-base excerpt,
// and pages of other origins do not reach Comm at all.
#include <gtest/gtest.h>

#include "AdvisedPageTest.h"

namespace {

// Distinct from S_OK (0) and every DISP_E code, so a result of 7 can only have come from the
// callback.
constexpr int kCallBackAnswer = 7;

class PageBridgeTest : public AdvisedPageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AdvisedPageTest::SetUp());
        callBack_.Answer(kCallBackAnswer);
    }
};

TEST_F(PageBridgeTest, TheBridgePagesCallsReachTheCallBackAndItsAnswersComeBack) {
    // Markup, quotes and a line break in the excerpt must reach the page unchanged.
    callBack_.Offer({42, L"访客 <b>甲</b>", L"客服'乙'", L"怎么退货？\n\"急\""});
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3 && window.excerpt !== null"));

    // The three calls the bridge page makes at load, in order; Chat2KBLoaded reaches the callback
    // as Chat2KnowBase().
    EXPECT_EQ(Calls(), (std::vector<std::wstring>{L"Fire_ChangeTab(3,1,2)",
                                                  L"Fire_CallVisitor(v-7,1001,1002,c-9,w-3)", L"Chat2KnowBase()"}));
    // The callback's own result for the Fire_ calls; Chat2KBLoaded answers S_OK.
    EXPECT_EQ(page_.Evaluate("JSON.stringify(window.results)").toString(),
              QString(R"({"ChangeTab":7,"CallVisitor":7,"Chat2KBLoaded":0})"));
    EXPECT_EQ(page_.Evaluate("window.excerpt").toList(),
              (QVariantList{42, QString("访客 <b>甲</b>"), QString("客服'乙'"), QString("怎么退货？\n\"急\"")}));
}

TEST_F(PageBridgeTest, CallsFromThePageCarryTheirArgumentsAsTheMethodTakesThem) {
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
    struct Case {
        const char* call;
        int answer;
        // What reached the callback; empty when nothing did.
        const wchar_t* received;
    };
    // 0x30 arrives as 48 and true as -1. The leading digits of "1001abc" give 1001, "x" gives 0
    // and null gives an empty argument. 1.5, 2^32 and an array are refused by type, a missing
    // argument by count, and an object given to Advise by type.
    const Case cases[] = {
        {R"(ShowKBDetail("标题", "第一行\n第二行", 10, -20))", kCallBackAnswer,
         L"Fire_ShowKBDetail(标题,第一行\n第二行,10,-20)"},
        {R"(MessageBoxEx("内容", "Vekora", 0x30))", kCallBackAnswer, L"Fire_MessageBoxEx(内容,Vekora,48)"},
        {R"(ChangeTab("3", 0, true))", kCallBackAnswer, L"Fire_ChangeTab(3,0,-1)"},
        {R"(RevisedVisitorInfo("w-3", null))", kCallBackAnswer, L"Fire_RevisedVisitorInfo(w-3,)"},
        {R"(OpenChat2KnowBaseWin("1001abc", "甲", "乙", "内容"))", S_OK, L"OpenChat2KnowBaseWin(1001,甲,乙,内容)"},
        {R"(OpenViewChat2KnowBaseWin("x"))", S_OK, L"OpenViewChat2KnowBaseWin(0)"},
        {R"(CloseChat2KnowBaseWin())", S_OK, L"CloseChat2KnowBaseWin()"},
        {R"(ChangeTab(1.5, 0, 0))", DISP_E_TYPEMISMATCH, L""},
        {R"(ChangeTab(4294967296, 0, 0))", DISP_E_TYPEMISMATCH, L""},
        {R"(ChangeTab([3], 0, 0))", DISP_E_TYPEMISMATCH, L""},
        {R"(ChangeTab(3, 0))", DISP_E_BADPARAMCOUNT, L""},
        {R"(Advise({}, 0))", DISP_E_TYPEMISMATCH, L""},
        {R"(NoSuchMethod())", DISP_E_UNKNOWNNAME, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const size_t before = Calls().size();
        EXPECT_EQ(page_.Call(c.call), c.answer);
        // Only the calls recorded during this case.
        const std::vector<std::wstring> received(Calls().begin() + before, Calls().end());
        // An empty expected string means the callback received nothing.
        EXPECT_EQ(received, *c.received ? std::vector<std::wstring>{c.received} : std::vector<std::wstring>{});
    }
}

TEST_F(PageBridgeTest, AChat2KBLoadedArgumentThatIsNoFunctionCallsNothingInThePage) {
    callBack_.Offer({42, L"甲", L"乙", L"内容"});
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
    page_.Evaluate("window.excerpt = null; true");
    // A string or number in place of a function still answers S_OK, but no page function runs.
    EXPECT_EQ(page_.Call(R"(Chat2KBLoaded("function"))"), S_OK);
    EXPECT_EQ(page_.Call(R"(Chat2KBLoaded(17))"), S_OK);
    EXPECT_EQ(page_.Evaluate("window.excerpt === null").toBool(), true);
    // The callback's last recorded call is still Chat2KnowBase().
    EXPECT_EQ(Calls().back(), L"Chat2KnowBase()");
}

TEST_F(PageBridgeTest, PagesOfOtherOriginsDoNotReachComm) {
    VekServerProcess otherServer;
    ASSERT_TRUE(otherServer.Start());
    struct Case {
        const char* host;
        const VekServerProcess* server;
    };
    // The ini's server under another name, and another server on the same host.
    const Case cases[] = {{"localhost", nullptr}, {"127.0.0.1", &otherServer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + std::string(c.server ? " (other server)" : ""));
        ASSERT_TRUE(page_.Load(c.host, c.server));
        // Neither Comm nor the WebChannel transport exists in such a page, and none of its calls
        // produced a result.
        EXPECT_EQ(page_.Evaluate("typeof Comm").toString(), QString("undefined"));
        EXPECT_FALSE(page_.Evaluate("!!(window.qt && qt.webChannelTransport)").toBool());
        EXPECT_EQ(page_.Evaluate("JSON.stringify(window.results)").toString(), QString("{}"));
    }
    // The callback received nothing from either page.
    EXPECT_TRUE(Calls().empty());
    otherServer.Kill();
}

}  // namespace
