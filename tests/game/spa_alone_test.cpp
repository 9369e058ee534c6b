// The spa as a child plays it alone: the tool to take next always pulses, each tool is taken
// where it is drawn, and a finger lifted on the last drop, pimple, dot or dark circle, at once,
// finishes the tool once that item has come to rest.

#include "app/globals.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screens/Setting_Playarea.h"
#include "spa/spa_screen_playarea.h"
#include "spa/tools.h"
#include "tests/game/spa_screen_test.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Screen = spa_screen_playarea;
using engine::Vec2;
using velmora::test::drawn_middle;

using spa_test::centre;

class SpaAlone : public spa_test::SpaScreenTest {
protected:
    engine::Sprite* tray(int k) const { return s->*spa::tool(k).tray_item; }
    bool input_on() const { return engine::current_engine().event_dispatcher().is_enabled(); }
    bool strip_still() const { return s->tool_panel->number_of_running_actions() == 0; }

    // What a child waits for before the next touch: the strip still, input on, and tool k
    // due and pulsing. Fails when that does not come within `seconds`.
    void wait_for_hint(int k, double seconds = 7.0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (s->tool_needto_use == k && strip_still() && input_on() && s->due_tool_pulsing())
                return;
            h.frame();
        }
        FAIL() << "tool " << k << " is not shown: tool " << s->tool_needto_use << " due, pulsing "
               << s->due_tool_pulsing() << ", input " << input_on();
    }
    // Tool k picked up by one touch where its tray item is drawn.
    void take(int k) {
        const Vec2 p = drawn_middle(*tray(k));
        ASSERT_TRUE(p.x > 0 && p.x < 768 && p.y > 0 && p.y < 1024)
            << "tool " << k << " is drawn off screen at " << p.x << ", " << p.y;
        finger = p;
        h.down(p.x, p.y);
        h.frame();
        ASSERT_EQ(s->tool_using, k) << "tool " << k << " not picked up where it is drawn";
    }
    // One move that brings the tool's tip (or the tool itself) over `item`.
    void over(const engine::Node* item, Vec2 tip_offset) {
        finger = s->to_world_space(centre(item) - tip_offset);
        h.move(finger.x, finger.y);
        h.frame();
    }
    void lift() {
        h.up(finger.x, finger.y);
        h.frame();
    }
    // Each item once, in order, and the finger lifted on the last one in the same frame.
    void wipe_in_order(int k, const std::vector<engine::Node*>& items) {
        const Vec2 offset = spa::tool(k).tip_offset;
        for (const engine::Node* item : items)
            over(item, offset);
        lift();
    }
    // Back and forth over one item until the tool finishes while dragging (or `done`), then
    // lifted at once.
    template <class Done> void scrub(int k, const engine::Node* item, Done done) {
        const Vec2 offset = spa::tool(k).tip_offset;
        for (int i = 0; i < 400 && !done(); ++i) {
            finger = s->to_world_space(centre(item) - offset + Vec2{i % 2 ? 40.0f : -40.0f, 0});
            h.move(finger.x, finger.y);
            h.frame();
        }
        ASSERT_TRUE(done()) << "tool " << k;
        lift();
    }
    std::vector<engine::Node*> drops() const { return {s->water_drops + 1, s->water_drops + 11}; }

    // Plays tool k as a child does, from its hint to the end of its use.
    void play(int k) {
        ASSERT_NO_FATAL_FAILURE(take(k));
        auto finished = [&] { return s->tool_using == spa::kNoToolInHand; };
        switch (k) {
        case 1:
            return scrub(k, s->cream_mask_1, finished);
        case 4:
            return scrub(k, s->cream_mask_2, finished);
        case 2: // the shower washes until its praise
            return scrub(k, s->cream_mask_1, finished);
        case 5:
            return scrub(k, s->cream_mask_2, finished);
        case 7:
            return wipe_in_order(k, {s->cucumber_on_left_eye});
        case 8:
            return wipe_in_order(k, {s->cucumber_on_right_eye});
        case 11:
            return wipe_in_order(k, {s->pimples + 1, s->pimples + 7});
        case 12:
            return wipe_in_order(k, {s->pimple_dots + 1, s->pimple_dots + 7});
        case 13:
            return wipe_in_order(k, {s->left_brow_hair_1, s->left_brow_hair_2, s->left_brow_hair_3,
                                     s->right_brow_hair_1, s->right_brow_hair_2,
                                     s->right_brow_hair_3});
        case 14:
            return wipe_in_order(k, {s->left_dark_circle, s->right_dark_circle});
        case 15:
        case 16: // the lotion and the steam need no contact: one move and the finger lifts
            return wipe_in_order(k, {s->character_sprite});
        default: // the towels and the third shower, drop by drop
            return wipe_in_order(k, drops());
        }
    }

    // A tray item on the page shown whose tool is not due, or null.
    engine::Sprite* other_tool_shown(int due) const {
        for (const spa::SpaTool& t : spa::kTools) {
            const Vec2 p = drawn_middle(*(s->*t.tray_item));
            if (t.number != due && p.x > 0 && p.x < 768 && p.y > 0 && p.y < 1024)
                return s->*t.tray_item;
        }
        return nullptr;
    }

    // The whole treatment; with `wrong_first`, each step begins with a touch on a tool that
    // is not due, which picks nothing up and leaves the due tool pulsing.
    void whole_treatment(bool wrong_first) {
        for (int k = 1; k <= spa::kToolCount; ++k) {
            SCOPED_TRACE("tool " + std::to_string(k));
            ASSERT_NO_FATAL_FAILURE(wait_for_hint(k));
            if (wrong_first) {
                engine::Sprite* other = other_tool_shown(k);
                ASSERT_NE(other, nullptr);
                const Vec2 at = other->position();
                finger = drawn_middle(*other);
                h.down(finger.x, finger.y);
                h.frame();
                EXPECT_NE(s->tool_using, s->tool_needto_use);
                EXPECT_EQ(other->position(), at) << "a tool not due was picked up";
                EXPECT_TRUE(s->due_tool_pulsing());
                lift();
                EXPECT_EQ(s->tool_needto_use, k);
                ASSERT_NO_FATAL_FAILURE(wait_for_hint(k));
            }
            const std::size_t m = h.mark();
            ASSERT_NO_FATAL_FAILURE(play(k));
            if (k < spa::kToolCount)
                ASSERT_NO_FATAL_FAILURE(wait_for_hint(k + 1));
            else
                h.advance(1.0);
            EXPECT_EQ(s->tool_needto_use, k + 1);
            if (spa::tool(k).praise_burst) {
                EXPECT_FALSE(h.find("sound Particle_sound.mp3", m).empty()) << "no praise";
            }
        }
        ASSERT_NE(::Setting_Playarea, nullptr);
        EXPECT_TRUE(::Setting_Playarea->panel_open);
        EXPECT_FALSE(s->due_tool_pulsing());
    }

    Vec2 finger{384, 450};
};

