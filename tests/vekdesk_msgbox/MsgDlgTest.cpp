#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "CInfoMgr.h"
#include "common/CMsgDlg.h"
#include "common/ShowSkinMessageBox.h"
#include "SkinTestSupport.h"
#include "WindowProbe.h"

namespace {

// What a test gets back from a box it ended itself, or none when the box
// was still open after the test's actions.
constexpr int STILL_OPEN = -99;

class MsgDlgTest : public testing::Test {
protected:
    void SetUp() override { CopySkinToProgramFolder(); }

    // Runs the box modally; whileShown acts on it once it shows.
    static int Run(CMsgDlg& box, const std::function<void(CMsgDlg&)>& whileShown) {
        QTimer::singleShot(0, [&box, whileShown] {
            whileShown(box);
            if (box.IsWindowVisible()) box.EndDialog(STILL_OPEN);
        });
        return static_cast<int>(box.DoModal());
    }
    static void Prepare(CMsgDlg& box, const wchar_t* text, UINT flags) {
        box.m_text = text;
        box.m_flags = flags;
    }
    static CRect RectInBox(CMsgDlg& box, CWnd& control) {
        CRect rect;
        control.GetWindowRect(&rect);
        box.ScreenToClient(&rect);
        return rect;
    }
    static CRect BoxRect(CMsgDlg& box) {
        CRect rect;
        box.GetWindowRect(&rect);
        return rect;
    }
    static QFontMetrics Metrics() { return QFontMetrics(CInfoMgr::Instance()->Font.Font()); }
    // What the text needs: its fractional advance rounded up.
    static int Width(const wchar_t* text) {
        return static_cast<int>(std::ceil(QFontMetricsF(CInfoMgr::Instance()->Font.Font()).horizontalAdvance(QString::fromWCharArray(text))));
    }
};

struct LayoutCase {
    const wchar_t* text;
    UINT flags;
    int lines;  // 0: no line feed
    int widestLine;
    int expectedTextTop;
};

TEST_F(MsgDlgTest, SizesItselfToItsText) {
    const int lineHeight = Metrics().height();
    const std::vector<LayoutCase> cases{
        {L"短", 0x30, 0, Width(L"短"), 50},
        {L"这是一条很长的提示信息，用来检查消息框随文字变宽。", 0x40, 0,
         Width(L"这是一条很长的提示信息，用来检查消息框随文字变宽。"), 50},
        {L"确定吗？", 0x24, 0, Width(L"确定吗？"), 50},
        {L"一行\n", 0x30, 1, Width(L"一行"), 46},
        {L"第一行\n第二行较长\n三", 0x30, 3, Width(L"第二行较长"), 38},
        {L"1\n2\n3\n4\n5\n6", 0x24, 6, Width(L"1"), 38},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.text).toStdString());
        const int textHeight = c.lines ? c.lines * (lineHeight + 1) : lineHeight;
        const bool yesNo = (c.flags & 0xF) == MB_YESNO;
        const int expectedWidth = std::max(c.widestLine + 83, yesNo ? 169 : 112);
        const int expectedHeight = std::max(c.expectedTextTop + textHeight, 73) + 45;
        CMsgDlg box;
        Prepare(box, c.text, c.flags);
        Run(box, [&](CMsgDlg& shown) {
            EXPECT_EQ(BoxRect(shown).Size(), CSize(expectedWidth, expectedHeight));
            EXPECT_EQ(RectInBox(shown, shown.m_textLabel),
                      CRect(63, c.expectedTextTop, 63 + c.widestLine, c.expectedTextTop + textHeight));
            const CRect yes = RectInBox(shown, shown.m_yes);
            const int yesLeft = yesNo ? (expectedWidth - 149) / 2 : (expectedWidth - 72) / 2;
            EXPECT_EQ(yes, CRect(yesLeft, expectedHeight - 35, yesLeft + 72, expectedHeight - 9));
            EXPECT_EQ(shown.m_no.IsWindowVisible() != FALSE, yesNo);
            if (yesNo) {
                EXPECT_EQ(RectInBox(shown, shown.m_no).left, yesLeft + 77);
            }
            EXPECT_EQ(shown.m_close.IsWindowEnabled() == FALSE, yesNo);
            EXPECT_EQ(RectInBox(shown, shown.m_close), CRect(expectedWidth - 22, 7, expectedWidth - 10, 18));
            EXPECT_EQ(RectInBox(shown, shown.m_icon).TopLeft(), CPoint(14, 41));
            CString yesText;
            shown.m_yes.GetWindowText(yesText);
            EXPECT_EQ(yesText, CString(yesNo ? L"YES(&Y)" : L"OK"));
        });
    }
}

