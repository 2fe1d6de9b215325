#include <QImage>

#include "BulletinFixture.h"
#include "bulletins/CSeeBulletinDlg.h"
#include "CDC.h"
#include "CFont.h"
#include "CMyHeaderCtrl.h"
#include "common/CMsgDlg.h"
#include "common/CScrollSkinHost.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "requests/CNotifyDlg.h"
#include "WindowProbe.h"

namespace {

class BulletinListTest : public BulletinTest {
protected:
    // The font weight the list gives the row through custom drawing.
    LONG RowWeight(int row) {
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        CDC dc(&picture);
        NMLVCUSTOMDRAW draw;
        draw.nmcd.hdr.hwndFrom = List().m_hWnd;
        draw.nmcd.hdr.idFrom = CBulletinDlg::IDC_LIST;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_PREPAINT;
        const LPARAM lParam = reinterpret_cast<LPARAM>(&draw);
        EXPECT_EQ(list->SendMessage(WM_NOTIFY, CBulletinDlg::IDC_LIST, lParam), CDRF_NOTIFYITEMDRAW);
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.hdc = &dc;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        EXPECT_EQ(list->SendMessage(WM_NOTIFY, CBulletinDlg::IDC_LIST, lParam), CDRF_NEWFONT);
        LOGFONTW font;
        dc.GetCurrentFont()->GetLogFont(&font);
        return font.lfWeight;
    }
    CSeeBulletinDlg* Viewer() const { return list->GetViewer(); }
    CString ViewerText(int id) const {
        CString text;
        Viewer()->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    void Deliver(short code, const std::string& payload) {
        const std::string frame = Frame(code, payload);
        EXPECT_TRUE(list->OnRead(frame.data(), static_cast<int>(frame.size())));
    }
};

TEST_F(BulletinListTest, NewestFirstUnreadBold) {
    AddBulletin(1002, L"旧的", L"2024-05-01 09:00:00", false);
    AddBulletin(1002, L"新的", L"2024-05-03 09:00:00");
    AddBulletin(10000, L"中间", L"2024-05-02 09:00:00");
    OpenList();
    EXPECT_EQ(ListContents(), (std::vector<std::wstring>{L"新的", L"中间", L"旧的"}));
    EXPECT_EQ(List().GetItemText(0, 2), CString(L"2024-05-03 09:00:00"));
    EXPECT_EQ(RowWeight(0), FW_BOLD);
    EXPECT_NE(RowWeight(2), FW_BOLD);
    EXPECT_EQ(List().GetColumnWidth(1), CBulletinDlg::WIDE_CONTENT);
}

TEST_F(BulletinListTest, TheContentColumnNarrowsFromTheEighteenthRow) {
    for (int i = 0; i < 17; ++i) AddBulletin(1002, L"第" + std::to_wstring(i), L"2024-05-01 09:00:00");
    OpenList();
    EXPECT_EQ(List().GetColumnWidth(1), CBulletinDlg::WIDE_CONTENT);
    Deliver(MSG_GET_BULLETIN, Gbk(L"1002\x02第十八\x02" L"2024-05-02 09:00:00"));
    EXPECT_EQ(List().GetItemCount(), 18);
    EXPECT_EQ(List().GetColumnWidth(1), CBulletinDlg::NARROW_CONTENT);
}

TEST_F(BulletinListTest, ALongListScrollsWithTheSkinnedBar) {
    for (int i = 0; i < 40; ++i) AddBulletin(1002, L"第" + std::to_wstring(i) + L"条公告", L"2024-05-01 09:00:00");
    OpenList();
    auto* host = dynamic_cast<CScrollSkinHost*>(list->GetDlgItem(CBulletinDlg::IDC_LIST));
    ASSERT_NE(host, nullptr);
    CBitmapScrollBar& bar = host->GetVerticalBar();
    ASSERT_TRUE(EventWait::Until([&] { return bar.IsWindowVisible() && bar.Info().nMax == 39; }));
    EXPECT_EQ(bar.Cell(), 15);
    const CPoint page = bar.PartRect(CBitmapScrollBar::PART_PAGE_AFTER).CenterPoint();
    WindowProbe::LeftClick(&bar, page.x, page.y);
    EXPECT_EQ(bar.Info().nPos, static_cast<int>(bar.Info().nPage));
}

// Rows go by their key: checking rows 1 and 3 of five deletes exactly those.
TEST_F(BulletinListTest, DeletesTheCheckedBulletinsAfterAsking) {
    for (int day = 1; day <= 5; ++day)
        AddBulletin(1002, L"第" + std::to_wstring(day) + L"天", L"2024-05-0" + std::to_wstring(day) + L" 09:00:00");
    OpenList();
    CMsgDlg::AnswerNext(IDOK);
    Command(list, CBulletinDlg::IDC_DELETE);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"请选择要删除的项"});
    List().SetCheck(1);
    List().SetCheck(3);
    CMsgDlg::AnswerNext(IDNO);
    Command(list, CBulletinDlg::IDC_DELETE);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"您确定要删除吗？"});
    EXPECT_EQ(StoredContents().size(), 5u);
    CMsgDlg::AnswerNext(IDYES);
    Command(list, CBulletinDlg::IDC_DELETE);
    Boxes();
    EXPECT_EQ(StoredContents(), (std::vector<std::wstring>{L"第1天", L"第3天", L"第5天"}));
    EXPECT_EQ(ListContents(), (std::vector<std::wstring>{L"第5天", L"第3天", L"第1天"}));
}

