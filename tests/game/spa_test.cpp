// The spa driven through the harness: the whole treatment, the strip's page buttons and the
// edge cases of pick-up, release, dragging and the timers.

#include "app/globals.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "screens/Setting_Playarea.h"
#include "spa/spa_screen_playarea.h"
#include "spa/tools.h"
#include "tests/game/spa_screen_test.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace spa_test {

using Screen = spa_screen_playarea;
using SpriteRef = engine::Sprite* Screen::*;
using engine::Vec2;

// Somewhere on the face, away from the strip, the page buttons and the panel.
constexpr Vec2 kNeutral{384, 450};
// Where a held tool touches none of the face's targets.
constexpr Vec2 kRest{700, 120};

// Where a node's middle is drawn: every transform applied, the squash included.
using velmora::test::drawn_middle;

class SpaFixture : public SpaScreenTest {
protected:
    // Touch down on a tray item where it is drawn (the pick-up inverts the strip's transform).
    void pick(SpriteRef tray_item) {
        Vec2 p = drawn_middle(*(s->*tray_item));
        h.down(p.x, p.y);
        h.frame();
    }
    void move_to(Vec2 p) {
        h.move(p.x, p.y);
        h.frame();
    }
    void lift() {
        h.up(kNeutral.x, kNeutral.y);
        h.frame();
    }
    // Moves over `fingers` in turn, `frames_each` moves on each, until `done` or `max_moves`.
    int sweep(const std::vector<Vec2>& fingers, int frames_each, const std::function<bool()>& done,
              int max_moves) {
        int moves = 0;
        while (moves < max_moves && !done())
            for (Vec2 f : fingers)
                for (int i = 0; i < frames_each && moves < max_moves && !done(); ++i, ++moves)
                    move_to(f);
        return moves;
    }
    // Fingers that bring a sprite held `offset` (screen units) from the in-hand sprite over
    // each target's middle: the in-hand sprite is drawn under the finger.
    std::vector<Vec2> fingers_over(const std::vector<engine::Node*>& targets, Vec2 offset) {
        std::vector<Vec2> out;
        for (engine::Node* t : targets)
            out.push_back(s->to_world_space(centre(t) - offset));
        return out;
    }
    std::vector<engine::Node*> drops() { return {s->water_drops + 1, s->water_drops + 11}; }
    bool tool_finished() const { return s->tool_using == spa::kNoToolInHand; }
    // Tool `due` due with the strip resting on `page`.
    void due_on_page(int due, int page) {
        s->tool_needto_use = due;
        s->tool_panel_page = page;
        s->tool_panel->set_position(-768.0f * float(page), 10);
    }
    // Drops dried as the last towel leaves them stay dry.
    void expect_dried_drops_stay_dry() {
        for (int n = 1; n <= 10; ++n)
            s->water_drops[n]->set_scale(0.0f);
        h.advance(4.0);
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(s->water_drops[n]->scale_x(), 0.0f) << "drop " << n;
    }
    // The tray item of tool n.
    static SpriteRef tray_of(int n) {
        static constexpr SpriteRef kTrays[] = {
            &Screen::tray_cream_1,    &Screen::tray_shower_1,         &Screen::tray_towel_1,
            &Screen::tray_cream_2,    &Screen::tray_shower_2,         &Screen::tray_towel_2,
            &Screen::tray_cucumber_1, &Screen::tray_cucumber_2,       &Screen::tray_shower_3,
            &Screen::tray_towel_3,    &Screen::tray_pimple_remover,   &Screen::tray_dot_remover,
            &Screen::tray_tweezer,    &Screen::tray_eye_dark_remover, &Screen::tray_lotion,
            &Screen::tray_steamer,    &Screen::tray_towel_4};
        return kTrays[n - 1];
    }
    int count(const std::string& needle, std::size_t from) const {
        return int(h.find(needle, from).size());
    }
};

