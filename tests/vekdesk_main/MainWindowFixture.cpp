#include "MainWindowFixture.h"

#include <fstream>
#include <sstream>

#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include <algorithm>
#include "common/CMsgDlg.h"
#include "LogFile.h"
#include "main/VekDeskMessages.h"
#include "MessageLoop.h"
#include "records/CChatManagerDlg.h"
#include "common/ToolWindow.h"
#include <QApplication>
#include <QWidget>

bool RecordingHost::CreateHost() {
    return CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
}

LRESULT RecordingHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATE_TEXT) {
        stateTexts.push_back(*reinterpret_cast<const CString*>(lParam));
        return 0;
    }
    if (message == WM_CLOSE) {
        ++closeCount;
        return 0;
    }
    if (message >= WM_USER) others.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
}

int RecordingHost::Count(UINT message) const {
    return static_cast<int>(
        std::count_if(others.begin(), others.end(), [message](const Message& m) { return m.message == message; }));
}

void MainWindowTest::SetUp() {
    store().SetLogonInfo(kOwnId, "", false);
    ASSERT_TRUE(host.CreateHost());
}

// The tool windows the bus opened delete themselves once destroyed.
void MainWindowTest::CloseToolWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        CWnd* window = MessageLoop::WindowOf(widget);
        if (dynamic_cast<ToolWindow*>(window) || dynamic_cast<CChatManagerDlg*>(window)) window->DestroyWindow();
    }
}

void MainWindowTest::TearDown() {
    // An end that was asked again answers every later box itself.
    CMsgDlg::AnswerEvery(std::nullopt);
    CloseToolWindows();
    if (CWnd* open = windowHandle ? CWnd::FromHandlePermanent(windowHandle) : nullptr) open->DestroyWindow();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
    host.DestroyWindow();
}

void MainWindowTest::OpenWindow(CData* link) {
    CMsgDlg::AnswerNext(IDOK);
    window = new VekDeskDlg(nullptr, link);
    window->SetMainpWnd(&host);
    ASSERT_TRUE(window->Create(VekDeskDlg::IDD));
    windowHandle = window->GetSafeHwnd();
    startupBoxes = CMsgDlg::TakeAnsweredBoxes();
    if (CIntegratedDlg* area = Integrated()) area->SetPaneMaker(TestChatPane::MakerFor(panes));
}

std::string MainWindowTest::Frame(short code, const std::string& payload) {
    std::string frame(3, '\0');
    frame.push_back(static_cast<char>(code & 0xFF));
    frame.push_back(static_cast<char>((code >> 8) & 0xFF));
    return frame + payload;
}

bool MainWindowTest::Deliver(short code, const std::string& payload) {
    const std::string frame = Frame(code, payload);
    return window->OnRead(frame.data(), static_cast<int>(frame.size()));
}

std::string MainWindowTest::Int32(int value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
    return bytes;
}

std::string MainWindowTest::VisitorHead(int siteId, const std::string& key) {
    std::string padded = key;
    padded.resize(32, '\0');
    return Int32(siteId) + Int32(0) + padded;
}

std::string MainWindowTest::LogonPayload(const std::string& rights, const std::vector<std::string>& records) {
    std::string payload = "Y" + rights + "\x02";
    for (size_t i = 0; i < records.size(); ++i) payload += (i ? "\x03" : "") + records[i];
    return payload;
}

CIntegratedDlg* MainWindowTest::Integrated() const {
    for (CWnd* child : window->GetChildren()) {
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return area;
    }
    return nullptr;
}

CString MainWindowTest::ItemText(int id) const {
    CString text;
    window->GetDlgItemText(id, text);
    return text;
}

std::string MainWindowTest::LogText() const {
    std::ifstream file(sys::LogFile::SystemPath());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

CInfoMgr& MainWindowTest::store() { return *CInfoMgr::Instance(); }

std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

