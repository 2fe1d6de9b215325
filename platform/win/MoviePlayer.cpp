#include "MoviePlayer.h"

#include <QLabel>
#include <QMovie>

#include "CStatic.h"
#include "ProgramFolder.h"

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::Load(const CString& path) {
    Unload();
    auto movie = std::make_unique<QMovie>(QString::fromStdString(sys::ProgramFolder::Resolve(path.GetString()).string()));
    // A file that is no picture at all is not valid; one whose data is cut or
    // spoilt still is, until its first frame fails to decode.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) return false;
    movie_ = std::move(movie);
    return true;
}

void MoviePlayer::Unload() { movie_.reset(); }

CSize MoviePlayer::GetSize() const {
    if (!movie_) return CSize(0, 0);
    const QSize size = movie_->currentImage().size();
    return CSize(size.width(), size.height());
}

bool MoviePlayer::Play(CStatic& window) {
    auto* label = qobject_cast<QLabel*>(window.GetWidget());
    if (!movie_ || !label) return false;
    movie_->stop();
    label->setMovie(movie_.get());
    movie_->start();
    return true;
}

void MoviePlayer::SetPaused(bool paused) {
    if (movie_ && movie_->state() != QMovie::NotRunning) movie_->setPaused(paused);
}

bool MoviePlayer::IsPlaying() const { return movie_ && movie_->state() == QMovie::Running; }