namespace {

class SpaTreatment : public SpaFixture {
protected:
    // The release of the finished tool, lifted during its lock, arrives when the lock lifts
    // and moves the due tool on; a tap after it finds the next tool's work undone.
    void release_by_tap(int expect_due_after) {
        h.advance(1.6);
        EXPECT_EQ(s->tool_needto_use, expect_due_after);
        h.tap(kNeutral.x, kNeutral.y);
        EXPECT_EQ(s->tool_needto_use, expect_due_after);
        h.advance(1.0);
    }
    // Picks the due tool up and moves it over `fingers` for `rounds` rounds, then on at
    // `rest`, touching nothing, until the last running scale action has ended and the tool
    // finishes.
    void use(SpriteRef tray, const std::vector<Vec2>& fingers, int frames_each, int rounds,
             Vec2 rest = kRest) {
        int due = s->tool_needto_use;
        pick(tray);
        ASSERT_EQ(s->tool_using, due) << "tool " << due << " not picked up";
        sweep(
            fingers, frames_each, [&] { return tool_finished(); },
            rounds * frames_each * int(fingers.size()));
        sweep(
            {rest}, 1, [&] { return tool_finished(); }, 120);
        ASSERT_TRUE(tool_finished()) << "tool " << due << " did not finish";
        lift();
    }
};

TEST_F(SpaTreatment, EveryToolInOrderEndsWithThePanelOpen) {
    auto mask1 = fingers_over({s->cream_mask_1}, {0, 0});
    use(&Screen::tray_cream_1, mask1, 1, 200);
    EXPECT_EQ(s->cream_mask_1->opacity(), 255);
    release_by_tap(2);

    use(&Screen::tray_shower_1, fingers_over({s->cream_mask_1}, {-65, 15}), 1, 200);
    EXPECT_FALSE(s->dirt_mask->is_visible());
    release_by_tap(3);

    use(&Screen::tray_towel_1, fingers_over(drops(), {0, 0}), 3, 2);
    release_by_tap(4);

    use(&Screen::tray_cream_2, fingers_over({s->cream_mask_2}, {0, 0}), 1, 200);
    release_by_tap(5);
    use(&Screen::tray_shower_2, fingers_over({s->cream_mask_2}, {-65, 15}), 1, 200);
    release_by_tap(6);
    use(&Screen::tray_towel_2, fingers_over(drops(), {0, 0}), 3, 2);
    release_by_tap(7);

    // The cucumbers finish on their timers: 1.0 s and 2.0 s after resting on the eyes.
    use(&Screen::tray_cucumber_1, fingers_over({s->cucumber_on_left_eye}, {0, 0}), 1, 1);
    EXPECT_TRUE(s->cucumber_on_left_eye->is_visible());
    EXPECT_EQ(s->tool_needto_use, 7);
    h.advance(1.0);
    EXPECT_EQ(s->tool_needto_use, 8);
    h.advance(0.6);
    use(&Screen::tray_cucumber_2, fingers_over({s->cucumber_on_right_eye}, {0, 0}), 1, 1);
    h.advance(1.95);
    EXPECT_EQ(s->tool_needto_use, 8);
    h.advance(0.1);
    EXPECT_EQ(s->tool_needto_use, 9);
    EXPECT_FALSE(s->cucumber_on_left_eye->is_visible());
    EXPECT_FALSE(s->cucumber_on_right_eye->is_visible());
    h.advance(1.0);

    use(&Screen::tray_shower_3, fingers_over(drops(), {0, 0}), 3, 2);
    release_by_tap(10);
    use(&Screen::tray_towel_3, fingers_over(drops(), {0, 0}), 3, 2);
    release_by_tap(11);

    std::vector<engine::Node*> pimples(s->pimples + 1, s->pimples + 7);
    use(&Screen::tray_pimple_remover, fingers_over(pimples, {-110, 15}), 2, 1);
    release_by_tap(12);
    std::vector<engine::Node*> dots(s->pimple_dots + 1, s->pimple_dots + 7);
    use(&Screen::tray_dot_remover, fingers_over(dots, {-70, 5}), 2, 1);
    release_by_tap(13);
    use(&Screen::tray_tweezer,
        fingers_over({s->left_brow_hair_1, s->left_brow_hair_2, s->left_brow_hair_3,
                      s->right_brow_hair_1, s->right_brow_hair_2, s->right_brow_hair_3},
                     {-80, 10}),
        1, 1);
    release_by_tap(14);
    use(&Screen::tray_eye_dark_remover,
        fingers_over({s->left_dark_circle, s->right_dark_circle}, {-45, 80}), 60, 1);
    // The dark circles' release makes the lotion due and runs its check at once.
    release_by_tap(15);

    // The lotion finishes 5.0 s after its pick-up, wherever it is.
    pick(&Screen::tray_lotion);
    ASSERT_EQ(s->tool_using, 15);
    sweep(
        {{300, 600}, {400, 650}}, 1, [] { return false; }, 30);
    lift();
    h.advance(5.0 - 32.0 / 60.0 - 0.1);
    EXPECT_EQ(s->tool_needto_use, 15);
    h.advance(0.2);
    EXPECT_EQ(s->tool_needto_use, 16);
    h.advance(1.6);

    // The steamer is the only tool whose move event moves the due tool on: once the growths
    // it keeps restarting have all ended.
    pick(&Screen::tray_steamer);
    sweep(
        {{200, 500}, {600, 500}}, 1, [] { return false; }, 30);
    h.advance(3.7);
    EXPECT_EQ(s->tool_needto_use, 16);
    move_to({400, 500});
    EXPECT_EQ(s->tool_needto_use, 17);
    EXPECT_TRUE(tool_finished());
    lift();
    // The growths started by the last move still come: dry the drops after them.
    h.advance(3.7);

    use(&Screen::tray_towel_4, fingers_over(drops(), {0, 0}), 3, 2);
    release_by_tap(18);

    ASSERT_NE(::Setting_Playarea, nullptr);
    EXPECT_TRUE(::Setting_Playarea->panel_open);
    EXPECT_EQ(s->tool_needto_use, 18);
    // Five automatic slides: the strip shows its last page.
    EXPECT_FLOAT_EQ(s->tool_panel->position().x, -5 * 768.0f);
}

// The treatment as a child plays it: each tool is touched where it is drawn on the strip
// (the one the hint marks), the face is scrubbed row by row with one move a frame, a towel
// may rest on the face before the finger lifts, and fingers lift while a praise lock runs.
class SpaChildPlay : public SpaFixture {
protected:
    // Scrubs the face until `done`; false when `max_moves` moves did not get there.
    bool scrub(const std::function<bool()>& done, int max_moves) {
        int moves = 0;
        for (;;) {
            int row = 0;
            for (float y = 900; y >= 420; y -= 20, ++row) {
                for (int i = 0; i <= 50; ++i) {
                    if (done())
                        return true;
                    if (moves++ >= max_moves)
                        return false;
                    finger = {row % 2 ? 650.0f - 10.0f * float(i) : 150.0f + 10.0f * float(i), y};
                    move_to(finger);
                }
            }
        }
    }
    void lift_finger() {
        h.up(finger.x, finger.y);
        h.frame();
    }
    void wait_for_the_strip() {
        for (int i = 0; i < 300 && s->tool_panel->number_of_running_actions() > 0; ++i)
            h.frame();
    }
    // Touches tool k's tray item where it is drawn, once the strip rests. A touch that picks
    // nothing up (the lift before it fell into a lock) is lifted, and the child tries again.
    void take(int k) {
        for (int tries = 0; tries < 3; ++tries) {
            wait_for_the_strip();
            const Vec2 p = drawn_middle(*(s->*tray_of(k)));
            ASSERT_TRUE(p.x > 0 && p.x < 768 && p.y > 0 && p.y < 1024)
                << "tool " << k << " is drawn off screen at " << p.x << ", " << p.y;
            finger = p;
            h.down(p.x, p.y);
            h.frame();
            if (s->tool_using == k)
                return;
            lift_finger();
            h.advance(1.6);
        }
        FAIL() << "tool " << k << " cannot be picked up where it is drawn";
    }
    // Scrubs until the tool in hand is finished, then lifts at once, into the praise lock.
    void use_until_finished(int k) {
        take(k);
        ASSERT_TRUE(scrub([&] { return tool_finished(); }, 4000)) << "tool " << k;
        lift_finger();
        h.advance(1.6);
    }
    // A towel that rests on the face once every drop is drying: the lift finishes it.
    void towel_then_rest(int k) {
        take(k);
        auto drying = [&] {
            for (int n = 1; n <= 10; ++n)
                if (s->water_drops[n]->scale_x() >= 0.5f)
                    return tool_finished();
            return true;
        };
        ASSERT_TRUE(scrub(drying, 4000)) << "tool " << k;
        h.advance(0.6);
        lift_finger();
        h.advance(1.6);
    }
    Vec2 finger{kNeutral};
};

TEST_F(SpaChildPlay, WholeTreatmentReachesTheSettingsPanel) {
    for (int k : {1, 2})
        ASSERT_NO_FATAL_FAILURE(use_until_finished(k));
    ASSERT_NO_FATAL_FAILURE(towel_then_rest(3));
    for (int k : {4, 5, 6, 7})
        ASSERT_NO_FATAL_FAILURE(use_until_finished(k));
    h.advance(1.0); // the left cucumber rests on its eye
    ASSERT_NO_FATAL_FAILURE(use_until_finished(8));
    h.advance(2.0);
    ASSERT_NO_FATAL_FAILURE(use_until_finished(9));
    ASSERT_NO_FATAL_FAILURE(towel_then_rest(10));
    for (int k : {11, 12, 13, 14})
        ASSERT_NO_FATAL_FAILURE(use_until_finished(k));

    ASSERT_NO_FATAL_FAILURE(take(15));
    scrub([] { return false; }, 60);
    lift_finger();
    for (int i = 0; i < 6 * 60 && s->tool_needto_use == 15; ++i)
        h.frame();

    // Steaming with the finger never still.
    ASSERT_NO_FATAL_FAILURE(take(16));
    ASSERT_TRUE(scrub([&] { return tool_finished(); }, 10 * 60)) << "the steamer never finished";
    lift_finger();
    h.advance(1.0);
    ASSERT_NO_FATAL_FAILURE(use_until_finished(17));

    ASSERT_NE(::Setting_Playarea, nullptr);
    EXPECT_TRUE(::Setting_Playarea->panel_open);
}

using SpaEdges = SpaFixture;

TEST_F(SpaEdges, SetUpLeavesTheFaceDirtyAndTheToolsParked) {
    EXPECT_EQ(s->tool_needto_use, 1);
    EXPECT_EQ(s->tool_using, 0);
    EXPECT_EQ(s->loop_sound_flag, 1);
    EXPECT_EQ(s->tool_panel_page, 0);
    EXPECT_FLOAT_EQ(s->unlock_delay, 1.0f);
    EXPECT_FLOAT_EQ(s->engine::Node::scale_y(), 0.85f);
    EXPECT_FLOAT_EQ(s->background->scale_y(), 1.3f);
    EXPECT_EQ(s->cream_mask_1->opacity(), 0);
    EXPECT_EQ(s->cream_mask_2->opacity(), 0);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s->water_drops[n]->scale_x(), 0.0f) << "drop " << n;
    EXPECT_EQ(::Setting_Playarea->parent(), s);
    EXPECT_GT(s->video_menu->position().x, 768.0f);
    EXPECT_GT(s->video_button->number_of_running_actions(), 0);
    // Each pimple is drawn over its dot.
    const auto& kids = s->children();
    auto index = [&](engine::Node* n) {
        return std::find(kids.begin(), kids.end(), n) - kids.begin();
    };
    for (int n = 1; n <= 6; ++n)
        EXPECT_LT(index(s->pimple_dots[n]), index(s->pimples[n]));
    // Tray items past the first page add their x unscaled to one page width.
    EXPECT_EQ(s->tray_cream_2->position(), Vec2(768 + 154, 187.549347f));
    EXPECT_EQ(s->tray_plate->position(), Vec2(1686, 200.416504f));
}

