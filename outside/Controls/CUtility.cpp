#include "CUtility.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>
#include <system_error>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "DottedVersion.h"
#include "Gbk.h"
#include "Guid.h"
#include "HttpGet.h"
#include "IniFile.h"
#include "LogFile.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "Sound.h"

namespace fs = std::filesystem;

namespace {

// Operators of one company are numbered company * 1000 + n; the company's
// first operator (n = 1) is its administrator. The server numbers them so.
constexpr int OPERATORS_PER_COMPANY = 1000;
constexpr int ADMINISTRATOR_NUMBER = 1;

// The password's stored form: each printable ASCII byte (0x21-0x7E) is
// rotated within that range by the key byte of its position; every other
// byte stays. Printable stays printable, no 0x00 appears, lengths stay.
constexpr std::string_view PASSWORD_KEY = "Vekora";
constexpr int PRINTABLE_FIRST = 0x21;
constexpr int PRINTABLE_COUNT = 0x7E - 0x21 + 1;

void RotatePrintable(char* text, int direction) {
    for (size_t i = 0; text[i] != '\0'; ++i) {
        const int byte = static_cast<unsigned char>(text[i]);
        if (byte < PRINTABLE_FIRST || byte >= PRINTABLE_FIRST + PRINTABLE_COUNT) continue;
        const int shift = direction * (PASSWORD_KEY[i % PASSWORD_KEY.size()] % PRINTABLE_COUNT);
        const int rotated = ((byte - PRINTABLE_FIRST + shift) % PRINTABLE_COUNT + PRINTABLE_COUNT) % PRINTABLE_COUNT;
        text[i] = static_cast<char>(PRINTABLE_FIRST + rotated);
    }
}

constexpr const char* CLIENT_INI = "VekClient.ini";
constexpr std::size_t DESCRIPTION_LIMIT = 1 << 20;

inet::HttpOptions UpdateCheckSettings(const std::function<bool()>& abandon) {
    inet::HttpOptions options;
    options.userAgent = "Agent1234";
    options.abandon = abandon;
    return options;
}

// The version an update description offers: "#" version "#" ... "@" ...;
// empty when the text is no description.
std::string_view OfferedVersion(std::string_view description) {
    const std::size_t at = description.find('@');
    if (at == std::string_view::npos || at == 0 || description.front() != '#') return {};
    const std::size_t end = description.find('#', 1);
    return end < at ? description.substr(1, end - 1) : std::string_view();
}

fs::path Resolve(const char* file) { return sys::ProgramFolder::Resolve(std::string_view(file ? file : "")); }
fs::path Resolve(const wchar_t* file) { return sys::ProgramFolder::Resolve(std::wstring_view(file ? file : L"")); }

bool IsHan(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC); }

// Han characters to toneless Latin syllables, made once.
icu::Transliterator* HanToLatin() {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

std::wstring SyllableOf(wchar_t han) {
    icu::Transliterator* transliterator = HanToLatin();
    if (!transliterator) return std::wstring(1, han);
    const auto code = static_cast<UChar32>(han);
    icu::UnicodeString syllable = icu::UnicodeString::fromUTF32(&code, 1);
    transliterator->transliterate(syllable);
    std::string utf8;
    syllable.trim().toUTF8String(utf8);
    return std::wstring(utf8.begin(), utf8.end());  // ASCII after Latin-ASCII
}

std::wstring Spell(std::wstring_view text, bool initialsOnly) {
    std::wstring spelled;
    for (const wchar_t c : text) {
        if (!IsHan(static_cast<UChar32>(c))) {
            spelled += c;
            continue;
        }
        const std::wstring syllable = SyllableOf(c);
        spelled += initialsOnly ? syllable.substr(0, 1) : syllable;
    }
    return spelled;
}

}  // namespace

std::unique_ptr<CUtility> CUtility::instance_;

namespace {
// The login's version check asks for the instance on a thread of its own.
std::mutex utilityInstanceMutex;
}  // namespace

CUtility* CUtility::Instance() {
    const std::lock_guard lock(utilityInstanceMutex);
    if (!instance_) instance_.reset(new CUtility());
    return instance_.get();
}

void CUtility::Release() {
    const std::lock_guard lock(utilityInstanceMutex);
    instance_.reset();
}

