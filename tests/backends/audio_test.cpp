// The SDL_mixer backend on SDL's disk audio driver: what it mixes lands in a file, so the
// tests can listen to it.
#include "engine/backends/sdl_mixer_audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tests/backends/tone.h"
#include "tests/support/temp_folder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Frames per second in the recording. rms() and seconds() convert between times and sample
// positions with it, so SetUp fails a test whose device opened at another rate.
constexpr int kRate = 44100;

void sleep_for(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The tone files are made once for the suite, while each test gets a new output file, log and
// backend. A test starts sounds, sleeps while the mixer plays them in real time, then calls
// recording() and measures stretches of the result. recording() destroys the backend, so audio_
// must not be used after it.
class MixerAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<velmora::test::TempFolder>("velmora_audio");
        dir_ = folder_->path();
        ASSERT_TRUE(velmora::test::write_tone_mp3((dir_ / "beep.mp3").string(), 0.3, 440));
        ASSERT_TRUE(velmora::test::write_tone_mp3((dir_ / "tune.mp3").string(), 0.2, 330));
        ASSERT_TRUE(velmora::test::write_tone_wav((dir_ / "click.wav").string(), 0.3, 880));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        output_ = (dir_ / "out.raw").string();
        fs::remove(output_);
        // Both variables must be set before the backend is made, because SDL reads them when it
        // opens the device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        engine::set_asset_dir(dir_.string());
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::set_log_sink([this](const std::string& line) { log_.push_back(line); });
        audio_ = engine::make_sdl_mixer_audio();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns how many times the device is open, so 1 also rules out one left
        // open by an earlier test.
        ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1) << "the disk device did not open";
        ASSERT_EQ(freq, kRate);
        ASSERT_EQ(channels, 2);
        ASSERT_EQ(format, AUDIO_S16LSB);
    }
    void TearDown() override {
        audio_.reset();
        engine::set_log_sink(nullptr);
    }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Closes the device and returns what it played: interleaved stereo frames.
    std::vector<std::int16_t> recording() {
        audio_.reset();
        std::ifstream in(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Halving the byte count drops an odd last byte, and the copy below takes its length from
        // here so that it cannot overrun.
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // Root mean square of the stretch [from, to) seconds of the recording.
    static double rms(const std::vector<std::int16_t>& s, double from, double to) {
        // The frame number is cut to a whole number before it is doubled, so a stretch starts on a
        // left sample: 0.5 s is frame 22050, index 44100. Times past the end are clamped to it.
        std::size_t a = std::min(s.size(), std::size_t(from * kRate) * 2);
        std::size_t b = std::min(s.size(), std::size_t(to * kRate) * 2);
        // Avoids dividing by zero. A stretch beyond the recording therefore reads as silence, so a
        // silence check means something only when the recording reaches that far.
        if (b <= a)
            return 0.0;
        // A double, since two full-scale 16-bit squares would already overflow a 32-bit int.
        double sum = 0;
        for (std::size_t i = a; i < b; ++i)
            sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(b - a));
    }
    static double seconds(const std::vector<std::int16_t>& s) {
        // Two samples make one stereo frame, so 88200 samples last one second.
        return double(s.size()) / 2 / kRate;
    }

    static inline std::unique_ptr<velmora::test::TempFolder> folder_;
    static inline fs::path dir_;
    std::string output_;
    std::vector<std::string> log_;
    std::unique_ptr<engine::Audio> audio_;
};

// A sine of amplitude 16000 has an RMS of about 11300; silence is 0.
constexpr double kLoud = 3000;

