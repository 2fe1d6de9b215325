#include "ServerPages.h"

#include <array>
#include <string>

namespace {

struct Page {
    const char* path;
    const char* title;
    // Query parameters shown on the page, with their labels.
    std::vector<std::pair<const char*, const char*>> fields;
};

const std::array<Page, 17>& Pages() {
    static const std::array<Page, 17> pages = {{
        {"/crm.html", "客户管理", {{"uid", "坐席工号"}}},
        {"/data.html", "数据统计", {{"uid", "坐席工号"}}},
        {"/seat.html", "坐席管理", {{"uid", "坐席工号"}}},
        {"/sysset.html", "系统设置", {{"uid", "坐席工号"}}},
        {"/sms.html", "短信平台", {{"uid", "坐席工号"}}},
        {"/tel.html", "电话管理", {{"uid", "坐席工号"}}},
        {"/help.html", "帮助文档", {}},
        {"/visitor/change.html", "添加/修改 客户信息", {{"webid", "访客编号"}, {"uid", "坐席工号"}}},
        {"/kb/view.html", "查看", {{"uid", "坐席工号"}, {"kbid", "知识编号"}}},
        {"/kb/create.html", "上传编辑器", {{"uid", "坐席工号"}}},
        {"/kb/search.html", "知识库", {{"uid", "坐席工号"}, {"comid", "公司编号"}, {"page", "页码"}}},
        {"/visitor/list.html", "访客列表", {{"uid", "坐席工号"}, {"comid", "公司编号"}, {"minutes", "时段(分钟)"}}},
        {"/visitor/notes.html", "备注", {{"comid", "公司编号"}, {"key", "访客编号"}, {"uid", "坐席工号"}}},
        {"/visitor/track.html", "足迹", {{"comid", "公司编号"}, {"key", "访客编号"}}},
        {"/user/info.html", "坐席信息", {{"uid", "坐席工号"}}},
        {"/visitor/info.html", "访客信息", {{"key", "访客编号"}, {"uid", "坐席工号"}}},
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
// the client exposes it to them; window.vekComm is set once it is there.
constexpr const char* kBridgeScript = R"(<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<script>
if (typeof qt !== "undefined" && qt.webChannelTransport) {
  new QWebChannel(qt.webChannelTransport, function (channel) { window.vekComm = channel.objects.Comm; });
}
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
           "</table>\n<p>Vek 客服系统 · 本地演示服务器</p>\n</body></html>\n";
}

}  // namespace

void ServerPages::AddRoutes(httplib::Server& http) {
    for (const Page& page : Pages())
        http.Get(page.path, [&page](const httplib::Request& request, httplib::Response& response) {
            response.set_content(PageHtml(page, request), "text/html; charset=utf-8");
        });
}
