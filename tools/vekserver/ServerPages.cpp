#include "ServerPages.h"

#include <array>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Longer than a test looks at a page that waits for it, short enough that a
// server asked to stop is not held up for long.
constexpr std::chrono::seconds kStalledAnswer{30};

struct Page {
    const char* path;
    const char* title;
    // Query parameters shown on the page, with their labels.
    std::vector<std::pair<const char*, const char*>> fields;
    // What the page does through the bridge: controls and their script.
    const char* actions = "";
    // A pop-up's page with a button that closes the pop-up.
    bool closes = false;
};

constexpr const char* kCloseButton =
    "<button id=\"close\" onclick=\"window.Comm && Comm.CloseChat2KnowBaseWin()\">关闭</button>\n";

// The upload editor fetches the conversation the client handed over and
// shows it: user id, from, to and the conversation itself.
constexpr const char* kEditorActions = R"page(<table>
<tr><th>坐席</th><td id="kb-user"></td></tr>
<tr><th>来自</th><td id="kb-from"></td></tr>
<tr><th>对方</th><td id="kb-to"></td></tr>
</table>
<pre id="kb-content"></pre>
<script>
if (window.Comm) Comm.Chat2KBLoaded(function (userId, fromName, toName, content) {
  document.getElementById("kb-user").textContent = userId;
  document.getElementById("kb-from").textContent = fromName;
  document.getElementById("kb-to").textContent = toName;
  document.getElementById("kb-content").textContent = content;
  document.body.dataset.excerpt = "shown";
});
</script>
)page";

// The visitor's new name goes back to the client, which closes the pop-up.
constexpr const char* kChangeActions = R"page(<p><input id="webname" placeholder="访客名称">
<button id="save" onclick="window.Comm && Comm.RevisedVisitorInfo(document.getElementById('webid').textContent, document.getElementById('webname').value)">保存</button></p>
)page";

// The visitor's details are changed in the client's pop-up.
constexpr const char* kVisitorInfoActions = R"page(<p><button id="revise" onclick="window.Comm && Comm.ReviseVisitorInfo(document.getElementById('key').textContent)">修改资料</button></p>
)page";

const std::array<Page, 17>& Pages() {
    static const std::array<Page, 17> pages = {{
        {"/crm.html", "客户管理", {{"uid", "坐席工号"}}},
        {"/data.html", "数据统计", {{"uid", "坐席工号"}}},
        {"/seat.html", "坐席管理", {{"uid", "坐席工号"}}},
        {"/sysset.html", "系统设置", {{"uid", "坐席工号"}}},
        {"/sms.html", "短信平台", {{"uid", "坐席工号"}}},
        {"/tel.html", "电话管理", {{"uid", "坐席工号"}}},
        {"/help.html", "帮助文档", {}},
        {"/visitor/change.html", "添加/修改 客户信息", {{"webid", "访客编号"}, {"uid", "坐席工号"}}, kChangeActions},
        {"/kb/view.html", "查看", {{"uid", "坐席工号"}, {"kbid", "知识编号"}}, "", true},
        {"/kb/create.html", "上传编辑器", {{"uid", "坐席工号"}}, kEditorActions, true},
        {"/kb/search.html", "知识库", {{"uid", "坐席工号"}, {"comid", "公司编号"}, {"page", "页码"}}},
        {"/visitor/list.html", "访客列表", {{"uid", "坐席工号"}, {"comid", "公司编号"}, {"minutes", "时段(分钟)"}}},
        {"/visitor/notes.html", "备注", {{"comid", "公司编号"}, {"key", "访客编号"}, {"uid", "坐席工号"}}},
        {"/visitor/track.html", "足迹", {{"comid", "公司编号"}, {"key", "访客编号"}}},
        {"/user/info.html", "坐席信息", {{"uid", "坐席工号"}}},
        {"/visitor/info.html", "访客信息", {{"key", "访客编号"}, {"uid", "坐席工号"}}, kVisitorInfoActions},
        {"/kb/terms.html", "我的上传", {{"uid", "坐席工号"}}},
    }};
    return pages;
}

