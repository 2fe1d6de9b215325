/*
 * Loads the program's interface texts into one instance, created when first asked for. The
 * constructor reads the language name from VekClient.ini and builds the path of that language's
 * ini file. For each key it reads the translation from the Translation section, and keeps it only
 * when its printf placeholders match the built-in default's in number, order and kind; otherwise
 * it keeps the default and writes a log line. Fill and FillHexCode put one value into the first
 * placeholder of a stored text without passing the text to printf as a format. kEntries gives each
 * key, in Key order, its ini name, read buffer size and default text.
 */
#include "common/CTextInfo.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "CUtility.h"

// Created by the first call to Instance and deleted by Release. An Instance call after Release
// builds a new object, which reads every text again.
CTextInfo* CTextInfo::_instance = nullptr;

namespace {

// One row per key: the name looked up in the language file, the size of the buffer TextFor reads
// into, and the text used when no acceptable translation is found.
struct TextEntry {
    const wchar_t* key;
    int capacity;
    const wchar_t* defaultText;
};

// In the order of CTextInfo::Key. Send and ToSendEdit have always been read
// with the 100-character limit of the menu words.
constexpr TextEntry kEntries[] = {
    {L"Online", 100, L"在线"},
    {L"Busy", 100, L"忙碌"},
    {L"Away", 100, L"离开"},
    {L"UserList", 100, L"离线"},
    {L"Management", 1024, L"管理平台"},
    {L"SystemSettings", 1024, L"系统设置"},
    {L"SMSSettings", 1024, L"短信设置"},
    {L"PhraseSettings", 1024, L"常用语设置"},
    {L"ViewLeaveWord", 1024, L"查看留言"},
    {L"ViewHistory", 1024, L"查看聊天记录"},
    {L"CallerInfo", 1024, L"重要访客资料"},
    {L"Statistic", 1024, L"网站数据统计"},
    {L"Help", 100, L"帮助"},
    {L"Show", 100, L"显示"},
    {L"Hide", 100, L"隐藏"},
    {L"Exit", 100, L"退出"},
    {L"SendMsg", 1024, L"发送消息"},
    {L"EditWebInfo", 1024, L"修改访客资料"},
    {L"Enter", 100, L"按 Enter 发送消息"},
    {L"CtrlEnter", 100, L"按 Ctrl+Enter 发送消息"},
    {L"Start", 100, L"启用机器人"},
    {L"Study", 100, L"机器人学习"},
    {L"Revert", 100, L"自动应答"},
    {L"RobotSet", 100, L"机器人设置"},
    {L"Send", 100, L"直接发送"},
    {L"ToSendEdit", 100, L"到输入框"},
    {L"Video", 100, L"视频"},
    {L"Audio", 100, L"音频"},
    {L"VideoSet", 100, L"视频设置"},
    {L"WebList", 1024, L"访客列表"},
    {L"UserList", 1024, L"座席列表"},
    {L"ChatTitle", 1024, L"与 %s 对话中"},
    {L"GroupTitle", 1024, L"多人对话"},
    {L"FindType", 1024, L"全部"},
    {L"FindTypeWeb", 1024, L"全部访客"},
    {L"FindTypeUser", 1024, L"全部座席"},
    {L"Page", 1024, L"当前第%d\\%d页"},
    {L"Remote", 1024, L"远程协助"},
    {L"History", 1024, L"聊天记录"},
    {L"SystemMsg", 1024, L"系统消息："},
    {L"UT0055", 1024, L"名字：\r\n%s"},
    {L"UT0056", 1024, L"公司：\r\n%s"},
    {L"UT0057", 1024, L"电话：\r\n%s"},
    {L"UT0058", 1024, L"Email：\r\n%s"},
    {L"UT0069", 1024, L"访客信息"},
    {L"UT0070", 1024, L"座席信息"},
    {L"UT0097", 1024, L"添加问题："},
    {L"UT0098", 1024, L"添加答案："},
    {L"UT0099", 1024, L"编辑问题："},
    {L"UT0100", 1024, L"编辑答案："},
    {L"UT0108", 1024, L"机器人应答："},
    {L"UT0109", 1024, L"将在%d秒后自动应答"},
    {L"UT0121", 1024, L"手机：\r\n%s"},
    {L"UT0122", 1024, L"QQ：\r\n%s"},
    {L"UT0123", 1024, L"MSN：\r\n%s"},
    {L"UT0124", 1024, L"Email：\r\n%s"},
    {L"UT0125", 1024, L"所有文件 (*.*)|*.*||"},
    {L"UT0126", 1024, L"%s\n系统消息：用户正在传送文件%s，请稍后……"},
    {L"UT0127", 1024, L"系统消息：用户打开聊天窗口。"},
    {L"UT0128", 1024, L"系统消息：用户关闭聊天窗口。"},
    {L"UT0129", 1024, L"系统消息：文件传输完成。"},
    {L"UT0130", 1024, L"系统消息：对方取消了文件传输。"},
    {L"UT0131", 1024, L"系统消息：您取消了文件传输。"},
    {L"UT0132", 1024, L"系统消息：对方拒绝接收文件。"},
    {L"UT0133", 1024, L"所有文件 (*.*)|*.*||"},
    {L"UT0134", 1024, L"系统消息：文件接收完成。"},
    {L"UT0135", 1024, L"%s\n系统消息：文件传输失败！"},
    {L"UT0136", 1024, L"完成：0%"},
    {L"UT0137", 1024, L"完成：%.2f%%"},
    {L"UT0138", 1024, L"完成：100%"},
    {L"MT0002", 2048, L"用户在别的地方登录！"},
    {L"MT0003", 2048, L"对不起，只有管理员才能查看！"},
    {L"MT0004", 2048, L"用户名不存在！"},
    {L"MT0005", 2048, L"密码错误！"},
    {L"MT0006", 2048, L"服务器拒绝登录（错误代码 %d）！"},
    {L"MT0007", 2048, L"连接服务器失败，请检查网络！"},
    {L"MT0008", 2048, L"登录超时，请重试！"},
    {L"MT0009", 2048, L"该用户已被禁用！"},
    {L"MT0010", 2048, L"该用户已在线！"},
    {L"MT0011", 2048, L"服务已到期，请联系客服！"},
    {L"MT0012", 2048, L"座席数已满，不能登录！"},
    {L"MT0013", 2048, L"与服务器的连接已断开！"},
    {L"MT0014", 2048, L"重新连接服务器失败！"},
    {L"MT0015", 2048, L"版本过低，请升级后再登录！"},
    {L"MT0016", 2048, L"发现新版本，是否现在升级？"},
    {L"MT0017", 2048, L"升级失败！"},
    {L"MT0018", 2048, L"升级成功，请重新启动程序！"},
    {L"MT0019", 2048, L"下载升级文件失败！"},
    {L"MT0020", 2048, L"请先关闭程序再升级！"},
    {L"MT0021", 2048, L"您确定要退出吗？"},
    {L"MT0022", 2048, L"您确定要注销吗？"},
    {L"MT0023", 2048, L"配置文件读取失败！"},
    {L"MT0024", 2048, L"用户名输入非法！"},
    {L"MT0025", 2048, L"电话输入非法\n格式：010-12345678-123"},
    {L"MT0026", 2048, L"Email输入过长，最大50个字符！"},
    {L"MT0027", 2048, L"Email输入非法"},
    {L"MT0028", 2048, L"QQ输入非法"},
    {L"MT0029", 2048, L"MSN输入过长，最大50个字符！"},
    {L"MT0030", 2048, L"MSN输入非法！"},
    {L"MT0031", 2048, L"网址输入非法！"},
    {L"MT0032", 2048, L"传真输入非法！"},
    {L"MT0033", 2048, L"邮编输入非法！"},
    {L"MT0034", 2048, L"地址输入过长，最大100个字符！"},
    {L"MT0035", 2048, L"聊天记录查看出错！"},
    {L"MT0036", 2048, L"导出数据成功！"},
    {L"MT0037", 2048, L"请输入查询条件！"},
    {L"MT0038", 2048, L"请选择要删除的项"},
    {L"MT0039", 2048, L"您确定要删除吗？"},
    {L"MT0040", 2048, L"删除成功！"},
    {L"MT0041", 2048, L"删除失败！"},
    {L"MT0042", 2048, L"留言查看出错！"},
    {L"MT0043", 2048, L"没有找到符合条件的记录！"},
    {L"MT0044", 2048, L"请选择要查看的项！"},
    {L"MT0045", 2048, L"请选择要导出的项！"},
    {L"MT0046", 2048, L"文件不存在！"},
    {L"MT0047", 2048, L"文件打开失败！"},
    {L"MT0048", 2048, L"文件格式错误！"},
    {L"MT0049", 2048, L"导入成功！"},
    {L"MT0050", 2048, L"导入失败！"},
    {L"MT0051", 2048, L"此文件已经存在,你确定要覆盖吗？"},
    {L"MT0052", 2048, L"请选择导出文件！"},
    {L"MT0053", 2048, L"请选择导入文件！"},
    {L"MT0054", 2048, L"保存成功！"},
    {L"MT0055", 2048, L"保存失败！"},
    {L"MT0056", 2048, L"读取数据失败！"},
    {L"MT0057", 2048, L"设置成功！"},
    {L"MT0058", 2048, L"设置失败！"},
    {L"MT0059", 2048, L"最多只能添加50个"},
    {L"MT0060", 2048, L"分割符错误请输入半角分号(因为输入法下的)！"},
    {L"MT0061", 2048, L"未开通此功能！"},
    {L"MT0062", 2048, L"发送完成！"},
    {L"MT0063", 2048, L"手机号码输入错误，请重新输入！"},
    {L"MT0064", 2048, L"绑定号码，为不能处理号码！"},
    {L"MT0065", 2048, L"公告内容不能为空！"},
    {L"MT0066", 2048, L"公告信息最多600个字符！"},
    {L"MT0067", 2048, L"请选择发送对象！"},
    {L"MT0068", 2048, L"用户名不能为空，请输入"},
    {L"MT0069", 2048, L"手机输入非法"},
    {L"MT0070", 2048, L"用户名过长，最大长度25个字"},
    {L"MT0071", 2048, L"真实姓名过长，最大长度15个字"},
    {L"MT0072", 2048, L"问候语信息最好不要超过100个字符，请您重新输入"},
    {L"MT0073", 2048, L"密码不能为空！"},
    {L"MT0074", 2048, L"密码输入过长，最多只能16位！"},
    {L"MT0075", 2048, L"两次密码不一致！"},
    {L"MT0076", 2048, L"原密码不能为空！"},
    {L"MT0077", 2048, L"读取问题错误！"},
    {L"MT0078", 2048, L"读取问题答案错误！"},
    {L"MT0079", 2048, L"问题输入字符非法！"},
    {L"MT0080", 2048, L"请选择要修改的项！"},
    {L"MT0081", 2048, L"组名不能超过50个字符！"},
    {L"MT0082", 2048, L"修改失败"},
    {L"MT0083", 2048, L"不能修改成已经存在组名！"},
    {L"MT0084", 2048, L"问题不能超过500个字符！"},
    {L"MT0085", 2048, L"答案不能超过500个字符！"},
    {L"MT0086", 2048, L"不能修改成已经存在答案！"},
    {L"MT0087", 2048, L"组名不能为空！"},
    {L"MT0088", 2048, L"组名已经存在！"},
    {L"MT0089", 2048, L"问题不能为空！"},
    {L"MT0090", 2048, L"问题答案不能为空！"},
    {L"MT0091", 2048, L"问题答案都不能超过500字！"},
    {L"MT0092", 2048, L"答案不能为空！"},
    {L"MT0093", 2048, L"请选择分组！"},
    {L"MT0094", 2048, L"添加保存失败！"},
    {L"MT0095", 2048, L"相同问题答案已经存在，不能重复添加！"},
    {L"MT0096", 2048, L"添加保存成功！"},
    {L"MT0097", 2048, L"导出成功！"},
    {L"MT0098", 2048, L"修改成功！"},
    {L"MT0099", 2048, L"旧密码错误！"},
    {L"MT0100", 2048, L"对方已下线不能发送消息！"},
    {L"MT0101", 2048, L"您是否确定退出此次多人对话？"},
    {L"MT0102", 2048, L"对方已下线不能转接！"},
    {L"MT0103", 2048, L"对话已经结束！"},
    {L"MT0104", 2048, L"对方已下线不能发送文件！"},
    {L"MT0105", 2048, L"文件大小超过限制，不能发送！"},
    {L"MT0106", 2048, L"不能发送空文件！"},
    {L"MT0107", 2048, L"对方已下线不能添加多人对话！"},
    {L"MT0108", 2048, L"当前正在传文件，不能添加多人对话！"},
    {L"MT0109", 2048, L"您确定要阻止该访客24小时吗？"},
    {L"MT0110", 2048, L"对方已下线不能视频！"},
    {L"MT0111", 2048, L"对方已下线不能音频！"},
    {L"MT0112", 2048, L"对方正忙，请稍后再试！"},
    {L"MT0113", 2048, L"添加多人对话内部错误！"},
    {L"MT0114", 2048, L"发送消息不能为空！"},
    {L"MT0115", 2048, L"发送消息太长,请分条发送。"},
    {L"MT0116", 2048, L"发送消息太快，请稍后再发！"},
    {L"MT0117", 2048, L"截屏失败！"},
    {L"MT0118", 2048, L"对方拒绝接收文件！"},
    {L"MT0119", 2048, L"文件发送成功！"},
    {L"MT0120", 2048, L"您要中止此次文件传输吗？"},
    {L"MT0121", 2048, L"文件接收成功！"},
    {L"MT0122", 2048, L"文件接收失败！"},
    {L"MT0123", 2048, L"文件发送失败！"},
    {L"MT0124", 2048, L"对方取消了文件传输！"},
    {L"MT0125", 2048, L"您取消了文件传输！"},
    {L"MT0126", 2048, L"连接文件服务器失败！"},
    {L"MT0127", 2048, L"文件保存失败！"},
    {L"MT0128", 2048, L"不能发送文件夹！"},
    {L"MT0129", 2048, L"不能发送此类型的文件！"},
    {L"MT0130", 2048, L"正在进行远程协助，请退出该动作再重试！"},
    {L"MT0131", 2048, L"对方已下线不能远程协助！"},
    {L"MT0132", 2048, L"导出错误！"},
    {L"MT0133", 2048, L"文件传输中，不能截屏！"},
    {L"MT0134", 2048, L"截屏转换失败！"},
    {L"MT1000", 2048, L"您确定删除(%s)对话记录信息吗？"},
    {L"MT1003", 2048, L"导出失败，Error code：0x%6x"},
    {L"MT1004", 2048, L"对不起，类别'%s'中已经存在显示名称为'%s'的项了，不能重复提交！"},
    {L"MT1005", 2048, L"用户 %s 绑定号码，为不能处理号码！"},
    {L"MT1006", 2048, L"用户 %s 号码已经被添加！"},
    {L"MT1007", 2048, L"%s，为不能处理号码！"},
    {L"MT1008", 2048, L"发送内容不能超过%d个字符！"},
    {L"MT1009", 2048, L"您确定要把此次对话转接给(%s)?"},
    {L"MT1010", 2048, L"%s 给您发送文件(%s)是否接收？"},
    {L"MT1011", 2048, L"%s 号码已经被添加！"},
    {L"MT1012", 2048, L"非法类别！"},
    {L"MV0001", 2048, L"正在进行音频聊天,请退出该动作再重试"},
    {L"MV0002", 2048, L"正在进行视频聊天,请退出该动作再重试"},
    {L"MV0003", 2048, L"正在进行音频聊天"},
    {L"MV0004", 2048, L"正在进行视频聊天"},
    {L"MV0005", 2048, L"您拒绝了对方的音频请求"},
    {L"MV0006", 2048, L"您拒绝了对方的视频请求"},
    {L"MV0007", 2048, L"您已经中止了音频聊天"},
    {L"MV0008", 2048, L"您已经中止了视频聊天"},
    {L"MV0009", 2048, L"已建立TCP直连"},
    {L"MV0010", 2048, L"已建立TCP中转"},
    {L"MV0011", 2048, L"已建立UDP直连"},
    {L"MV0012", 2048, L"对方拒绝了您的音频请求"},
    {L"MV0013", 2048, L"对方拒绝了您的视频请求"},
    {L"MV0014", 2048, L"对方中止了音频聊天"},
    {L"MV0015", 2048, L"对方中止了视频聊天"},
    {L"MV0017", 2048, L"连接服务器失败，请检查网络......"},
    {L"MV0018", 2048, L"没有找到音频设备"},
    {L"MV0019", 2048, L"没有找到视频设备"},
    {L"MV0020", 2048, L"已建立UDP中转"},
    {L"MV0021", 2048, L"您已经取消了远程协助"},
    {L"MV0022", 2048, L"对方已经取消了远程协助"},
    {L"MV0023", 2048, L" 您拒绝了对方的远程协助请求"},
    {L"MV0024", 2048, L" 对方拒绝了您的远程协助请求"},
};
// Rows are found by indexing with the key, so the table must hold exactly one row per key. A key
// without a row, or a row without a key, fails to compile.
static_assert(std::size(kEntries) == CTextInfo::KeyCount, "one entry per key");

// Flag characters that may follow the '%' before any width.
constexpr std::wstring_view kFlags = L"-+ #0";
// Longer modifiers come before their own prefixes, because LengthModifierAt takes the first match:
// "I64" must not be read as "I", nor "ll" as "l".
constexpr std::wstring_view kLengthModifiers[] = {L"I64", L"I32", L"hh", L"ll", L"h", L"l", L"L", L"j", L"z", L"t", L"I"};

// Returns an empty view when no modifier starts at `at`. At the very end of the format, substr
// yields an empty view, which matches nothing.
std::wstring_view LengthModifierAt(std::wstring_view format, size_t at) {
    for (std::wstring_view modifier : kLengthModifiers)
        if (format.substr(at, modifier.size()) == modifier) return modifier;
    return {};
}

// A width or precision: digits, or '*', which takes an int argument.
size_t SkipCount(std::wstring_view format, size_t at, std::vector<std::wstring>& kinds) {
    // A '*' width or precision comes from the argument list, so it adds an int argument.
    if (at < format.size() && format[at] == L'*') {
        kinds.emplace_back(L"int");
        return at + 1;
    }
    while (at < format.size() && format[at] >= L'0' && format[at] <= L'9') ++at;
    return at;
}

// Example: "%lld" and "%I64d" give long long, "%zu" gives size. "%hd" and "%hhd" stay int.
std::wstring IntegerKind(std::wstring_view length) {
    if (length == L"l") return L"long";
    if (length == L"ll" || length == L"I64") return L"long long";
    if (length == L"j" || length == L"z" || length == L"t" || length == L"I") return L"size";
    return L"int";
}

// The argument a conversion takes, as wide formats read it (%s wide, %S and
// %hs narrow); empty for a letter that is no conversion.
std::wstring ArgumentKind(std::wstring_view length, wchar_t conversion) {
    if (std::wstring_view(L"diouxX").find(conversion) != std::wstring_view::npos) return IntegerKind(length);
    if (std::wstring_view(L"eEfFgGaA").find(conversion) != std::wstring_view::npos)
        return length == L"L" ? L"long double" : L"double";
    // Both letters give char whatever the length modifier.
    if (conversion == L'c' || conversion == L'C') return L"char";
    if (conversion == L'p') return L"pointer";
    // Unlike %s, %S is narrow unless marked "l". So "%s" and "%S" count as different kinds and do
    // not match.
    if (conversion == L's') return length == L"h" ? L"narrow text" : L"wide text";
    if (conversion == L'S') return length == L"l" ? L"wide text" : L"narrow text";
    return {};
}

// Reads the conversion whose '%' is at `percent`; returns where the text goes on.
size_t ReadConversion(std::wstring_view format, size_t percent, std::vector<std::wstring>& kinds) {
    size_t at = percent + 1;
    // "%%" uses up both characters and adds no argument.
    if (at < format.size() && format[at] == L'%') return at + 1;
    while (at < format.size() && kFlags.find(format[at]) != std::wstring_view::npos) ++at;
    at = SkipCount(format, at, kinds);
    // A precision follows a '.'. For example, "%.*f" records int and then double.
    if (at < format.size() && format[at] == L'.') at = SkipCount(format, at + 1, kinds);
    const std::wstring_view length = LengthModifierAt(format, at);
    at += length.size();
    // A format that ends after its modifiers has no conversion letter; the null character then
    // gives an empty kind.
    const wchar_t conversion = at < format.size() ? format[at] : L'\0';
    std::wstring kind = ArgumentKind(length, conversion);
    // Clamped so that a conversion cut off at the end of the text does not reach past it.
    const size_t end = std::min(at + 1, format.size());
    // Anything else ("%n", "%1$s", a '%' at the end) only matches itself.
    kinds.push_back(kind.empty() ? std::wstring(format.substr(percent, end - percent)) : std::move(kind));
    return end;
}

// The text with its first placeholder filled when that takes `kind`, and
// "%%" read as "%"; every other placeholder is dropped.
CString FillPlaceholder(std::wstring_view text, const wchar_t* kind, const std::wstring& value) {
    std::wstring filled;
    bool valueUsed = false;
    for (size_t at = 0; at < text.size(); ++at) {
        // A '%' that is the last character is copied as it is.
        if (text[at] != L'%' || at + 1 == text.size()) {
            filled += text[at];
        } else if (text[at + 1] == L'%') {
            filled += L'%';
            ++at;
        } else {
            std::vector<std::wstring> kinds;
            const size_t end = ReadConversion(text, at, kinds);
            // Only the first placeholder is considered, and valueUsed is set whether or not it
            // matched. Filling "%d of %d" with 3 gives "3 of ". If the first placeholder has a
            // different kind, the value appears nowhere.
            if (!valueUsed && kinds.back() == kind) filled += value;
            valueUsed = true;
            // Set to one before the end, because the loop's ++at then lands exactly on it.
            at = end - 1;
        }
    }
    return CString(filled);
}

// The arguments a printf format takes, in order.
std::vector<std::wstring> Placeholders(std::wstring_view format) {
    std::vector<std::wstring> kinds;
    // Each search starts where the last conversion ended, so the second '%' of "%%" is never read
    // as a new conversion.
    for (size_t at = format.find(L'%'); at != std::wstring_view::npos; at = format.find(L'%', at))
        at = ReadConversion(format, at, kinds);
    return kinds;
}

void LogRefusedText(const char* languagePath, const wchar_t* key) {
    CUtility* utility = CUtility::Instance();
    utility->WriteToLog(utility->CToW(languagePath) + L": the text of " + key +
                        L" is not taken, its placeholders differ from the default's");
}

}  // namespace

