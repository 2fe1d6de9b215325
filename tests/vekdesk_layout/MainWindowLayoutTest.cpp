// The tabbed main window's layout, tab row and panes, painting and caption
// band, and its panes loading the local server's pages over loopback.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTcpServer>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CListCtrl.h"
#include "common/CDataDlg.h"
#include "common/CScrollingLabel.h"
#include "common/CTextInfo.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "WinApi.h"
#include "WindowProbe.h"

namespace {

constexpr int kOperatorId = 1002;  // not an administrator; 1001 is
const char* const kPassword = "p w&1";

std::uint16_t UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class MainWindowLayoutTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin", TestProgramFolder::Path() / "Skin",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetWorkAreaOverride(nullptr);
    }

    void WriteClientIni(const std::string& web) {
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini") << "[Web]\r\n" << web;
    }
    static std::string Templates(std::uint16_t port) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        std::string web;
        for (const char* page : {"Crm=crm", "Data=data", "Seat=seat", "SysSet=sysset", "Sms=sms", "Tel=tel"}) {
            const std::string entry(page);
            const std::size_t equals = entry.find('=');
            web += entry.substr(0, equals) + "Url=" + base + entry.substr(equals + 1) + ".html?uid=%d&pwd=%s\r\n";
        }
        return web;
    }
    void OpenAs(int userId, int width, int height) {
        const RECT area{0, 0, width, height};
        SetWorkAreaOverride(&area);
        store().SetLogonInfo(userId, kPassword, false);
        OpenWindow();
        WindowProbe::ProcessEvents();
    }

    CRect ChildRect(const CWnd* child) const {
        CRect rect;
        child->GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        return rect;
    }
    CRect ItemRect(int id) const { return ChildRect(window->GetDlgItem(id)); }
    const strTabPaneInfo& Pane(int tabId) const {
        for (const strTabPaneInfo& entry : window->GetTabPanes()) {
            if (entry.tabId == tabId) return entry;
        }
        throw std::out_of_range("no pane for the tab");
    }
    std::vector<int> VisiblePanes() const {
        std::vector<int> shown;
        for (const strTabPaneInfo& entry : window->GetTabPanes()) {
            if (entry.pane->IsWindowVisible()) shown.push_back(entry.tabId);
        }
        return shown;
    }
    bool TabPressed(int tabId) const { return window->IsDlgButtonChecked(tabId) == BST_CHECKED; }
    QColor PixelAt(int x, int y) const { return window->GetWidget()->grab().toImage().pixelColor(x, y); }
    static QColor Colour(COLORREF colour) {
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
};

const int kTabs[] = {VekDeskDlg::IDC_TAB_TALK, VekDeskDlg::IDC_TAB_CRM,     VekDeskDlg::IDC_TAB_DATA,
                     VekDeskDlg::IDC_TAB_SEAT, VekDeskDlg::IDC_TAB_SYS_SET, VekDeskDlg::IDC_TAB_SMS,
                     VekDeskDlg::IDC_TAB_TEL};
const int kAdministratorTabs[] = {VekDeskDlg::IDC_TAB_SEAT, VekDeskDlg::IDC_TAB_SYS_SET, VekDeskDlg::IDC_TAB_SMS,
                                  VekDeskDlg::IDC_TAB_TEL};

