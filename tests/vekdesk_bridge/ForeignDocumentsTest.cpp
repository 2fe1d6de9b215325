// Only a document of the server's own origin reaches Comm, at every moment
// of every navigation. A page of another site sends raw channel calls from
// its first script on, while it goes to a server page that commits, to a
// download, to a 204, to an answer that never comes, or stops: none of its
// calls is carried out, the refusal is logged (once a minute per origin and
// browser, however often it calls), and the server page that commits after
// it works. A server page that goes to another site shows it, and the server
// pages after one that held a frame of another site still reach Comm.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "AdvisedPageTest.h"
#include "EventWait.h"
#include "ForeignSite.h"
#include "LogFile.h"
#include "PageWays.h"
#include "TestFiles.h"

namespace {

class ForeignDocumentsTest : public AdvisedPageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AdvisedPageTest::SetUp());
        ASSERT_TRUE(site_.Start());
    }

    QString ServerAddress(const QString& path) {
        return QString("http://127.0.0.1:%1%2").arg(page_.Server().HttpPort()).arg(path);
    }
    // Opens the foreign page and waits until it has been sending for a while.
    bool OpenForeignPage(const QString& query = "") {
        return page_.Go(site_.Address("/foreign.html" + query)) && SentOnFor(0);
    }
    // The document in front has been sending for a while since it had sent `before` rounds.
    bool SentOnFor(int before) { return page_.WaitFor(ForeignSite::SentForAWhile(before)); }
    int RoundsSent() { return page_.Evaluate("window.rawSent").toInt(); }
    // Whether any of the foreign page's calls reached the callback.
    bool AnyRawCallCarriedOut() const {
        const std::vector<std::wstring>& calls = Calls();
        return std::any_of(calls.begin(), calls.end(), [](const std::wstring& call) {
            return call == ForeignSite::kSupervise || call == ForeignSite::kView || call == ForeignSite::kTab ||
                   call == ForeignSite::kBox;
        });
    }
    std::string RefusalLine(const char* host) const {
        return "Page bridge: a document of " + site_.Address("", host).toStdString() + " called the bridge";
    }
    bool RefusalLogged() const {
        return EventWait::Until([&] { return RefusalsLogged("localhost") > 0; });
    }
    std::size_t RefusalsLogged(const char* host) const {
        return TestFiles::Occurrences(sys::LogFile::SystemPath(), RefusalLine(host));
    }
    // The browser in use shows the foreign page of `host` that loads again
    // and again, until it has loaded a few times, and then leaves it.
    bool ReloadedAFewTimes(const char* host) {
        return page_.Go(site_.Address("/foreign.html?reload=4", host)) &&
               page_.WaitFor("Number(sessionStorage.loads) === 4") && page_.Go("about:blank");
    }

    ForeignSite site_;
};

// The calls themselves are sound: sent from a server page, each is carried out.
TEST_F(ForeignDocumentsTest, TheRawCallsAreCarriedOutFromAServerPage) {
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
    page_.Evaluate(ForeignSite::RawCallsScript() + "; sendRawCalls(); true");
    EXPECT_TRUE(EventWait::Until([&] { return AnyRawCallCarriedOut(); }));
    const std::vector<std::wstring>& calls = Calls();
    for (const wchar_t* call : {ForeignSite::kSupervise, ForeignSite::kView, ForeignSite::kTab})
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << QString::fromWCharArray(call).toStdString();
}

