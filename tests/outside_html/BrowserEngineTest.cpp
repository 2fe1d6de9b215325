// The process model is added to the engine's flags without losing the ones
// the user set (the tests' own --disable-gpu among them) or doubling its own.
// The engine's helpers run in sessions of their own, out of reach of the
// signals of the program's terminal, and the programs the program starts
// later do not take the helper the engine was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "BrowserEngine.h"
#include "CHtmlCtrl.h"
#include "EventWait.h"
#include "Process.h"

namespace {

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

class BrowserEngineTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* flags = std::getenv(kFlags)) saved_ = flags;
    }
    void TearDown() override {
        if (saved_) setenv(kFlags, saved_->c_str(), 1);
        else unsetenv(kFlags);
    }
    static std::string FlagsAfterPreparing(const char* userFlags) {
        if (userFlags) setenv(kFlags, userFlags, 1);
        else unsetenv(kFlags);
        BrowserEngine::ShareProcessesPerSite();
        const char* flags = std::getenv(kFlags);
        return flags ? flags : "(unset)";
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(BrowserEngineTest, AddsTheProcessModelKeepingTheUsersFlags) {
    struct Case {
        const char* userFlags;
        const char* flags;
    };
    const Case cases[] = {
        {nullptr, "--site-per-process --process-per-site"},
        {"", "--site-per-process --process-per-site"},
        {"--disable-gpu", "--disable-gpu --site-per-process --process-per-site"},
        {" --disable-gpu  --lang=zh-CN ", "--disable-gpu --lang=zh-CN --site-per-process --process-per-site"},
        // Already there (preparing again): nothing changes.
        {"--process-per-site --disable-gpu --site-per-process", "--process-per-site --disable-gpu --site-per-process"},
        {"--process-per-site", "--process-per-site --site-per-process"},
        {"--process-per-site-x", "--process-per-site-x --site-per-process --process-per-site"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userFlags ? c.userFlags : "(unset)");
        EXPECT_EQ(FlagsAfterPreparing(c.userFlags), c.flags);
    }
}

// The engine's helpers that this program started itself.
std::vector<pid_t> OwnEngineHelpers() {
    std::vector<pid_t> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    std::vector<pid_t> helpers = sys::Process::FindByName("QtWebEngineProcess");
    std::erase_if(helpers,
                  [&](pid_t helper) { return std::find(children.begin(), children.end(), helper) == children.end(); });
    return helpers;
}

TEST(BrowserEngineHelpersTest, RunInSessionsOfTheirOwnAndStayOutOfTheEnvironment) {
    CWnd parent;
    parent.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0);
    CHtmlCtrl browser;
    ASSERT_TRUE(browser.Create(CHtmlCtrl::kClassName, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent, 9019));
    std::vector<pid_t> helpers;
    EXPECT_TRUE(EventWait::Until([&] { return !(helpers = OwnEngineHelpers()).empty(); }));
    for (const pid_t helper : helpers) EXPECT_NE(::getsid(helper), ::getsid(0)) << helper;
    EXPECT_EQ(std::getenv("QTWEBENGINEPROCESS_PATH"), nullptr);
    browser.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
