// The pop-up: its layout, closing once, Enter left to the page, and the
// error view of a page that cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QTcpServer>
#include <QWebEngineView>

#include "common/CHtmlDlg.h"
#include "EventWait.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

std::string ColourAt(const QImage& image, QPoint point) { return image.pixelColor(point).name().toStdString(); }

class ClosedCounter : public CWnd {
public:
    int closed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_POPUP_CLOSED) ++closed;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HtmlDlgTest : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path skin = TestProgramFolder::Path() / "Skin" / "Default";
        std::filesystem::create_directories(skin);
        for (const char* picture : {"butMin.bmp", "butMax.bmp", "butClose.bmp", "BK_Window.bmp"})
            std::filesystem::copy_file(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin/Default" / picture,
                                       skin / picture);
        owner_.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        popup_ = new CHtmlDlg(nullptr);
        popup_->m_pOwner = &owner_;
        popup_->SetWindowInfo(806, 600, L"查看");
        ASSERT_TRUE(popup_->Create(CHtmlDlg::IDD, nullptr));
        popup_->ShowWindow(SW_SHOW);
        handle_ = popup_->GetSafeHwnd();
    }
    void TearDown() override {
        if (::IsWindow(handle_)) popup_->DestroyWindow();
        owner_.DestroyWindow();
    }
    bool Gone() const { return !::IsWindow(handle_); }

    ClosedCounter owner_;
    CHtmlDlg* popup_ = nullptr;
    HWND handle_ = nullptr;
};

TEST_F(HtmlDlgTest, TakesItsSizeCaptionAndLayout) {
    CRect window, browser;
    popup_->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(806, 600));
    CString caption;
    popup_->GetWindowText(caption);
    EXPECT_EQ(caption.str(), L"查看");
    popup_->m_browser.GetWindowRect(&browser);
    popup_->ScreenToClient(&browser);
    EXPECT_EQ(browser, CRect(2, 22, 804, 597));
    struct Case {
        CButton* button;
        int left;
    };
    const Case cases[] = {{&popup_->m_minimizeButton, 746}, {&popup_->m_maximizeButton, 766},
                          {&popup_->m_closeButton, 786}};
    for (const Case& c : cases) {
        CRect rect;
        c.button->GetWindowRect(&rect);
        popup_->ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(c.left, 8, c.left + 12, 19));
    }
    EXPECT_FALSE(popup_->m_maximizeButton.IsWindowEnabled());
}

// Each is drawn from its skin, a glyph in its middle with the caption
// showing through beside it, not a button face of its own.
TEST_F(HtmlDlgTest, CaptionButtonsShowTheirSkins) {
    WindowProbe::ProcessEvents();
    const QImage shown = popup_->GetWidget()->grab().toImage();
    for (CButton* button : {&popup_->m_minimizeButton, &popup_->m_maximizeButton, &popup_->m_closeButton}) {
        CRect place;
        button->GetWindowRect(&place);
        popup_->ScreenToClient(&place);
        for (int y = place.top; y < place.bottom; ++y)
            EXPECT_EQ(shown.pixelColor(place.left, y), shown.pixelColor(place.left - 1, y))
                << button->GetDlgCtrlID() << " row " << y;
    }
}

// The frame picture goes round the whole pop-up: beside and below the page
// the window shows the picture's own edges, two pixels wide, not a blank.
TEST_F(HtmlDlgTest, TheFramePictureOutlinesTheSidesAndTheBottom) {
    WindowProbe::ProcessEvents();
    const QImage shown = popup_->GetWidget()->grab().toImage();
    const QImage frame(QString::fromStdString((TestProgramFolder::Path() / "Skin/Default/BK_Window.bmp").string()));
    ASSERT_FALSE(frame.isNull());
    const int w = shown.width(), h = shown.height(), fw = frame.width(), fh = frame.height();
    struct Case {
        const char* edge;
        QPoint inWindow;
        QPoint inPicture;
    };
    const Case cases[] = {
        {"left outline", {0, h / 2}, {0, fh / 2}},
        {"left inner", {1, h / 2}, {1, fh / 2}},
        {"left below the caption", {0, 40}, {0, fh / 2}},
        {"right outline", {w - 1, h / 2}, {fw - 1, fh / 2}},
        {"right inner", {w - 2, h / 2}, {fw - 2, fh / 2}},
        {"right near the bottom", {w - 1, h - 4}, {fw - 1, fh / 2}},
        {"bottom outline", {w / 2, h - 1}, {fw / 2, fh - 1}},
        {"bottom inner", {w / 2, h - 2}, {fw / 2, fh - 2}},
        {"bottom left corner", {0, h - 1}, {0, fh - 1}},
        {"bottom right corner", {w - 1, h - 1}, {fw - 1, fh - 1}},
    };
    ASSERT_NE(ColourAt(frame, {0, fh / 2}), ColourAt(frame, {fw / 2, fh / 2}));  // the outline stands out
    for (const Case& c : cases)
        EXPECT_EQ(ColourAt(shown, c.inWindow), ColourAt(frame, c.inPicture)) << c.edge;
}