TEST_F(ForeignDocumentsTest, AForeignPageReachesNothingWhereverItGoes) {
    ASSERT_TRUE(page_.Server().PutFile("VekClient.upg", std::string(4096, 'x')));
    ASSERT_TRUE(page_.Server().ServeFile("VekClient.upg", "whole"));
    struct Case {
        const char* name;
        // Run in the foreign page; it goes on sending.
        QString navigation;
        // The navigation ends with a server page in front.
        bool commits;
    };
    const Case cases[] = {
        {"stays", "true", false},
        {"to a server page", "location.href = '" + ServerAddress("/bridge.html") + "'", true},
        {"redirected to a server page",
         "location.href = '" + site_.Address("/moved?to=") + ServerAddress("/bridge.html") + "'", true},
        {"to a download",
         "location.href = '" + QString::fromStdString(page_.Server().FileUrl("VekClient.upg")) + "'", false},
        {"to a 204", "location.href = '" + ServerAddress("/nothing") + "'", false},
        {"to an answer that never comes", "location.href = '" + ServerAddress("/stalled") + "'", false},
        {"stopped", "location.href = '" + ServerAddress("/stalled") + "'; setTimeout(function () { window.stop(); }, 50)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenForeignPage("?box"));
        const int before = RoundsSent();
        page_.Evaluate(c.navigation + "; true");
        if (c.commits) {
            ASSERT_TRUE(page_.WaitFor("location.pathname === '/bridge.html' && window.results &&"
                                      " Object.keys(window.results).length === 3"));
            EXPECT_EQ(page_.Evaluate("JSON.stringify(window.results)").toString(),
                      QString(R"({"ChangeTab":0,"CallVisitor":0,"Chat2KBLoaded":0})"));
        } else {
            EXPECT_TRUE(SentOnFor(before));
            EXPECT_EQ(page_.Evaluate("location.pathname").toString(), QString("/foreign.html"));
        }
        EXPECT_FALSE(AnyRawCallCarriedOut());
    }
    EXPECT_TRUE(RefusalLogged());
}

// A page of another site that loads again and again calls at each load; its
// refusal is logged once per origin and browser.
TEST_F(ForeignDocumentsTest, ARefusalIsLoggedOncePerOriginAndBrowser) {
    ASSERT_TRUE(ReloadedAFewTimes("localhost"));
    ASSERT_TRUE(ReloadedAFewTimes("127.0.0.1"));
    CHtmlCtrl* other = page_.AnotherPane();
    ASSERT_NE(other, nullptr);
    page_.Use(*other);
    ASSERT_TRUE(ReloadedAFewTimes("localhost"));
    EXPECT_EQ(RefusalsLogged("localhost"), 2u);
    EXPECT_EQ(RefusalsLogged("127.0.0.1"), 1u);
    EXPECT_FALSE(AnyRawCallCarriedOut());
}

// Whatever a server page sends down the channel, the client stays up and the
// bridge keeps answering.
TEST_F(ForeignDocumentsTest, NothingAServerPageSendsDownTheChannelEndsTheClient) {
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
    const char* messages[] = {
        "not json",
        "[1, 2, 3]",
        "{}",
        R"({"type": 99, "id": 1})",
        R"({"type": 6, "object": "Nobody", "method": "call", "args": [], "id": 2})",
        R"({"type": 6, "object": "Comm", "method": "call", "id": 3})",
        R"({"type": 6, "object": "Comm", "method": "call", "args": "ChangeTab", "id": 4})",
        R"({"type": 6, "object": "Comm", "method": "call", "args": [3, "not a list"], "id": 5})",
        R"({"type": 6, "object": "Comm", "method": "call", "args": ["ChangeTab", [{"a": [1]}, null, true]], "id": 6})",
        R"({"type": 6, "object": "Comm", "method": "call", "args": ["Chat2KBLoaded", [{"scriptFunction": -1}]], "id": 7})",
        R"({"type": 6, "object": "Comm", "method": "call", "args": ["Chat2KBLoaded", [{"scriptFunction": "x"}]], "id": 8})",
        R"({"type": 6, "object": "Comm", "method": 12345, "args": [], "id": 9})",
        R"({"type": 6, "object": "Comm", "method": "deleteLater", "args": [], "id": 10})",
        R"({"type": 6, "object": "Comm", "method": "destroyed", "args": [], "id": 11})",
        R"({"type": 7, "object": "Comm", "signal": 9999})",
        R"({"type": 8, "object": "Comm", "signal": -1})",
        R"({"type": 9, "object": "Comm", "property": 9999, "value": 1})",
        R"({"type": 9, "object": "Comm", "property": 0, "value": "x"})",
        R"({"type": 3, "id": 12})",
        R"({"type": 4})",
    };
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        page_.Evaluate(QString("qt.webChannelTransport.send(%1); true").arg(QJsonDocument(QJsonArray{QString(message)}).toJson(QJsonDocument::Compact).mid(1).chopped(1)));
    }
    page_.Evaluate("var calls = []; for (var i = 0; i < 20000; ++i) calls.push(i);"
                   "qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'Comm', method: 'call',"
                   " args: ['ChangeTab', calls], id: 13})); true");
    EXPECT_EQ(page_.Call("CallVisitor('v', 'u', 'm', 'c', 'w')"), S_OK);
}

