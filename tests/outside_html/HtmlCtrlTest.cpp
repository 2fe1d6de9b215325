// The browser control against the local server's pages: load notifications
// to the parent, and the bridge object shown only to the server's origins.
#include <gtest/gtest.h>

#include <QObject>
#include <QWebEngineView>
#include <fstream>
#include <memory>

#include "CHtmlCtrl.h"
#include "EventWait.h"
#include "PageScript.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"

namespace {

// Stands in for the bridge adapter: counts the calls page scripts make.
class PingCounter : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Ping() { ++pings; }
    int pings = 0;
};

class NotifyRecorder : public CWnd {
public:
    std::vector<UINT> codes;
    std::vector<std::wstring> urls;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        const auto* notification = reinterpret_cast<const NMHTMLCTRL*>(lParam);
        codes.push_back(notification->hdr.code);
        urls.push_back(notification->url);
        return TRUE;
    }
};

class HtmlCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        parent_.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
        MakeBrowser();
    }
    // A fresh view for each origin: a view that changes origin swaps its
    // renderer, which the window layer's key filter cannot take under UBSan yet.
    void MakeBrowser() {
        browser_.DestroyWindow();
        ASSERT_TRUE(browser_.Create(CHtmlCtrl::kClassName, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480),
                                    &parent_, 9019));
    }
    void TearDown() override {
        browser_.DestroyWindow();
        parent_.DestroyWindow();
        server_.Stop();
    }

    std::wstring PageAt(const char* host, const char* path = "/crm.html?uid=1001&pwd=x") const {
        return QString("http://%1:%2%3").arg(host).arg(server_.HttpPort()).arg(path).toStdWString();
    }
    void WriteClientIni() const {
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
            << "[Web]\r\nCrmUrl=http://127.0.0.1:" << server_.HttpPort() << "/crm.html?uid=%d&pwd=%s\r\n";
    }
    bool LoadAndWait(const std::wstring& url) { return LoadAndWait(browser_, url); }
    bool LoadAndWait(CHtmlCtrl& browser, const std::wstring& url) {
        const size_t before = parent_.codes.size();
        browser.Navigate2(url.c_str());
        return EventWait::Until([&] { return parent_.codes.size() > before; }, 20000);
    }
    // Runs a script in the page and waits for its answer.
    QVariant Evaluate(const QString& script) { return PageScript::Evaluate(browser_.View()->page(), script); }
    bool TransportVisible() { return Evaluate("typeof qt !== 'undefined' && !!qt.webChannelTransport").toBool(); }

    VekServerProcess server_;
    NotifyRecorder parent_;
    CHtmlCtrl browser_;
    PingCounter counter_;
};

TEST_F(HtmlCtrlTest, TellsTheParentWhenThePageHasLoaded) {
    ASSERT_TRUE(LoadAndWait(PageAt("127.0.0.1")));
    EXPECT_EQ(parent_.codes.back(), HTMLN_DOCUMENTCOMPLETE);
    EXPECT_EQ(parent_.urls.back(), PageAt("127.0.0.1"));
    EXPECT_EQ(Evaluate("document.getElementById('uid').textContent").toString(), "1001");
}

TEST_F(HtmlCtrlTest, TellsTheParentWhenThePageFailed) {
    const std::wstring nobody = L"http://127.0.0.1:1/crm.html";
    ASSERT_TRUE(LoadAndWait(nobody));
    EXPECT_EQ(parent_.codes.back(), HTMLN_NAVIGATEERROR);
    EXPECT_EQ(parent_.urls.back(), nobody);
}

TEST_F(HtmlCtrlTest, ShowsTheBridgeOnlyToTheServerPagesOrigins) {
    WriteClientIni();
    struct Case {
        const char* host;
        const char* path;
        bool sees;
    };
    // The same server under another name is another origin.
    const Case cases[] = {
        {"127.0.0.1", "/crm.html?uid=1001&pwd=x", true},
        {"localhost", "/crm.html?uid=1001&pwd=x", false},
        {"127.0.0.1", "/kb/view.html?uid=1001&kbid=3", true},
        {"localhost", "/help.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + std::string(c.path));
        MakeBrowser();
        browser_.ExposeObject("Comm", &counter_);
        const int before = counter_.pings;
        ASSERT_TRUE(LoadAndWait(PageAt(c.host, c.path)));
        ASSERT_EQ(parent_.codes.back(), HTMLN_DOCUMENTCOMPLETE);
        EXPECT_EQ(TransportVisible(), c.sees);
        if (!c.sees) continue;
        ASSERT_TRUE(EventWait::Until([&] { return Evaluate("!!window.vekComm").toBool(); }, 10000));
        Evaluate("window.vekComm.Ping(); true");
        EXPECT_TRUE(EventWait::Until([&] { return counter_.pings == before + 1; }, 10000));
    }
}

// Each conversation shows a page of the server in a browser made for it:
// those pages share one renderer process, while a page of another site keeps its own.
TEST_F(HtmlCtrlTest, PagesOfOneSiteShareARendererProcess) {
    CHtmlCtrl sameSite, otherSite;
    const auto loadInNew = [&](CHtmlCtrl& browser, const std::wstring& url) {
        return browser.Create(CHtmlCtrl::kClassName, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent_, 0) &&
               LoadAndWait(browser, url);
    };
    ASSERT_TRUE(LoadAndWait(PageAt("127.0.0.1")));
    ASSERT_TRUE(loadInNew(sameSite, PageAt("127.0.0.1", "/visitor/info.html?key=V1&uid=1001")));
    ASSERT_TRUE(loadInNew(otherSite, PageAt("localhost")));
    ASSERT_EQ(parent_.codes, std::vector<UINT>(3, HTMLN_DOCUMENTCOMPLETE));
    const auto rendererOf = [](CHtmlCtrl& browser) { return browser.View()->page()->renderProcessPid(); };
    EXPECT_NE(rendererOf(browser_), 0);
    EXPECT_EQ(rendererOf(sameSite), rendererOf(browser_));
    EXPECT_NE(rendererOf(otherSite), rendererOf(browser_));
}

// The gate's scripts run in every page of the profile: a browser that shows
// nothing gives the server's pages no transport, beside one that shows Comm.
TEST_F(HtmlCtrlTest, ABrowserThatShowsNothingGivesTheServerPagesNoTransport) {
    WriteClientIni();
    CHtmlCtrl bridged;
    ASSERT_TRUE(bridged.Create(CHtmlCtrl::kClassName, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent_, 0));
    bridged.ExposeObject("Comm", &counter_);
    ASSERT_TRUE(LoadAndWait(bridged, PageAt("127.0.0.1")));
    ASSERT_TRUE(LoadAndWait(PageAt("127.0.0.1")));
    ASSERT_EQ(parent_.codes, std::vector<UINT>(2, HTMLN_DOCUMENTCOMPLETE));
    EXPECT_FALSE(TransportVisible());
}

TEST_F(HtmlCtrlTest, ShowsNothingWithoutServerPagesInTheClientIni) {
    browser_.ExposeObject("Comm", &counter_);
    ASSERT_TRUE(LoadAndWait(PageAt("127.0.0.1")));
    EXPECT_FALSE(TransportVisible());
}

}  // namespace

#include "HtmlCtrlTest.moc"
