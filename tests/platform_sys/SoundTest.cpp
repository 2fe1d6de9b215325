#include "Sound.h"
#include "TestProgramFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using sys::Sound;

namespace {

void WriteSilentWav(const std::filesystem::path& p) {
    const std::uint32_t samples = 800;  // 0.1 s, 8 kHz, 8-bit mono
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out << "data";
    u32(samples);
    out << std::string(samples, '\x80');
}

// Runs the event loop until no sound file is loading any more (at most about
// ten seconds; nothing is asserted about how long it takes).
void WaitWhileLoading() {
    for (int i = 0; i < 1000 && Sound::Loading(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

TEST(Sound, TestPlayerGetsThePaths) {
    std::vector<std::filesystem::path> played;
    Sound::SetPlayerForTesting([&](const std::filesystem::path& p) { played.push_back(p); });
    Sound::Play("/nowhere/Alarm3.wav");
    Sound::SetPlayerForTesting({});
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], "/nowhere/Alarm3.wav");
}

TEST(Sound, MissingOrBadFilesAreSilent) {
    Sound::Play(TestProgramFolder::Path() / "vocality" / "Alarm3.wav");
    std::ofstream(TestProgramFolder::Path() / "bad.wav") << "not a wave";
    Sound::Play(TestProgramFolder::Path() / "bad.wav");
    WaitWhileLoading();
    SUCCEED();
}

// A sound may be asked for with every line: a file that could not be played
// is not looked for again at the next play, where a file found starts loading.
TEST(Sound, AFileThatCouldNotBePlayedIsNotLookedForAtEveryPlay) {
    const auto late = TestProgramFolder::Path() / "late.wav";
    Sound::Play(late);
    WriteSilentWav(late);
    Sound::Play(late);
    EXPECT_FALSE(Sound::Loading());
    const auto present = TestProgramFolder::Path() / "present.wav";
    WriteSilentWav(present);
    Sound::Play(present);
    EXPECT_TRUE(Sound::Loading());
    WaitWhileLoading();
}

TEST(Sound, PlaysAWaveWithoutComplaint) {
    auto wav = TestProgramFolder::Path() / "a.wav";
    WriteSilentWav(wav);
    Sound::Play(wav);
    Sound::Play(wav);  // again, while the first may still play
    // Let the loading end (no assertion on how long it takes).
    WaitWhileLoading();
    EXPECT_FALSE(Sound::Loading());
}

}  // namespace
