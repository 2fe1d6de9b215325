// Downloads from the local server's update site into pending copies, with
// the progress controls driven chunk by chunk.
#include "UpdateHttp.h"

#include <gtest/gtest.h>

#include "CProgressCtrl.h"
#include "CStatic.h"
#include "TestProgramFolder.h"
#include "UpdateFiles.h"
#include "VekServerProcess.h"

namespace fs = std::filesystem;
using UpdateFiles::Read;

namespace {

// A label that keeps every text it was given.
class RecordingLabel : public CStatic {
public:
    // Each text is recorded before the control gets it; the first entry is the text the label was
    // created with, as the expected vectors below show.
    std::vector<CString> texts;
    void SetWindowText(LPCTSTR text) override {
        texts.emplace_back(text);
        CStatic::SetWindowText(text);
    }
};

// A bar that keeps its position after every step.
class RecordingBar : public CProgressCtrl {
public:
    std::vector<int> positions;

protected:
    // Only PBM_STEPIT is recorded, and only after the default handling, so GetPos already holds
    // the stepped position.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CProgressCtrl::DefWindowProc(message, wParam, lParam);
        if (message == PBM_STEPIT) positions.push_back(GetPos());
        return result;
    }
};

class DownloadTest : public testing::Test {
protected:
    // The server starts first so the URLs are valid; the bar and labels are children of a hidden
    // popup, and destroying it in TearDown takes them down too.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
        ASSERT_TRUE(bar.Create(L"msctls_progress32", L"", WS_CHILD, CRect(0, 0, 200, 10), &host, 1003));
        ASSERT_TRUE(percent.Create(L"Static", L"%", WS_CHILD, CRect(0, 20, 200, 30), &host, 1004));
        ASSERT_TRUE(sizes.Create(L"Static", L"", WS_CHILD, CRect(0, 40, 200, 50), &host, 1005));
    }
    void TearDown() override { host.DestroyWindow(); }

    // Passes the three control handles so the download drives the bar and both labels; the caller
    // gets 0 on success and -1 on failure, as the tests below check.
    int Download(const std::string& path, const fs::path& target) {
        return HttpDownloadFile(server.FileUrl(path), target, ProgressControls{bar.m_hWnd, percent.m_hWnd, sizes.m_hWnd});
    }
    // Returns the bar's range as a two-element vector so a test can compare it with one EXPECT_EQ.
    std::vector<int> Range() const {
        int lower = 0;
        int upper = 0;
        bar.GetRange(lower, upper);
        return {lower, upper};
    }

    VekServerProcess server;
    CWnd host;
    RecordingBar bar;
    RecordingLabel percent;
    RecordingLabel sizes;
};

TEST_F(DownloadTest, StepsOncePerChunkAndCountsKilobytes) {
    // 40000 bytes comes to 39kb when truncated (40000/1024 = 39.06) and arrives as three chunks,
    // while the range upper bound is 2 (39kb over 16kb per chunk, truncated).
    const std::string file = UpdateFiles::Bytes(40000, 1);
    ASSERT_TRUE(server.PutFile("a.dll", file));
    const fs::path target = TestProgramFolder::Path() / "a.dll";

    EXPECT_EQ(Download("a.dll", target), 0);
    // The bytes land in the pending copy, and the installed target is not created.
    EXPECT_TRUE(Read(PendingPath(target)) == file);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Range(), (std::vector<int>{0, 2}));
    EXPECT_EQ(bar.positions, (std::vector<int>{1, 2, 1}));  // the bar wraps past its end, as the system's does
    // The first entry is the creation text; 1 of 2 gives 50%, 2 of 2 gives 100%, and the third
    // chunk also shows 100%.
    EXPECT_EQ(percent.texts, (std::vector<CString>{L"%", L"50%", L"100%", L"100%"}));
    // The size label adds 16kb per chunk, so the last, shorter chunk reports 48kb against the 39kb
    // total.
    EXPECT_EQ(sizes.texts, (std::vector<CString>{L"", L"当前下载文件大小16kb/总文件大小39kb",
                                                 L"当前下载文件大小32kb/总文件大小39kb",
                                                 L"当前下载文件大小48kb/总文件大小39kb"}));
}

TEST_F(DownloadTest, WithoutAnnouncedLengthTheFileComesWholeAndTheLabelsStay) {
    const std::string file = UpdateFiles::Bytes(40000, 2);
    ASSERT_TRUE(server.PutFile("a.dll", file));
    // In chunked mode the server sends no length, so there is nothing to set a range from.
    ASSERT_TRUE(server.ServeFile("a.dll", "chunked"));
    const fs::path target = TestProgramFolder::Path() / "a.dll";

    EXPECT_EQ(Download("a.dll", target), 0);
    EXPECT_TRUE(Read(PendingPath(target)) == file);
    // The range stays at its default of 0 to 0, and each label holds only its creation text.
    EXPECT_EQ(Range(), (std::vector<int>{0, 0}));
    EXPECT_EQ(percent.texts.size(), 1u);
    EXPECT_EQ(sizes.texts.size(), 1u);
}

TEST_F(DownloadTest, AFailedDownloadReportsFailureAndLeavesTheTargetAlone) {
    ASSERT_TRUE(server.PutFile("a.dll", UpdateFiles::Bytes(40000, 3)));
    const fs::path target = TestProgramFolder::Path() / "a.dll";
    UpdateFiles::Write(target, "installed");
    // A 404 and a body cut short must both return -1 and leave the installed file as it was.
    for (const char* mode : {"404", "short"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(server.ServeFile("a.dll", mode));
        EXPECT_EQ(Download("a.dll", target), -1);
        EXPECT_EQ(Read(target), "installed");
    }
    EXPECT_EQ(Download("nothing-there", target), -1);
    // A non-HTTP URL fails too; empty progress controls are accepted.
    EXPECT_EQ(HttpDownloadFile("file:///etc/hostname", target, {}), -1);
}

TEST_F(DownloadTest, APendingCopyIsNeverWrittenThroughALink) {
    ASSERT_TRUE(server.PutFile("a.dll", "new bytes"));
    const fs::path target = TestProgramFolder::Path() / "a.dll";
    const fs::path outside = TestProgramFolder::Path().string() + "-outside.txt";
    UpdateFiles::Write(outside, "outside");
    // A link is placed where the pending copy goes, pointing at a file outside the program folder.
    fs::create_symlink(outside, PendingPath(target));

    EXPECT_EQ(Download("a.dll", target), 0);
    EXPECT_EQ(Read(outside), "outside");
    // The link is replaced by a regular file rather than written through, so the outside file
    // keeps its text.
    EXPECT_FALSE(fs::is_symlink(PendingPath(target)));
    EXPECT_EQ(Read(PendingPath(target)), "new bytes");
    fs::remove(outside);
}

TEST_F(DownloadTest, TheDescriptionComesAsTextOrError) {
    ASSERT_TRUE(server.SetDescription("#2.0.1.600#@"));
    EXPECT_EQ(HttpGetText(server.DescriptionUrl()), "#2.0.1.600#@");
    // On a 404, and on a refused connection to port 1 on loopback, the body is replaced by the
    // literal text Error.
    EXPECT_EQ(HttpGetText(server.FileUrl("nothing-there")), "Error");
    EXPECT_EQ(HttpGetText("http://127.0.0.1:1/"), "Error");
}

}  // namespace
