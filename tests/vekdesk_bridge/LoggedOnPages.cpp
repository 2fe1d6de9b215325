/*
 * Sets up and tears down the logged-on fixture and collects frames the server received from the
 * operator. SetUp runs in a fixed order: logon info, the host window, RegisterVekCommon, the
 * bridge page's server, then NamePages, which can use that server's ports, and last the operator's
 * logon on the server's TCP port.
 */
#include "LoggedOnPages.h"

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "conversations/CIntegratedDlg.h"
#include "EventWait.h"
#include "VekCommonModule.h"

void LoggedOnPagesTest::SetUp() {
    CInfoMgr::Instance()->SetLogonInfo(kOwnId, "", false);
    ASSERT_TRUE(host_.CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    RegisterVekCommon();
    ASSERT_TRUE(page_.Start());
    NamePages();
    ASSERT_TRUE(link_.LogOn(page_.Server().TcpPort()));
}

void LoggedOnPagesTest::TearDown() {
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
    host_.DestroyWindow();
}

std::vector<std::string> LoggedOnPagesTest::SentFrames(std::int16_t code, std::size_t count) {
    // Matching frames from every poll accumulate in sent_ and frames with other codes are dropped.
    // The wait's result is ignored, so on a timeout fewer than count frames come back.
    EventWait::Until([&] {
        for (const VekServerProcess::Frame& frame : page_.Server().Received(kOwnId))
            if (frame.code == code) sent_.push_back(frame.payload);
        return sent_.size() >= count;
    });
    std::vector<std::string> frames;
    // swap hands the frames over and leaves sent_ empty for the next call.
    frames.swap(sent_);
    return frames;
}

CIntegratedDlg* LoggedOnPagesTest::AreaOf(CWnd& window) {
    // Only direct children are searched; the first CIntegratedDlg wins, and null means the window
    // has none.
    for (CWnd* child : window.GetChildren())
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return area;
    return nullptr;
}
