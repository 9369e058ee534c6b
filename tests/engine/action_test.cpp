/*
 * Checks how actions change a node's position, rotation, scale, opacity and picture as time is
 * stepped. A test puts nodes in a fresh running scene, starts actions on them, advances with
 * frame() or frames(n) and compares the result with values worked out beforehand. The expected
 * numbers rest on a tick of 1/60 s, so a one-second action spans 60 ticks, and changing the tick
 * would shift nearly all of them. Ticks add up within a test, so each check depends on the frames
 * run before it.
 */
#include "fixture.h"

#include "engine/action.h"
#include "engine/layer.h"
#include "engine/sprite.h"

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(Scene::create());
    }
    Node* add(float x = 0, float y = 0) { return scene->add_child(box(x, y, 10, 10)); }
    Scene* scene = nullptr;
};

// Reference curve, kept apart from the engine's own easing so the two can be compared. It gives 0
// at t = 0 and 1 at t = 1, and rises above 1 in between.
float back_out(float t) {
    const float o = 1.70158f;
    t -= 1.0f;
    return t * t * ((o + 1) * t + o) + 1;
}

} // namespace

TEST_F(ActionTest, StartedActionChangesNothingUntilTheNextTick) {
    Node* n = add(0, 0);
    n->run_action(move_to(1.0f, {60, 0}));
    EXPECT_EQ(n->position(), Vec2(0, 0));
    EXPECT_EQ(n->number_of_running_actions(), 1);
    frame();
    // One tick of a 60-unit, one-second move covers 60 / 60 = 1 unit.
    EXPECT_NEAR(n->position().x, 1.0f, 1e-4f);
}

TEST_F(ActionTest, RepeatedSequenceHitsExactValuesAtExactFrames) {
    Node* n = add();
    n->run_action(repeat_forever(sequence(scale_to(0.5f, 2.0f), scale_to(0.5f, 1.0f))));
    struct Step {
        int frame;
        float scale;
    };
    // Frame 30 ends the first half exactly; 60 ends the round; 75 is a quarter into round two.
    const Step steps[] = {{15, 1.5f}, {30, 2.0f},  {45, 1.5f}, {60, 1.0f},
                          {75, 1.5f}, {600, 1.0f}, {615, 1.5f}};
    int at = 0;
    for (const Step& s : steps) {
        // Frame numbers in the table are absolute, so only the difference is run: 15 ticks between
        // early rows, 525 from 75 to 600. The late rows show that ten rounds add no drift.
        frames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(n->scale_x(), s.scale, 1e-3f) << "frame " << s.frame;
        EXPECT_NEAR(n->scale_y(), s.scale, 1e-3f) << "frame " << s.frame;
    }
}

TEST_F(ActionTest, LeftoverTimeFlowsIntoTheNextStep) {
    Node* n = add(0, 0);
    // 0.01 s steps: the first finishes inside the first tick and passes on what is left.
    n->run_action(sequence(move_by(0.01f, {10, 0}), move_by(0.1f, {100, 0})));
    frame();
    const double left = double(kDt) - 0.01;
    // The tick leaves 0.01667 - 0.01 = 0.00667 s for the second move, so x is 10 + 6.67 = 16.67.
    // Dropping the remainder would give 10.
    EXPECT_NEAR(n->position().x, 10.0 + 100.0 * left / 0.1, 1e-3);
}

