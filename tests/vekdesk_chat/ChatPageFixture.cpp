#include "ChatPageFixture.h"

#include <cstdlib>

#include "chat/ChatClock.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"
#include "WireFrame.h"

LRESULT PageHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHANGE_PANE_ID)
        reKeyed.emplace_back(reinterpret_cast<const strPeerInfo*>(wParam), reinterpret_cast<const strPeerInfo*>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

std::time_t ChatPageTest::Now() {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    local.tm_hour = 12;
    local.tm_min = 30;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void ChatPageTest::SetUp() {
    CMsgDlg::TakeAnsweredBoxes();  // those an earlier test left unread
    ChatClock::Set(Now());
    store().SetLogonInfo(kOwnId, "", false);
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    me->name = L"王经理";
    me->state = 1;
    store().SetMyInfo(me);
    store().Function = kAllRights;
    store().SetTitle(L"Vek客服");
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    ASSERT_TRUE(sink.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(sinkLink.Connect("127.0.0.1", sink.serverPort()));
    CMsgProc::Instance()->SetDataObject(&sinkLink);
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, 0));
}

void ChatPageTest::TearDown() {
    if (pageHandle && IsWindow(pageHandle)) page->DestroyWindow();
    host.DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
    ChatClock::Set(std::nullopt);
}

strUserInfo* ChatPageTest::AddColleague(int userId, const wchar_t* name, int state) {
    auto* colleague = new strUserInfo();
    colleague->userId = userId;
    colleague->name = name;
    colleague->state = static_cast<std::int16_t>(state);
    store().InsertUser(colleague);
    return colleague;
}

strWebInfo* ChatPageTest::AddVisitor(const char* key, const wchar_t* name) {
    auto* visitor = new strWebInfo();
    std::strncpy(visitor->visitorId, key, VISITOR_KEY_BYTES);
    visitor->siteId = 3;
    visitor->displayName = name;
    visitor->requestField0 = L"http://www.example.com/";
    store().InsertWeb(visitor);
    return visitor;
}

strGroupInfo* ChatPageTest::AddGroup(std::initializer_list<int> members) {
    strGroupInfo* group = store().InsertGroup();
    group->memberIds.assign(members.begin(), members.end());
    return group;
}

supUser* ChatPageTest::AddSupervised(int servingOperator) {
    auto* supervised = new supUser();
    std::strcpy(supervised->visitorId, "V9");
    supervised->userId = servingOperator;
    supervised->chatId = L"chat-9";
    store().InsertSupUser(supervised);
    return supervised;
}

void ChatPageTest::CopyLookToProgramFolder() {
    const auto source = std::filesystem::path(std::getenv("VEK_SOURCE_DIR"));
    for (const char* folder : {"Skin", "Face"})
        std::filesystem::copy(source / folder, TestProgramFolder::Path() / folder, std::filesystem::copy_options::recursive);
}

CChatDlg* ChatPageTest::Open(strPeerInfo* peer) { return Open(new CChatDlg(), peer); }

CChatDlg* ChatPageTest::Open(CChatDlg* made, strPeerInfo* peer) {
    page = made;
    page->SetPeer(peer);
    page->SetPlacement(RECT{0, 0, kWidth, kHeight});
    if (!page->Create(CChatDlg::IDD, &host)) return nullptr;
    pageHandle = page->GetSafeHwnd();
    page->MoveWindow(0, 0, kWidth, kHeight);
    page->ShowWindow(SW_SHOW);
    WindowProbe::ProcessEvents();
    return page;
}

bool ChatPageTest::Deliver(short code, const std::string& payload) {
    const std::string frame = Frame(code, payload);
    return page->OnRead(frame.data(), static_cast<int>(frame.size()));
}

CString ChatPageTest::DisplayText() const {
    CString text;
    page->GetDlgItem(CChatDlg::IDC_DISPLAY)->GetWindowText(text);
    return text;
}

CString ChatPageTest::InputText() const {
    CString text;
    page->GetDlgItem(CChatDlg::IDC_INPUT)->GetWindowText(text);
    return text;
}

CRect ChatPageTest::PlaceOf(int id) const {
    CRect place;
    page->GetDlgItem(id)->GetWindowRect(&place);
    page->ScreenToClient(&place);
    return place;
}

bool ChatPageTest::Visible(int id) const { return page->GetDlgItem(id)->IsWindowVisible(); }

long ChatPageTest::ChatRows() const { return static_cast<long>(ChatTable().size()); }

std::vector<std::vector<std::wstring>> ChatPageTest::ChatTable() const {
    std::vector<std::vector<std::wstring>> table;
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "SELECT UId, Content, UName FROM Chat")) return table;
    for (; !rows->EndOfFile(); rows->MoveNext()) {
        std::vector<std::wstring> row;
        for (long column = 0; column < 3; ++column) row.push_back(static_cast<std::wstring>(rows->GetCollect(column)));
        table.push_back(row);
    }
    return table;
}

std::vector<std::string> ChatPageTest::SentFrames(std::size_t count) {
    std::vector<std::string> frames;
    EventWait::Until([&] {
        if (!sinkEnd) sinkEnd = sink.nextPendingConnection();
        if (sinkEnd) {
            const QByteArray bytes = sinkEnd->readAll();
            sinkFrames.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), [&](std::string frame) {
                if (WireFrame::Code(frame) != MSG_LOGON) frames.push_back(std::move(frame));
            });
        }
        return frames.size() >= count;
    });
    return frames;
}

std::string ChatPageTest::Frame(short code, const std::string& payload) {
    std::string frame(3, '\0');
    frame.push_back(static_cast<char>(code & 0xFF));
    frame.push_back(static_cast<char>((code >> 8) & 0xFF));
    return frame + payload;
}

std::string ChatPageTest::Int32(int value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
    return bytes;
}

std::string ChatPageTest::Key(const char* key) {
    std::string padded(key);
    padded.resize(32, '\0');
    return padded;
}

std::string ChatPageTest::Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

std::string ChatPageTest::VisitorLine(const strWebInfo& visitor, const std::wstring& line) {
    return Int32(visitor.siteId) + Int32(0) + Key(visitor.visitorId) + "1" + Gbk(line.c_str()) + "\x02" +
           Gbk(visitor.displayName.c_str()) + "\x02\x02\x02";
}
