#include "Sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <mutex>
#include <system_error>

namespace sys {

namespace {

std::mutex g_mutex;
std::function<void(const std::filesystem::path&)> g_player;

// One effect per file, owned by the application object; on its thread only.
void PlayOnAppThread(const QString& file) {
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[file];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        QObject::connect(effect, &QObject::destroyed, [file] { effects.remove(file); });
        effect->setSource(QUrl::fromLocalFile(file));
    }
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();  // queued until loaded when still loading
}

}  // namespace

void Sound::SetPlayerForTesting(std::function<void(const std::filesystem::path&)> player) {
    std::lock_guard lock(g_mutex);
    g_player = std::move(player);
}

void Sound::Play(const std::filesystem::path& wavFile) {
    std::function<void(const std::filesystem::path&)> player;
    {
        std::lock_guard lock(g_mutex);
        player = g_player;
    }
    if (player) {
        player(wavFile);
        return;
    }
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(wavFile, ec)) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        const QString file = QString::fromStdString(wavFile.string());
        if (QThread::currentThread() == app->thread())
            PlayOnAppThread(file);
        else
            QMetaObject::invokeMethod(app, [file] { PlayOnAppThread(file); }, Qt::QueuedConnection);
    } catch (...) {
    }
}

}  // namespace sys