TEST_F(ActionTest, ZeroSecondStepsCompleteInTheTickTheyStart) {
    Node* n = add(0, 0);
    n->run_action(sequence(move_to(0, {5, 5}), scale_to(0, 3.0f), delay(0.5f), move_to(0, {9, 9})));
    frame();
    EXPECT_EQ(n->position(), Vec2(5, 5));
    EXPECT_EQ(n->scale(), 3.0f);
    // The delay begins in the first tick, so 1 + 29 ticks make up its 0.5 s, and the closing
    // instant move lands in that same 30th tick.
    frames(29);
    EXPECT_EQ(n->position(), Vec2(9, 9));
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

TEST_F(ActionTest, RepeatOfAnInstantStepRunsOnceATick) {
    Node* n = add(0, 0);
    // An instant step uses up no time, so repeating it until the tick's time ran out would never
    // end; one round a tick bounds it.
    n->run_action(repeat_forever(move_by(0, {1, 0})));
    frames(3);
    EXPECT_EQ(n->position().x, 3.0f);
}

TEST_F(ActionTest, RelativeMovesAndRotationsStack) {
    Node* n = add(100, 100);
    n->run_action(move_by(1.0f, {60, 0}));
    n->run_action(move_by(0.5f, {0, -30}));
    n->run_action(rotate_by(1.0f, 90));
    n->run_action(rotate_by(1.0f, -30));
    // Half a second in, the long move has added 30 to x and the short one has finished its -30 in
    // y. Rotations add up likewise, to 90 - 30 = 60 at the end.
    frames(30);
    EXPECT_NEAR(n->position().x, 130.0f, 1e-3f);
    EXPECT_NEAR(n->position().y, 70.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(n->position().x, 160.0f, 1e-3f);
    EXPECT_NEAR(n->position().y, 70.0f, 1e-3f);
    EXPECT_NEAR(n->rotation(), 60.0f, 1e-3f);
}

TEST_F(ActionTest, FoldStartedDuringUnfoldReturnsEveryButtonToItsStart) {
    // A fan of five buttons unfolds with eased relative moves; a second later, with the slow
    // ones still under way, the fold moves each back by the same amount.
    std::vector<Node*> buttons;
    const Vec2 d{0, 140};
    for (int i = 0; i < 5; ++i) {
        Node* b = add(700, 80);
        b->run_action(ease_back_out(move_by(0.5f + 0.2f * float(i), d * float(i + 1))));
        buttons.push_back(b);
    }
    // The unfolds last 0.5, 0.7, 0.9, 1.1 and 1.3 s, so after one second the last two are still
    // running when their folds start.
    frames(60);
    for (int i = 0; i < 5; ++i)
        buttons[std::size_t(i)]->run_action(
            ease_back_out(move_by(0.5f + 0.2f * float(i), d * -float(i + 1))));
    EXPECT_GT(buttons[4]->number_of_running_actions(), 1);
    // Two seconds outlast the slowest fold of 1.3 s. The start is reached only if overlapping
    // eased moves add their own changes instead of overwriting each other.
    frames(120);
    for (Node* b : buttons) {
        EXPECT_NEAR(b->position().x, 700.0f, 1e-3f);
        EXPECT_NEAR(b->position().y, 80.0f, 1e-3f);
        EXPECT_EQ(b->number_of_running_actions(), 0);
    }
}

TEST_F(ActionTest, AbsoluteActionsStartFromTheValueAtTheirStart) {
    Node* n = add(0, 0);
    n->run_action(sequence(move_to(0.5f, {30, 0}), move_to(0.5f, {30, 60})));
    // 45 ticks are 30 for the first move and half of the second. Had the second taken its start
    // when it was created, at (0, 0), x would be 15 here, not 30.
    frames(45);
    EXPECT_NEAR(n->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(n->position().y, 30.0f, 1e-3f);
    // Two absolute actions at once: the one started last is updated last and wins.
    Node* m = add(0, 0);
    m->run_action(rotate_to(1.0f, 90));
    m->run_action(rotate_to(0.5f, -90));
    // After 0.25 s the first action alone would give 22.5 and the second gives -45. The second
    // ends at tick 30, leaving the first to finish at 90.
    frames(15);
    EXPECT_NEAR(m->rotation(), -45.0f, 1e-3f);
    frames(45);
    EXPECT_NEAR(m->rotation(), 90.0f, 1e-3f) << "the one that finishes last decides";
}

TEST_F(ActionTest, BackEasingOvershootsAndLands) {
    Node* n = add(0, 0);
    n->run_action(ease_back_out(move_to(1.0f, {100, 0})));
    frames(30);
    // back_out(0.5) is about 1.088, so x is already near 108.8 halfway through.
    EXPECT_NEAR(n->position().x, 100.0f * back_out(0.5f), 1e-2f);
    frames(20);
    EXPECT_GT(n->position().x, 100.0f);
    frames(10);
    // Compared exactly: the last tick must land on the target itself, with no rounding left from
    // the curve.
    EXPECT_EQ(n->position().x, 100.0f);

    Node* m = add(0, 0);
    m->run_action(ease_back_in_out(move_to(1.0f, {100, 0})));
    frames(6);
    EXPECT_LT(m->position().x, 0.0f) << "in-out pulls back first";
    frames(9);
    // A quarter of the way: the in-out overshoot is 1.70158 x 1.525.
    const float o = 1.70158f * 1.525f;
    EXPECT_NEAR(m->position().x, 100.0f * (0.25f * ((o + 1) * 0.5f - o)) / 2, 1e-2f);
    frames(15);
    EXPECT_NEAR(m->position().x, 50.0f, 1e-2f);
    frames(30);
    EXPECT_EQ(m->position().x, 100.0f);
}

TEST_F(ActionTest, FadeOutReachesZero) {
    Node* n = add();
    n->run_action(fade_out(0.5f));
    frames(15);
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(n->opacity(), 128, 1);
    frames(15);
    EXPECT_EQ(n->opacity(), 0);
}

TEST_F(ActionTest, NodeOutsideTheRunningSceneDoesNotAdvance) {
    auto loose = box(0, 0, 1, 1);
    loose->run_action(move_to(0.5f, {50, 0}));
    frames(10);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    Node* n = scene->add_child(std::move(loose));
    frames(15);
    // Only the 15 ticks since joining the scene count: 0.25 of 0.5 s gives 25. Counting the ten
    // earlier ticks would give about 41.7.
    EXPECT_NEAR(n->position().x, 25.0f, 1e-3f);

    // A node freed before it ever ran takes its actions along: the next ticks never touch it.
    auto gone = box(0, 0, 1, 1);
    gone->run_action(repeat_forever(move_by(0.1f, {1, 0})));
    gone.reset();
    frames(3);
    EXPECT_NEAR(n->position().x, 30.0f, 1e-3f) << "the others run on";
}

TEST_F(ActionTest, StopActionAndStopAll) {
    Node* n = add(0, 0);
    Action* a = n->run_action(move_by(1.0f, {60, 0}));
    n->run_action(rotate_by(1.0f, 60));
    frames(10);
    n->stop_action(a);
    EXPECT_EQ(n->number_of_running_actions(), 1);
    frames(10);
    // Stopping leaves the value where it was: x stays at the 10 units of the first ten ticks,
    // neither jumping to 60 nor going back to 0.
    EXPECT_NEAR(n->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(n->rotation(), 20.0f, 1e-3f);
    n->stop_all_actions();
    frames(10);
    EXPECT_NEAR(n->rotation(), 20.0f, 1e-3f);
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

// Only the tagged actions of that node stop: another node's with the same tag runs on.
TEST_F(ActionTest, StopByTagLeavesOtherTagsAndNodes) {
    Node* n = add(0, 0);
    Node* other = add(0, 0);
    n->run_action(move_to(1.0f, {60, 0}))->set_tag(7);
    n->run_action(scale_to(1.0f, 2.0f));
    other->run_action(move_to(1.0f, {60, 0}))->set_tag(7);
    frames(10);
    n->stop_actions_by_tag(7);
    // No action carries tag 8, so this call must change nothing. The untagged scale runs on for
    // all 20 ticks, to 1.333.
    n->stop_actions_by_tag(8);
    EXPECT_EQ(n->number_of_running_actions(), 1);
    frames(10);
    EXPECT_NEAR(n->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(n->scale_x(), 1.0f + 20.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(other->position().x, 20.0f, 1e-3f);
}

TEST_F(ActionTest, AnimateShowsEachFrameAndEndsOnTheLast) {
    Sprite* s = scene->add_child(Sprite::create("first.png"));
    s->run_action(animate({"a.png", "b.png", "c.png"}, 0.1f));
    frame();
    EXPECT_EQ(s->file(), "a.png");
    // Each picture lasts 0.1 s, or six ticks. The single tick before puts the checks at ticks 1, 7
    // and 13, just past each change rather than on it, where rounding could decide.
    frames(6);
    EXPECT_EQ(s->file(), "b.png");
    frames(6);
    EXPECT_EQ(s->file(), "c.png");
    frames(30);
    EXPECT_EQ(s->file(), "c.png");
    EXPECT_EQ(s->number_of_running_actions(), 0);
}
