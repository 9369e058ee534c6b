// Start-up, lifecycle and the shared state of a fresh launch.
#include "app/AppDelegate.h"
#include "app/globals.h"
#include "app/skeleton.h"
#include "engine/sprite.h"
#include "screens/HelloWorld.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using velmora::test::Harness;

namespace {

TEST(Startup, LaunchConfiguresTheViewMusicAndTitleInOrder) {
    Harness h;
    std::vector<std::string> b = h.bodies();
    std::vector<std::string> expected_start = {
        "log velmora_main_hook",
        "music Halloween.mp3 loop",
        "music-volume 0.50",
        "effects-volume 1.00",
        "java showChartboost_FULLAD ()V missing",
    };
    ASSERT_GE(b.size(), expected_start.size());
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 5), expected_start);
    EXPECT_EQ(h.find("scene "), std::vector<std::string>{"scene HelloWorld"});
    EXPECT_NE(h.running<HelloWorld>(), nullptr);

    engine::Director& d = engine::Director::instance();
    ASSERT_NE(d.view(), nullptr);
    EXPECT_EQ(d.view()->name(), "quillamere");
    EXPECT_FALSE(d.display_stats());
    EXPECT_EQ(d.animation_interval(), double(1.0f / 60.0f));
    EXPECT_EQ(d.window_size(), engine::Size(768, 1024));
    const engine::EngineDef& def = d.def();
    EXPECT_EQ(def.design, engine::Size(768, 1024));
    EXPECT_EQ(def.title, "Velmora");
    EXPECT_EQ((std::vector<int>{def.width, def.height}), (std::vector<int>{576, 768}));
    EXPECT_EQ((std::vector<int>{def.red, def.green, def.blue, def.alpha, def.depth, def.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_FLOAT_EQ(engine::audio().background_music_volume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::audio().effects_volume(), 1.0f);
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

TEST(Startup, BackgroundStopsTheFrameLoopAndLeavesSoundAsItWas) {
    Harness h;
    is_music_on = false;
    engine::audio().set_background_music_volume(0.0f);
    engine::audio().set_effects_volume(0.0f);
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
        std::size_t mark = h.mark();
        advance_FullScreen_ad();
        if (!h.find("AppLovin_FullAd", mark).empty())
            shown_at.push_back(item);
    }
    EXPECT_EQ(shown_at, (std::vector<int>{16, 31}));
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
    EXPECT_TRUE(engine::Director::instance().event_dispatcher().is_enabled());
    h.key_back();
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
}

} // namespace
