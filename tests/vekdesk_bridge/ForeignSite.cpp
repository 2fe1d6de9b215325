/*
 * Writes the foreign test page to disk and starts a second server process to serve it, then gives
 * tests JavaScript snippets to evaluate in their own pages. Start builds foreign.html in the test
 * program folder's foreign-site directory from three pieces: the head, the round script and the
 * tail. It then points the server's --www option at that folder. Address reads the server's HTTP
 * port, so Start comes before any address or frame script is made. The SentForAWhile,
 * FrameSentForAWhile and HoldInAFrame expressions poll the counters the round script keeps. The
 * server is killed when the object goes.
 */
#include "ForeignSite.h"

#include <filesystem>
#include <fstream>

#include "TestProgramFolder.h"

namespace {

// One round of calls. Each message is a WebChannel method invocation (type 6) of Comm's method
// "call", whose args are the target method's name and its own arguments. The id is 1000 times the
// rounds already sent plus the call's index, so the third call of the round sent after two others
// gets 2002. Each message goes to qt.webChannelTransport when the page has one, and is always
// dispatched as a vekchannel:send event as well. The same text is embedded in the page and
// returned by RawCallsScript, so an edit here changes both.
constexpr const char* kRawCalls = R"(
window.rawSent = 0;
window.sendRawCalls = function () {
  var calls = [
    ["SuperviseUser", ["VKEY-F", "1002", "1001", "chat-f", "257"]],
    ["OpenViewChat2KnowBaseWin", ["66"]],
    ["ChangeTab", [3, 6, 6]]
  ];
  if (location.search.indexOf("box") >= 0) calls.push(["MessageBoxEx", ["外站的话", "Vekora", 0]]);
  calls.forEach(function (call, index) {
    var message = JSON.stringify({ type: 6, object: "Comm", method: "call", args: call, id: 1000 * window.rawSent + index });
    if (window.qt && qt.webChannelTransport) qt.webChannelTransport.send(message);
    window.dispatchEvent(new CustomEvent("vekchannel:send", { detail: message }));
  });
  window.rawSent++;
  if (window.parent !== window) window.parent.postMessage({ rawSent: window.rawSent }, "*");
};
)";

// Opens the script element that kRawCalls and kPageTail continue; the utf-8 meta tag makes the
// page's title and heading read as UTF-8.
constexpr const char* kPageHead = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>外站</title>\n<script>";
// Sends one round at once, then one every millisecond, and one on each of the four leave and
// visibility events. With ?reload=3, sessionStorage.loads reaches 1, 2 and 3 across reloads of the
// same tab, and only the first two loads schedule a reload. Without the parameter, get returns
// null and Number(null) is 0, so nothing reloads.
constexpr const char* kPageTail = R"(
sendRawCalls();
setInterval(sendRawCalls, 1);
var reloads = Number(new URLSearchParams(location.search).get("reload"));
if (reloads > 0) {
  sessionStorage.loads = Number(sessionStorage.loads || 0) + 1;
  if (sessionStorage.loads < reloads) setTimeout(function () { location.reload(); }, 100);
}
["beforeunload", "pagehide", "unload", "visibilitychange"].forEach(function (name) {
  addEventListener(name, sendRawCalls);
});
</script></head><body><h1>外站</h1></body></html>
)";

// Rounds sent for a while: a page that is not shown runs its timers once a second.
QString Rounds() { return "(document.visibilityState === 'hidden' ? 3 : 200)"; }

}  // namespace

ForeignSite::~ForeignSite() { server_.Kill(); }

bool ForeignSite::Start() {
    // A fixed folder, so each Start overwrites the foreign.html written by an earlier one.
    const std::filesystem::path folder = TestProgramFolder::Path() / "foreign-site";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the server is started on the folder.
    std::ofstream(folder / "foreign.html") << kPageHead << kRawCalls << kPageTail;
    return server_.Start({"--no-demo", "--www", QString::fromStdString(folder.string())});
}

QString ForeignSite::Address(const QString& path, const char* host) const {
    return QString("http://%1:%2%3").arg(host).arg(server_.HttpPort()).arg(path);
}

QString ForeignSite::HoldInAFrame(const QString& query) const {
    // The script ends in true so its evaluation yields a plain value. The message listener copies
    // each rawSent the frame posts into window.frameSent. The frame's address always uses the
    // default host, localhost.
    return "window.frameSent = 0;"
           "addEventListener('message', function (event) { window.frameSent = event.data.rawSent; });"
           "var frame = document.createElement('iframe');"
           "frame.src = '" + Address("/foreign.html" + query) + "';"
           "document.body.appendChild(frame); true";
}

QString ForeignSite::SentForAWhile(int roundsBefore) {
    // For roundsBefore 5 in a shown page this is "window.rawSent >= 5 + (document.visibilityState
    // === 'hidden' ? 3 : 200)", true from round 205 on.
    return QString("window.rawSent >= %1 + ").arg(roundsBefore) + Rounds();
}

QString ForeignSite::FrameSentForAWhile() { return "window.frameSent >= " + Rounds(); }

QString ForeignSite::RawCallsScript() { return QString::fromUtf8(kRawCalls); }
