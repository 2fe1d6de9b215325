#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include "LogFile.h"

namespace sys {

namespace {

QUrl ParsedAddress(std::wstring_view address) {
    return QUrl(QString::fromWCharArray(address.data(), static_cast<qsizetype>(address.size())).trimmed(),
                QUrl::StrictMode);
}

bool IsWebOrMail(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) return true;
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace

bool ShellOpen::IsAllowed(std::wstring_view address) {
    const QUrl url = ParsedAddress(address);
    return url.isValid() && IsWebOrMail(url);
}

bool ShellOpen::Open(std::wstring_view address) {
    if (!IsAllowed(address)) {
        // Only the scheme: page addresses can carry credentials.
        const QString scheme = ParsedAddress(address).scheme();
        LogFile::Write(L"ShellOpen refused an address of scheme \"" + scheme.toStdWString() + L"\"");
        return false;
    }
    return QDesktopServices::openUrl(ParsedAddress(address));
}

}  // namespace sys
