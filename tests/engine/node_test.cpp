/*
 * Covers the scene graph: transforms and bounding boxes, child order, entering and leaving a
 * running scene, and the text dump. Geometry tests build detached nodes and compare hand-worked
 * numbers. Lifecycle tests need a running scene, because only there do added nodes enter and
 * timers, actions and touch listeners come alive. Removal works in two stages that the tests tell
 * apart: a node exits and is retired at once, and its memory goes when the frame ends.
 */
#include "fixture.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/layer.h"

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

class NodeTest : public EngineTest {};

// Counts its lifecycle calls into shared counters that outlive it.
struct Probe : Node {
    // The counters are pointers to the test's locals because the last one is read after the probe
    // has been destroyed.
    int* enters;
    int* exits;
    bool* freed;
    Probe(int* e, int* x, bool* f) : enters(e), exits(x), freed(f) {}
    ~Probe() override { *freed = true; }
    void on_enter() override {
        // The base class runs first, so the node's own state is already switched when the call is
        // counted.
        Node::on_enter();
        ++*enters;
    }
    void on_exit() override {
        Node::on_exit();
        ++*exits;
    }
};

// A global, since the screen that would otherwise hold the count is destroyed before the test can
// ask it.
int g_failing_calls = 0;

// A screen whose set-up schedules a callback, then fails.
struct FailingScreen : Layer {
    bool init() override {
        Layer::init();
        // With a delay of 0 the callback would be due on the next tick, so a timer left behind
        // after the failure shows within the few frames the test steps.
        schedule_once(&FailingScreen::late, 0);
        return false;
    }
    void late(float) { ++g_failing_calls; }
};

} // namespace

TEST_F(NodeTest, BoundingBoxAppliesAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rot;
        Rect expected;
    };
    // The box is 40 x 40 with its anchor at (100, 200). Scaled by 2 and 0.5 it becomes 80 x 20
    // around that point, so its corner is (60, 190). In the turned case the 80 wide side points
    // down from y = 200 to 120, and the 40 high side points right.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, Rect(80, 180, 40, 40)},
        {{0, 0}, 1, 1, 0, Rect(100, 200, 40, 40)},
        {{0.5f, 0.5f}, 2, 0.5f, 0, Rect(60, 190, 80, 20)},
        {{1, 1}, 1, 1, 0, Rect(60, 160, 40, 40)},
        // A quarter turn clockwise about the bottom-left corner: the box hangs below it.
        {{0, 0}, 2, 1, 90, Rect(100, 120, 40, 80)},
    };
    for (const Case& c : cases) {
        auto n = box(100, 200, 40, 40);
        n->set_anchor_point(c.anchor);
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rot);
        const Rect b = n->bounding_box();
        EXPECT_NEAR(b.min_x(), c.expected.min_x(), 1e-3f);
        EXPECT_NEAR(b.min_y(), c.expected.min_y(), 1e-3f);
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, LayerScalesAboutItsCentreAndIsPositionedByCorner) {
    auto layer = Layer::create();
    layer->set_scale_y(0.85f);
    Node* child = layer->add_child(box(300, 900, 10, 10));
    for (float y : {0.0f, 512.0f, 900.0f}) {
        child->set_position(300, y);
        // (5, 5) is the middle of the 10 x 10 child, which is where its position puts it. The
        // height 512 is the layer's fixed point, while 900 lands at 841.8.
        const Vec2 w = child->to_world_space({5, 5});
        EXPECT_NEAR(w.x, 300.0f, 1e-3f);
        EXPECT_NEAR(w.y, 512.0f + (y - 512.0f) * 0.85f, 1e-3f);
    }
    // The inverse brings a scene point back into the child's content space.
    const Vec2 local = child->to_node_space({300, 512 + (900 - 512) * 0.85f});
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, 5.0f, 1e-3f);
    const Rect b = layer->bounding_box();
    // The 1024 height shrinks to 870.4 around 512, which leaves 76.8 below it. The width isn't
    // scaled and stays 768.
    EXPECT_NEAR(b.min_y(), 76.8f, 1e-3f);
    EXPECT_NEAR(b.size.height, 870.4f, 1e-3f);
    EXPECT_NEAR(b.size.width, 768.0f, 1e-3f);
}

TEST_F(NodeTest, ZeroScaledAncestorMakesEveryPointMiss) {
    auto root = Layer::create();
    Node* mid = root->add_child(box(100, 100, 200, 200));
    Node* leaf = mid->add_child(box(50, 50, 20, 20));
    mid->set_rotation(30);
    // A zero scale has no inverse, so no content point corresponds to the scene point. The result
    // must lie outside even a rectangle reaching a thousand million units each way, so that hit
    // tests on ordinary sizes miss.
    root->set_scale(0.0f);
    const Vec2 p = leaf->to_node_space({384, 512});
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).contains(p));
    root->set_scale(1.0f);
    // Restoring the scale must bring back a usable inverse, with nothing kept from the collapsed
    // state.
    EXPECT_TRUE(std::isfinite(leaf->to_node_space({384, 512}).x));
}

