#include "Sound.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

namespace sys {

namespace {

std::mutex g_soundMutex;
std::function<void(const std::filesystem::path&)> g_player;

// A file that could not be played is looked at again only this long after
// the last look: a missing sound costs no file access however often it is
// asked for, and one put back is heard soon after.
constexpr std::chrono::seconds kLookAgainAfter{10};

// One per file: its effect once made, else when it was last looked at.
struct Source {
    QSoundEffect* effect = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lookedAt;
};

// On the application's thread only. The effects are never deleted: in Qt
// 6.4, destroying a QSoundEffect whose sample is still loading blocks for
// ever (QSampleCache::notifyUnreferencedSample waits for the loading thread),
// and the application's end would do that to its children. There is one per
// sound file, a handful in all, and the map stays reachable to the end (no
// leak report).
std::unordered_map<std::string, Source>* g_sources = nullptr;  // application thread only

// A RIFF WAVE header. Qt's loader can wait for ever on a file that is not one.
bool LooksLikeWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[12] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

// The file is read once, when its effect is made: after that a play costs no
// file access, however often the sound comes.
QSoundEffect* EffectFor(const std::filesystem::path& wavFile) {
    if (!g_sources) g_sources = new std::unordered_map<std::string, Source>();
    Source& source = (*g_sources)[wavFile.native()];
    if (source.effect) return source.effect;
    const auto now = std::chrono::steady_clock::now();
    if (source.lookedAt && now - *source.lookedAt < kLookAgainAfter) return nullptr;
    source.lookedAt = now;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wavFile, ec) || !LooksLikeWave(wavFile)) return nullptr;
    source.effect = new QSoundEffect();
    source.effect->setSource(QUrl::fromLocalFile(QString::fromStdString(wavFile.string())));
    return source.effect;
}

void PlayOnAppThread(const std::filesystem::path& wavFile) {
    QSoundEffect* effect = EffectFor(wavFile);
    if (!effect || effect->status() == QSoundEffect::Error) return;
    effect->play();  // queued until loaded when still loading
}

}  // namespace

bool Sound::Loading() {
    if (!g_sources) return false;
    for (const auto& [file, source] : *g_sources)
        if (source.effect && source.effect->status() == QSoundEffect::Loading) return true;
    return false;
}

void Sound::SetPlayerForTesting(std::function<void(const std::filesystem::path&)> player) {
    std::lock_guard lock(g_soundMutex);
    g_player = std::move(player);
}

void Sound::Play(const std::filesystem::path& wavFile) {
    std::function<void(const std::filesystem::path&)> player;
    {
        std::lock_guard lock(g_soundMutex);
        player = g_player;
    }
    if (player) {
        player(wavFile);
        return;
    }
    try {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        if (QThread::currentThread() == app->thread())
            PlayOnAppThread(wavFile);
        else
            QMetaObject::invokeMethod(app, [wavFile] { PlayOnAppThread(wavFile); }, Qt::QueuedConnection);
    } catch (...) {
    }
}

}  // namespace sys