// A server page keeps its bridge with a frame of another site in it; the
// frame's own calls reach nothing.
TEST_F(ForeignDocumentsTest, AFrameOfAnotherSiteInAServerPageReachesNothing) {
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
    page_.Evaluate(site_.HoldInAFrame("?box"));
    ASSERT_TRUE(page_.WaitFor(ForeignSite::FrameSentForAWhile()));
    EXPECT_FALSE(AnyRawCallCarriedOut());
    EXPECT_EQ(page_.Call("CallVisitor('v', 'u', 'm', 'c', 'w')"), S_OK);
}

// The frame of another site is shown by a renderer of that site, and the
// server's page around it keeps the server's. Every server page that follows
// in the browser, however it comes, still reaches Comm; the frames nothing.
TEST_F(ForeignDocumentsTest, ServerPagesAfterOneThatHeldAFrameOfAnotherSiteReachComm) {
    std::vector<PageWays::Way> ways = PageWays::OwnWays();
    // As a pane shown again goes to its page.
    ways.push_back({"by the client", ""});
    ASSERT_TRUE(page_.Load("127.0.0.1"));
    int step = 0;
    for (const PageWays::Way& way : ways) {
        SCOPED_TRACE(way.name);
        page_.Evaluate(site_.HoldInAFrame("?box"));
        ASSERT_TRUE(page_.WaitFor(ForeignSite::FrameSentForAWhile()));
        const QString next = ServerAddress(QString("/bridge.html?step=%1").arg(++step));
        if (way.script.isEmpty()) {
            ASSERT_TRUE(page_.Go(next));
        } else {
            page_.Evaluate(PageWays::Going(way, next));
        }
        ASSERT_TRUE(page_.WaitFor(QString("location.search === '?step=%1' && !!window.results").arg(step)));
        EXPECT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
        EXPECT_EQ(page_.Evaluate("JSON.stringify(window.results)").toString().toStdString(),
                  R"({"ChangeTab":0,"CallVisitor":0,"Chat2KBLoaded":0})");
    }
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), std::wstring(L"Fire_ChangeTab(3,1,2)")), step + 1);
    EXPECT_FALSE(AnyRawCallCarriedOut());
}

TEST_F(ForeignDocumentsTest, AServerPageThatGoesToAnotherSiteShowsIt) {
    struct Case {
        const char* name;
        QString navigation;
    };
    const Case cases[] = {
        {"by a link", "var link = document.createElement('a'); link.href = '" + site_.Address("/foreign.html") +
                          "'; document.body.appendChild(link); link.click()"},
        {"by its location", "location.href = '" + site_.Address("/foreign.html") + "'"},
        {"by a redirect", "location.href = '" + ServerAddress("/moved?to=") + site_.Address("/foreign.html") + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page_.Load("127.0.0.1"));
        ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
        page_.Evaluate(c.navigation + "; true");
        ASSERT_TRUE(page_.WaitFor("location.pathname === '/foreign.html'"));
        EXPECT_TRUE(SentOnFor(0));
        EXPECT_EQ(page_.Evaluate("typeof Comm + ' ' + typeof qt").toString(), QString("undefined undefined"));
    }
    EXPECT_FALSE(AnyRawCallCarriedOut());
}

}  // namespace