bool CUtility::ReadIniString(const char* section, const char* key, char* buffer, int& size, const char* file) {
    if (!buffer || size <= 0) return false;
    const std::optional<std::string> value = sys::IniFile(Resolve(file)).ReadA(section, key);
    const std::string text = sys::Gbk::CutToBytes(value.value_or(std::string()), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    size = static_cast<int>(text.size());
    return !text.empty();
}

bool CUtility::ReadIniStringW(const wchar_t* section, const wchar_t* key, wchar_t* buffer, int& size, const wchar_t* file) {
    if (!buffer || size <= 0) return false;
    const std::optional<std::wstring> value = sys::IniFile(Resolve(file)).Read(section, key);
    const std::wstring text = value.value_or(std::wstring()).substr(0, static_cast<size_t>(size - 1));
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    size = static_cast<int>(text.size());
    return !text.empty();
}

int CUtility::ReadIniInt(const char* section, const char* key, const char* file, int def) {
    return sys::IniFile(Resolve(file)).ReadInt(std::string_view(section), std::string_view(key), def);
}

bool CUtility::WriteIniString(const char* section, const char* key, const char* value, const char* file) {
    return sys::IniFile(Resolve(file)).WriteA(section, key, value ? value : "");
}

bool CUtility::WriteIniInt(const char* section, const char* key, int value, const char* file) {
    return sys::IniFile(Resolve(file)).WriteInt(std::string_view(section), std::string_view(key), value);
}

std::string CUtility::GetFullPath() { return (sys::ProgramFolder::Root() / "").string(); }

std::string CUtility::GetFullPath(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string relative(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(relative.data(), relative.size(), format, args);
    va_end(args);
    relative.pop_back();
    return relative.empty() ? GetFullPath() : sys::ProgramFolder::Resolve(std::string_view(relative)).string();
}

std::wstring CUtility::CToW(std::string_view gbk) { return sys::Gbk::ToWide(gbk); }

std::string CUtility::WToC(std::wstring_view text) { return sys::Gbk::FromWide(text); }

int CUtility::GetStringLen(std::wstring_view text) { return static_cast<int>(sys::Gbk::ByteLength(text)); }

int CUtility::StringToVector(std::wstring_view text, std::vector<std::wstring>& fields, wchar_t separator) {
    fields.clear();
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::wstring_view::npos; at = text.find(separator, start)) {
        fields.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.emplace_back(text.substr(start));
    return static_cast<int>(fields.size());
}

int CUtility::GetComId(int userId) { return userId / OPERATORS_PER_COMPANY; }

bool CUtility::IsAdmin(int userId) { return userId > 0 && userId % OPERATORS_PER_COMPANY == ADMINISTRATOR_NUMBER; }

void CUtility::EncryptString(char* text) {
    if (text) RotatePrintable(text, +1);
}

void CUtility::DecryptString(char* text) {
    if (text) RotatePrintable(text, -1);
}

void CUtility::WriteToLog(const char* gbk) { sys::LogFile::Write(CToW(gbk ? gbk : "")); }

void CUtility::WriteToLog(std::wstring_view text) { sys::LogFile::Write(text); }

void CUtility::MyPlaySound(const char* file) { sys::Sound::Play(SoundFile(file ? file : "")); }

fs::path CUtility::SoundFile(const char* file) {
    const std::string key = sys::ProgramFolder::Root().native() + '\n' + file;
    const std::lock_guard lock(soundFilesMutex_);
    const auto [found, added] = soundFiles_.try_emplace(key);
    if (added) found->second = Resolve(file);
    return found->second;
}

bool CUtility::ExportFile(UINT resourceId, const char* path, HMODULE module) {
    QFile resource(QStringLiteral(":/FILE/%1").arg(resourceId));
    if (!resource.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = resource.readAll();
    QFile target(QString::fromStdString(Resolve(path).string()));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return target.write(bytes) == bytes.size();
}

bool CUtility::Bmp24ToJpg(const char* bmpFile, const char* jpgFile) {
    const QImage picture(QString::fromStdString(Resolve(bmpFile).string()));
    return !picture.isNull() && picture.save(QString::fromStdString(Resolve(jpgFile).string()), "JPG");
}

bool CUtility::Checkout(std::wstring_view text, std::wstring_view pattern) {
    try {
        return std::regex_match(text.begin(), text.end(), std::wregex(pattern.begin(), pattern.end()));
    } catch (const std::regex_error&) {
        return false;
    }
}

bool CUtility::IsChinese(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return IsHan(static_cast<UChar32>(c)); });
}

std::wstring CUtility::ChineseToSpell(std::wstring_view text) { return Spell(text, false); }

std::wstring CUtility::ChineseToSpell1(std::wstring_view text) { return Spell(text, true); }

std::wstring CUtility::newGUID() { return sys::Guid::New(); }

bool CUtility::CheckVersion(const std::function<bool()>& abandon) {
    const sys::IniFile ini(Resolve(CLIENT_INI));
    const std::string address = ini.ReadA("Web", "UpdateUrl").value_or("");
    std::string description;
    if (address.empty() ||
        !inet::HttpGet::FetchText(address, UpdateCheckSettings(abandon), description, DESCRIPTION_LIMIT).ok)
        return false;
    const std::string installedText = ini.ReadA("Info", "Ver").value_or("");
    const auto offered = sys::DottedVersion::Parse(OfferedVersion(description));
    const auto installed = sys::DottedVersion::Parse(installedText.empty() ? "0" : installedText);
    return offered && installed && *offered > *installed;
}

int CUtility::IsProcess(const char* exeName) {
    if (!exeName || !*exeName) return 0;
    return sys::Process::FindByPath(sys::ProgramFolder::Root() / exeName).empty() ? 0 : 1;
}

int CUtility::IsUpdateFolder() { return fs::exists(sys::ProgramFolder::Resolve(std::string_view("Update"))) ? 1 : 0; }

int CUtility::IsEqualFileSize(const char* file1, const char* file2) {
    std::error_code error1;
    std::error_code error2;
    const auto size1 = fs::file_size(Resolve(file1), error1);
    const auto size2 = fs::file_size(Resolve(file2), error2);
    return !error1 && !error2 && size1 == size2 ? 1 : 0;
}

void CUtility::DeleFolderFile(const char* folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Resolve(folder), error)) {
        if (entry.is_regular_file(error)) fs::remove(entry.path(), error);
    }
}

int CUtility::IsFileExists(const char* file) { return fs::is_regular_file(Resolve(file)) ? 1 : 0; }

bool CUtility::IsMoveFile(const char* file, const char* folder) {
    const fs::path source = Resolve(file);
    std::error_code error;
    fs::rename(source, Resolve(folder) / source.filename(), error);
    return !error;
}
