// The title screen: content, Play under the squash and the +30 correction, the back key's
// first second, and a fresh screen on every return.
#include "app/globals.h"
#include "screens/Baby_setting_panel.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using velmora::test::Harness;

namespace {

// Where a layer point at height y is drawn under the title's 0.85 squash.
float drawn_y(float y) {
    return 512.0f + (y - 512.0f) * 0.85f;
}

TEST(Title, ContentStandsAtItsDesignPlaces) {
    Harness h;
    auto* title = h.running<HelloWorld>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->background->file(), "main_bg.png");
    EXPECT_FLOAT_EQ(title->background->scale_y(), 1.3f);
    EXPECT_FLOAT_EQ(title->scale_y(), 0.85f);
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

// Touches are tested 30 higher than they lie, against the unsquashed button: a touch just
// below the drawn button plays, one on its upper edge misses.
TEST(Title, PlayAnswersThirtyBelowWhereItIsTested) {
    struct Case {
        const char* what;
        float offset_from_bottom; // of the tested box, in scene units before the +30
        bool plays;
    };
    const Case cases[] = {
        {"below the drawn button", 1.0f, true},
        {"just under the tested box", -2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto* title = h.running<HelloWorld>();
        engine::Rect box = title->play_button->bounding_box();
        float y = box.min_y() - 30.0f + c.offset_from_bottom;
        if (c.plays) {
            EXPECT_LT(y, drawn_y(box.min_y()));
        }
        std::size_t mark = h.mark();
        h.tap(384, y);
        h.frame();
        EXPECT_EQ(h.running<level_screen>() != nullptr, c.plays);
        EXPECT_EQ(!h.find("sound play_btn.mp3", mark).empty(), c.plays);
    }
    Harness h;
    auto* title = h.running<HelloWorld>();
    engine::Rect box = title->play_button->bounding_box();
    float upper_edge = drawn_y(box.max_y()) - 1.0f;
    ASSERT_GT(upper_edge + 30.0f, box.max_y());
    h.tap(384, upper_edge);
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
}

TEST(Title, PlayChangesTheScreenWithoutLockingInput) {
    Harness h;
    std::size_t mark = h.mark();
    h.tap(384, 170);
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

    h.tap(384, 170);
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
