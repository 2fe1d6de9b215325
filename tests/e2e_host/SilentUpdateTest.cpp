// The updater started silently, as the login's version check starts it, is a
// real process here: whatever the update server does, the process ends, with
// exit code 0 when it updated or nothing was due and non-zero when it failed,
// and its log says how it ended.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <memory>

#include "EventWait.h"
#include "Gbk.h"
#include "IniFile.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"

namespace fs = std::filesystem;

namespace {

// Longer than the server keeps a stalled answer open, shorter than the
// updater's own time-outs.
constexpr int kEndsWithinMs = 45000;

// One silent updater in a program folder of its own.
class SilentUpdater {
public:
    SilentUpdater(const fs::path& folder, const std::string& updateUrl) : folder_(folder) {
        fs::create_directories(folder);
        fs::copy_file(fs::path(qEnvironmentVariable("VEK_PROGRAM_DIR").toStdString()) / "VekUpdate", folder / "VekUpdate");
        sys::IniFile ini(folder / "VekClient.ini");
        ini.WriteA("Info", "Ver", "2.0.1.531");
        ini.WriteA("Web", "UpdateUrl", updateUrl);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VEK_HOME", QString::fromStdString(folder.string()));
        process_.setProcessEnvironment(environment);
        process_.start(QString::fromStdString((folder / "VekUpdate").string()), {"VekClient"});
    }
    ~SilentUpdater() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    bool Ended() const { return process_.state() == QProcess::NotRunning; }
    // The exit code, or -1 when it crashed.
    int ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    std::string Log() const { return TestFiles::Contents(folder_ / "VekUpdate.log"); }

private:
    fs::path folder_;
    QProcess process_;
};

class SilentUpdateTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    static fs::path Folder(const std::string& name) { return TestProgramFolder::Path() / name; }

    VekServerProcess server;
};

TEST_F(SilentUpdateTest, EveryFailureOfTheServerEndsTheProcessWithAFailureCode) {
    struct Case {
        const char* name;
        const char* serving;  // how the description is served
    };
    const Case cases[] = {{"dropped", "short"}, {"not-found", "404"}, {"stalled", "stall"}};
    std::vector<std::unique_ptr<SilentUpdater>> updaters;
    for (const Case& c : cases) {
        ASSERT_TRUE(server.PutFile(c.name, "#2.0.1.600#" + server.FileUrl("absent") + "^#@"));
        ASSERT_TRUE(server.ServeFile(c.name, c.serving));
        updaters.push_back(std::make_unique<SilentUpdater>(Folder(c.name), server.FileUrl(c.name)));
    }
    // The three run side by side: the stalled one takes longest.
    ASSERT_TRUE(EventWait::Until(
        [&] { return std::all_of(updaters.begin(), updaters.end(), [](const auto& u) { return u->Ended(); }); },
        kEndsWithinMs));
    for (std::size_t i = 0; i < updaters.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_GT(updaters[i]->ExitCode(), 0);
        EXPECT_NE(updaters[i]->Log().find(sys::Gbk::FromWide(L"退出码1")), std::string::npos) << updaters[i]->Log();
    }
}

TEST_F(SilentUpdateTest, AnAnswerThatIsNoDescriptionAndAFailedDownloadEndWithAFailureCode) {
    ASSERT_TRUE(server.PutFile("busy", "<html>busy</html>@"));
    ASSERT_TRUE(server.PutFile("missing-file", "#2.0.1.600#" + server.FileUrl("absent") + "^#@"));
    SilentUpdater busy(Folder("busy"), server.FileUrl("busy"));
    SilentUpdater failedDownload(Folder("missing-file"), server.FileUrl("missing-file"));
    ASSERT_TRUE(EventWait::Until([&] { return busy.Ended() && failedDownload.Ended(); }, kEndsWithinMs));
    EXPECT_GT(busy.ExitCode(), 0);
    EXPECT_GT(failedDownload.ExitCode(), 0);
}

TEST_F(SilentUpdateTest, UpToDateAndDoneEndWithZero) {
    ASSERT_TRUE(server.PutFile("same", "#2.0.1.531#@"));
    ASSERT_TRUE(server.PutFile("note.txt", "new note"));
    ASSERT_TRUE(server.PutFile("newer", "#2.0.1.600#" + server.FileUrl("note.txt") + "^#@VekRun"));
    SilentUpdater upToDate(Folder("same"), server.FileUrl("same"));
    SilentUpdater updated(Folder("newer"), server.FileUrl("newer"));
    ASSERT_TRUE(EventWait::Until([&] { return upToDate.Ended() && updated.Ended(); }, kEndsWithinMs));
    EXPECT_EQ(upToDate.ExitCode(), 0) << upToDate.Log();
    EXPECT_EQ(updated.ExitCode(), 0) << updated.Log();
    EXPECT_EQ(TestFiles::Contents(Folder("newer") / "note.txt"), "new note");
}

}  // namespace
