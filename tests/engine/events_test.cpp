/*
 * Sends touches and keys straight to the event dispatcher, without the frame loop, and checks who
 * receives them and in what order. Listeners append their name and the phase to a shared list, and
 * the last moved or ended touch is kept so that its coordinates can be compared. A touch is
 * offered from the top node down when it begins, and later phases go only to those that claimed
 * it. Switching the dispatch off holds back the end of a claimed touch, which is delivered after
 * it is switched on again, while other input in that time is dropped.
 */
#include "fixture.h"

#include "engine/engine.h"
#include "engine/layer.h"

#include <limits>

using namespace engine;
using namespace engine::test;

namespace {

class EventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(Scene::create());
    }
    EventDispatcher& events() { return engine::current_engine().event_dispatcher(); }
    // A listener on `owner` that writes "NAME:phase" and claims when `claim` says so.
    ListenerId listen(Node* owner, const std::string& name, bool claim, bool swallow) {
        TouchListener l;
        l.swallow = swallow;
        // The name and the claim are captured by value because the listener outlives this call;
        // references to the parameters would dangle by the time a touch arrives.
        l.on_began = [this, name, claim](Touch&) {
            seen.push_back(name + ":began");
            return claim;
        };
        l.on_moved = [this, name](Touch& t) {
            seen.push_back(name + ":moved");
            // A copy, so the test can still read the coordinates after the dispatch has returned.
            // The began handler doesn't set it, so it stays at its default until a move or an end
            // is delivered.
            last = t;
        };
        l.on_ended = [this, name](Touch& t) {
            seen.push_back(name + ":ended");
            last = t;
        };
        return events().add_touch_listener(owner, std::move(l));
    }
    // Positions are in view coordinates, with y growing downwards from the top, unlike the design
    // points that location() returns. The id tells fingers apart.
    void touch(TouchPhase phase, Vec2 view, int id = 0) {
        events().dispatch_touch(scene, phase, id, view);
    }
    Scene* scene = nullptr;
    std::vector<std::string> seen;
    Touch last;
};

} // namespace

TEST_F(EventsTest, TopMostNodeIsAskedFirst) {
    // Z order decides first, so high (5) leads. Between equals the later child is on top, so mid
    // precedes low, and inner precedes its parent low. Nobody claims, which lets the touch travel
    // all the way down to the scene.
    Node* low = scene->add_child(Node::create(), 0);
    Node* high = scene->add_child(Node::create(), 5);
    Node* mid = scene->add_child(Node::create(), 0); // added later: above `low`
    Node* inner = low->add_child(Node::create());    // child: above its parent
    listen(low, "low", false, false);
    listen(high, "high", false, false);
    listen(mid, "mid", false, false);
    listen(inner, "inner", false, false);
    listen(scene, "scene", false, false);
    touch(TouchPhase::began, {1, 1});
    EXPECT_EQ(seen, (std::vector<std::string>{"high:began", "mid:began", "inner:began", "low:began",
                                              "scene:began"}));
}

TEST_F(EventsTest, SwallowingClaimerHidesTheTouchNonSwallowingDoesNot) {
    // a claims without swallowing, so b is still asked; b claims and swallows, so the scene never
    // hears of the touch although it would have claimed it. Moves and the end then go to both
    // claimers, in the order in which they were asked.
    Node* a = scene->add_child(Node::create(), 2);
    Node* b = scene->add_child(Node::create(), 1);
    listen(a, "a", true, false);
    listen(b, "b", true, true);
    listen(scene, "scene", true, false);
    touch(TouchPhase::began, {1, 1});
    touch(TouchPhase::moved, {2, 2});
    touch(TouchPhase::ended, {3, 3});
    EXPECT_EQ(seen, (std::vector<std::string>{"a:began", "b:began", "a:moved", "b:moved", "a:ended",
                                              "b:ended"}));
}

TEST_F(EventsTest, MovesAndEndGoToTheClaimerWithLocations) {
    Node* a = scene->add_child(Node::create(), 2);
    listen(a, "a", false, false);
    listen(scene, "scene", true, false);
    touch(TouchPhase::began, {10, 24});
    touch(TouchPhase::moved, {20, 124});
    // The design is 1024 high and y is flipped: 1024 - 124 = 900 now, and 1024 - 24 = 1000 before
    // the move. The start position stays in view coordinates, unflipped.
    EXPECT_EQ(last.location(), Vec2(20, 900));
    EXPECT_EQ(last.previous_location(), Vec2(10, 1000));
    EXPECT_EQ(last.start_view, Vec2(10, 24));
    touch(TouchPhase::ended, {30, 224});
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a:began", "scene:began", "scene:moved", "scene:ended"}));
    EXPECT_EQ(last.location(), Vec2(30, 800));
}