TEST_F(MsgDlgTest, OneLineOkBoxOfTwentyPixelsIs112Wide) {
    // A text as wide as 20 pixels in the client's font, whatever font that is.
    std::wstring text;
    while (Width((text + L"i").c_str()) <= 20) text += L"i";
    CMsgDlg box;
    Prepare(box, text.c_str(), MB_OK);
    Run(box, [](CMsgDlg& shown) {
        EXPECT_EQ(BoxRect(shown).Size(), CSize(112, 118));
        EXPECT_EQ(RectInBox(shown, shown.m_yes).left, 20);
    });
}

struct AnswerCase {
    const char* name;
    UINT flags;
    std::function<void(CMsgDlg&)> act;
    int expected;
};

TEST_F(MsgDlgTest, AnswersAsTheOperatorChose) {
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) { return [k, m](CMsgDlg& b) { WindowProbe::Key(&b, k, m); }; };
    const auto click = [](CDefaultButton CMsgDlg::*button) {
        return [button](CMsgDlg& b) { WindowProbe::LeftClick(&(b.*button), 20, 10); };
    };
    const std::vector<AnswerCase> cases{
        {"OK button", 0x30, click(&CMsgDlg::m_yes), IDOK},
        {"yes button", 0x24, click(&CMsgDlg::m_yes), IDYES},
        {"no button", 0x24, click(&CMsgDlg::m_no), IDNO},
        {"close button", 0x30, [](CMsgDlg& b) { WindowProbe::LeftClick(&b.m_close, 5, 5); }, IDCANCEL},
        {"close button of a yes/no box is disabled", 0x24,
         [](CMsgDlg& b) { b.m_close.SendMessage(BM_CLICK); }, STILL_OPEN},
        {"Enter in an OK box", 0x40, key(Qt::Key_Return, Qt::NoModifier), IDOK},
        {"Enter in a yes/no box", 0x24, key(Qt::Key_Return, Qt::NoModifier), IDYES},
        {"Alt+Y in an OK box", 0x30, key(Qt::Key_Y, Qt::AltModifier), IDOK},
        {"Alt+Y in a yes/no box", 0x24, key(Qt::Key_Y, Qt::AltModifier), IDYES},
        {"Alt+N in an OK box", 0x30, key(Qt::Key_N, Qt::AltModifier), IDNO},
        {"Alt+N in a yes/no box", 0x24, key(Qt::Key_N, Qt::AltModifier), IDNO},
        {"Escape in a yes/no box", 0x24, key(Qt::Key_Escape, Qt::NoModifier), STILL_OPEN},
        {"Escape in an OK box", 0x30, key(Qt::Key_Escape, Qt::NoModifier), STILL_OPEN},
        {"any timer", 0x30, [](CMsgDlg& b) { b.SendMessage(WM_TIMER, 7); }, CMsgDlg::RESULT_TIMED_OUT},
    };
    for (const AnswerCase& c : cases) {
        CMsgDlg box;
        Prepare(box, L"要继续吗？", c.flags);
        EXPECT_EQ(Run(box, c.act), c.expected) << c.name;
    }
}

TEST_F(MsgDlgTest, TimeOutEndsTheBox) {
    EXPECT_EQ(ShowSkinMessageBox(nullptr, L"稍后自动关闭", L"Vekora", 0x30, 100), 5);
}

TEST_F(MsgDlgTest, NoTimeOutArmsNoTimer) {
    CMsgDlg box;
    Prepare(box, L"提示", 0x30);
    Run(box, [](CMsgDlg& shown) { EXPECT_TRUE(shown.GetActiveTimers().empty()); });
}

TEST_F(MsgDlgTest, ErrorFlagAloneShowsTheErrorIcon) {
    const std::vector<std::pair<UINT, const char*>> cases{
        {0x10, "Errore.bmp"},      {0x30, "Information.bmp"}, {0x40, "Information.bmp"},
        {0x24, "Information.bmp"}, {0xF0, "Information.bmp"}, {0x00, "Information.bmp"},
    };
    for (const auto& [flags, file] : cases) {
        CMsgDlg box;
        Prepare(box, L"图标", flags);
        Run(box, [file = file, flags = flags](CMsgDlg& shown) {
            const QImage* shownIcon = CBitmap::ImageOf(shown.m_icon.GetBitmap());
            ASSERT_NE(shownIcon, nullptr) << flags;
            EXPECT_EQ(shownIcon->pixel(16, 16), SkinImage(file).pixel(16, 16)) << flags;
            // The magenta ground is keyed out.
            EXPECT_EQ(qAlpha(shownIcon->pixel(0, 0)), 0) << flags;
        });
    }
}

