#pragma once
// Takes the sounds the program plays while it lives, instead of playing them:
// the files, in order.
#include <filesystem>
#include <vector>

#include "Sound.h"

class SoundRecorder {
public:
    SoundRecorder() {
        sys::Sound::SetPlayerForTesting([this](const std::filesystem::path& file) { played.push_back(file); });
    }
    ~SoundRecorder() { sys::Sound::SetPlayerForTesting({}); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    std::vector<std::filesystem::path> played;
};