TEST_F(SpaAlone, WholeTreatmentLiftingOnTheLastSpotOfEveryTool) {
    whole_treatment(false);
}

TEST_F(SpaAlone, WholeTreatmentTouchingAToolNotDueFirstAtEveryStep) {
    whole_treatment(true);
}

// A towel lifted on the last drop, set up in different ways: the release check runs again
// once, when every drop has stopped changing.
TEST_F(SpaAlone, ReleaseWhileDropsDryIsCheckedAgainOnceTheyRest) {
    struct Case {
        const char* what;
        int wet_after_lift;  // a drop left wet where the towel did not go (0: none)
        bool picked_again;   // the towel taken again before the drop has dried
        bool lifted_outside; // dragged out of the window and lifted there
        int due_after;
        int praises;
    };
    const Case cases[] = {
        {"all dry at rest", 0, false, false, 4, 1},
        {"one drop still wet", 6, false, false, 3, 0},
        {"picked up again first", 0, true, false, 3, 0},
        {"lifted outside the window", 0, false, true, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.run_scene(Screen::createScene());
        s = h.running<Screen>();
        s->tool_needto_use = 3;
        for (int n = 1; n <= 10; ++n)
            s->water_drops[n]->set_scale(0.0f);
        s->water_drops[10]->set_scale(1.0f);
        if (c.wet_after_lift)
            s->water_drops[c.wet_after_lift]->set_scale(1.0f);
        take(3);
        over(s->water_drops[10], {0, 0});
        if (c.lifted_outside) {
            finger = {900, -60};
            h.move(finger.x, finger.y);
            h.frame();
        }
        lift();
        ASSERT_EQ(s->tool_needto_use, 3);
        EXPECT_GT(s->water_drops[10]->number_of_running_actions(), 0);
        const std::size_t m = h.mark();
        if (c.picked_again)
            take(3);
        h.advance(1.0);
        EXPECT_EQ(s->tool_needto_use, c.due_after);
        EXPECT_EQ(int(h.find("sound Particle_sound.mp3", m).size()), c.praises);
        EXPECT_EQ(int(h.find("sound nice1.mp3", m).size()), c.praises);
        if (c.picked_again) {
            lift();
            continue;
        }
        h.advance(2.0);
        EXPECT_EQ(int(h.find("sound nice1.mp3", m).size()), c.praises) << "checked only once";
    }
}

// The last towel held still on the last drop until it has dried, then lifted: the release
// finishes the treatment and opens the panel, once.
TEST_F(SpaAlone, LastTowelFinishedByItsReleaseOpensThePanel) {
    s->tool_needto_use = 17;
    s->tool_panel->set_position(-5 * 768.0f, 10);
    s->water_drops[4]->set_scale(1.0f);
    take(17);
    over(s->water_drops[4], {0, 0});
    h.advance(1.0);
    ASSERT_EQ(s->tool_using, 17);
    lift();
    EXPECT_EQ(s->tool_needto_use, 18);
    ASSERT_NE(::Setting_Playarea, nullptr);
    EXPECT_TRUE(::Setting_Playarea->panel_open);
    h.advance(2.0);
    EXPECT_TRUE(::Setting_Playarea->panel_open);
}

// The right slice rests on its eye for 2.0 s; the finger lifted during its lock puts the plate's
// slice back, which is not hinted again: the next hint is the third shower's.
TEST_F(SpaAlone, ASliceRestingOnItsEyeIsNotHintedAgain) {
    s->tool_needto_use = 8;
    s->tool_panel_page = 2;
    s->tool_panel->set_position(-2 * 768.0f, 10);
    take(8);
    over(s->cucumber_on_right_eye, {0, 0});
    ASSERT_TRUE(s->cucumber_on_right_eye->is_visible());
    lift();
    h.advance(1.1);
    EXPECT_NE(tray(8)->position(), spa::kTrayItemTaken) << "the release has put it back";
    EXPECT_TRUE(s->due_tool_taken());
    EXPECT_FALSE(s->due_tool_pulsing());
    ASSERT_NO_FATAL_FAILURE(wait_for_hint(9, 2.0));
}

// Pages turned by hand away from the due tool and back find it pulsing; a touch on a tool that
// is not due starts the pulse when it has been stopped.
TEST_F(SpaAlone, TheDueToolPulsesAfterPageTurnsAndWrongTouches) {
    EXPECT_TRUE(s->due_tool_pulsing()) << "at the start";
    s->tool_needto_use = 4;
    s->tool_panel_page = 1;
    s->tool_panel->set_position(-768.0f, 10);
    s->panel_next_button->set_position(735.422363f, 380.334534f);
    s->panel_back_button->set_position(30, 380.334534f);
    for (engine::Sprite* arrow : {s->panel_next_button, s->panel_back_button}) {
        const Vec2 p = drawn_middle(*arrow);
        h.tap(p.x, p.y);
        h.advance(2.0);
        EXPECT_TRUE(strip_still());
        EXPECT_TRUE(s->due_tool_pulsing());
    }
    EXPECT_EQ(s->tool_panel_page, 1);

    tray(4)->stop_all_actions();
    const Vec2 p = drawn_middle(*tray(5));
    const Vec2 at = tray(5)->position();
    h.down(p.x, p.y);
    h.frame();
    EXPECT_EQ(tray(5)->position(), at);
    EXPECT_NE(s->tool_using, 5);
    EXPECT_TRUE(s->due_tool_pulsing());
    h.up(p.x, p.y);
    h.frame();
}

} // namespace