TEST_F(BulletinListTest, SelectAllChecksEveryRow) {
    AddBulletin(1002, L"一", L"2024-05-01 09:00:00");
    AddBulletin(1002, L"二", L"2024-05-02 09:00:00");
    OpenList();
    auto& all = *static_cast<CButton*>(list->GetDlgItem(CBulletinDlg::IDC_SELECT_ALL));
    all.SetCheck(BST_CHECKED);
    Command(list, CBulletinDlg::IDC_SELECT_ALL);
    EXPECT_TRUE(List().GetCheck(0) && List().GetCheck(1));
    all.SetCheck(BST_UNCHECKED);
    Command(list, CBulletinDlg::IDC_SELECT_ALL);
    EXPECT_FALSE(List().GetCheck(0) || List().GetCheck(1));
}

struct FrameCase {
    const char* name;
    short code;
    std::string payload;
    std::vector<std::wstring> stored;
    int kind;  // of the notification; 0 for none
};

class BulletinFrameTest : public BulletinListTest, public testing::WithParamInterface<FrameCase> {};

// Both codes are taken whatever they hold; only the right number of fields
// is stored and announced.
TEST_P(BulletinFrameTest, StoresAndAnnouncesWhatHasItsFields) {
    OpenList();
    BulletinBus bus;
    const FrameCase& c = GetParam();
    Deliver(c.code, c.payload);
    EXPECT_EQ(StoredContents(), c.stored);
    EXPECT_EQ(ListContents(), c.stored);
    EXPECT_EQ(bus.arrived, c.stored);
    ASSERT_EQ(bus.notified.size(), c.kind ? 1u : 0u);
    if (c.kind) {
        EXPECT_EQ(bus.notified[0], (std::pair<std::string, int>{c.payload, c.kind}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BulletinFrameTest,
    testing::Values(
        FrameCase{"NewWithTwoFields", MSG_BULLETIN, BulletinTest::Int32(1002) + BulletinTest::Gbk(L"开会\x02"),
                  {L"开会"}, CNotifyDlg::KIND_NEW_BULLETIN},
        FrameCase{"NewWithOneField", MSG_BULLETIN, BulletinTest::Int32(1002) + BulletinTest::Gbk(L"开会"), {}, 0},
        FrameCase{"NewWithThreeFields", MSG_BULLETIN, BulletinTest::Int32(1002) + BulletinTest::Gbk(L"a\x02" L"b\x02" L"c"), {}, 0},
        FrameCase{"NewTooShortForItsSender", MSG_BULLETIN, std::string("\x01\x02", 2), {}, 0},
        FrameCase{"StoredWithAnApostrophe", MSG_GET_BULLETIN, BulletinTest::Gbk(L"1002\x02It's on\x02" L"2024-05-02 09:00:00"),
                  {L"It's on"}, CNotifyDlg::KIND_BULLETIN},
        FrameCase{"StoredWithTwoFields", MSG_GET_BULLETIN, BulletinTest::Gbk(L"1002\x02开会"), {}, 0}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(BulletinListTest, OtherFramesAreLeftToOthers) {
    OpenList();
    const std::string frame = Frame(MSG_GET_LEAVE_WORD, "x");
    EXPECT_FALSE(list->OnRead(frame.data(), static_cast<int>(frame.size())));
}

// The viewer marks what it shows read, names the sender, and steps through
// the ids it opened with: an arrival meanwhile shifts nothing.
TEST_F(BulletinListTest, ViewerStepsThroughTheBulletinsItOpenedWith) {
    AddColleagues();
    AddBulletin(1002, L"同事的", L"2024-05-03 09:00:00");
    AddBulletin(10000, L"系统的", L"2024-05-02 09:00:00");
    AddBulletin(kOwnId, L"自己的", L"2024-05-01 09:00:00");
    AddBulletin(4711, L"陌生的", L"2024-04-30 09:00:00");
    OpenList();
    DoubleClickRow(-1);
    EXPECT_EQ(Viewer(), nullptr);
    DoubleClickRow(0);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_FALSE(list->IsWindowEnabled());
    EXPECT_FALSE(Viewer()->GetDlgItem(CSeeBulletinDlg::IDC_LIST)->IsWindowVisible());
    EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_SENDER), CString(L"李四"));
    EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_TIME), CString(L"2024-05-03 09:00:00"));
    EXPECT_NE(RowWeight(0), FW_BOLD);

    Command(Viewer(), CSeeBulletinDlg::IDC_PREVIOUS);
    EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_CONTENT), CString(L"同事的"));
    Deliver(MSG_GET_BULLETIN, Gbk(L"1002\x02最新的\x02" L"2024-05-09 09:00:00"));
    EXPECT_EQ(ListContents().front(), L"最新的");
    const std::pair<const wchar_t*, const wchar_t*> steps[] = {
        {L"系统的", L"系统消息"}, {L"自己的", L"王经理"}, {L"陌生的", L"4711"}, {L"陌生的", L"4711"}};
    for (const auto& [content, sender] : steps) {
        Command(Viewer(), CSeeBulletinDlg::IDC_NEXT);
        EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_CONTENT), CString(content));
        EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_SENDER), CString(sender));
    }
    Command(Viewer(), CSeeBulletinDlg::IDC_CLOSE);
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_TRUE(list->IsWindowEnabled());
    for (int row = 1; row < 5; ++row) EXPECT_NE(RowWeight(row), FW_BOLD) << row;
    EXPECT_EQ(RowWeight(0), FW_BOLD) << "the one that came meanwhile";
}