// A tap that picks nothing up still runs the due tool's release check; a finished check lets
// the next one run in the same release.
TEST_F(SpaEdges, TapWithoutPickUpRunsTheDueCheck) {
    s->cream_mask_1->set_opacity(255);
    std::size_t m = h.mark();
    h.tap(kNeutral.x, kNeutral.y);
    EXPECT_EQ(s->tool_needto_use, 2);
    EXPECT_EQ(s->tool_using, spa::kNoToolInHand);
    // The shower's check stops sounds at once, cutting off the praise.
    std::vector<std::string> b = h.bodies(m);
    auto praise = std::find(b.begin(), b.end(), "sound ohwow.mp3");
    ASSERT_NE(praise, b.end());
    EXPECT_NE(std::find(praise, b.end(), "stop-effects"), b.end());
    EXPECT_EQ(count("log TOOL USING =500", m), 1);
    EXPECT_EQ(count("log tool_needto_use =2", m), 1);
}

TEST_F(SpaEdges, CreamNeedsOneHundredTwentyMovesOverTheMask) {
    pick(&Screen::tray_cream_1);
    Vec2 f = fingers_over({s->cream_mask_1}, {0, 0})[0];
    for (int i = 0; i < 119; ++i)
        move_to(f);
    EXPECT_EQ(s->cream_mask_1->opacity(), 238);
    EXPECT_EQ(s->tool_using, 1);
    std::size_t m = h.mark();
    move_to(f);
    EXPECT_EQ(s->cream_mask_1->opacity(), 255);
    EXPECT_TRUE(tool_finished());
    EXPECT_EQ(count("log opacity increase....", m), 1);
    EXPECT_EQ(count("sound ohwow.mp3", m), 1);
    EXPECT_EQ(count("sound Particle_sound.mp3", m), 1);
    EXPECT_GT(s->tray_shower_1->number_of_running_actions(), 0);
}

