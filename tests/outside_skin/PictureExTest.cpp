// The animated picture: its frames follow each other in its control, it rests
// while out of sight, and a file it cannot play leaves it empty.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "CPictureEx.h"
#include "EventWait.h"
#include "SkinTestSupport.h"

namespace {

constexpr const wchar_t* kAnimation = L"Skin\\Default\\ie_loadingGif.gif";

class PictureExTest : public testing::Test {
protected:
    void SetUp() override {
        CopySkinToProgramFolder();
        host.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
        ASSERT_TRUE(picture.Create(L"Static", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 74, 74), &host, 1));
        WindowProbe::ProcessEvents();
    }
    void TearDown() override {
        picture.DestroyWindow();
        host.DestroyWindow();
    }
    QImage Shown() const { return picture.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Waits for the picture to change from `from`, and answers the new one.
    QImage NextPicture(const QImage& from) {
        QImage next;
        EventWait::Until([&] { return (next = Shown()) != from; }, 3000);
        return next;
    }
    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(TestProgramFolder::Path() / "Skin" / "Default" / name, std::ios::binary) << bytes;
    }

    CWnd host;
    CPictureEx picture;
};

TEST_F(PictureExTest, PlaysItsFramesInTurnAtTheControlsTopLeftAndStartsAgain) {
    const QImage empty = Shown();
    ASSERT_TRUE(picture.Load(kAnimation));
    QImageReader file(QString::fromStdString(
        (std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin/Default/ie_loadingGif.gif").string()));
    ASSERT_GT(file.imageCount(), 2);
    EXPECT_EQ(picture.GetSize(), CSize(file.size().width(), file.size().height()));
    ASSERT_TRUE(picture.Draw());
    EXPECT_TRUE(picture.IsPlaying());
    WindowProbe::ProcessEvents();
    const QImage first = Shown();
    ASSERT_NE(first, empty);
    // Nothing is drawn beyond the picture's own size.
    EXPECT_EQ(first.copy(file.size().width(), 0, 64 - file.size().width(), 64),
              empty.copy(file.size().width(), 0, 64 - file.size().width(), 64));
    const QImage second = NextPicture(first);
    EXPECT_NE(second, first);
    // After its last frame the animation comes round to its first again.
    EXPECT_TRUE(EventWait::Until([&] { return Shown() == first; }, 5000));
    EXPECT_TRUE(picture.IsPlaying());
}

TEST_F(PictureExTest, RestsWhileOutOfSightAndGoesOnWhenShown) {
    ASSERT_TRUE(picture.Load(kAnimation));
    ASSERT_TRUE(picture.Draw());
    for (CWnd* hidden : {static_cast<CWnd*>(&picture), &host}) {
        SCOPED_TRACE(hidden == &host ? "the parent hidden" : "the picture hidden");
        hidden->ShowWindow(SW_HIDE);
        EXPECT_FALSE(picture.IsPlaying());
        hidden->ShowWindow(SW_SHOW);
        EXPECT_TRUE(picture.IsPlaying());
        const QImage now = Shown();
        EXPECT_NE(NextPicture(now), now);
    }
}

TEST_F(PictureExTest, AnimationStartedOutOfSightWaitsUntilShown) {
    host.ShowWindow(SW_HIDE);
    ASSERT_TRUE(picture.Load(kAnimation));
    ASSERT_TRUE(picture.Draw());
    EXPECT_FALSE(picture.IsPlaying());
    host.ShowWindow(SW_SHOW);
    EXPECT_TRUE(picture.IsPlaying());
}

TEST_F(PictureExTest, UnloadingStopsTheAnimation) {
    ASSERT_TRUE(picture.Load(kAnimation));
    ASSERT_TRUE(picture.Draw());
    picture.UnLoad();
    EXPECT_FALSE(picture.IsPlaying());
    EXPECT_EQ(picture.GetSize(), CSize(0, 0));
    EXPECT_FALSE(picture.Draw());
    WindowProbe::ProcessEvents(100);  // paints with nothing loaded
}

TEST_F(PictureExTest, FileItCannotPlayLeavesNothingLoaded) {
    const std::string gifHeader = std::string("GIF89a\x20\0\x20\0\xF7\0\0", 13);
    const struct {
        const char* name;
        const char* file;  // null: no such file
        std::string bytes;
    } cases[] = {
        {"missing", nullptr, ""},
        {"empty", "empty.gif", ""},
        {"not a picture", "text.gif", "正在加载页面"},
        {"cut after its header", "cut.gif", gifHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(picture.Load(kAnimation));
        const std::string name = c.file ? c.file : "none.gif";
        if (c.file) WriteFile(name, c.bytes);
        EXPECT_FALSE(picture.Load(CString(("Skin\\Default\\" + name).c_str())));
        EXPECT_EQ(picture.GetSize(), CSize(0, 0));
        EXPECT_FALSE(picture.Draw());
        EXPECT_FALSE(picture.IsPlaying());
    }
    EXPECT_FALSE(picture.Load(nullptr));
}

}  // namespace
