#include "Sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

namespace sys {

namespace {

std::mutex g_soundMutex;
std::function<void(const std::filesystem::path&)> g_player;

// One effect per file, on the application's thread only. The effects are
// never deleted: in Qt 6.4, destroying a QSoundEffect whose sample is still
// loading blocks for ever (QSampleCache::notifyUnreferencedSample waits for
// the loading thread), and the application's end would do that to its
// children. There is one per sound file, a handful in all, and the hash stays
// reachable to the end (no leak report).
QHash<QString, QSoundEffect*>* g_effects = nullptr;  // application thread only

// A RIFF WAVE header. Qt's loader can wait for ever on a file that is not one.
bool LooksLikeWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[12] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

// A file is read once, when its effect is made: after that a play costs no
// file access, however often the sound comes.
void PlayOnAppThread(const std::filesystem::path& wavFile) {
    if (!g_effects) g_effects = new QHash<QString, QSoundEffect*>();
    const QString file = QString::fromStdString(wavFile.string());
    QSoundEffect* effect = g_effects->value(file);
    if (!effect) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(wavFile, ec) || !LooksLikeWave(wavFile)) return;
        effect = new QSoundEffect();
        effect->setSource(QUrl::fromLocalFile(file));
        g_effects->insert(file, effect);
    }
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();  // queued until loaded when still loading
}

}  // namespace

bool Sound::Loading() {
    if (!g_effects) return false;
    for (QSoundEffect* effect : std::as_const(*g_effects))
        if (effect->status() == QSoundEffect::Loading) return true;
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
