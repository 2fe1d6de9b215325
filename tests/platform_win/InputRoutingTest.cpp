// Where a click lands when windows overlap: a label that is transparent to the
// mouse lets the button beneath it take the click; a notifying label keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "CButton.h"
#include "CStatic.h"
#include "CWnd.h"
#include "WinApi.h"
#include "WindowProbe.h"

namespace {

constexpr UINT kButtonId = 101;
constexpr UINT kLabelId = 102;

class CommandRecorder : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands;  // control id, notification
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

struct OverlapCase {
    const char* name;
    DWORD labelStyle;
    std::vector<std::pair<UINT, UINT>> expected;
};

TEST(InputRoutingTest, ALabelOverAButtonPassesTheClickUnlessItNotifies) {
    const std::vector<OverlapCase> cases{
        {"plain label", 0, {{kButtonId, BN_CLICKED}}},
        {"notifying label", SS_NOTIFY, {{kLabelId, STN_CLICKED}}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
        CButton button;
        ASSERT_TRUE(button.Create(L"Button", L"▼", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 40, 30), &parent,
                                  kButtonId));
        CStatic label;  // made after the button, so stacked over it
        ASSERT_TRUE(label.Create(L"Static", L"VekVekora", WS_CHILD | WS_VISIBLE | c.labelStyle, CRect(0, 5, 120, 35),
                                 &parent, kLabelId));
        WindowProbe::LeftClick(&label, 20, 12);
        EXPECT_EQ(parent.commands, c.expected);
        parent.DestroyWindow();
    }
}

}  // namespace
