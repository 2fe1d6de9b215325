#include "BridgePage.h"

#include <QWebEngineView>
#include <fstream>

#include "EventWait.h"
#include "common/PageBridge.h"
#include "PageScript.h"
#include "TestProgramFolder.h"

namespace {

// Generous: on a busy machine a page of another site waits for a new
// renderer process to start.
constexpr int kPageMs = 30000;
constexpr int kConditionMs = 30000;
constexpr int kScriptMs = 10000;

}  // namespace

// The server only served pages: ending it at once spares waiting for the
// browser's kept-alive connections to time out.
BridgePage::~BridgePage() {
    for (const std::unique_ptr<CHtmlCtrl>& pane : otherPanes_) pane->DestroyWindow();
    browser_.DestroyWindow();
    parent_.DestroyWindow();
    server_.Kill();
}

bool BridgePage::Start() {
    if (!server_.Start()) return false;
    std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
        << "[Web]\r\nCrmUrl=http://127.0.0.1:" << server_.HttpPort() << "/crm.html?uid=%d&pwd=%s\r\n";
    parent_.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    return MakePane(browser_);
}

CHtmlCtrl* BridgePage::AnotherPane() {
    otherPanes_.push_back(std::make_unique<CHtmlCtrl>());
    return MakePane(*otherPanes_.back()) ? otherPanes_.back().get() : nullptr;
}

bool BridgePage::MakePane(CHtmlCtrl& browser) {
    return browser.Create(CHtmlCtrl::kClassName, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &parent_, 9019) &&
           PageBridge::ExposeTo(browser);
}

bool BridgePage::Load(const char* host, const VekServerProcess* server) {
    const int port = (server ? server : &server_)->HttpPort();
    return Go(QString("http://%1:%2/bridge.html").arg(host).arg(port));
}

bool BridgePage::Go(const QString& address) {
    bool finished = false;
    bool loaded = false;
    const QMetaObject::Connection connection =
        QObject::connect(current_->View(), &QWebEngineView::loadFinished, current_->View(), [&](bool ok) {
            finished = true;
            loaded = ok;
        });
    current_->Navigate2(address.toStdWString().c_str());
    EventWait::Until([&] { return finished; }, kPageMs);
    QObject::disconnect(connection);
    return loaded;
}

QVariant BridgePage::Evaluate(const QString& script) {
    return PageScript::Evaluate(current_->View()->page(), script, kScriptMs);
}

bool BridgePage::WaitFor(const QString& condition) {
    return EventWait::Until([&] { return Evaluate(condition).toBool(); }, kConditionMs);
}

std::optional<int> BridgePage::Call(const QString& call) {
    Evaluate("window.answer = null; Comm." + call + ".then(function (hr) { window.answer = hr; }); true");
    if (!WaitFor("window.answer !== null")) return std::nullopt;
    return Evaluate("window.answer").toInt();
}