CTextInfo* CTextInfo::Instance() {
    if (!_instance) _instance = new CTextInfo;
    return _instance;
}

void CTextInfo::Release() {
    delete _instance;
    _instance = nullptr;
}

// The language path must be set before LoadText, because TextFor reads through GetString, which
// uses m_szLanguagePath.
CTextInfo::CTextInfo() {
    InstanceStr();
    SetLanguagePath();
    LoadText();
}

// Returns a reference into the instance, which lasts until Release deletes it.
const CString& CTextInfo::Get(Key key) const { return m_texts[key]; }

void CTextInfo::InstanceStr() {
    for (CString& text : m_texts) text.Empty();
}

bool CTextInfo::LoadText() {
    // Always returns true: a key that cannot be read falls back to its default by itself.
    for (int key = 0; key < KeyCount; ++key) m_texts[key] = TextFor(static_cast<Key>(key));
    return true;
}

void CTextInfo::SetLanguagePath() {
    char name[kLanguageNameCapacity] = {};
    int size = sizeof(name);
    CUtility::Instance()->ReadIniString("Info", "Language", name, size, "VekClient.ini");
    // snprintf cuts the path to fit m_szLanguagePath and ends it with a null. The name "English"
    // gives Language\English.ini.
    std::snprintf(m_szLanguagePath, sizeof(m_szLanguagePath), "Language\\%s.ini", name);
}