TEST_F(SpaEdges, ShowerNeedsOneHundredThreeMovesToWashTheMask) {
    s->tool_needto_use = 2;
    s->cream_mask_1->set_opacity(255);
    pick(&Screen::tray_shower_1);
    Vec2 f = fingers_over({s->cream_mask_1}, {-65, 15})[0];
    for (int i = 0; i < 102; ++i)
        move_to(f);
    EXPECT_EQ(s->cream_mask_1->opacity(), 51);
    EXPECT_TRUE(s->dirt_mask->is_visible());
    move_to(f);
    EXPECT_EQ(s->cream_mask_1->opacity(), 0);
    EXPECT_FALSE(s->dirt_mask->is_visible());
    EXPECT_TRUE(tool_finished());
    EXPECT_FALSE(h.find("log water... drop....").empty());
}

// Drying waits for every running scale action: a still finger finishes nothing.
TEST_F(SpaEdges, TowelFinishesOnTheFirstMoveAfterTheLastDropDried) {
    s->tool_needto_use = 3;
    for (int n = 2; n <= 10; ++n)
        s->water_drops[n]->set_scale(0.0f);
    s->water_drops[1]->set_scale(1.0f);
    pick(&Screen::tray_towel_1);
    move_to(fingers_over({s->water_drops[1]}, {0, 0})[0]);
    move_to(kRest);
    EXPECT_EQ(s->tool_using, 3);
    h.advance(1.0);
    EXPECT_EQ(s->water_drops[1]->scale_x(), 0.0f);
    EXPECT_EQ(s->tool_using, 3);
    move_to(kRest);
    EXPECT_TRUE(tool_finished());
    EXPECT_GT(s->tool_panel->number_of_running_actions(), 0);
    // The slide leaves the page buttons as a turn by hand to page 1 does.
    EXPECT_EQ(s->tool_panel_page, 1);
    EXPECT_EQ(s->panel_back_button->position(), Vec2(30, 380.334534f));
    EXPECT_EQ(s->panel_next_button->position(), Vec2(735.422363f, 380.334534f));
}

