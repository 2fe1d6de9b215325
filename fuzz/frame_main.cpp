// One frame (code and payload) delivered as the pump delivers it: first to
// the open chat pages' OnRead, then, when none took it, to the main window's
// OnRead, which hands conversation frames on to the chat pages'
// HandleForwardedMsg. The operator is logged on with colleagues, visitors and
// a group in the store, and every input starts with a chat page open for one
// of each: a page that an input closed is opened again, after a logon
// elsewhere too.
#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "FuzzFrame.h"
#include "FuzzHostWindow.h"
#include "FuzzProgramFolder.h"
#include "SystemMessageBox.h"
#include "chat/CChatDlg.h"
#include "common/CMsgDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr int kOwnId = 1001;
// Fixed, so that the corpus can name the group's page.
constexpr std::int32_t kGroupId = 7001;
constexpr std::uint32_t kAllRights = 0x3FF;
// Boxes a frame or a page being made may raise are answered OK, never shown:
// a shown box would wait for a click. The skinned box and the plain system
// box (a component missing from the program folder) each keep this many.
constexpr int kAnswersReady = 4;

struct Desk {
    FuzzHostWindow host;
    HWND window = nullptr;
    HWND resumedAfterEnd = nullptr;
    std::vector<strPeerInfo*> pagePeers;       // the peers that get a real chat page
    std::map<const strPeerInfo*, HWND> pages;  // the page made last for each of them
    int skinnedAnswers = 0;
    int systemAnswers = 0;
    int systemBoxesSeen = 0;
    // What the run did to keep the pages open, reported at its end.
    int inputs = 0;
    int pagesMade = 0;
    int pagesOpen = 0;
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
    strGroupInfo* group = store.InsertGroup(kGroupId);
    group->memberIds = {kOwnId, 1002, 1003};
    desk.pagePeers = {colleague, visitor, group};
}

// Tops one kind of box's queued answers up, after `used` of them went.
void TopUp(int& queued, int used, void (*answerNext)(int)) {
    for (queued -= used; queued < kAnswersReady; ++queued) answerNext(IDOK);
}

void KeepAnswersReady(Desk& desk) {
    TopUp(desk.skinnedAnswers, static_cast<int>(CMsgDlg::TakeAnsweredBoxes().size()), &CMsgDlg::AnswerNext);
    const int systemBoxes = SystemMessageBox::ShownCount();
    TopUp(desk.systemAnswers, systemBoxes - std::exchange(desk.systemBoxesSeen, systemBoxes),
          &SystemMessageBox::AnswerNext);
}

VekDeskDlg* MainWindow(const Desk& desk) { return dynamic_cast<VekDeskDlg*>(CWnd::FromHandlePermanent(desk.window)); }

CChatDlg* PageOf(const Desk& desk, const strPeerInfo* peer) {
    const auto page = desk.pages.find(peer);
    return page == desk.pages.end() ? nullptr : dynamic_cast<CChatDlg*>(CWnd::FromHandlePermanent(page->second));
}

CIntegratedDlg* AreaOf(VekDeskDlg& window) {
    for (CWnd* child : window.GetChildren())
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return area;
    return nullptr;
}

void OpenLocalDatabase() {
    if (!LocalMessageStore::OpenForOperator(kOwnId)) std::abort();
}

// Real chat pages for the chosen peers only: a page for every visitor key a
// frame makes up would pile up windows.
VekDeskDlg& MakeMainWindow(Desk& desk) {
    OpenLocalDatabase();
    auto* window = new VekDeskDlg(nullptr, nullptr);
    window->SetMainpWnd(&desk.host);
    if (!window->Create(VekDeskDlg::IDD)) std::abort();
    desk.window = window->GetSafeHwnd();
    CIntegratedDlg* area = AreaOf(*window);
    if (!area) std::abort();
    area->SetPaneMaker([&desk](CWnd& strip, strPeerInfo* peer, const CRect& place) -> CWnd* {
        if (std::find(desk.pagePeers.begin(), desk.pagePeers.end(), peer) == desk.pagePeers.end()) return nullptr;
        auto* page = new CChatDlg();
        page->SetPlacement(place);
        page->SetPeer(peer);
        if (!page->Create(CChatDlg::IDD, &strip)) return nullptr;
        desk.pages[peer] = page->GetSafeHwnd();
        ++desk.pagesMade;
        return page;
    });
    return *window;
}

// Opening a page shows the main window; it is hidden again, as its close
// button leaves it, so that it is not painted again after every frame.
void OpenMissingPages(Desk& desk, VekDeskDlg& window) {
    bool opened = false;
    for (strPeerInfo* peer : desk.pagePeers) {
        if (PageOf(desk, peer)) continue;
        AreaOf(window)->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer));
        opened = true;
    }
    if (opened) window.ShowWindow(SW_HIDE);
    desk.pagesOpen = static_cast<int>(
        std::count_if(desk.pagePeers.begin(), desk.pagePeers.end(), [&desk](const strPeerInfo* peer) {
            return PageOf(desk, peer) != nullptr;
        }));
}

// A logon elsewhere ends the client: the main window closes the chat pages,
// and the end releases the pump and the local database. The window takes no
// second end, so the run goes on with it, given back what a start gives a
// main window: the pump and the database. A new main window with new pages
// at each logon elsewhere, a frame the fuzzer makes often, took a quarter of
// a two-minute run.
void ResumeAfterEnd(Desk& desk, VekDeskDlg& window) {
    if (!window.Ending() || desk.resumedAfterEnd == desk.window) return;
    CMsgProc::Instance()->SetMainWnd(&window);
    OpenLocalDatabase();
    desk.resumedAfterEnd = desk.window;
}

void KeepDeskOpen(Desk& desk) {
    KeepAnswersReady(desk);
    VekDeskDlg* existing = MainWindow(desk);
    VekDeskDlg& window = existing ? *existing : MakeMainWindow(desk);
    ResumeAfterEnd(desk, window);
    OpenMissingPages(desk, window);
    KeepAnswersReady(desk);
}

// The pump's rule: the registered windows first, the main window only when
// none of them took the frame.
void Deliver(const Desk& desk, const FuzzFrame& frame) {
    for (const strPeerInfo* peer : desk.pagePeers) {
        CChatDlg* page = PageOf(desk, peer);
        if (page && page->OnRead(frame.Bytes(), frame.Length())) return;
    }
    if (VekDeskDlg* window = MainWindow(desk)) window->OnRead(frame.Bytes(), frame.Length());
}

void ReportAtExit() {
    const Desk& desk = TheDesk();
    std::fprintf(stderr,
                 "frame_main: %d inputs; %d chat pages made; %d of %zu chat pages open after the last input\n",
                 desk.inputs, desk.pagesMade, desk.pagesOpen, desk.pagePeers.size());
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
    KeepDeskOpen(desk);
    std::atexit(ReportAtExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Desk& desk = TheDesk();
    Deliver(desk, FuzzFrame(data, size));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ++desk.inputs;
    KeepDeskOpen(desk);
    return 0;
}