class MixerEffectTest : public MixerAudioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MixerEffectTest, IsDecodedAndPlaysOnce) {
    EXPECT_NE(audio_->play_effect(path(GetParam()), false), 0u);
    sleep_for(0.45);
    auto out = recording();
    // Without this, the silence check below could pass on an empty stretch.
    ASSERT_GT(seconds(out), 0.4);
    EXPECT_GT(rms(out, 0.0, 0.3), kLoud);
    // Played once: the end of the recording is quiet again.
    EXPECT_EQ(rms(out, 0.4, seconds(out)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, MixerEffectTest, ::testing::Values("beep.mp3", "click.wav"));

// The tune lasts 0.2 s, so sound between 0.4 and 0.6 s can only come from repeats.
TEST_F(MixerAudioTest, LoopingMusicKeepsPlayingPastItsLength) {
    audio_->play_music(path("tune.mp3"), true);
    sleep_for(0.7);
    auto out = recording();
    ASSERT_GT(seconds(out), 0.6);
    EXPECT_GT(rms(out, 0.4, 0.6), kLoud);
}

TEST_F(MixerAudioTest, MusicPlayedOnceEnds) {
    audio_->play_music(path("tune.mp3"), false);
    sleep_for(0.6);
    auto out = recording();
    EXPECT_GT(rms(out, 0.0, 0.2), kLoud);
    EXPECT_EQ(rms(out, 0.4, seconds(out)), 0.0);
}

TEST_F(MixerAudioTest, EffectsVolumeReachesPlayingEffects) {
    audio_->play_effect(path("beep.mp3"), true);
    sleep_for(0.25);
    audio_->set_effects_volume(0.0f);
    sleep_for(0.3);
    auto out = recording();
    EXPECT_GT(rms(out, 0.0, 0.2), kLoud);
    // Measured back from the end because sleeps may overrun. The volume dropped about 0.3 s before
    // the end, well ahead of this stretch.
    EXPECT_EQ(rms(out, seconds(out) - 0.15, seconds(out)), 0.0);
}

// The volume is set before any music plays, so it must carry over to music started later.
TEST_F(MixerAudioTest, MusicVolumeZeroIsSilent) {
    audio_->set_music_volume(0.0f);
    audio_->play_music(path("tune.mp3"), true);
    sleep_for(0.3);
    auto out = recording();
    EXPECT_EQ(rms(out, 0.0, seconds(out)), 0.0);
}

TEST_F(MixerAudioTest, StopAllEffectsSilencesLoopsAndStaleIdsStopNothing) {
    unsigned first = audio_->play_effect(path("beep.mp3"), true);
    audio_->play_effect(path("click.wav"), true);
    sleep_for(0.2);
    audio_->stop_all_effects();
    // The first id's channel is free again: a new effect may take it, and the old id must
    // not stop that one.
    unsigned next = audio_->play_effect(path("click.wav"), true);
    audio_->stop_effect(first);
    sleep_for(0.25);
    audio_->stop_effect(next);
    sleep_for(0.25);
    auto out = recording();
    // The second click plays from roughly 0.5 to 0.25 s before the end. Had the stale id stopped
    // it, the first stretch would be silent; the last 0.15 s shows that its own id does stop it.
    double end = seconds(out);
    EXPECT_GT(rms(out, end - 0.45, end - 0.3), kLoud);
    EXPECT_EQ(rms(out, end - 0.15, end), 0.0);
}

TEST_F(MixerAudioTest, MissingFileLogsOnceAndIsSilent) {
    EXPECT_EQ(audio_->play_effect(path("nothing.mp3"), false), 0u);
    EXPECT_EQ(audio_->play_effect(path("nothing.mp3"), true), 0u);
    audio_->preload_effect(path("nothing.mp3"));
    audio_->play_music(path("no_tune.mp3"), true);
    audio_->play_music(path("no_tune.mp3"), true);
    // Five calls leave two lines, one for each missing file, whether it was played, looped or
    // preloaded.
    EXPECT_EQ(log_, (std::vector<std::string>{"missing asset: nothing.mp3",
                                              "missing asset: no_tune.mp3"}));
}

// Uses no fixture, because that SetUp requires an open device.
TEST(MixerAudioWithoutDevice, LogsOnceAndEveryCallIsHarmless) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::vector<std::string> log;
    engine::set_log_sink([&log](const std::string& line) { log.push_back(line); });
    auto audio = engine::make_sdl_mixer_audio();
    ASSERT_NE(audio, nullptr);
    audio->play_music("/nowhere/tune.mp3", true);
    EXPECT_EQ(audio->play_effect("/nowhere/beep.mp3", true), 0u);
    audio->set_effects_volume(0.5f);
    audio->set_music_volume(0.5f);
    audio->pause_music();
    audio->resume_music();
    audio->stop_all_effects();
    // Destroyed while the sink is still set, so anything logged on closing counts towards the
    // single line expected below.
    audio.reset();
    engine::set_log_sink(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("audio unavailable"), std::string::npos);
}

} // namespace