// Dropped away from its eye, the slice is back on the plate: a drag elsewhere moves nothing,
// and the next pick-up takes it from the plate.
TEST_F(SpaEdges, CucumberReleasedOffItsEyeGoesBackToThePlate) {
    due_on_page(7, 2);
    pick(&Screen::tray_cucumber_1);
    move_to(kRest);
    lift();
    EXPECT_EQ(s->tool_using, spa::kNoToolInHand);
    EXPECT_EQ(s->tray_cucumber_1->position(), Vec2(1646, 230.416504f));
    const Vec2 parked = s->left_cucumber->position();
    h.down(kNeutral.x, kNeutral.y);
    h.frame();
    move_to({500, 300});
    EXPECT_EQ(s->left_cucumber->position(), parked);
    lift();
    pick(&Screen::tray_cucumber_1);
    EXPECT_EQ(s->tool_using, 7);
    move_to({500, 300});
    EXPECT_NEAR(drawn_middle(*s->left_cucumber).x, 500, 1e-3);
    EXPECT_NEAR(drawn_middle(*s->left_cucumber).y, 300, 1e-3);
    lift();
}

TEST_F(SpaEdges, LotionLiftedEarlyIsStillFinishedFiveSecondsAfterPickUp) {
    s->tool_needto_use = 15;
    s->tool_panel->set_position(-4 * 768, 10);
    pick(&Screen::tray_lotion);
    move_to({300, 600});
    lift();
    EXPECT_EQ(s->tray_lotion->position(), Vec2(3642, 250.416504f));
    EXPECT_EQ(s->tool_needto_use, 15);
    h.advance(5.0 - 3.0 / 60.0 - 0.05);
    EXPECT_EQ(s->tool_needto_use, 15);
    std::size_t m = h.mark();
    h.advance(0.1);
    EXPECT_EQ(s->tool_needto_use, 16);
    EXPECT_EQ(s->tool_using, 15);
    EXPECT_EQ(count("sound Particle_sound.mp3", m), 1);
    EXPECT_GT(s->tray_steamer->number_of_running_actions(), 0);
}

// The finish locks input; the finger lifted during the lock is delivered when it lifts (once,
// where it was lifted), so the next tool is due at once and its first drag works.
TEST_F(SpaEdges, ReleaseDuringThePraiseLockIsDeliveredWhenItLifts) {
    s->cream_mask_1->set_opacity(238);
    pick(&Screen::tray_cream_1);
    move_to(fingers_over({s->cream_mask_1}, {0, 0})[0]);
    ASSERT_TRUE(tool_finished());
    std::size_t m = h.mark();
    lift();
    h.key_back();
    h.frame();
    EXPECT_EQ(count("TOOL USING", m), 0) << "nothing is delivered during the lock";
    EXPECT_NE(h.running<Screen>(), nullptr);
    EXPECT_EQ(s->tool_needto_use, 1);
    h.advance(1.0);
    EXPECT_EQ(count("TOOL USING", m), 1);
    EXPECT_EQ(count("log x= 384.000000  y = 450.000000", m), 1);
    EXPECT_EQ(s->tool_needto_use, 2);

    pick(&Screen::tray_shower_1);
    ASSERT_EQ(s->tool_using, 2) << "the pulsing shower is picked up by the first touch";
    const Vec2 finger = fingers_over({s->cream_mask_1}, {-65, 15})[0];
    move_to(finger);
    EXPECT_EQ(s->cream_mask_1->opacity(), 253) << "and its first move washes";
    EXPECT_NEAR(drawn_middle(*s->shower_1).x, finger.x, 1e-3);
    EXPECT_NEAR(drawn_middle(*s->shower_1).y, finger.y, 1e-3);
}

// Every tool, picked up where its tray item is drawn, is drawn under the finger as it moves.
TEST_F(SpaEdges, EveryToolInHandIsDrawnUnderTheFinger) {
    for (const spa::SpaTool& tool : spa::kTools) {
        SCOPED_TRACE(tool.number);
        // Half-grown drops: neither a towel nor a shower or the steamer finishes on one move.
        for (int n = 1; n <= 10; ++n)
            s->water_drops[n]->set_scale(0.5f);
        s->tool_needto_use = tool.number;
        const int page = int((s->*tool.tray_item)->position().x / 768.0f);
        s->tool_panel->set_position(-page * 768.0f, 10);
        pick(tool.tray_item);
        ASSERT_EQ(s->tool_using, tool.number);
        s->unschedule(&Screen::finel_change_var); // the lotion's timer would move the strip
        for (Vec2 finger : {kRest, Vec2{620, 980}}) {
            move_to(finger);
            const Vec2 at = drawn_middle(*(s->*tool.in_hand));
            EXPECT_NEAR(at.x, finger.x, 1e-3);
            EXPECT_NEAR(at.y, finger.y, 1e-3);
        }
        lift();
        h.advance(1.1);
    }
}

