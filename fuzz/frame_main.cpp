// One frame (code and payload) delivered as the pump delivers it: first to
// the open chat pages' OnRead, then, when none took it, to the main window's
// OnRead, which hands conversation frames on to the chat pages'
// HandleForwardedMsg. The operator is logged on with colleagues, visitors and
// a group in the store, and a chat page is open for one of each.
#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CInfoMgr.h"
#include "FuzzFrame.h"
#include "FuzzHostWindow.h"
#include "FuzzProgramFolder.h"
#include "chat/CChatDlg.h"
#include "common/CMsgDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr int kOwnId = 1001;
constexpr std::uint32_t kAllRights = 0x3FF;
// Boxes a frame may raise are answered OK, never shown: a shown box would
// wait for a click.
constexpr int kAnswersReady = 4;

struct Desk {
    FuzzHostWindow host;
    VekDeskDlg* window = nullptr;
    std::vector<strPeerInfo*> pagePeers;  // the peers that get a real chat page
    std::vector<HWND> pages;
    int answersQueued = 0;
};

Desk& TheDesk() {
    static Desk* desk = new Desk();
    return *desk;
}

strUserInfo* AddOperator(int userId, const wchar_t* name) {
    auto* user = new strUserInfo();
    user->userId = userId;
    user->name = name;
    user->state = 1;
    return user;
}

strWebInfo* AddVisitor(const char* key, const wchar_t* name) {
    auto* visitor = new strWebInfo();
    std::strncpy(visitor->visitorId, key, VISITOR_KEY_BYTES);
    visitor->siteId = 3;
    visitor->state = 1;
    visitor->displayName = name;
    visitor->requestField0 = L"http://www.example.com/";
    CInfoMgr::Instance()->InsertWeb(visitor);
    return visitor;
}

void LogOn(Desk& desk) {
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    store.SetMyInfo(AddOperator(kOwnId, L"王经理"));
    store.Function = kAllRights;
    store.SetTitle(L"Vek客服");
    strUserInfo* colleague = AddOperator(1002, L"李明");
    store.InsertUser(colleague);
    store.InsertUser(AddOperator(1003, L"张华"));
    strWebInfo* visitor = AddVisitor("V1", L"1_访客");
    AddVisitor("V2", L"2_访客");
    strGroupInfo* group = store.InsertGroup();
    group->memberIds = {kOwnId, 1002, 1003};
    desk.pagePeers = {colleague, visitor, group};
    if (!LocalMessageStore::OpenForOperator(kOwnId)) std::abort();
}

CIntegratedDlg* AreaOf(VekDeskDlg& window) {
    for (CWnd* child : window.GetChildren())
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return area;
    return nullptr;
}

// Real chat pages for the chosen peers only: a page for every visitor key a
// frame makes up would pile up windows.
void OpenPages(Desk& desk) {
    CIntegratedDlg* area = AreaOf(*desk.window);
    if (!area) std::abort();
    area->SetPaneMaker([&desk](CWnd& strip, strPeerInfo* peer, const CRect& place) -> CWnd* {
        if (std::find(desk.pagePeers.begin(), desk.pagePeers.end(), peer) == desk.pagePeers.end()) return nullptr;
        auto* page = new CChatDlg();
        page->SetPlacement(place);
        page->SetPeer(peer);
        if (!page->Create(CChatDlg::IDD, &strip)) return nullptr;
        desk.pages.push_back(page->GetSafeHwnd());
        return page;
    });
    for (strPeerInfo* peer : desk.pagePeers) area->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer));
}

void KeepAnswersReady(Desk& desk) {
    desk.answersQueued -= static_cast<int>(CMsgDlg::TakeAnsweredBoxes().size());
    for (; desk.answersQueued < kAnswersReady; ++desk.answersQueued) CMsgDlg::AnswerNext(IDOK);
}

// The pump's rule: the registered windows first, the main window only when
// none of them took the frame.
void Deliver(Desk& desk, const FuzzFrame& frame) {
    for (const HWND handle : std::vector<HWND>(desk.pages)) {
        auto* page = dynamic_cast<CChatDlg*>(CWnd::FromHandlePermanent(handle));
        if (page && page->OnRead(frame.Bytes(), frame.Length())) return;
    }
    if (CWnd::FromHandlePermanent(desk.window->GetSafeHwnd()) == desk.window)
        desk.window->OnRead(frame.Bytes(), frame.Length());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    FuzzProgramFolder::Make();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static QApplication* application = new QApplication(*argc, *argv);
    static_cast<void>(application);
    Desk& desk = TheDesk();
    LogOn(desk);
    if (!desk.host.Create()) std::abort();
    KeepAnswersReady(desk);
    desk.window = new VekDeskDlg(nullptr, nullptr);
    desk.window->SetMainpWnd(&desk.host);
    if (!desk.window->Create(VekDeskDlg::IDD)) std::abort();
    OpenPages(desk);
    // Hidden, as its close button leaves it, so that it is not painted again
    // after every frame.
    desk.window->ShowWindow(SW_HIDE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Desk& desk = TheDesk();
    KeepAnswersReady(desk);
    Deliver(desk, FuzzFrame(data, size));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
