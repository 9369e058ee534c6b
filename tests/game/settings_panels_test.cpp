// The two settings panels: the fans and their timing, the one-second lock, the sound switch
// carried across panels, share and more games, and the menu button's way back.
#include "app/globals.h"
#include "app/skeleton.h"
#include "screens/Baby_setting_panel.h"
#include "screens/HelloWorld.h"
#include "screens/Setting_Playarea.h"
#include "screens/level_screen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using velmora::test::find_child;
using velmora::test::Harness;

namespace {

// Where a layer point at height y is touched under the 0.85 squash of the title and chooser.
float drawn_y(float y) {
    return 512.0f + (y - 512.0f) * 0.85f;
}

// The smallest scale `node` passes through in the next `seconds`: the bottom of a pulse.
float smallest_scale_over(Harness& h, engine::Node* node, double seconds) {
    float smallest = node->scale();
    for (int frame = 0; frame < int(seconds * 60.0); ++frame) {
        h.frame();
        smallest = std::min(smallest, node->scale());
    }
    return smallest;
}

// The chooser's panel: gear at (60, 960), the fan opening to the right.
struct ChooserPanel : ::testing::Test {
    Harness h;
    level_screen* chooser = nullptr;
    class Setting_Playarea* panel = nullptr;

    void SetUp() override {
        h.tap(384, 247); // Play, where it is drawn
        chooser = h.running<level_screen>();
        ASSERT_NE(chooser, nullptr);
        panel = find_child<class Setting_Playarea>(chooser);
        ASSERT_NE(panel, nullptr);
    }
    void tap_button(float x) { h.tap(x, drawn_y(960)); }
    // The gear, then the fan's whole opening: every button stands where it answers.
    void open_fan() {
        tap_button(60);
        h.advance(1.4);
    }
    float menu_x(int i) const { return panel->panel_menu[i]->position().x; }
};

TEST_F(ChooserPanel, CreatedFoldedWithTheGearOnTop) {
    EXPECT_EQ(panel->item_count, 5);
    EXPECT_EQ(panel->fan_direction, 3);
    EXPECT_FALSE(panel->panel_open);
    EXPECT_EQ(panel->local_z_order(), 5);
    const char* images[6] = {nullptr,        "Setting-Button.png",    "Menu-Button.png",
                             "Sound-On.png", "main_Share-Button.png", "More.png"};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->panel_menu[i]->position(), engine::Vec2(60, 960));
        EXPECT_EQ(panel->panel_menu[i]->local_z_order(), 100);
        auto* item = find_child<engine::MenuItemImage>(panel->panel_menu[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tag(), i);
        EXPECT_EQ(item->normal_file(), images[i]);
        EXPECT_EQ(item->selected_file(), images[i]);
    }
    EXPECT_FLOAT_EQ(panel->settings_button->scale(), 1.2f);
    EXPECT_EQ(panel->children().back(), panel->panel_menu[1]);
}

TEST_F(ChooserPanel, GearFansTheButtonsOutToTheRightAndTurnsHalfRound) {
    std::size_t mark = h.mark();
    tap_button(60);
    EXPECT_TRUE(panel->panel_open);
    EXPECT_EQ(h.find("sound", mark), std::vector<std::string>{"sound tap_sound.mp3"});
    // Item i needs 0.5 + 0.2 (i - 1) s: at 0.95 s the first three have arrived, the last not.
    h.advance(0.95);
    EXPECT_NEAR(menu_x(3), 300.0f, 0.01f);
    EXPECT_GT(std::abs(menu_x(5) - 540.0f), 1.0f);
    h.advance(0.4);
    const float expected[6] = {0, 60, 180, 300, 420, 540};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(menu_x(i), expected[i], 0.01f) << i;
        EXPECT_NEAR(panel->panel_menu[i]->position().y, 960.0f, 0.01f) << i;
    }
    EXPECT_NEAR(panel->settings_button->rotation(), 180.0f, 0.01f);
}