// The page counter names the page shown, automatic slides included: a page button pressed
// on the first or the last page does nothing.
TEST_F(SpaEdges, PageButtonsDoNothingOnTheFirstAndLastPage) {
    // Parked at x -50, the back button lies wholly off the left edge: a finger at the edge
    // finds nothing there. Brought into view on the first page, it does nothing either.
    engine::Rect box = velmora::test::drawn_box(*s->panel_back_button);
    ASSERT_LT(box.max_x(), 0.0f);
    std::size_t m = h.mark();
    h.tap(0.5f, box.mid_y());
    s->panel_back_button->set_position(30, 380.334534f);
    const Vec2 back = drawn_middle(*s->panel_back_button);
    h.tap(back.x, back.y);
    h.advance(1.6);
    EXPECT_EQ(s->tool_panel_page, 0);
    EXPECT_EQ(count("sound click.mp3", m), 0);
    EXPECT_EQ(count("dispatch off", m), 0);
    EXPECT_FLOAT_EQ(s->tool_panel->position().x, 0.0f);

    // By hand to page 4, then the lotion's slide to the last page, which leaves the buttons
    // as a turn by hand does: the next button off screen. Brought back, it does nothing.
    due_on_page(15, 3);
    s->panel_next_button->set_position(735.422363f, 380.334534f);
    Vec2 next = drawn_middle(*s->panel_next_button);
    h.tap(next.x, next.y);
    EXPECT_EQ(s->tool_panel_page, 4);
    h.advance(1.6);
    s->finel_change_var(0.0f);
    EXPECT_EQ(s->tool_panel_page, 5);
    h.advance(1.6);
    ASSERT_FLOAT_EQ(s->tool_panel->position().x, -5 * 768.0f);
    EXPECT_EQ(s->panel_next_button->position(), Vec2(1500, 360.334534f));
    EXPECT_EQ(s->panel_back_button->position(), Vec2(30, 380.334534f));
    s->panel_next_button->set_position(735.422363f, 380.334534f);
    m = h.mark();
    h.tap(next.x, next.y);
    h.advance(1.6);
    EXPECT_EQ(s->tool_panel_page, 5);
    EXPECT_EQ(count("sound click.mp3", m), 0);
    EXPECT_FLOAT_EQ(s->tool_panel->position().x, -5 * 768.0f);
}

// A page reached by hand pulses the tray item there only while its own tool is due; the
// advertisement keeps its own condition.
TEST_F(SpaEdges, PageTurnsPulseTheDueToolAndShowTheirAds) {
    struct Turn {
        int from_page, due;
        SpriteRef pulsing; // null: nothing pulses
        int ads;
    };
    const Turn turns[] = {
        {0, 4, &Screen::tray_cream_2, 0},
        {0, 3, nullptr, 0},
        {1, 7, &Screen::tray_cucumber_1, 0},
        {1, 8, &Screen::tray_cucumber_2, 0},
        {1, 6, nullptr, 1},
        {2, 11, &Screen::tray_pimple_remover, 0},
        {2, 9, nullptr, 0},
        {3, 14, &Screen::tray_eye_dark_remover, 0},
        {3, 12, nullptr, 1},
    };
    const SpriteRef items[] = {&Screen::tray_cream_2, &Screen::tray_cucumber_1,
                               &Screen::tray_cucumber_2, &Screen::tray_pimple_remover,
                               &Screen::tray_eye_dark_remover};
    for (const Turn& t : turns) {
        SCOPED_TRACE("page " + std::to_string(t.from_page + 1) + ", tool " + std::to_string(t.due) +
                     " due");
        for (SpriteRef item : items)
            (s->*item)->stop_all_actions();
        s->tool_panel->stop_all_actions();
        due_on_page(t.due, t.from_page);
        s->panel_next_button->set_position(735.422363f, 380.334534f);
        const std::size_t m = h.mark();
        const Vec2 next = drawn_middle(*s->panel_next_button);
        h.tap(next.x, next.y);
        EXPECT_EQ(s->tool_panel_page, t.from_page + 1);
        for (SpriteRef item : items)
            EXPECT_EQ((s->*item)->number_of_running_actions() > 0, item == t.pulsing);
        EXPECT_EQ(count("java showChartboost_FULLAD", m), t.ads);
        // The finger lifted during the turn's lock arrives when it lifts; a release check it
        // passes (tool 3's dry drops) slides the strip with a lock of its own.
        h.advance(3.0);
    }
}

// A release check that finishes the last tool of a page makes a tool on the next page due:
// the strip slides there as a finished drag slides it, with the same lock, and the page
// buttons stand as a turn by hand leaves them.
TEST_F(SpaEdges, ReleaseThatMakesAToolOfAnotherPageDueSlidesTheStripThere) {
    struct Case {
        int due, page;
        void (*make_done)(Screen*);
    };
    const Case cases[] = {
        {3, 0, [](Screen*) {}},
        {6, 1, [](Screen*) {}},
        {10, 2, [](Screen*) {}},
        {13, 3,
         [](Screen* screen) {
             for (engine::Sprite* hair :
                  {screen->left_brow_hair_1, screen->left_brow_hair_2, screen->left_brow_hair_3,
                   screen->right_brow_hair_1, screen->right_brow_hair_2, screen->right_brow_hair_3})
                 hair->set_scale(0.0f);
         }},
    };
    auto& dispatch = engine::current_engine().event_dispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.due));
        due_on_page(c.due, c.page);
        c.make_done(s);
        h.tap(kNeutral.x, kNeutral.y);
        ASSERT_EQ(s->tool_needto_use, c.due + 1);
        EXPECT_FALSE(s->due_tool_on_shown_page());
        EXPECT_EQ(s->tool_panel_page, c.page + 1);
        EXPECT_EQ(s->panel_back_button->position(), Vec2(30, 380.334534f));
        EXPECT_EQ(s->panel_next_button->position(), Vec2(735.422363f, 380.334534f));
        h.advance(0.95);
        EXPECT_FALSE(dispatch.is_enabled());
        h.advance(0.1);
        EXPECT_TRUE(dispatch.is_enabled());
        h.advance(0.5);
        EXPECT_FLOAT_EQ(s->tool_panel->position().x, -768.0f * float(c.page + 1));
        EXPECT_TRUE(s->due_tool_on_shown_page());
        // The due tool answers where it is drawn.
        pick(tray_of(s->tool_needto_use));
        EXPECT_EQ(s->tool_using, s->tool_needto_use);
        lift();
        h.advance(1.0);
    }
}