// From a notification only the viewer shows, with its way to the list.
TEST_F(BulletinListTest, OpenedForOneBulletinTheListWaitsBehindTheViewer) {
    AddBulletin(1002, L"别的", L"2024-05-03 09:00:00");
    const int id = AddBulletin(1002, L"通知的", L"2024-05-01 09:00:00");
    list = new CBulletinDlg();
    ASSERT_TRUE(list->Create(CBulletinDlg::IDD, nullptr));
    listHandle = list->GetSafeHwnd();
    list->ShowBulletinById(id);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_EQ(ViewerText(CSeeBulletinDlg::IDC_CONTENT), CString(L"通知的"));
    CWnd* toList = Viewer()->GetDlgItem(CSeeBulletinDlg::IDC_LIST);
    EXPECT_TRUE(toList->IsWindowVisible());
    Command(Viewer(), CSeeBulletinDlg::IDC_LIST);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_TRUE(list->OnReadWindowMsg(WM_OPEN_BULLETIN, 0, 0));
}

TEST_F(BulletinListTest, ClosingTheListTakesItsDialogsAlong) {
    AddBulletin(1002, L"一", L"2024-05-01 09:00:00");
    OpenList();
    DoubleClickRow(0);
    const HWND viewer = Viewer()->GetSafeHwnd();
    Command(list, CBulletinDlg::IDC_TITLE_CLOSE);
    EXPECT_TRUE(EventWait::Until([&] { return !IsWindow(listHandle); }));
    EXPECT_FALSE(IsWindow(viewer));
}

// The list shows the hand, and its header is the skinned one, with the
// columns the list was given.
TEST_F(BulletinListTest, TheListShowsTheHandUnderItsSkinnedHeader) {
    AddBulletin(1002, L"新的", L"2024-05-03 09:00:00");
    OpenList();
    EXPECT_EQ(WindowProbe::CursorAfterMoveOver(&List()), Qt::PointingHandCursor);
    auto* header = dynamic_cast<CMyHeaderCtrl*>(List().GetHeaderCtrl());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 3);
    EXPECT_EQ(List().GetColumnWidth(2), 170);
}

}  // namespace
