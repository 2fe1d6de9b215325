#pragma once
#include <filesystem>
#include <functional>

namespace sys {

// Plays a .wav file (PlaySound with SND_ASYNC | SND_FILENAME) and returns at
// once. A missing file, a file that cannot be decoded, no audio device or no
// application object: nothing is heard, nothing is reported.
class Sound {
public:
    static void Play(const std::filesystem::path& wavFile);

    // Tests: when set, Play hands each path to this function instead of
    // playing it (also for missing files). An empty function restores playing.
    static void SetPlayerForTesting(std::function<void(const std::filesystem::path&)> player);
};

}  // namespace sys