// While the dispatch is off nothing is delivered; a claimed touch that ends meanwhile is
// delivered as ended once it is back on (once, where it ended); touches begun meanwhile stay
// dropped, end included.
TEST_F(EventsTest, ATouchLiftedDuringALockEndsWhenTheLockLifts) {
    // One touch event of a case; the finger is 0 unless given.
    struct Step {
        TouchPhase phase;
        Vec2 view;
        int id = 0;
    };
    struct Case {
        const char* what;
        std::vector<Step> before; // with the dispatch on
        std::vector<Step> during; // with the dispatch off
        std::vector<std::string> seen_after_lift;
        Vec2 last_view;         // of the last touch delivered
        std::size_t later_ends; // ends delivered of fingers 0, 1 and 2 lifted afterwards
    };
    using P = TouchPhase;
    // In the second case the end at 3,3 is held, and the new press at 4,4 and its end at 5,5 are
    // dropped, so the last view is 3,3. In the final case finger 2 lifts before finger 1, so a
    // last view of 7,7 shows that the ends kept the order of lifting.
    const Case cases[] = {
        {"lifted during the lock, its moves dropped",
         {{P::began, {1, 1}}},
         {{P::moved, {2, 2}}, {P::ended, {3, 3}}},
         {"scene:began", "scene:ended"},
         {3, 3},
         0},
        {"lifted, then pressed and lifted again during the lock: the first end counts",
         {{P::began, {1, 1}}},
         {{P::ended, {3, 3}}, {P::began, {4, 4}}, {P::ended, {5, 5}}},
         {"scene:began", "scene:ended"},
         {3, 3},
         0},
        {"begun and ended during the lock",
         {},
         {{P::began, {1, 1}}, {P::ended, {2, 2}}},
         {},
         {0, 0},
         0},
        {"still down when the lock lifts",
         {{P::began, {1, 1}}},
         {{P::moved, {2, 2}}},
         {"scene:began"},
         {0, 0},
         1},
        {"two fingers lifted, each delivered in the order lifted",
         {{P::began, {1, 1}, 1}, {P::began, {2, 2}, 2}},
         {{P::ended, {6, 6}, 2}, {P::ended, {7, 7}, 1}},
         {"scene:began", "scene:began", "scene:ended", "scene:ended"},
         {7, 7},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // All state is reset for each case. Without the clear below, listeners would pile up and
        // every touch would be recorded several times.
        last = Touch{};
        events().clear();
        listen(scene, "scene", true, false);
        for (const Step& s : c.before)
            touch(s.phase, s.view, s.id);
        events().set_enabled(false);
        for (const Step& s : c.during)
            touch(s.phase, s.view, s.id);
        // Asking for held ends while the dispatch is off must neither deliver nor lose them. The
        // steps before the lock are all claimed presses, one entry each, so the list still has the
        // size of that list of steps.
        events().deliver_held_ends();
        EXPECT_EQ(seen.size(), c.before.size()) << "nothing is delivered while off";
        events().set_enabled(true);
        events().deliver_held_ends();
        // The second call must find nothing left to deliver, or the end would appear twice.
        events().deliver_held_ends();
        EXPECT_EQ(seen, c.seen_after_lift);
        EXPECT_EQ(last.view, c.last_view);
        // A delivered end is not delivered again; a finger still down ends as usual.
        const std::size_t count = seen.size();
        // Lifts all three fingers. Only one that is still down adds an entry: finger 0 in the case
        // where it was held through the lock, none in the others.
        for (int id : {0, 1, 2})
            touch(P::ended, {9, 9}, id);
        EXPECT_EQ(seen.size(), count + c.later_ends);
    }
}

TEST_F(EventsTest, AHeldEndGoesOnlyToAClaimerStillRunningAndBeforeNewInput) {
    Node* a = scene->add_child(Node::create(), 1);
    listen(a, "a", true, true);
    touch(TouchPhase::began, {1, 1});
    events().set_enabled(false);
    touch(TouchPhase::ended, {2, 2});
    // The node goes while the end of its touch is being held, so that end has no receiver left and
    // is dropped.
    a->remove_from_parent();
    events().set_enabled(true);
    events().deliver_held_ends();
    EXPECT_EQ(seen, std::vector<std::string>{"a:began"}) << "the claimer has gone";

    seen.clear();
    listen(scene, "scene", true, false);
    touch(TouchPhase::began, {3, 3});
    events().set_enabled(false);
    touch(TouchPhase::ended, {4, 4});
    events().set_enabled(true);
    // The same finger comes down again before the input step: its old end goes first.
    touch(TouchPhase::began, {5, 5});
    touch(TouchPhase::ended, {6, 6});
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:began", "scene:ended", "scene:began",
                                              "scene:ended"}));
}

