#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <cctype>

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

// Types a viewer shows without running anything of the file's own.
constexpr const char* kViewable[] = {"jpg", "jpeg", "png", "gif", "bmp", "txt", "pdf", "rtf",
                                     "doc", "docx", "xls", "xlsx", "ppt", "pptx", "csv"};

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool OpenLocal(const std::filesystem::path& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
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

bool ShellOpen::IsViewableDocument(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::is_regular_file(status)) return false;
    constexpr fs::perms executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if ((status.permissions() & executable) != fs::perms::none) return false;
    const std::string extension = LowerExtension(file);
    return std::any_of(std::begin(kViewable), std::end(kViewable),
                       [&](const char* viewable) { return extension == viewable; });
}

bool ShellOpen::OpenReceivedFile(const std::filesystem::path& file) {
    if (IsViewableDocument(file)) return OpenLocal(file);
    LogFile::Write(L"ShellOpen showed the folder of a received file that is no viewable document");
    return OpenFolder(file.parent_path());
}

bool ShellOpen::OpenFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && OpenLocal(folder);
}

}  // namespace sys
