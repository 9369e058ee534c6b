// Start-up, lifecycle and the shared state of a fresh launch.
#include "app/AppDelegate.h"
#include "app/globals.h"
#include "app/skeleton.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "screens/HelloWorld.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velmora::test::Harness;

namespace {

// The launch as the trace shows it: the hook, the title music at its volumes, the title's
// advertisement and the resumed music, then the title screen, in this order and nothing else.
TEST(Startup, LaunchTracesTheMusicAndTheTitleInOrder) {
    Harness h;
    EXPECT_EQ(h.bodies(), (std::vector<std::string>{
                              "log velmora_main_hook",
                              "music Halloween.mp3 loop",
                              "music-volume 0.50",
                              "effects-volume 1.00",
                              "java showChartboost_FULLAD ()V missing",
                              "log CHARTBOOST FULLAD CALLED",
                              "music-volume 0.50",
                              "effects-volume 1.00",
                              "resume-music",
                              "scene HelloWorld",
                          }));
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_FALSE(h.saw_missing_asset());
}

// The screen tests lean on this to assert that every file they name exists.
TEST(Startup, HarnessNoticesAMissingAsset) {
    Harness h;
    EXPECT_FALSE(h.saw_missing_asset());
    engine::Sprite::create("no such picture.png");
    EXPECT_TRUE(h.saw_missing_asset());
}

TEST(Startup, FreshLaunchStartsFromTheInitialSharedState) {
    {
        // The inner scope destroys this harness before the next one starts. The globals outlive
        // it, so the values left here, all different from the initial ones, show whether a new
        // launch resets them.
        Harness h;
        pass_dress_count = 3;
        pass_shoes_count = 4;
        is_music_on = false;
        FullScreen_ad = 7;
    }
    Harness h;
    for (int count : {pass_dress_count, pass_hair_count, pass_earing_count, pass_neckles_count,
                      pass_braclate_count, pass_shoes_count})
        EXPECT_EQ(count, 10);
    EXPECT_TRUE(is_music_on);
    EXPECT_EQ(FullScreen_ad, 0);
    EXPECT_TRUE(isiphone5);
    EXPECT_EQ(Setting_Playarea, nullptr);
    EXPECT_EQ(Setting_Playarea1, nullptr);
}

// The names are the one value's parts: what a screen writes by name is in the value, and the
// value made anew is what every name reads.
TEST(Startup, SharedNamesAreTheOneValue) {
    Harness h;
    pass_hair_count = 6;
    look_handed_on = true;
    EXPECT_EQ(shared_state.pass_hair_count, 6);
    EXPECT_TRUE(shared_state.look_handed_on);
    shared_state.FullScreen_ad = 9;
    EXPECT_EQ(FullScreen_ad, 9);
    reset_shared_state();
    EXPECT_EQ(pass_hair_count, 10);
    EXPECT_FALSE(look_handed_on);
    EXPECT_EQ(FullScreen_ad, 0);
}

TEST(Startup, BackgroundStopsTheFrameLoopAndLeavesSoundAsItWas) {
    Harness h;
    // Music off and both volumes at zero differ from the launch state, so a return to the
    // foreground that reapplied the defaults would show.
    is_music_on = false;
    engine::audio().set_background_music_volume(0.0f);
    engine::audio().set_effects_volume(0.0f);
    // Taken after the volume calls, so that anything they log is not counted below.
    std::size_t mark = h.mark();

    h.background();
    EXPECT_FALSE(engine::Director::instance().is_animating());
    double frozen = engine::Director::instance().game_time();
    h.advance(0.5);
    EXPECT_EQ(engine::Director::instance().game_time(), frozen);

    h.foreground();
    EXPECT_TRUE(engine::Director::instance().is_animating());
    EXPECT_TRUE(h.find("volume", mark).empty());
    EXPECT_TRUE(h.find("music", mark).empty());
    EXPECT_FALSE(is_music_on);
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
}

// Every applied item advances the one counter; the 16th and the 31st show the advertisement.
TEST(Startup, FullScreenAdvertisementEveryFifteenItems) {
    Harness h;
    std::vector<int> shown_at;
    for (int item = 1; item <= 31; ++item) {
        // A new mark for each item keeps an earlier advertisement from being counted again.
        std::size_t mark = h.mark();
        advance_FullScreen_ad();
        if (!h.find("AppLovin_FullAd", mark).empty())
            shown_at.push_back(item);
    }
    EXPECT_EQ(shown_at, (std::vector<int>{16, 31}));
    // The show at item 31 leaves the counter at 1, not 0. That fits the spacing: 16 calls from a
    // fresh 0 to the first show, then 15 to the next.
    EXPECT_EQ(FullScreen_ad, 1);
}

TEST(Startup, LockOfAScreenNeverOutlivesIt) {
    Harness h;
    auto* title = h.running<HelloWorld>();
    ASSERT_NE(title, nullptr);
    h.advance(1.1);
    velmora::lock_input(*title, 5.0f);
    std::size_t mark = h.mark();
    h.key_back();
    EXPECT_TRUE(h.find("You pressed back button", mark).empty());
    // A screen change (here the description screen) switches the dispatch back on at once.
    title->Desc_clicked(nullptr);
    h.frame();
    EXPECT_TRUE(engine::current_engine().event_dispatcher().is_enabled());
    h.key_back();
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
}

} // namespace
