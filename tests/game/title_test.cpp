// The title screen: content, Play answering where it is drawn, the back key's
// first second, and a fresh screen on every return.
#include "app/globals.h"
#include "screens/Baby_setting_panel.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using velmora::test::Harness;

namespace {

TEST(Title, ContentStandsAtItsDesignPlaces) {
    Harness h;
    auto* title = h.running<HelloWorld>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->background->file(), "main_bg.png");
    EXPECT_FLOAT_EQ(title->background->scale_y(), 1.3f);
    EXPECT_FLOAT_EQ(static_cast<const engine::Node&>(*title).scale_y(), 0.85f);
    EXPECT_EQ(title->play_button->position(), engine::Vec2(384, 200));
    EXPECT_EQ(title->character_sprite->position(), engine::Vec2(271, 300));
    EXPECT_EQ(title->logo_sprite->file(), "Velmora.png");
    EXPECT_GT(title->video_button->position().x, 768.0f);
    EXPECT_GT(title->desc_menu->position().x, 768.0f);
    EXPECT_EQ(title->desc_menu->local_z_order(), 100);
    EXPECT_FALSE(h.saw_missing_asset());
}

TEST(Title, AnimationsSwingPulseAndBlink) {
    Harness h;
    auto* title = h.running<HelloWorld>();
    // The start-up frame already ran one tick.
    double t = 1.0 / 60.0;
    auto until = [&](double at) {
        h.advance(at - t);
        t = at;
    };
    until(0.5);
    EXPECT_NEAR(title->logo_sprite->rotation(), -3.0f, 0.05f);
    until(1.0);
    EXPECT_NEAR(title->logo_sprite->rotation(), 3.0f, 0.05f);
    // The character shows its second picture for the last 0.2 s of every 1.6 s.
    until(1.3);
    EXPECT_EQ(title->character_sprite->file(), "Character-1.png");
    until(1.5);
    EXPECT_EQ(title->character_sprite->file(), "Character-2.png");
    until(1.7);
    EXPECT_EQ(title->character_sprite->file(), "Character-1.png");
}

TEST(Title, BackKeyIsDeadForOneSecondThenAsksForTheExitDialog) {
    Harness h;
    h.advance(0.8);
    std::size_t mark = h.mark();
    h.key_back();
    EXPECT_TRUE(h.since(mark).empty());

    h.advance(0.3);
    mark = h.mark();
    h.key_back();
    EXPECT_EQ(h.bodies(mark), (std::vector<std::string>{"log You pressed back button",
                                                        "java extiDialog ()V missing"}));
    h.advance(0.2);
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
}

// Play answers where it is drawn, through the squash and its own pulse: just inside its
// lower and upper edges it plays, just outside it does not.
TEST(Title, PlayAnswersWhereItIsDrawn) {
    struct Case {
        const char* what;
        float edge;  // 0: the lower edge of the drawn button, 1: the upper
        float inset; // from that edge towards the middle, in design units
        bool plays;
    };
    const Case cases[] = {
        {"just inside the lower edge", 0, 0.5f, true},
        {"just below it", 0, -1.5f, false},
        {"just inside the upper edge", 1, 0.5f, true},
        {"just above it", 1, -1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.advance(0.3); // half way down its pulse
        auto* title = h.running<HelloWorld>();
        const engine::Rect box = velmora::test::drawn_box(*title->play_button);
        const float y = c.edge == 0 ? box.min_y() + c.inset : box.max_y() - c.inset;
        std::size_t mark = h.mark();
        h.tap(box.mid_x(), y);
        h.frame();
        EXPECT_EQ(h.running<level_screen>() != nullptr, c.plays);
        EXPECT_EQ(!h.find("sound play_btn.mp3", mark).empty(), c.plays);
    }
}

TEST(Title, PlayChangesTheScreenWithoutLockingInput) {
    Harness h;
    std::size_t mark = h.mark();
    h.tap(384, 247); // Play, where it is drawn
    EXPECT_TRUE(h.find("dispatch off", mark).empty());
    EXPECT_NE(h.running<level_screen>(), nullptr);
}

TEST(Title, ReturningBuildsAFreshTitle) {
    Harness h;
    auto* first = h.running<HelloWorld>();
    auto* panel = velmora::test::find_child<Baby_setting_panel>(first);
    ASSERT_NE(panel, nullptr);
    panel->panel_clicked(panel->settings_button);
    EXPECT_TRUE(panel->panel_open);

    h.tap(384, 247); // Play, where it is drawn
    auto* chooser = h.running<level_screen>();
    ASSERT_NE(chooser, nullptr);
    std::size_t mark = h.mark();
    chooser->Home_clicked(chooser->home_button);
    h.frame();
    auto* again = h.running<HelloWorld>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(h.find("showChartboost_FULLAD", mark).size(), 1u);
    EXPECT_EQ(h.find("scene ", mark), std::vector<std::string>{"scene HelloWorld"});
    auto* fresh_panel = velmora::test::find_child<Baby_setting_panel>(again);
    ASSERT_NE(fresh_panel, nullptr);
    EXPECT_FALSE(fresh_panel->panel_open);
}

} // namespace
