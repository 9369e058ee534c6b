/*
 * Checks that calls on the audio service reach the backend in place and, apart from pausing the
 * music, leave a line in the trace. The fixture installs its own recording backend before each
 * test and takes it out again afterwards. The tests then compare two records of the same calls:
 * bodies() for the trace and backend.calls() for what the backend received.
 */
#include "fixture.h"

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/null_backends.h"

using namespace engine;
using namespace engine::test;

namespace {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio().set_backend(&backend);
    }
    void TearDown() override {
        // The backend is a member of the fixture, so the service must let go of its pointer before
        // the fixture is destroyed.
        audio().set_backend(nullptr);
        EngineTest::TearDown();
    }
    NullAudio backend;
};

} // namespace

TEST_F(AudioTest, TracesAndForwardsEveryCall) {
    set_asset_dir("/data/assets");
    audio().play_background_music("music/tune.mp3", true);
    audio().play_effect("click.mp3");
    audio().play_effect("loop.wav", true);
    audio().set_background_music_volume(0.5f);
    audio().set_effects_volume(0.25f);
    audio().stop_all_effects();
    audio().resume_background_music();
    audio().pause_background_music();
    // The trace keeps the path as it was passed, "music/tune.mp3", while the backend's record
    // shows "tune.mp3". Eight calls give seven trace lines, because pausing is recorded by the
    // backend alone.
    EXPECT_EQ(bodies(),
              (std::vector<std::string>{"music music/tune.mp3 loop", "sound click.mp3",
                                        "sound loop.wav loop", "music-volume 0.50",
                                        "effects-volume 0.25", "stop-effects", "resume-music"}));
    EXPECT_EQ(backend.calls(),
              (std::vector<std::string>{"play_music tune.mp3 loop", "play_effect click.mp3",
                                        "play_effect loop.wav loop", "set_music_volume 0.50",
                                        "set_effects_volume 0.25", "stop_all_effects",
                                        "resume_music", "pause_music"}));
    // 0.5 and 0.25 are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(audio().background_music_volume(), 0.5f);
    EXPECT_EQ(backend.effects_volume, 0.25f);
}

TEST_F(AudioTest, EffectsGetDistinctIdsAndNullRestoresTheBuiltInBackend) {
    const unsigned a = audio().play_effect("a.mp3");
    const unsigned b = audio().play_effect("b.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio().set_backend(nullptr);
    audio().play_effect("c.mp3");
    // Still the calls for a and b: the third effect went to the built-in backend.
    EXPECT_EQ(backend.calls().size(), 2u);
    EXPECT_EQ(bodies().back(), "sound c.mp3") << "traced whichever backend plays";
}

// A headless run makes millions of calls: only the most recent are kept, every one is counted.
TEST_F(AudioTest, TheNullBackendKeepsOnlyTheLatestCalls) {
    // If kKeptCalls were 100, total would be 4003 and the kept calls would run from e3903 to
    // e4002, oldest first.
    const std::size_t total = NullAudio::kKeptCalls * 40 + 3;
    for (std::size_t i = 0; i < total; ++i)
        audio().play_effect("e" + std::to_string(i) + ".mp3");
    const std::vector<std::string> kept = backend.calls();
    ASSERT_EQ(kept.size(), NullAudio::kKeptCalls);
    EXPECT_EQ(kept.front(),
              "play_effect e" + std::to_string(total - NullAudio::kKeptCalls) + ".mp3");
    EXPECT_EQ(kept.back(), "play_effect e" + std::to_string(total - 1) + ".mp3");
    EXPECT_EQ(backend.call_count(), total);
}
