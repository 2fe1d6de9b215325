#pragma once
#include <filesystem>
#include <functional>

namespace sys {

// Plays a .wav file (PlaySound with SND_ASYNC | SND_FILENAME) and returns at
// once; from another thread the play is queued to the application's thread.
// A missing file, a file that is not a RIFF WAVE or cannot be decoded, no
// audio device or no application object: nothing is heard, nothing reported.
// A file is read when it is first played; one that could not be played is
// looked at again only some seconds later, not at every play.
class Sound {
public:
    static void Play(const std::filesystem::path& wavFile);

    // Whether a sound file is still being loaded (on the application's
    // thread). Tests that play real files let the events run until this is
    // false before the application ends: Qt leaks the loader otherwise.
    static bool Loading();

    // Tests: when set, Play hands each path to this function instead of
    // playing it (also for missing files). An empty function restores playing.
    static void SetPlayerForTesting(std::function<void(const std::filesystem::path&)> player);
};

}  // namespace sys