TEST_F(ChooserPanel, SecondPressWithinASecondIsIgnored) {
    std::size_t mark = h.mark();
    tap_button(60);
    h.advance(0.4);
    tap_button(60);
    EXPECT_TRUE(panel->panel_open);
    EXPECT_EQ(h.find("sound tap_sound.mp3", mark).size(), 1u);
}

// A fold that starts while the last button still moves brings every button back on the gear.
TEST_F(ChooserPanel, FoldDuringTheUnfoldEndsOnTheGear) {
    tap_button(60);
    h.advance(1.0);
    ASSERT_GT(std::abs(menu_x(5) - 540.0f), 1.0f);
    tap_button(60);
    EXPECT_FALSE(panel->panel_open);
    h.advance(1.5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(menu_x(i), 60.0f, 0.01f) << i;
    EXPECT_NEAR(panel->settings_button->rotation(), 0.0f, 0.01f);
}

TEST_F(ChooserPanel, DirectCallUnfoldsLikeAPress) {
    std::size_t mark = h.mark();
    panel->panel_clicked(panel->settings_button);
    EXPECT_TRUE(panel->panel_open);
    EXPECT_EQ(h.find("sound", mark), std::vector<std::string>{"sound tap_sound.mp3"});
    EXPECT_FALSE(panel->panel_menu[1]->is_enabled());
    h.advance(1.05);
    EXPECT_TRUE(panel->panel_menu[1]->is_enabled());
}

// Off and on again: switching off plays the tap sound first, switching on restores the volumes
// and then taps again.
TEST_F(ChooserPanel, SoundButtonSwitchesOffAfterTheTapSoundAndOnBeforeIt) {
    const struct {
        bool music_on;
        const char* image;
        std::vector<std::string> bodies;
    } presses[] = {
        {false,
         "Sound-Off.png",
         {"sound tap_sound.mp3", "effects-volume 0.00", "music-volume 0.00"}},
        {true,
         "Sound-On.png",
         {"sound tap_sound.mp3", "effects-volume 1.00", "music-volume 0.50",
          "sound tap_sound.mp3"}},
    };
    open_fan();
    for (const auto& press : presses) {
        SCOPED_TRACE(press.image);
        const std::size_t mark = h.mark();
        tap_button(300);
        EXPECT_EQ(is_music_on, press.music_on);
        EXPECT_EQ(panel->sound_button->normal_file(), press.image);
        EXPECT_EQ(h.bodies(mark), press.bodies);
        h.advance(1.05); // the panel's buttons answer again
    }
}

// The title's panel, created after a switch-off, starts silent and shows the switched-off
// button.
TEST_F(ChooserPanel, SoundOffIsCarriedToTheNextPanel) {
    open_fan();
    tap_button(300);
    ASSERT_FALSE(is_music_on);
    const std::size_t mark = h.mark();
    h.tap(60, drawn_y(840));
    h.frame();
    auto* title = h.running<HelloWorld>();
    ASSERT_NE(title, nullptr);
    auto* baby = find_child<Baby_setting_panel>(title);
    EXPECT_EQ(baby->sound_button->normal_file(), "Sound-Off.png");
    EXPECT_FLOAT_EQ(engine::audio().background_music_volume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::audio().effects_volume(), 0.0f);
    EXPECT_TRUE(h.find("resume-music", mark).empty());
}

TEST_F(ChooserPanel, ShareAndMoreGamesPulseAndCallTheBridge) {
    open_fan();
    std::size_t mark = h.mark();
    tap_button(420);
    EXPECT_EQ(h.find("sound tap_sound.mp3", mark).size(), 1u);
    EXPECT_EQ(h.find("java shareApp", mark), std::vector<std::string>{"java shareApp ()V missing"});
    EXPECT_NEAR(smallest_scale_over(h, panel->share_button, 1.0), 0.5f, 0.03f);
    EXPECT_NEAR(panel->share_button->scale(), 1.0f, 0.01f);

    mark = h.mark();
    tap_button(540);
    EXPECT_EQ(h.bodies(mark), (std::vector<std::string>{"sound tap_sound.mp3", "log More_games",
                                                        "java moreGames ()V missing"}));
}

// The menu button leaves 0.5 s later even when the screen has locked its input meanwhile; the
// new chooser answers at once.
TEST_F(ChooserPanel, MenuButtonLeavesHalfASecondLaterThroughALock) {
    open_fan();
    std::size_t mark = h.mark();
    tap_button(180);
    velmora::lock_input(*chooser, 5.0f);
    h.advance(0.4);
    EXPECT_TRUE(h.find("scene ", mark).empty());
    h.advance(0.15);
    EXPECT_EQ(h.find("scene ", mark), std::vector<std::string>{"scene level_screen"});
    auto* fresh = h.running<level_screen>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, chooser);
    h.tap(700, drawn_y(220));
    EXPECT_EQ(fresh->level_page, 1);
}