TEST_F(MainWindowLayoutTest, ControlsStandWhereTheLayoutPutsThemAtEitherSize) {
    struct SizeCase {
        int width;
        int height;
    };
    for (const SizeCase& c : {SizeCase{1280, 800}, SizeCase{1600, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        OpenAs(kOwnId, c.width, c.height);
        CRect rect;
        window->GetWindowRect(&rect);
        EXPECT_EQ(rect, CRect(0, 0, c.width, c.height));
        const int lefts[] = {5, 89, 174, 258, 343, 427, 511};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(ItemRect(kTabs[i]), CRect(lefts[i], 27, lefts[i] + 79, 56)) << kTabs[i];
            EXPECT_TRUE(window->GetDlgItem(kTabs[i])->IsWindowVisible()) << kTabs[i];
        }
        EXPECT_EQ(ItemRect(VekDeskDlg::IDC_OPTIONS), CRect(595, 27, 674, 54));
        EXPECT_EQ(ChildRect(Pane(VekDeskDlg::IDC_TAB_TALK).pane), CRect(5, 62, c.width - 239, c.height - 28));
        for (int tab : kTabs) {
            if (tab == VekDeskDlg::IDC_TAB_TALK) continue;
            EXPECT_EQ(ChildRect(Pane(tab).pane), CRect(4, 58, c.width - 235, c.height - 26)) << tab;
        }
        const int column = c.width - 223;
        const CRect tree = ItemRect(VekDeskDlg::IDC_TREE);
        EXPECT_EQ(CRect(tree.left, tree.top, tree.right, 0), CRect(column, 160, column + 213, 0));
        const CRect divider = ItemRect(VekDeskDlg::IDC_DIVIDER);
        const CRect list = ItemRect(VekDeskDlg::IDC_VISITORS);
        EXPECT_EQ(divider, CRect(column, tree.bottom + 1, column + 215, tree.bottom + 6));
        // The list is as wide as its column.
        EXPECT_EQ(list.left, column);
        EXPECT_EQ(list.Width(), 215);
        EXPECT_GT(list.top, divider.bottom);
        EXPECT_LT(list.bottom, ItemRect(VekDeskDlg::IDC_AUTO_ACCEPT).top);
        // Tree and list share the column evenly.
        EXPECT_EQ(tree.Height(), list.Height());
        EXPECT_EQ(ItemRect(VekDeskDlg::IDC_CLOSE), CRect(c.width - 20, 8, c.width - 8, 19));
        EXPECT_FALSE(window->GetDlgItem(VekDeskDlg::IDC_MAX)->IsWindowEnabled());
        window->DestroyWindow();
        windowHandle = nullptr;
        WindowProbe::ProcessEvents();
    }
}

TEST_F(MainWindowLayoutTest, AWorkAreaSmallerThanTheLeastSizeCutsTheWindowAndSaysSo) {
    OpenAs(kOwnId, 800, 600);
    CRect rect;
    window->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 800, 600));
    EXPECT_NE(LogText().find("the work area 800x600 is smaller than 1024x768"), std::string::npos);
}

TEST_F(MainWindowLayoutTest, EachTabShowsExactlyItsOwnPane) {
    OpenAs(kOwnId, 1280, 800);
    EXPECT_EQ(VisiblePanes(), std::vector<int>{VekDeskDlg::IDC_TAB_TALK});
    EXPECT_TRUE(TabPressed(VekDeskDlg::IDC_TAB_TALK));
    for (int tab : kTabs) {
        SCOPED_TRACE(tab);
        window->SendMessage(WM_COMMAND, static_cast<WPARAM>(tab));
        EXPECT_EQ(VisiblePanes(), std::vector<int>{tab});
        EXPECT_EQ(window->GetCurrentTab(), static_cast<UINT>(tab));
    }
    // The host's request presses the button too.
    window->SendMessage(WM_SHOW_TAB, VekDeskDlg::IDC_TAB_DATA);
    EXPECT_EQ(VisiblePanes(), std::vector<int>{VekDeskDlg::IDC_TAB_DATA});
    for (int tab : kTabs) EXPECT_EQ(TabPressed(tab), tab == VekDeskDlg::IDC_TAB_DATA) << tab;
    // An id that names no tab leaves the shown pane.
    window->SendMessage(WM_SHOW_TAB, 9999);
    EXPECT_EQ(VisiblePanes(), std::vector<int>{VekDeskDlg::IDC_TAB_DATA});
    EXPECT_TRUE(startupBoxes.empty() || startupBoxes.size() == 1u);
}

TEST_F(MainWindowLayoutTest, TheHostCanAskForAnotherFirstTab) {
    const RECT area{0, 0, 1280, 800};
    SetWorkAreaOverride(&area);
    window = new VekDeskDlg(nullptr, nullptr);
    window->SetMainpWnd(&host);
    window->SetShowDlgID(VekDeskDlg::IDC_TAB_CRM);
    CMsgDlg::AnswerNext(IDOK);
    ASSERT_TRUE(window->Create(VekDeskDlg::IDD));
    windowHandle = window->GetSafeHwnd();
    EXPECT_TRUE(TabPressed(VekDeskDlg::IDC_TAB_CRM));
    WindowProbe::ProcessEvents();
    EXPECT_EQ(VisiblePanes(), std::vector<int>{VekDeskDlg::IDC_TAB_CRM});
}