bool CTextInfo::GetString(const wchar_t* key, wchar_t* buffer, int capacity) {
    CUtility* utility = CUtility::Instance();
    const std::wstring path = utility->CToW(m_szLanguagePath);
    // The reader's result is passed on. False makes TextFor keep the default text.
    return utility->ReadIniStringW(L"Translation", key, buffer, capacity, path.c_str());
}

// Only fills a first placeholder of the wide text kind, that is %s or %ls.
CString CTextInfo::Fill(Key key, const CString& value) const { return FillPlaceholder(Get(key).str(), L"wide text", value.str()); }

// Only fills a first placeholder of the int kind, such as %d, %u or %x with no modifier or with h
// or hh. A first "%ld" is long, so nothing is inserted.
CString CTextInfo::Fill(Key key, int value) const { return FillPlaceholder(Get(key).str(), L"int", std::to_wstring(value)); }

CString CTextInfo::FillHexCode(Key key, unsigned value) const {
    wchar_t hex[16];
    // "%6x" pads to at least six characters, so 255 gives "    ff". That string replaces the
    // text's first int placeholder, and the width written in the text itself is not applied.
    std::swprintf(hex, 16, L"%6x", value);
    return FillPlaceholder(Get(key).str(), L"int", hex);
}

CString CTextInfo::TextFor(Key key) {
    const TextEntry& entry = kEntries[key];
    // The buffer is zero-filled and holds the row's capacity in wide characters.
    std::vector<wchar_t> buffer(static_cast<size_t>(entry.capacity));
    if (!GetString(entry.key, buffer.data(), entry.capacity)) return CString(entry.defaultText);
    // The lists must be equal as a whole. "%d" and "%i" are both int and pass, while a translation
    // that drops or reorders a placeholder is refused.
    if (Placeholders(buffer.data()) == Placeholders(entry.defaultText)) return CString(buffer.data());
    LogRefusedText(m_szLanguagePath, entry.key);
    return CString(entry.defaultText);
}