// The title's panel: gear at (700, 200), the fan opening upwards, the gear standing still.
struct TitlePanel : ::testing::Test {
    Harness h;
    Baby_setting_panel* panel = nullptr;

    void SetUp() override {
        panel = find_child<Baby_setting_panel>(h.running<HelloWorld>());
        ASSERT_NE(panel, nullptr);
    }
    void tap_button(float y) { h.tap(700, drawn_y(y)); }
};

TEST_F(TitlePanel, FanRisesAboveTheGearWhichStaysStill) {
    EXPECT_EQ(panel->fan_direction, 2);
    EXPECT_EQ(panel->rate_button->normal_file(), "Rate-Us.png");
    tap_button(200);
    EXPECT_TRUE(panel->panel_open);
    // Item i needs 0.5 + 0.2 (i - 1) s: at 0.75 s the rate button has arrived, more games not.
    h.advance(0.75);
    EXPECT_NEAR(panel->panel_menu[2]->position().y, 320.0f, 0.01f);
    EXPECT_GT(std::abs(panel->panel_menu[5]->position().y - 680.0f), 1.0f);
    h.advance(0.7);
    const float expected[6] = {0, 200, 320, 440, 560, 680};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(panel->panel_menu[i]->position().y, expected[i], 0.01f) << i;
        EXPECT_NEAR(panel->panel_menu[i]->position().x, 700.0f, 0.01f) << i;
    }
    EXPECT_EQ(panel->settings_button->rotation(), 0.0f);
}

TEST_F(TitlePanel, ButtonsBounceCallTheBridgeAndShareTapsTwice) {
    tap_button(200);
    h.advance(1.4);
    struct Case {
        float y;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {320, {"sound tap_sound.mp3", "log RATE US", "java rateUs ()V missing"}},
        {560, {"sound tap_sound.mp3", "sound tap_sound.mp3", "java shareApp ()V missing"}},
        {680, {"sound tap_sound.mp3", "log More_games", "java moreGames ()V missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        std::size_t mark = h.mark();
        tap_button(c.y);
        EXPECT_EQ(h.bodies(mark), c.bodies);
        h.advance(1.0);
    }
    // The rate button went down to half, past full size and settled back.
    EXPECT_NEAR(panel->rate_button->scale(), 1.0f, 0.01f);
}

TEST_F(TitlePanel, SoundBouncesThenSwitchesAndLaterPanelsFollow) {
    tap_button(200);
    h.advance(1.4);
    tap_button(440);
    EXPECT_FALSE(is_music_on);
    EXPECT_EQ(panel->sound_button->normal_file(), "Sound-Off.png");
    EXPECT_NEAR(smallest_scale_over(h, panel->sound_button, 1.1), 0.5f, 0.03f);
    tap_button(440);
    EXPECT_TRUE(is_music_on);

    h.tap(384, 247); // Play, where it is drawn
    auto* chooser = h.running<level_screen>();
    ASSERT_NE(chooser, nullptr);
    auto* next_panel = find_child<class Setting_Playarea>(chooser);
    EXPECT_EQ(next_panel->sound_button->normal_file(), "Sound-On.png");
    EXPECT_FLOAT_EQ(engine::audio().background_music_volume(), 0.5f);
}

} // namespace
