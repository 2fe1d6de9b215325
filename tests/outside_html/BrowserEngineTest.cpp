// The process model is added to the engine's flags without losing the ones
// the user set (the tests' own --disable-gpu among them) or doubling its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "BrowserEngine.h"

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

}  // namespace
