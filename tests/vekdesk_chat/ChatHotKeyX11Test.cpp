// A chat page's capture key on a real X server (a private Xvfb): pressed by
// another program, it reaches the page; the page's end gives it back.
#include <gtest/gtest.h>

#include "ChatPageFixture.h"
#include "EventWait.h"
#include "OtherXClient.h"
#include "XvfbMain.h"

namespace {

class ChatHotKeyX11Test : public ChatPageTest {
protected:
    void SetUp() override {
        SKIP_WITHOUT_XVFB();
        ChatPageTest::SetUp();
    }
    void TearDown() override {
        if (!IsSkipped()) ChatPageTest::TearDown();
    }
};

// With the colleague gone, the shot the key starts is refused with its line.
// The key text's lower-case letter is the letter's key: its code as it is
// would be F2's.
TEST_F(ChatHotKeyX11Test, TheCaptureKeyPressedAnywhereReachesThePageUntilItCloses) {
    constexpr std::uint32_t kF2 = 0xFFBF;
    store().CatchScreenKey = L"Ctrl + Alt + q";
    ASSERT_TRUE(Open(AddColleague(1002, L"李四", 0)));
    OtherXClient other;
    EXPECT_FALSE(other.CanGrab('q')) << "the page does not hold the key for the desktop";
    EXPECT_TRUE(other.CanGrab(kF2));
    other.Chord({OtherXClient::kControlL, OtherXClient::kAltL, 'q'});
    EXPECT_TRUE(EventWait::Until([&] { return DisplayText().Find(L"对方已下线不能发送文件！") >= 0; }))
        << DisplayText().str().size();
    page->DestroyWindow();
    EXPECT_TRUE(EventWait::Until([&] { return other.CanGrab('q'); }));
}

}  // namespace