std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Pages reach the client's bridge object "Comm" through Qt WebChannel, when
// the client exposes it to them (window.vekComm is the channel's object once
// it is there). Scripts call Comm.Method(arguments...) as they would the
// automation object; each call answers a promise of the method's HRESULT.
// Functions among the arguments stay in the page, known to the client by a
// number, and run when the client calls them.
constexpr const char* kBridgeScript = R"(<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<script>
(function () {
  if (typeof qt === "undefined" || !qt.webChannelTransport) return;
  var functions = {}, nextFunction = 1;
  var bridge = new Promise(function (resolve) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var comm = channel.objects.Comm;
      window.vekComm = comm;
      if (comm.scriptFunctionCalled) {
        comm.scriptFunctionCalled.connect(function (id, args) { if (functions[id]) functions[id].apply(null, args); });
        comm.scriptFunctionReleased.connect(function (id) { delete functions[id]; });
      }
      resolve(comm);
    });
  });
  function handOver(value) {
    if (typeof value !== "function") return value;
    functions[nextFunction] = value;
    return { scriptFunction: nextFunction++ };
  }
  window.Comm = new Proxy({}, { get: function (target, name) {
    if (typeof name !== "string" || name === "then") return undefined;
    return function () {
      var args = Array.prototype.map.call(arguments, handOver);
      return bridge.then(function (comm) {
        return new Promise(function (resolve) { comm.call(name, args, resolve); });
      });
    };
  } });
})();
</script>)";

std::string PageHtml(const Page& page, const httplib::Request& request) {
    std::string rows;
    for (const auto& [name, label] : page.fields)
        rows += std::string("<tr><th>") + label + "</th><td id=\"" + name + "\">" +
                HtmlEscaped(request.get_param_value(name)) + "</td></tr>\n";
    return std::string("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>") + page.title +
           "</title>\n<style>body{font-family:'宋体',sans-serif;font-size:12px;margin:16px;color:#333}"
           "h1{font-size:16px;color:#3a75d9;border-bottom:1px solid #d2e6f5;padding-bottom:6px}"
           "th{text-align:right;font-weight:normal;color:#777;padding-right:8px}</style>\n" +
           kBridgeScript + "\n</head><body>\n<h1>" + page.title + "</h1>\n<table>\n" + rows +
           "</table>\n" + page.actions + (page.closes ? kCloseButton : "") + "<p>Vek 客服系统 · 本地演示服务器</p>\n</body></html>\n";
}

// A page for trying the bridge: once loaded it calls three Comm methods and
// keeps what came back in window.results, and the knowledge-base excerpt
// that reached its function in window.excerpt.
std::string BridgePageHtml() {
    std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>桥接测试</title>\n";
    html += kBridgeScript;
    html += R"(
<script>
window.results = {};
window.excerpt = null;
if (window.Comm) {
  Comm.ChangeTab(3, 1, 2).then(function (hr) { results.ChangeTab = hr; });
  Comm.CallVisitor("v-7", "1001", "1002", "c-9", "w-3").then(function (hr) { results.CallVisitor = hr; });
  Comm.Chat2KBLoaded(function (userId, fromName, toName, content) {
    window.excerpt = [userId, fromName, toName, content];
  }).then(function (hr) { results.Chat2KBLoaded = hr; });
}
</script>
</head><body>
<h1>桥接测试</h1>
</body></html>
)";
    return html;
}

}  // namespace

void ServerPages::AddRoutes(httplib::Server& http) {
    for (const Page& page : Pages())
        http.Get(page.path, [&page](const httplib::Request& request, httplib::Response& response) {
            response.set_content(PageHtml(page, request), "text/html; charset=utf-8");
        });
    http.Get("/bridge.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(BridgePageHtml(), "text/html; charset=utf-8");
    });
    // Sends the browser on to the address `to`, wherever it is.
    http.Get("/moved", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"));
    });
    // Addresses a page may go to that bring no new page.
    http.Get("/nothing", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    http.Get("/stalled", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(kStalledAnswer);
        response.status = 204;
    });
}