TEST_F(NodeTest, ChildrenOrderedByZThenAddition) {
    auto root = Node::create();
    Node* a = root->add_child(Node::create(), 1);
    Node* b = root->add_child(Node::create(), 0);
    Node* c = root->add_child(Node::create(), 1);
    Node* d = root->add_child(Node::create(), -1);
    EXPECT_EQ(root->children(), (std::vector<Node*>{d, b, a, c}));
    a->set_local_z_order(1); // same z: keeps its place before c
    // Raising b from 0 to 5 moves it from second place to last, while a and c keep their relative
    // order.
    b->set_local_z_order(5);
    EXPECT_EQ(root->children(), (std::vector<Node*>{d, a, c, b}));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    int enters = 0, exits = 0;
    bool freed = false;
    Scene* scene = run(Scene::create());
    auto probe = std::make_unique<Probe>(&enters, &exits, &freed);
    auto* p = probe.get();
    Node* holder = scene->add_child(Node::create());
    // The scene is already running, so adding the probe to the holder makes it enter within this
    // call.
    holder->add_child(std::move(probe));
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(p->is_running());

    // Only the holder is removed, yet the probe below it must exit and be retired too.
    holder->remove_from_parent();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(p->is_retired());
    EXPECT_FALSE(p->is_running());
    EXPECT_FALSE(freed) << "retired nodes live until the end of the frame";
    frame();
    EXPECT_TRUE(freed);
}

TEST_F(NodeTest, RemovalStopsActionsTimersAndListeners) {
    Scene* scene = run(Scene::create());
    Node* n = scene->add_child(Node::create());
    Node* kid = n->add_child(Node::create());
    kid->run_action(delay(5));
    int fired = 0;
    // The delay of 0 makes this timer due on the first of the frames stepped later. It shares one
    // counter with the touch listener, so a single zero at the end clears both.
    kid->schedule_once_keyed(
        TimerKey{}, [&](float) { ++fired; }, 0);
    TouchListener l;
    l.on_began = [&](Touch&) {
        ++fired;
        return true;
    };
    engine::current_engine().event_dispatcher().add_touch_listener(kid, l);
    // Removing the parent must reach the child's action, timer and listener. The five-second
    // action couldn't have ended by itself, as no frame runs before the check.
    n->remove_from_parent();
    EXPECT_EQ(kid->number_of_running_actions(), 0);
    EXPECT_FALSE(kid->is_scheduled_keyed(TimerKey{}));
    engine::current_engine().event_dispatcher().dispatch_touch(scene, TouchPhase::began, 1, {1, 1});
    frames(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, ScreenFactoryGivesNullWhenSetUpFailsAndLeavesNothingBehind) {
    run(Scene::create());
    g_failing_calls = 0;
    // The failed screen is destroyed inside this call, after its init has already registered a
    // timer.
    EXPECT_EQ(Layer::create_screen<FailingScreen>(), nullptr);
    // Its timer went with it: the tick never reaches into the freed object.
    frames(3);
    EXPECT_EQ(g_failing_calls, 0);
}

TEST_F(NodeTest, RemoveAllChildrenRetiresEach) {
    Scene* scene = run(Scene::create());
    scene->add_child(Node::create());
    scene->add_child(Node::create());
    scene->remove_all_children();
    EXPECT_EQ(scene->child_count(), 0u);
    EXPECT_TRUE(scene->children().empty());
    frame();
}

TEST_F(NodeTest, DumpListsTheTreeWithIndentAndNumbers) {
    auto scene = Scene::create();
    Node* n = scene->add_child(box(100, 200, 40, 20), 3);
    n->set_name("star");
    n->set_scale(2);
    n->set_opacity(128);
    n->set_visible(false);
    // The scene's world point is its centre (384, 512) although its position is (0, 0). The size
    // column stays unscaled, while the box applies the scale: 40 x 20 doubled is 80 x 40 around
    // (100, 200), starting at (60, 180). Each level indents by two spaces.
    const std::string expected =
        "Scene \"\" pos=(0.00,0.00) world=(384.00,512.00) size=(768.00,1024.00) "
        "scale=(1.00,1.00) rot=0.00 opacity=255 z=0 visible=1 bbox=(0.00,0.00,768.00,1024.00)\n"
        "  Node \"star\" pos=(100.00,200.00) world=(100.00,200.00) size=(40.00,20.00) "
        "scale=(2.00,2.00) rot=0.00 opacity=128 z=3 visible=0 bbox=(60.00,180.00,80.00,40.00)\n";
    EXPECT_EQ(dump_tree(*scene), expected);
}
