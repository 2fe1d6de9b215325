/*
 * Checks the autostart entry helpers against a folder of the test's own. The fixture points
 * XDG_CONFIG_HOME at a config folder under the test program's folder, so entries land in its
 * autostart subfolder and can be read back as text. The tests cover enabling, rewriting and
 * disabling an entry, and treating any existing entry as on unless it says Hidden=true. They also
 * cover the fallback to HOME/.config when the variable is unset, and the quoting of the Exec value
 * built from an argument list.
 */
#include "Autostart.h"
#include "TestProgramFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using sys::Autostart;
namespace fs = std::filesystem;

namespace {

class AutostartTest : public testing::Test {
protected:
    void SetUp() override {
        config_ = TestProgramFolder::Path() / "config";
        // Overwrite is on, so every test starts from this folder even if the environment already
        // held another value; EntryPath is then expected under config_/autostart.
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    // Unset afterwards so that tests outside the fixture see no leftover value.
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    fs::path config_;
};

// A missing file gives an empty string, since the stream simply fails and the iterator range is
// empty.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(AutostartTest, EnableDisable) {
    EXPECT_EQ(Autostart::EntryPath("VekClient"), config_ / "autostart/VekClient.desktop");
    EXPECT_FALSE(Autostart::IsEnabled("VekClient"));
    EXPECT_FALSE(Autostart::Disable("VekClient"));  // nothing to delete

    ASSERT_TRUE(Autostart::Enable("VekClient", {"/opt/vek/VekClient"}));
    EXPECT_TRUE(Autostart::IsEnabled("VekClient"));
    EXPECT_EQ(ReadText(config_ / "autostart/VekClient.desktop"),
              "[Desktop Entry]\nType=Application\nName=VekClient\nExec=/opt/vek/VekClient\n"
              "X-GNOME-Autostart-enabled=true\n");

    ASSERT_TRUE(Autostart::Enable("VekClient", {"/opt/vek/VekClient", "-x"}));  // rewrite
    // Arguments are joined by single spaces, and a second Enable replaces the whole file rather
    // than failing because an entry exists.
    EXPECT_NE(ReadText(config_ / "autostart/VekClient.desktop").find("Exec=/opt/vek/VekClient -x\n"), std::string::npos);

    EXPECT_TRUE(Autostart::Disable("VekClient"));
    EXPECT_FALSE(Autostart::IsEnabled("VekClient"));
    EXPECT_FALSE(fs::exists(config_ / "autostart/VekClient.desktop"));
}

// An entry counts as on whatever its Exec line says; only Hidden=true turns it off.
TEST_F(AutostartTest, AnyEntryCountsAsOnUnlessHidden) {
    fs::create_directories(config_ / "autostart");
    std::ofstream(config_ / "autostart/VekClient.desktop") << "[Desktop Entry]\nExec=something-else\n";
    EXPECT_TRUE(Autostart::IsEnabled("VekClient"));
    std::ofstream(config_ / "autostart/VekClient.desktop") << "[Desktop Entry]\nExec=x\nHidden=true\n";
    EXPECT_FALSE(Autostart::IsEnabled("VekClient"));
}

TEST_F(AutostartTest, HomeConfigWithoutXdgConfigHome) {
    // With the variable gone, the path is expected under HOME/.config; TearDown unsetting it again
    // does no harm.
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Autostart::EntryPath("Vek"), fs::path(home) / ".config/autostart/Vek.desktop");
}

// An argument with a space, quote, backslash or dollar, or an empty one, gets double quotes.
// Inside them a quote or dollar gets two backslashes in front and a backslash becomes four, so a\b
// turns into "a\\\\b". A '%' becomes '%%' even unquoted.
TEST(AutostartExec, QuotesArguments) {
    const struct {
        std::vector<std::string> argv;
        std::string exec;
    } cases[] = {
        {{"/opt/vek/VekClient"}, "/opt/vek/VekClient"},
        {{"/opt/my vek/VekClient", "a"}, "\"/opt/my vek/VekClient\" a"},
        {{"/p", "50%"}, "/p 50%%"},
        {{"/p", "say \"hi\""}, "/p \"say \\\\\"hi\\\\\"\""},
        {{"/p", "a\\b"}, "/p \"a\\\\\\\\b\""},
        {{"/p", "$HOME"}, "/p \"\\\\$HOME\""},
        {{"/p", ""}, "/p \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(Autostart::ExecValue(c.argv), c.exec);
    }
}

}  // namespace