// The steamer's drops count as full within 0.01: under moves every frame the restarted
// growths only close in on full, and the steamer still finishes while the finger moves.
// Its finish cancels the growths still waiting, so drops dried after it stay dry.
TEST_F(SpaEdges, SteamerFinishesUnderMovingFingerAndItsGrowthsStop) {
    due_on_page(16, 5);
    pick(&Screen::tray_steamer);
    ASSERT_EQ(s->tool_using, 16);
    int moves = sweep(
        {{200, 500}, {600, 500}}, 1, [&] { return s->tool_needto_use == 17; }, 6 * 60);
    ASSERT_EQ(s->tool_needto_use, 17) << "still not full after " << moves << " moves";
    for (int n = 1; n <= 10; ++n) {
        EXPECT_NEAR(s->water_drops[n]->scale_x(), 1.0f, 0.01f) << "drop " << n;
        EXPECT_EQ(s->water_drops[n]->number_of_running_actions(), 0) << "drop " << n;
    }
    lift();
    expect_dried_drops_stay_dry();
}

// Growths still running at the steamer's release: the release check that finishes it
// cancels them too.
TEST_F(SpaEdges, SteamerFinishedOnReleaseStopsItsGrowths) {
    due_on_page(16, 5);
    pick(&Screen::tray_steamer);
    sweep(
        {{200, 500}, {600, 500}}, 1, [] { return false; }, 20);
    for (int n = 1; n <= 10; ++n)
        s->water_drops[n]->set_scale(0.995f);
    lift();
    ASSERT_EQ(s->tool_needto_use, 17);
    expect_dried_drops_stay_dry();
}

// Every tray pulse marks the due tool: after the tweezer the dark-circle remover, and the
// lotion's release check marks the lotion.
TEST_F(SpaEdges, HintsPulseTheDueTool) {
    due_on_page(13, 3);
    pick(&Screen::tray_tweezer);
    for (engine::Sprite* hair : {s->left_brow_hair_1, s->left_brow_hair_2, s->left_brow_hair_3,
                                 s->right_brow_hair_1, s->right_brow_hair_2})
        hair->set_scale(0.0f);
    move_to(s->to_world_space(centre(s->right_brow_hair_3) - Vec2{-80, 10}));
    ASSERT_TRUE(tool_finished());
    EXPECT_GT(s->tray_eye_dark_remover->number_of_running_actions(), 0);
    EXPECT_EQ(s->tray_tweezer->number_of_running_actions(), 0);

    h.advance(1.6);
    s->tool_needto_use = 14;
    s->left_dark_circle->set_scale(0.0f);
    s->right_dark_circle->set_scale(0.0f);
    h.tap(kNeutral.x, kNeutral.y);
    ASSERT_EQ(s->tool_needto_use, 15);
    EXPECT_GT(s->tray_lotion->number_of_running_actions(), 0);
    EXPECT_EQ(s->tray_tweezer->number_of_running_actions(), 0);
}

// A tray item picked up mid-pulse is back at its tray scale when it returns to the strip.
TEST_F(SpaEdges, TrayItemPickedMidPulseKeepsItsTrayScale) {
    struct Case {
        int due, page;
        SpriteRef tray;
        float tray_scale;
    };
    const Case cases[] = {{2, 0, &Screen::tray_shower_1, 1.0f},
                          {4, 1, &Screen::tray_cream_2, 0.9f},
                          {14, 4, &Screen::tray_eye_dark_remover, 0.9f}};
    // The shower's release check would succeed on a clear mask.
    s->cream_mask_1->set_opacity(255);
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.due));
        due_on_page(c.due, c.page);
        engine::Sprite* tray = s->*c.tray;
        tray->run_action(engine::repeat_forever(
            engine::sequence(engine::scale_to(0.5f, 0.9f), engine::scale_to(0.5f, 1.0f))));
        h.advance(0.75);
        ASSERT_GT(std::fabs(tray->scale_x() - c.tray_scale), 0.02f);
        pick(c.tray);
        ASSERT_EQ(s->tool_using, c.due);
        lift();
        // Still due, it pulses again, from its tray scale (one frame of the pulse run).
        EXPECT_NEAR(tray->scale_x(), c.tray_scale, 0.005f);
        EXPECT_NEAR(tray->scale_y(), c.tray_scale, 0.005f);
        EXPECT_TRUE(s->due_tool_pulsing());
        h.advance(1.0);
    }
}