TEST_F(MainWindowLayoutTest, AnOperatorWhoIsNoAdministratorSeesThreeTabsAndIsRefusedTheOthers) {
    OpenAs(kOperatorId, 1280, 800);
    for (int tab : kAdministratorTabs) EXPECT_FALSE(window->GetDlgItem(tab)->IsWindowVisible()) << tab;
    EXPECT_EQ(ItemRect(VekDeskDlg::IDC_OPTIONS), CRect(258, 27, 337, 54));
    window->SendMessage(WM_COMMAND, VekDeskDlg::IDC_TAB_CRM);
    for (int tab : kAdministratorTabs) {
        SCOPED_TRACE(tab);
        CMsgDlg::AnswerNext(IDOK);
        window->CheckDlgButton(tab, BST_CHECKED);
        window->SendMessage(WM_COMMAND, static_cast<WPARAM>(tab));
        const auto boxes = CMsgDlg::TakeAnsweredBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CString(L"对不起，只有管理员才能查看！"));
        EXPECT_EQ(boxes[0].caption, CString(L"Vekora"));
        EXPECT_EQ(boxes[0].flags, 0x30u);
        EXPECT_EQ(VisiblePanes(), std::vector<int>{VekDeskDlg::IDC_TAB_CRM});
        EXPECT_TRUE(TabPressed(VekDeskDlg::IDC_TAB_CRM));
        EXPECT_FALSE(TabPressed(tab));
    }
}

TEST_F(MainWindowLayoutTest, PaneAddressesAreFilledFromTheClientIniAndABadTemplateOpensNothing) {
    std::string web = Templates(8);
    const std::string seat = "seat.html?uid=%d&pwd=%s";
    web.replace(web.find(seat), seat.size(), "seat.html?uid=%s&pwd=%d");
    WriteClientIni(web);
    OpenAs(kOwnId, 1280, 800);
    EXPECT_EQ(Pane(VekDeskDlg::IDC_TAB_CRM).address.str(), L"http://127.0.0.1:8/crm.html?uid=1001&pwd=p%20w%261");
    EXPECT_EQ(Pane(VekDeskDlg::IDC_TAB_TEL).address.str(), L"http://127.0.0.1:8/tel.html?uid=1001&pwd=p%20w%261");
    EXPECT_EQ(Pane(VekDeskDlg::IDC_TAB_TALK).address.str(), L"");
    // SeatUrl's placeholders take the values in the wrong kinds.
    EXPECT_EQ(Pane(VekDeskDlg::IDC_TAB_SEAT).address.str(), L"");
    EXPECT_NE(LogText().find("seat.html"), std::string::npos);
    window->SendMessage(WM_COMMAND, VekDeskDlg::IDC_TAB_SEAT);
    WindowProbe::ProcessEvents(300);  // long enough for a navigation, which must not start
    EXPECT_TRUE(static_cast<CDataDlg*>(Pane(VekDeskDlg::IDC_TAB_SEAT).pane)->m_browser.GetLocationURL().IsEmpty());
}

TEST_F(MainWindowLayoutTest, LinesUnderTheTabRowTakeTheShownTabsColours) {
    OpenAs(kOwnId, 1280, 800);
    struct LineCase {
        int tab;
        COLORREF colours[4];
    };
    const LineCase cases[] = {
        {VekDeskDlg::IDC_TAB_TALK, {0xF29E56, 0xFAE4D2, 0xD9753A, 0xF5DBCD}},
        {VekDeskDlg::IDC_TAB_DATA, {0x58D27E, 0xD3F2D3, 0x56A94D, 0xD2E6CF}},
        {VekDeskDlg::IDC_TAB_TEL, {0x1AD1FD, 0xC3F7FE, 0x3ADDFE, 0xC0F5FF}},
    };
    const int last = 1280 - 235;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.tab);
        window->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.tab));
        const QImage image = window->GetWidget()->grab().toImage();
        EXPECT_EQ(image.pixelColor(3, 56), Colour(c.colours[0]));
        EXPECT_EQ(image.pixelColor(last, 56), Colour(c.colours[1]));
        EXPECT_EQ(image.pixelColor(3, 57), Colour(c.colours[2]));
        EXPECT_EQ(image.pixelColor(last, 57), Colour(c.colours[3]));
        EXPECT_NE(image.pixelColor(last + 1, 56), Colour(c.colours[1]));
    }
}

