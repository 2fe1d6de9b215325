#pragma once
// An animated picture (a GIF) played in a static control: its frames follow
// each other at the pace the file gives, drawn at the control's top left, and
// start again at the end as often as the file says.
#include <memory>

#include "CSize.h"
#include "CString.h"

class CStatic;
class QMovie;

class MoviePlayer {
public:
    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // A path under the program folder. False when the file is missing or its
    // first frame cannot be read; nothing is loaded then.
    bool Load(const CString& path);
    void Unload();
    // The first frame's size; 0 x 0 with nothing loaded.
    CSize GetSize() const;
    // Plays in `window` from the first frame; false with nothing loaded.
    bool Play(CStatic& window);
    // A paused movie keeps its frame on show and goes on from it.
    void SetPaused(bool paused);
    bool IsPlaying() const;

private:
    std::unique_ptr<QMovie> movie_;
};
