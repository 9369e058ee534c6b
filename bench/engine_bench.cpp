// The engine's hot paths at the sizes a busy screen reaches.
#include "engine/action.h"
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Starts from an empty director, so nodes and actions left by an earlier benchmark don't run in
// this one. The scene is fetched after one frame has run, which also keeps that first frame out of
// the timed loops. The pointer is borrowed and is used only until the caller's final reset().
Scene* fresh_scene() {
    Director& d = Director::instance();
    d.reset();
    set_log_sink(nullptr);
    d.replace_scene(Scene::create());
    d.main_loop(1.0f / 60.0f);
    return d.running_scene();
}

// One frame with 1000 actions running on 250 nodes.
void BM_TickThousandActions(benchmark::State& state) {
    Scene* scene = fresh_scene();
    // 250 nodes with four actions each make the 1000.
    for (int i = 0; i < 250; ++i) {
        Node* n = scene->add_child(Node::create());
        // The two moves cancel out (+10, then -10), so a node comes back to its start each second
        // however many iterations run.
        n->run_action(repeat_forever(sequence(move_by(0.5f, {10, 0}), move_by(0.5f, {-10, 0}))));
        n->run_action(repeat_forever(sequence(scale_to(0.4f, 0.9f), scale_to(0.4f, 1.0f))));
        n->run_action(repeat_forever(rotate_by(1.0f, 360)));
        // At 1/60 s a frame this move needs 60 million frames, so it stays among the running
        // actions throughout.
        n->run_action(ease_back_out(move_to(1e6f, {500, 500})));
    }
    for (auto _ : state)
        Director::instance().main_loop(1.0f / 60.0f);
    Director::instance().reset();
}
BENCHMARK(BM_TickThousandActions);

// 1000 taps dispatched to a screen with 40 buttons over a full-screen listener.
void BM_ThousandHitTests(benchmark::State& state) {
    Scene* scene = fresh_scene();
    Layer* screen = scene->add_child(Layer::create());
    screen->set_scale_y(0.85f);
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        auto item = std::make_unique<MenuItem>();
        item->set_content_size({80, 80});
        // The callback keeps a reference to `hits`, a local, so the buttons must not be tapped
        // after this function returns. The reset() at the end comes while it still exists.
        item->set_callback([&hits](MenuItem*) { ++hits; });
        Menu* menu = screen->add_child(Menu::create(std::move(item)));
        // Eight columns by five rows: item 39 lands at x = 50 + 7 * 90 = 680, y = 100 + 4 * 180 =
        // 820.
        menu->set_position(float(50 + (i % 8) * 90), float(100 + (i / 8) * 180));
    }
    TouchListener l;
    l.on_began = [](Touch&) { return true; };
    EventDispatcher& events = engine::current_engine().event_dispatcher();
    events.add_touch_listener(screen, std::move(l));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Spreads the taps over the design area, the same points in each iteration: tap 100 is
            // at (628, 180).
            const Vec2 p{float((i * 37) % 768), float((i * 53) % 1024)};
            events.dispatch_touch(scene, TouchPhase::began, 0, p);
            // Ends touch 0 at the same point before the next tap begins with that id.
            events.dispatch_touch(scene, TouchPhase::ended, 0, p);
        }
    }
    benchmark::DoNotOptimize(hits);
    Director::instance().reset();
}
BENCHMARK(BM_ThousandHitTests);

// Building the draw list for a tree of 500 coloured nodes.
void BM_VisitFiveHundredNodes(benchmark::State& state) {
    Scene* scene = fresh_scene();
    Node* parent = scene;
    for (int i = 0; i < 500; ++i) {
        auto layer = ColorLayer::create({200, 100, 50, 255}, 20, 20);
        layer->set_position(float(i % 30) * 2.0f, float(i % 17) * 3.0f);
        Node* added = parent->add_child(std::move(layer), i % 3);
        // The last of each ten layers becomes the parent of the next ten, so the tree is 50 levels
        // deep: layer 9 holds layers 10 to 19.
        if (i % 10 == 9)
            parent = added;
    }
    DrawList list;
    for (auto _ : state) {
        list.clear();
        visit_tree(*scene, list);
        benchmark::DoNotOptimize(list.quad_count());
    }
    Director::instance().reset();
}
BENCHMARK(BM_VisitFiveHundredNodes);

} // namespace

// The benchmarks run in one engine context, as the game does.
int main(int argc, char** argv) {
    engine::Engine context;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