// A release whose check succeeds: its sounds and lock in order, then the next tool's check
// in the same release, then the three log lines.
struct ReleaseCase {
    const char* name;
    int due;
    int page; // the strip page shown
    void (*make_done)(Screen*);
    std::vector<std::string> bodies;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class SpaReleases : public SpaFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SpaReleases, SuccessTraceInOrder) {
    const ReleaseCase& c = GetParam();
    due_on_page(c.due, c.page);
    c.make_done(s);
    h.down(kNeutral.x, kNeutral.y);
    h.frame();
    std::size_t m = h.mark();
    h.up(kNeutral.x, kNeutral.y);
    h.frame();
    EXPECT_EQ(h.bodies(m), c.bodies);
}

const std::string kReleaseAt = "log x= 384.000000  y = 450.000000";

void mask_1_on(Screen* s) {
    s->cream_mask_1->set_opacity(255);
}
void mask_2_on(Screen* s) {
    s->cream_mask_2->set_opacity(255);
}
void drops_dry(Screen*) {}
void drops_wet(Screen* s) {
    for (int n = 1; n <= 10; ++n)
        s->water_drops[n]->set_scale(1.0f);
}
void hairs_plucked(Screen* s) {
    for (engine::Sprite* hair : {s->left_brow_hair_1, s->left_brow_hair_2, s->left_brow_hair_3,
                                 s->right_brow_hair_1, s->right_brow_hair_2, s->right_brow_hair_3})
        hair->set_scale(0.0f);
}
void circles_gone(Screen* s) {
    s->left_dark_circle->set_scale(0.0f);
    s->right_dark_circle->set_scale(0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Spa, SpaReleases,
    ::testing::Values(
        ReleaseCase{"FirstCream",
                    1,
                    0,
                    mask_1_on,
                    {"stop-effects", "stop-effects", "sound ohwow.mp3", "stop-effects",
                     "log TOOL USING =500", "log tool_needto_use =2", kReleaseAt}},
        ReleaseCase{"FirstTowel",
                    3,
                    0,
                    drops_dry,
                    {"stop-effects", "stop-effects", "sound nice1.mp3", "dispatch off",
                     "stop-effects", "log TOOL USING =500", "log tool_needto_use =4", kReleaseAt}},
        ReleaseCase{"SecondCreamIsSilent",
                    4,
                    1,
                    mask_2_on,
                    {"stop-effects", "stop-effects", "log TOOL USING =500",
                     "log tool_needto_use =5", kReleaseAt}},
        // The cucumber's check stops nothing: the praise plays out.
        ReleaseCase{"SecondTowel",
                    6,
                    1,
                    drops_dry,
                    {"stop-effects", "stop-effects", "sound nice1.mp3", "dispatch off",
                     "log TOOL USING =500", "log tool_needto_use =7", kReleaseAt}},
        ReleaseCase{"Tweezer",
                    13,
                    3,
                    hairs_plucked,
                    {"stop-effects", "stop-effects", "sound nice1.mp3", "dispatch off",
                     "stop-effects", "log TOOL USING =500", "log tool_needto_use =14", kReleaseAt}},
        ReleaseCase{"DarkCirclesThenLotion",
                    14,
                    4,
                    circles_gone,
                    {"stop-effects", "stop-effects", "sound nice1.mp3", "stop-effects",
                     "sound ohwow.mp3", "dispatch off", "log TOOL USING =500",
                     "log tool_needto_use =15", kReleaseAt}},
        ReleaseCase{"Steamer",
                    16,
                    5,
                    drops_wet,
                    {"stop-effects", "sound cool.mp3", "stop-effects", "log TOOL USING =500",
                     "log tool_needto_use =17", kReleaseAt}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& param) { return param.param.name; });

// The video button sits off-screen; brought on, it asks for a video and locks input with its
// own unlock.
TEST_F(SpaEdges, VideoButtonBroughtOnScreenLocksInputForPointEightSeconds) {
    s->video_menu->set_position(600, 700);
    std::size_t m = h.mark();
    h.tap(600, 700);
    std::vector<std::string> b = h.bodies(m);
    auto at = [&](const std::string& prefix) {
        return std::find_if(b.begin(), b.end(),
                            [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    ASSERT_NE(at("dispatch off"), b.end());
    EXPECT_LT(at("sound click.mp3"), at("java displayVideoAds ()V"));
    EXPECT_LT(at("java displayVideoAds ()V"), at("dispatch off"));
    // The menu swallowed the touch: no release check ran.
    EXPECT_EQ(count("TOOL USING", m), 0);
    EXPECT_TRUE(s->is_scheduled(&Screen::set_touch_enable));
    EXPECT_FALSE(s->is_scheduled(&Screen::settouchenable_true));
    h.advance(0.75);
    EXPECT_FALSE(engine::current_engine().event_dispatcher().is_enabled());
    h.advance(0.1);
    EXPECT_TRUE(engine::current_engine().event_dispatcher().is_enabled());
}

TEST_F(SpaEdges, BackKeyLeavesForTheChooser) {
    h.key_back();
    h.frame();
    h.frame();
    EXPECT_EQ(h.running<Screen>(), nullptr);
    EXPECT_FALSE(h.find("log You pressed back button").empty());
    EXPECT_FALSE(h.find("scene level_screen").empty());
}

} // namespace
} // namespace spa_test
