#include "NotifyFixture.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "requests/NotifyColumn.h"
#include "SkinTestSupport.h"
#include "WinApi.h"

BusRecorder::BusRecorder() { CMsgProc::Instance()->PushMsgThis(this); }

BusRecorder::~BusRecorder() { CMsgProc::ForgetReceiver(this); }

bool BusRecorder::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM) {
    reports.push_back({message, wParam});
    if (message == WM_NOTIFY_CLOSED && column) column->OnClosed(reinterpret_cast<const CNotifyDlg*>(wParam));
    return false;
}

std::vector<BusRecorder::Report> BusRecorder::Opened() const {
    std::vector<Report> opened;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(opened),
                 [](const Report& r) { return r.message != WM_NOTIFY_CLOSED; });
    return opened;
}

int BusRecorder::ClosedCount(const void* toast) const {
    return static_cast<int>(std::count_if(reports.begin(), reports.end(), [toast](const Report& r) {
        return r.message == WM_NOTIFY_CLOSED && r.wParam == reinterpret_cast<WPARAM>(toast);
    }));
}

void NotifyTest::SetUp() {
    CopySkinToProgramFolder();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    auto* me = new strUserInfo;
    me->userId = kOwnId;
    me->state = 1;
    me->name = L"王五";
    store.SetMyInfo(me);
    colleague = new strUserInfo;
    colleague->userId = kColleagueId;
    colleague->state = 1;
    colleague->name = L"李四";
    store.InsertUser(colleague);
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    SetWorkArea(RECT{0, 0, 1920, 1040});
}

void NotifyTest::TearDown() {
    for (HWND toast : opened) {
        if (IsOpen(toast)) CloseNow(static_cast<CNotifyDlg*>(CWnd::FromHandle(toast)));
    }
    SetWorkAreaOverride(nullptr);
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
}

CNotifyDlg* NotifyTest::Open() {
    auto* toast = new CNotifyDlg(nullptr);
    EXPECT_TRUE(toast->Create(CNotifyDlg::IDD, nullptr));
    opened.push_back(toast->GetSafeHwnd());
    return toast;
}

void NotifyTest::CloseNow(CNotifyDlg* toast) { toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_CLOSE); }

CString NotifyTest::Text(CNotifyDlg* toast, int id) {
    CString text;
    toast->GetDlgItemText(id, text);
    return text;
}

void NotifyTest::SetWorkArea(const RECT& area) { SetWorkAreaOverride(&area); }

strWebInfo* NotifyTest::AddVisitor(const char* key, const wchar_t* name) {
    auto* visitor = new strWebInfo;
    std::snprintf(visitor->visitorId, sizeof visitor->visitorId, "%s", key);
    visitor->displayName = name;
    visitor->requestField2 = L"http://example.com/shop";
    CInfoMgr::Instance()->InsertWeb(visitor);
    return visitor;
}

std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

std::wstring Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[16];
    std::wcsftime(text, std::size(text), L"%Y-%m-%d", &local);
    return text;
}