TEST_F(HtmlDlgTest, TellsTheOwnerOnceWhenClosedByItsButton) {
    WindowProbe::LeftClick(&popup_->m_closeButton, 5, 5);
    EXPECT_FALSE(Gone());
    EXPECT_EQ(owner_.closed, 0);
    EXPECT_EQ(popup_->GetActiveTimers().at(CHtmlDlg::TIMER_CLOSE), 20u);
    // The owner asks it to close as well, before the first close has run.
    popup_->SetTimer(CHtmlDlg::TIMER_OWNER_CLOSE, 20);
    popup_->PostMessage(WM_CLOSE);
    ASSERT_TRUE(EventWait::Until([&] { return Gone(); }));
    WindowProbe::ProcessEvents(200);  // long enough for a second report, which must not come
    EXPECT_EQ(owner_.closed, 1);
}

TEST_F(HtmlDlgTest, ClosesOnTheOwnersTimer) {
    popup_->SetTimer(CHtmlDlg::TIMER_OWNER_CLOSE, 20);
    ASSERT_TRUE(EventWait::Until([&] { return Gone(); }));
    EXPECT_EQ(owner_.closed, 1);
}

TEST_F(HtmlDlgTest, EnterAndEscapeInThePageDoNotClose) {
    popup_->m_browser.SetFocus();
    WindowProbe::Key(popup_, Qt::Key_Return, Qt::NoModifier, "\r");
    WindowProbe::Key(popup_, Qt::Key_Escape);
    WindowProbe::ProcessEvents(200);  // long enough for a close, which must not come
    EXPECT_FALSE(Gone());
    EXPECT_TRUE(popup_->IsWindowVisible());
    EXPECT_EQ(owner_.closed, 0);
}

// A knowledge-base page whose server is away: the pop-up stays, shows why
// and loads the page once the server answers.
TEST_F(HtmlDlgTest, APageThatCannotBeLoadedShowsTheErrorViewAndRefreshLoadsItAgain) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const std::uint16_t port = probe.serverPort();
    probe.close();
    popup_->Navigate(QString("http://127.0.0.1:%1/crm.html").arg(port).toStdWString().c_str());
    const auto showsError = [&] {
        return popup_->m_errorLabel.IsWindowVisible() && popup_->m_refreshButton.IsWindowVisible();
    };
    ASSERT_TRUE(EventWait::Until(showsError, 20000));
    EXPECT_FALSE(popup_->m_browser.IsWindowVisible());
    EXPECT_FALSE(Gone());
    EXPECT_EQ(owner_.closed, 0);
    CRect label, button;
    popup_->m_errorLabel.GetWindowRect(&label);
    popup_->m_refreshButton.GetWindowRect(&button);
    EXPECT_EQ(CPoint(button.left - label.left, button.top - label.top), CPoint(37, 20));
    popup_->ScreenToClient(&label);
    EXPECT_EQ(label.CenterPoint(), CRect(2, 22, 804, 597).CenterPoint());

    VekServerProcess server;
    ASSERT_TRUE(server.Start({"--no-demo", "--http-port", QString::number(port)}));
    bool loaded = false;
    const QMetaObject::Connection loading =
        QObject::connect(popup_->m_browser.View(), &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    popup_->SendMessage(WM_COMMAND, MAKEWPARAM(CHtmlDlg::IDC_REFRESH, BN_CLICKED));
    EXPECT_FALSE(showsError());
    EXPECT_TRUE(EventWait::Until([&] { return loaded; }, 20000));
    QObject::disconnect(loading);
    EXPECT_TRUE(popup_->m_browser.IsWindowVisible());
    EXPECT_FALSE(showsError());
    server.Stop();
}

}  // namespace