TEST_F(MsgDlgTest, MissingSkinLeavesAWorkingBox) {
    std::filesystem::remove_all(TestProgramFolder::Path() / "Skin");
    CMsgDlg box;
    Prepare(box, L"没有皮肤", 0x30);
    EXPECT_EQ(Run(box, [](CMsgDlg& shown) { WindowProbe::LeftClick(&shown.m_yes, 20, 10); }), IDOK);
}

struct OwnerCase {
    const char* name;
    std::function<void(CWnd&)> prepare;
    bool centredOnOwner;
};

TEST_F(MsgDlgTest, CentredOnAVisibleOwnerElseOnTheScreen) {
    const CRect ownerRect(200, 100, 800, 500);
    const std::vector<OwnerCase> cases{
        {"visible", [](CWnd& o) { o.ShowWindow(SW_SHOW); }, true},
        {"hidden", [](CWnd&) {}, false},
        {"minimised",
         [](CWnd& o) {
             o.ShowWindow(SW_SHOW);
             o.ShowWindow(SW_MINIMIZE);
         },
         false},
    };
    for (const OwnerCase& c : cases) {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, ownerRect, nullptr, 0));
        c.prepare(owner);
        CMsgDlg box(&owner);
        Prepare(box, L"居中", 0x30);
        box.m_owner = owner.m_hWnd;
        Run(box, [&](CMsgDlg& shown) {
            const CRect around = c.centredOnOwner ? ownerRect : CRect(0, 0, 1920, 1080);
            const CRect rect = BoxRect(shown);
            EXPECT_EQ(rect.TopLeft(), CPoint(around.left + (around.Width() - rect.Width()) / 2,
                                             around.top + (around.Height() - rect.Height()) / 2))
                << c.name;
            EXPECT_TRUE(shown.GetExStyle() & WS_EX_TOPMOST) << c.name;
        });
    }
}

// A label one pixel short of the text's fractional advance wraps it and loses its end.
TEST_F(MsgDlgTest, TheWholeTextShowsInItsLabel) {
    for (const wchar_t* text : {L"您确定要把此次对话转接给(李四)吗？", L"您确定要阻止此访客吗？", L"导入完成，共导入5条，跳过10条"}) {
        SCOPED_TRACE(QString::fromWCharArray(text).toStdString());
        CMsgDlg box;
        Prepare(box, text, 0x24);
        Run(box, [text](CMsgDlg& shown) {
            const CRect label = RectInBox(shown, shown.m_textLabel);
            const auto heightIn = [text](int width) {
                const QString whole = QString::fromWCharArray(text);
                return Metrics().boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, whole).height();
            };
            EXPECT_EQ(heightIn(label.Width()), heightIn(1000)) << "wrapped in a label of " << label.Width() << " px";
        });
    }
}

TEST_F(MsgDlgTest, HoldsItsOwnersWindowUntilAnswered) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(200, 100, 800, 500), nullptr, 0));
    CMsgDlg box(&owner);
    Prepare(box, L"设置失败！", 0x30);
    box.m_owner = owner.m_hWnd;
    Run(box, [](CMsgDlg& shown) { EXPECT_EQ(QApplication::activeModalWidget(), shown.GetWidget()); });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    owner.DestroyWindow();
}

TEST_F(MsgDlgTest, DraggedByTheTop28Pixels) {
    CMsgDlg box;
    Prepare(box, L"拖动", 0x30);
    Run(box, [](CMsgDlg& shown) {
        const CRect rect = BoxRect(shown);
        const auto hit = [&](int y) { return shown.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.left + 50, rect.top + y)); };
        EXPECT_EQ(hit(0), HTCAPTION);
        EXPECT_EQ(hit(27), HTCAPTION);
        EXPECT_EQ(hit(28), HTCLIENT);
    });
}

TEST_F(MsgDlgTest, QueuedAnswersStandInForTheOperator) {
    CMsgDlg::AnswerNext(IDYES);
    CMsgDlg::AnswerNext(IDNO);
    EXPECT_EQ(ShowSkinMessageBox(nullptr, L"删除吗？", L"Vekora", 0x24, 0), IDYES);
    EXPECT_EQ(ShowSkinMessageBox(nullptr, L"真的删除吗？", L"Vekora", 0x24, 0), IDNO);
    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, CString(L"真的删除吗？"));
    EXPECT_EQ(boxes[1].caption, CString(L"Vekora"));
    EXPECT_EQ(boxes[1].flags, 0x24u);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

}  // namespace