TEST_F(MainWindowLayoutTest, TheTopTwentyEightPixelsDragTheWindow) {
    OpenAs(kOwnId, 1280, 800);
    window->MoveWindow(100, 100, 1280, 800);
    const auto hit = [&](int y) { return window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(400, 100 + y)); };
    EXPECT_EQ(hit(0), HTCAPTION);
    EXPECT_EQ(hit(27), HTCAPTION);
    EXPECT_EQ(hit(28), HTCLIENT);
    WindowProbe::LeftPress(window, 700, 10);
    WindowProbe::MouseMoveTo(window, 740, 40, Qt::LeftButton);
    WindowProbe::LeftRelease(window, 740, 40);
    CRect rect;
    window->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(140, 130));
}

TEST_F(MainWindowLayoutTest, TheHeadPictureAndAFilledVisitorListShowTheHand) {
    OpenAs(kOwnId, 1280, 800);
    const auto cursorAfterMoveOver = [&](int id) {
        const CRect rect = ItemRect(id);
        const CPoint inside = rect.CenterPoint();
        WindowProbe::MouseMoveTo(window, inside.x, inside.y, Qt::NoButton);
        return window->GetWidget()->childAt(inside.x, inside.y)->cursor().shape();
    };
    EXPECT_EQ(cursorAfterMoveOver(VekDeskDlg::IDC_HEAD), Qt::PointingHandCursor);
    EXPECT_NE(cursorAfterMoveOver(VekDeskDlg::IDC_VISITORS), Qt::PointingHandCursor);
    auto* visitors = static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS));
    visitors->InsertItem(0, L"1_访客");
    EXPECT_EQ(cursorAfterMoveOver(VekDeskDlg::IDC_VISITORS), Qt::PointingHandCursor);
}

// Each visitor's row shows two lines, its name over its waiting time; a row
// lower than the two would draw them over its neighbours and its picture.
TEST_F(MainWindowLayoutTest, VisitorRowsFitTheirTwoLines) {
    OpenAs(kOwnId, 1280, 800);
    int site = 1;
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        std::string key = "VK" + std::to_string(site);
        key.resize(32, '\0');
        ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(site++, key) + key + "page\x02" + name + "\x02" "ref"));
    }
    window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_WEB_TIME_SORT);
    WindowProbe::ProcessEvents();
    auto* visitors = static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS));
    ASSERT_EQ(visitors->GetItemCount(), 3);
    const QFontMetrics metrics(QApplication::font());
    for (int row = 0; row < 3; ++row) {
        const QString lines = QString::fromStdWString(visitors->GetItemText(row, 0).str()).remove('\r');
        ASSERT_TRUE(lines.contains('\n')) << lines.toStdString();
        CRect rect;
        ASSERT_TRUE(visitors->GetItemRect(row, &rect, LVIR_BOUNDS));
        EXPECT_GE(rect.Height(), metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, lines).height()) << row;
    }
}

