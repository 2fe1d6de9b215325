#include "WebAddress.h"

#include <QUrl>

#include "CUtility.h"

namespace {

bool Matches(wchar_t placeholder, const WebAddress::Value& value) {
    return (placeholder == L'd' && std::holds_alternative<int>(value)) ||
           (placeholder == L's' && std::holds_alternative<CString>(value));
}

}  // namespace

CString WebAddress::FromClientIni(const char* key, std::initializer_list<Value> values) {
    const CString pattern = TemplateFromClientIni(key);
    return pattern.IsEmpty() ? CString() : Fill(pattern, values);
}

CString WebAddress::TemplateFromClientIni(const char* key) {
    constexpr int kTemplateBytes = 1024;
    char buffer[kTemplateBytes];
    int size = kTemplateBytes;
    CUtility* utility = CUtility::Instance();
    if (!utility->ReadIniString("Web", key, buffer, size, "VekClient.ini")) return CString();
    return CString(utility->CToW(buffer));
}

CString WebAddress::Fill(const CString& pattern, const std::vector<Value>& values) {
    std::wstring address;
    size_t next = 0;
    const std::wstring& text = pattern.str();
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != L'%') {
            address += text[at];
            continue;
        }
        const wchar_t placeholder = at + 1 < text.size() ? text[++at] : L'\0';
        if (placeholder == L'%') {
            address += L'%';
        } else if (next >= values.size()) {
            LogMismatch(pattern, L"more placeholders than values");
            return CString();
        } else if (!Matches(placeholder, values[next])) {
            LogMismatch(pattern, L"a placeholder does not match its value");
            return CString();
        } else {
            address += Encoded(values[next++]).str();
        }
    }
    return CString(address);
}

CString WebAddress::Encoded(const Value& value) {
    if (const int* number = std::get_if<int>(&value)) return CString(std::to_wstring(*number));
    const QString text = QString::fromWCharArray(std::get<CString>(value).GetString());
    return CString(QString::fromLatin1(QUrl::toPercentEncoding(text)).toStdWString());
}

void WebAddress::LogMismatch(const CString& pattern, const wchar_t* reason) {
    CUtility::Instance()->WriteToLog(std::wstring(L"Web address template refused (") + reason + L"): " + pattern.str());
}