// A lock taken for a node ends when that node goes, and only then or at an unlock.
TEST_F(EventsTest, ALockEndsWithTheNodeThatTookIt) {
    Node* owner = scene->add_child(Node::create());
    Node* other = scene->add_child(Node::create());
    // Drops the lines traced during setup, so that the comparison below covers just one switch off
    // and one switch on.
    traced.clear();
    events().lock(owner);
    other->remove_from_parent();
    EXPECT_FALSE(events().is_enabled()) << "another node going leaves the lock";
    owner->remove_from_parent();
    EXPECT_TRUE(events().is_enabled());
    EXPECT_EQ(bodies(), (std::vector<std::string>{"dispatch off", "dispatch on"}));

    Node* second = scene->add_child(Node::create());
    // Unlocking must also forget the owner. If second were still remembered, its removal would end
    // the later lock, which belongs to no node.
    events().lock(second);
    events().set_enabled(true);
    events().set_enabled(false); // a lock of nobody's: only an unlock ends it
    second->remove_from_parent();
    EXPECT_FALSE(events().is_enabled());
    events().set_enabled(true);
}

TEST_F(EventsTest, NonFiniteTouchesAndUnknownIdsAreIgnored) {
    listen(scene, "scene", true, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A press with a bad coordinate is dropped whole, so no touch is under way afterwards. Finger
    // 7 never pressed, which leaves its move and end without a claimer.
    touch(TouchPhase::began, {nan, 1});
    touch(TouchPhase::began, {1, inf});
    touch(TouchPhase::moved, {1, 1}, 7);
    touch(TouchPhase::ended, {1, 1}, 7);
    EXPECT_TRUE(seen.empty());
    touch(TouchPhase::began, {1, 1}, 3);
    // Only this move is dropped; the touch goes on, and finger 3 still gets its end. The end of
    // finger 4 must not finish the touch of finger 3.
    touch(TouchPhase::moved, {nan, nan}, 3);
    touch(TouchPhase::ended, {1, 1}, 4);
    touch(TouchPhase::ended, {1, 1}, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:began", "scene:ended"}));
}

TEST_F(EventsTest, OnlyNodesOfTheRunningSceneAreAsked) {
    // One node has no parent and the other is a scene that isn't running. Both stay alive through
    // the test, so their listeners are passed over for not being in the scene, not for being gone.
    auto loose = Node::create();
    listen(loose.get(), "loose", true, false);
    auto other = Scene::create();
    listen(other.get(), "other", true, false);
    touch(TouchPhase::began, {1, 1});
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventsTest, HandlerRemovingNodesBelowAndItselfIsSafe) {
    Node* top = scene->add_child(Node::create(), 2);
    Node* below = scene->add_child(Node::create(), 1);
    TouchListener l;
    // The handler removes the node that is next in line and then its own, and goes on using its
    // captures after that. The dispatch must therefore survive both removals, skip below and still
    // reach the scene.
    l.on_began = [&](Touch&) {
        below->remove_from_parent();
        top->remove_from_parent();
        seen.push_back("top");
        return false;
    };
    events().add_touch_listener(top, std::move(l));
    listen(below, "below", true, false);
    listen(scene, "scene", true, false);
    touch(TouchPhase::began, {1, 1});
    EXPECT_EQ(seen, (std::vector<std::string>{"top", "scene:began"}));
    // Runs the loop once more now that both nodes have left the scene.
    frame();
}

TEST_F(EventsTest, KeypadDeliversEachKeyOnceHoweverOftenSwitchedOn) {
    static_assert(int(KeyCode::back) == 6, "the platform's back key code");
    struct Keys : Layer {
        std::vector<KeyCode> got;
        void on_key_released(KeyCode k) override { got.push_back(k); }
    };
    Keys* keys = scene->add_child(Layer::create_screen<Keys>());
    // Keypad and keyboard are separate switches for the same handler. With both on, and one set
    // twice, a release must still arrive once.
    keys->set_keypad_enabled(true);
    keys->set_keyboard_enabled(true);
    keys->set_keypad_enabled(true);
    events().dispatch_key(scene, KeyCode::back, false);
    // The last argument is true for a press, which on_key_released doesn't hear, so the list still
    // holds a single key.
    events().dispatch_key(scene, KeyCode::back, true);
    EXPECT_EQ(keys->got, (std::vector<KeyCode>{KeyCode::back}));
    keys->set_keypad_enabled(false);
    events().dispatch_key(scene, KeyCode::back, false);
    EXPECT_EQ(keys->got.size(), 2u) << "keyboard handling is still on";
    keys->set_keyboard_enabled(false);
    events().dispatch_key(scene, KeyCode::back, false);
    // With the dispatch off, a layer that listens gets no key either. The count of 2 also covers
    // the release sent just before, when both switches were off.
    events().set_enabled(false);
    keys->set_keypad_enabled(true);
    events().dispatch_key(scene, KeyCode::back, false);
    EXPECT_EQ(keys->got.size(), 2u);
}
