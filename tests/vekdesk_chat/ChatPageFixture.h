#pragma once
// A chat page under test: a fresh store, pump and operator database, the
// logged-on operator 1001 with every right, a live link that takes whatever
// is sent and answers nothing, and a host window the page lives in.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <string>
#include <vector>

#include "CData.h"
#include "FrameDecoder.h"
#include "chat/CChatDlg.h"
#include "CInfoMgr.h"
#include "CWnd.h"

// The container a page lives in: it keeps the re-keyings a page asks for
// (WM_CHANGE_PANE_ID: the new peer, then the old one).
class PageHost : public CWnd {
public:
    std::vector<std::pair<const strPeerInfo*, const strPeerInfo*>> reKeyed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ChatPageTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;
    static constexpr std::uint32_t kAllRights = 0x3FF;
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 560;
    // 2024-03-09 12:30:05 local time: what the pages' clock shows.
    static std::time_t Now();

    // The frame as the pump hands it over: link bytes, code, payload.
    static std::string Frame(short code, const std::string& payload);
    static std::string Int32(int value);
    static std::string Key(const char* key);
    static std::string Gbk(const wchar_t* text);
    // A visitor's line (code 2) as the server relays it.
    static std::string VisitorLine(const strWebInfo& visitor, const std::wstring& line);

protected:
    void SetUp() override;
    void TearDown() override;

    strUserInfo* AddColleague(int userId, const wchar_t* name, int state = 1);
    strWebInfo* AddVisitor(const char* key, const wchar_t* name);
    strGroupInfo* AddGroup(std::initializer_list<int> members);
    supUser* AddSupervised(int servingOperator);

    // The skin and the emoticons in the program folder, for pages made after.
    static void CopyLookToProgramFolder();
    // Creates the page for the peer as a container does, placed and shown.
    CChatDlg* Open(strPeerInfo* peer);
    // The same for a page made by the test.
    CChatDlg* Open(CChatDlg* made, strPeerInfo* peer);
    bool Deliver(short code, const std::string& payload);
    CString DisplayText() const;
    CString InputText() const;
    CRect PlaceOf(int id) const;
    bool Visible(int id) const;
    long ChatRows() const;
    // Rows of table Chat: UId, Content, UName.
    std::vector<std::vector<std::wstring>> ChatTable() const;
    // The whole frames (link bytes, code, payload) the page sent over its
    // link since the last call, in order, waiting until `count` came. The
    // link's own logon is left out.
    std::vector<std::string> SentFrames(std::size_t count);

    CInfoMgr& store() const { return *CInfoMgr::Instance(); }

    QTcpServer sink;
    CData sinkLink;
    QTcpSocket* sinkEnd = nullptr;
    FrameDecoder sinkFrames;
    PageHost host;
    CChatDlg* page = nullptr;
    HWND pageHandle = nullptr;
};