TEST_F(MainWindowLayoutTest, TheDividerMovesTheBorderBetweenTreeAndList) {
    OpenAs(kOwnId, 1280, 800);
    const CRect tree = ItemRect(VekDeskDlg::IDC_TREE);
    const CRect list = ItemRect(VekDeskDlg::IDC_VISITORS);
    struct MoveCase {
        int delta;
        int treeBottom;
    };
    // Neither pane gets smaller than 60 pixels.
    const MoveCase cases[] = {{40, tree.bottom + 40}, {-80, tree.bottom - 40}, {-1000, 203 + 60}, {2000, list.bottom - 60 - 30}};
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.delta);
        NMDIVIDERMOVE move{};
        move.delta = c.delta;
        window->SendMessage(WM_SPLITTER_MOVED, VekDeskDlg::IDC_DIVIDER, reinterpret_cast<LPARAM>(&move));
        EXPECT_EQ(ItemRect(VekDeskDlg::IDC_TREE).bottom, c.treeBottom);
        EXPECT_EQ(ItemRect(VekDeskDlg::IDC_VISITORS).top, c.treeBottom + 30);
        EXPECT_EQ(ItemRect(VekDeskDlg::IDC_VISITORS).bottom, list.bottom);
    }
}

TEST_F(MainWindowLayoutTest, ABulletinOpensTheNoticeStripAboveTheTree) {
    OpenAs(kOwnId, 1280, 800);
    const int column = 1280 - 223;
    const CRect before = ItemRect(VekDeskDlg::IDC_TREE);
    EXPECT_FALSE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_BUTTON)->IsWindowVisible());
    EXPECT_FALSE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_LINE)->IsWindowVisible());
    EXPECT_EQ(before.top, 160);
    ASSERT_TRUE(Deliver(MSG_BULLETIN, Int32(1003) + Gbk(L"今天下午三点开会。\x02")));
    EXPECT_TRUE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_BUTTON)->IsWindowVisible());
    EXPECT_TRUE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_LINE)->IsWindowVisible());
    EXPECT_EQ(ItemRect(VekDeskDlg::IDC_TREE), CRect(column, 203, column + 213, before.bottom));
    EXPECT_EQ(PixelAt(column + 100, 165), Colour(0xD2F6FE));
}

// A bulletin wider than the notice line scrolls through it, a pixel a tick,
// over the strip's colour.
TEST_F(MainWindowLayoutTest, TheNoticeLineScrollsALongBulletin) {
    OpenAs(kOwnId, 1280, 800);
    ASSERT_TRUE(Deliver(MSG_BULLETIN, Int32(1003) + Gbk(L"今天下午三点在三楼会议室开全体会议，请各位客服准时参加。\x02")));
    auto* line = dynamic_cast<CScrollingLabel*>(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_LINE));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetActiveTimers().count(CScrollingLabel::TIMER_SCROLL), 1u);
    const QImage before = line->GetWidget()->grab().toImage();
    for (int tick = 0; tick < 30; ++tick) line->SendMessage(WM_TIMER, CScrollingLabel::TIMER_SCROLL);
    EXPECT_EQ(line->GetOffset(), 30);
    const QImage after = line->GetWidget()->grab().toImage();
    EXPECT_NE(before, after);
    const CRect place = ItemRect(VekDeskDlg::IDC_NOTICE_LINE);
    EXPECT_EQ(PixelAt(place.right - 1, place.top), Colour(0xD2F6FE));
}

TEST_F(MainWindowLayoutTest, ABrowserPaneLoadsItsPageFromTheLocalServer) {
    VekServerProcess server;
    const std::uint16_t port = UnusedPort();
    ASSERT_TRUE(server.Start({"--no-demo", "--http-port", QString::number(port)}));
    WriteClientIni(Templates(port));
    OpenAs(kOwnId, 1280, 800);
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("SR", {"1001\x04" + Gbk(L"王经理") + "\x04" "1"})));
    auto* pane = static_cast<CDataDlg*>(Pane(VekDeskDlg::IDC_TAB_CRM).pane);
    window->SendMessage(WM_SHOW_TAB, VekDeskDlg::IDC_TAB_CRM);
    ASSERT_TRUE(EventWait::Until([&] { return pane->m_browser.IsWindowVisible(); }, 20000));
    const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(port) + L"/crm.html?uid=1001&pwd=p%20w%261";
    EXPECT_EQ(Pane(VekDeskDlg::IDC_TAB_CRM).address.str(), address);
    EXPECT_EQ(pane->m_browser.GetLocationURL().str(), QUrl(QString::fromStdWString(address)).toString().toStdWString());
    server.Stop();
}

}  // namespace
