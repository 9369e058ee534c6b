/*
 * Drives the director one frame at a time and checks what a frame does and in which order: a
 * pending scene is swapped in, queued input is delivered, timers and actions tick, the tree is
 * drawn, and removed nodes are freed at the end. Most tests build a scene, queue platform events,
 * call frame() and then read counters, trace lines or the frame's draw statistics. Others fill a
 * DrawList by hand or give labels a fake text rasterizer. Scenes, listeners and rasterizers often
 * point at a test's locals, so whatever holds such a pointer must be gone or unhooked before it is
 * used again.
 */
#include "fixture.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/picture_writer.h"
#include "engine/sprite.h"
#include "tests/support/temp_folder.h"

#include <filesystem>

#include <unistd.h>

using namespace engine;
using namespace engine::test;

namespace {

class DirectorTest : public EngineTest {};

// A screen that records its fate into counters that outlive it.
struct Screen : Layer {
    // This name is what the trace prints when the scene starts ("scene Screen"), so the expected
    // lines below depend on it.
    const char* kind() const override { return "Screen"; }
    // Must be set before the timer comes due, since tick() writes through it unchecked; freed may
    // stay null.
    int* fired = nullptr;
    bool* freed = nullptr;
    ~Screen() override {
        if (freed)
            *freed = true;
    }
    void tick(float) { ++*fired; }
};

// Builds a scene holding one Screen whose half-second timer counts into *fired and whose
// destructor sets *freed. Both targets must outlive the scene. The raw pointer s stays good after
// the return because the scene owns the screen.
std::unique_ptr<Scene> scene_with(int* fired, bool* freed) {
    auto scene = Scene::create();
    Screen* s = scene->add_child(Layer::create_screen<Screen>());
    s->fired = fired;
    s->freed = freed;
    s->schedule_once(&Screen::tick, 0.5f);
    return scene;
}

} // namespace

TEST_F(DirectorTest, SecondReplaceInOneFrameWinsAndTheOldSceneGoes) {
    int fired_a = 0, fired_b = 0, fired_c = 0;
    bool freed_a = false, freed_b = false, freed_c = false;
    run(scene_with(&fired_a, &freed_a));
    EXPECT_EQ(bodies(), (std::vector<std::string>{"scene Screen"}));
    // Ten frames fall short of the 0.5 s timer, so the first scene is replaced with its timer
    // still pending and fired_a must stay 0.
    frames(10);

    director().replace_scene(scene_with(&fired_b, &freed_b));
    director().replace_scene(scene_with(&fired_c, &freed_c));
    EXPECT_TRUE(freed_b) << "the first pending scene is destroyed unused";
    EXPECT_FALSE(freed_a) << "the running scene stays until the next frame";
    frame();
    EXPECT_TRUE(freed_a);
    EXPECT_FALSE(freed_c);
    // Well past 0.5 s: a timer left over from either discarded scene would have fired by now, and
    // the one-shot of the running scene has fired exactly once.
    frames(40);
    EXPECT_EQ(fired_a, 0) << "the old scene's timer was dropped";
    EXPECT_EQ(fired_b, 0);
    EXPECT_EQ(fired_c, 1);
    // One line each for the first and the third scene; the second never ran and so was never
    // traced.
    EXPECT_EQ(bodies().size(), 2u);
    // Wrapped in std::string so that the text is compared, not two char pointers.
    EXPECT_EQ(director().running_screen()->kind(), std::string("Screen"));
    // The screens point at this test's locals: they must go while those still live.
    director().reset();
    EXPECT_TRUE(freed_c);
}

TEST_F(DirectorTest, FrameDeliversInputBeforeTickingAndStopsWhenAnimationStops) {
    Scene* scene = run(Scene::create());
    std::vector<std::string> order;
    TouchListener l;
    l.on_began = [&](Touch&) {
        order.push_back("touch");
        return true;
    };
    engine::current_engine().event_dispatcher().add_touch_listener(scene, std::move(l));
    // With a delay of 0 the timer is due in the very next tick, which puts it in the same frame as
    // the queued touch and makes their order visible.
    scene->schedule_once_keyed(
        TimerKey{}, [&](float) { order.push_back("timer"); }, 0);
    PlatformEvent e;
    e.type = PlatformEvent::Type::touch_began;
    e.view = {10, 10};
    director().queue_input(e);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "timer"}));

    const double t = director().game_time();
    director().stop_animation();
    // Queued while the animation is stopped. The five frames that follow must neither deliver it
    // nor advance the clock, and it must not turn up after the restart either.
    director().queue_input(e);
    frames(5);
    EXPECT_EQ(director().game_time(), t);
    director().start_animation();
    frame();
    EXPECT_EQ(order.size(), 2u) << "input queued while stopped is dropped";
    // One step beyond t, not six: the stopped frames leave no time to catch up on.
    EXPECT_NEAR(director().game_time(), t + double(kDt), 1e-9);
}

TEST_F(DirectorTest, ATouchBeginningOutsideTheViewIsDroppedButItsMovesMayLeaveIt) {
    Scene* scene = run(Scene::create());
    std::vector<std::string> seen;
    TouchListener l;
    l.on_began = [&](Touch& t) {
        seen.push_back("began " + std::to_string(int(t.view.x)));
        return true;
    };
    l.on_moved = [&](Touch& t) { seen.push_back("moved " + std::to_string(int(t.view.x))); };
    l.on_ended = [&](Touch& t) { seen.push_back("ended " + std::to_string(int(t.view.x))); };
    engine::current_engine().event_dispatcher().add_touch_listener(scene, std::move(l));
    // Runs a frame for each event, so every event is handled before the next one is queued.
    auto send = [&](PlatformEvent::Type type, float x, float y) {
        PlatformEvent e;
        e.type = type;
        e.view = {x, y};
        director().queue_input(e);
        frame();
    };
    using T = PlatformEvent::Type;
    // One point past each edge of the 768 by 1024 view: x below 0, x above 768, y below 0 and y
    // above 1024.
    const struct { float x, y; } outside[] = {{-1, 500}, {769, 500}, {300, -0.5f}, {300, 1025}};
    for (const auto& p : outside) {
        send(T::touch_began, p.x, p.y);
        // The end of a dropped touch must be dropped as well, as no listener claimed its
        // beginning.
        send(T::touch_ended, p.x, p.y);
    }
    // The message after << is evaluated only on failure, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(seen.empty()) << seen.front();

    send(T::touch_began, 0, 1024); // the edges belong to the view
    // Once claimed, the touch keeps going to its claimer with its true position, even at negative
    // x.
    send(T::touch_moved, -40, 500);
    send(T::touch_ended, -50, 500);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0", "moved -40", "ended -50"}));
}

TEST_F(DirectorTest, FrameSwapsTheSceneBeforeInputAndTicksBeforeDrawing) {
    Scene* old_scene = run(Scene::create());
    std::vector<std::string> order;
    // The name is captured by value because the callback outlives this call; order is captured by
    // reference and belongs to the test.
    auto listen = [&](Node* owner, std::string name) {
        TouchListener l;
        l.on_began = [&order, name](Touch&) {
            order.push_back(name);
            return true;
        };
        engine::current_engine().event_dispatcher().add_touch_listener(owner, std::move(l));
    };
    listen(old_scene, "old");
    auto next = Scene::create();
    // Registered before the scene runs. Moving the unique_ptr into replace_scene leaves the node
    // at the same address, so the listener's owner stays valid.
    listen(next.get(), "new");
    // Parked off-screen; a 0 s move brings it in during the tick of the first frame.
    Node* parked = next->add_child(Sprite::create("same.png"));
    parked->set_position(1500, 500);
    parked->run_action(move_to(0, {300, 500}));
    director().replace_scene(std::move(next));
    PlatformEvent e;
    e.type = PlatformEvent::Type::touch_began;
    e.view = {10, 10};
    director().queue_input(e);
    frame();
    EXPECT_EQ(order, std::vector<std::string>{"new"}) << "input goes to the scene swapped in";
    // Drawing before the tick would find the sprite still at x 1500, outside the 768-wide view,
    // and count 0 quads.
    EXPECT_EQ(director().last_frame_stats().quads, 1) << "drawn where the tick moved it";
}

TEST_F(DirectorTest, DrawBatchesEqualTexturesAndCullsOffScreenQuads) {
    Scene* scene = run(Scene::create());
    for (float x : {100.0f, 200.0f, 300.0f})
        scene->add_child(Sprite::create("same.png"))->set_position(x, 500);
    scene->add_child(Sprite::create("same.png"))->set_position(1500, 500); // parked
    scene->add_child(ColorLayer::create({10, 20, 30, 40}, 50, 50));
    scene->add_child(Sprite::create("same.png"))->set_visible(false);
    frame();
    // Three sprites in view and the colour layer make 4 quads; the parked and the hidden sprite
    // add none. The sprites share one texture and so one draw call, and the colour layer needs a
    // second.
    EXPECT_EQ(director().last_frame_stats().quads, 4);
    EXPECT_EQ(director().last_frame_stats().draw_calls, 2);
}

TEST_F(DirectorTest, DrawListCarriesColourOpacityAndFlips) {
    DrawList list;
    list.set_view(Rect(0, 0, 768, 1024)); // the design area, as the director sets it
    Texture tex;
    tex.width = 10;
    tex.height = 20;
    tex.handle = 7;
    // The last two arguments flip x and y, so this image is flipped vertically only. It covers x 5
    // to 15 and y 5 to 25.
    list.add_image(tex, Affine::translation(5, 5), tex.size(), pack_rgba(1, 2, 3, 4), false, true);
    ASSERT_EQ(list.quad_count(), 1u);
    // Corners run bottom left, bottom right, top right, top left, hence index 2 for the top right.
    const Vertex& bl = list.vertices()[0];
    const Vertex& tr = list.vertices()[2];
    EXPECT_EQ(bl.x, 5.0f);
    EXPECT_EQ(tr.y, 25.0f);
    EXPECT_EQ(bl.v, 0.0f) << "flipped: the bottom shows the top row";
    EXPECT_EQ(tr.v, 1.0f);
    // Red sits in the lowest byte and alpha in the highest, so (1, 2, 3, 4) reads as 0x04030201.
    EXPECT_EQ(bl.rgba, 0x04030201u);
    EXPECT_EQ(list.commands()[0].texture, 7u);
    // Touching the view's edge still draws; wholly outside does not.
    const std::uint32_t opaque = pack_rgba(255, 255, 255, 255);
    // This image starts exactly on the right edge, at x 768, and is kept. The next one spans x
    // -10.5 to -0.5 and is dropped, which leaves 2 quads in all.
    list.add_image(tex, Affine::translation(768, 0), tex.size(), opaque);
    list.add_image(tex, Affine::translation(-10.5f, 0), tex.size(), opaque);
    EXPECT_EQ(list.quad_count(), 2u);
    EXPECT_EQ(list.commands().size(), 1u) << "same texture and blend: one draw call";

    // An atlas frame maps to its part of the page; flipping x swaps the sides.
    tex.frame = Rect(25, 50, 10, 20);
    tex.page_width = 100;
    tex.page_height = 200;
    // Empties the list so that vertices 0 to 3 below are those of the next image.
    list.clear();
    list.add_image(tex, Affine::identity(), tex.size(), opaque, true, false);
    const auto& v = list.vertices();
    EXPECT_FLOAT_EQ(v[0].u, 0.35f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.35f);
    EXPECT_FLOAT_EQ(v[3].v, 0.25f);
}

// A wholly transparent quad changes no pixel under a blend that weighs it by its opacity, so it
// is not drawn (a faded-out layer would cost the GPU its whole area); under a blend that adds
// its colour whatever its opacity, or with any corner showing, it is drawn.
TEST_F(DirectorTest, DrawListDropsOnlyQuadsThatChangeNoPixel) {
    constexpr std::uint32_t kOne = 1, kOneMinusSrcAlpha = 0x0303;
    const std::uint32_t clear = pack_rgba(255, 255, 255, 0);
    struct Case {
        const char* what;
        BlendFunc blend;
        std::uint32_t corner_alpha; // of the last corner; the others are transparent
        bool drawn;
    } cases[] = {
        {"transparent, normal blend", BlendFunc::normal(), 0, false},
        {"transparent, additive blend", BlendFunc::additive(), 0, false},
        {"transparent, premultiplied blend", {kOne, kOneMinusSrcAlpha}, 0, true},
        {"one corner showing", BlendFunc::normal(), 1, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        Vertex quad[4] = {
            {0, 0, 0, 1, clear}, {10, 0, 1, 1, clear}, {10, 10, 1, 0, clear}, {0, 10, 0, 0, clear}};
        // Only the last corner varies by case. An alpha of 1 out of 255 there is already enough to
        // keep the quad, so the check has to look at all four corners.
        quad[3].rgba = pack_rgba(255, 255, 255, std::uint8_t(c.corner_alpha));
        list.add_quad(0, c.blend, quad);
        EXPECT_EQ(list.quad_count(), c.drawn ? 1u : 0u) << c.what;
        // A dropped quad must not leave an empty draw command behind either.
        EXPECT_EQ(list.commands().size(), c.drawn ? 1u : 0u) << c.what;
    }
}

TEST_F(DirectorTest, RetiredNodesAreFreedAtTheEndOfTheFrame) {
    bool freed = false;
    struct Watched : Node {
        bool* freed;
        explicit Watched(bool* f) : freed(f) {}
        ~Watched() override { *freed = true; }
    };
    Scene* scene = run(Scene::create());
    Node* n = scene->add_child(std::make_unique<Watched>(&freed));
    // The node removes itself from inside its own timer. Freeing it at once would destroy it while
    // its callback is still running and leave n dangling for the next statement, so removal only
    // retires it until the end of the frame.
    n->schedule_once_keyed(
        TimerKey{},
        [n](float) {
            n->remove_from_parent();
            n->set_position(1, 1); // still ours until the frame ends
        },
        0);
    frame();
    EXPECT_TRUE(freed);
}

TEST_F(DirectorTest, LabelWithoutRasterizerEstimatesItsSize) {
    auto label = Label::create_with_ttf("Hello", "fonts/any.ttf", 20);
    // With no rasterizer the width is taken as 0.55 of the font size per character and the height
    // as 1.2 of it: "Hello" at 20 gives 55 by 24. Changing the text measures again, so "Hi" gives
    // 22.
    EXPECT_FLOAT_EQ(label->content_size().width, 5 * 0.55f * 20);
    EXPECT_FLOAT_EQ(label->content_size().height, 1.2f * 20);
    label->set_string("Hi");
    EXPECT_FLOAT_EQ(label->content_size().width, 2 * 0.55f * 20);
    EXPECT_EQ(label->dump_name(), "Hi");
}

TEST_F(DirectorTest, LabelTakesTheRenderedSize) {
    struct Fixed : TextRasterizer {
        std::string path;
        bool render(const std::string& font_path, float, const std::string& text,
                    Image& out) override {
            path = font_path;
            // Seven pixels per character and a fixed height of 13, so "abc" must come out as 21 by
            // 13, which the estimate for a missing rasterizer could not give.
            out.width = int(text.size()) * 7;
            out.height = 13;
            out.rgba.assign(std::size_t(out.width * out.height * 4), 255);
            return true;
        }
    } raster;
    engine::current_engine().set_text_rasterizer(&raster);
    auto label = Label::create_with_ttf("abc", "fonts/x.ttf", 20);
    EXPECT_EQ(label->content_size(), Size(21, 13));
    EXPECT_NE(raster.path.find("fonts/x.ttf"), std::string::npos);
    // The engine was given a pointer to a local, so it is taken back before raster goes out of
    // scope.
    engine::current_engine().set_text_rasterizer(nullptr);
}

TEST_F(DirectorTest, MissingFontLogsOnceAndGivesAnEmptyLabel) {
    struct Failing : TextRasterizer {
        bool render(const std::string&, float, const std::string&, Image&) override {
            return false;
        }
    } raster;
    engine::current_engine().set_text_rasterizer(&raster);
    auto a = Label::create_with_ttf("abc", "fonts/gone.ttf", 20);
    auto b = Label::create_with_ttf("def", "fonts/gone.ttf", 20);
    // A failed render gives a size of zero, not the estimate used when there is no rasterizer at
    // all.
    EXPECT_EQ(a->content_size(), Size(0, 0));
    EXPECT_EQ(b->content_size(), Size(0, 0));
    // Two labels ask for the same missing font, yet one line is logged.
    EXPECT_EQ(logged.size(), 1u);
    engine::current_engine().set_text_rasterizer(nullptr);
}

TEST_F(DirectorTest, FinishedPictureWritesAreTracedByTheFrame) {
    const velmora::test::TempFolder dir("velmora_director");
    Image image;
    image.width = image.height = 4;
    // 4 by 4 pixels at 4 bytes each make 64 bytes.
    image.rgba.assign(64, 200);
    const std::string path = dir.file("pic.png");
    PictureWriter::instance().submit(path, image, true);
    // The write has to be finished before the frame runs, or that frame might have nothing to
    // trace yet.
    PictureWriter::instance().wait_idle();
    frame();
    // The size is read back from the disk because the length of an encoded PNG is not known
    // beforehand.
    const auto bytes = std::filesystem::file_size(path);
    EXPECT_EQ(bodies(), (std::vector<std::string>{"file pic.png " + std::to_string(bytes)}));
}

TEST_F(DirectorTest, WindowSizeIsTheDesignResolution) {
    EXPECT_EQ(director().window_size(), Size(768, 1024));
    auto view = std::make_unique<View>("Velmora");
    view->set_design_resolution(640, 960, ResolutionPolicy::exact_fit);
    // The director takes ownership of the view. Its window size follows at once, and a layer
    // created afterwards fills the new size.
    director().set_view(std::move(view));
    EXPECT_EQ(director().window_size(), Size(640, 960));
    EXPECT_EQ(Layer::create()->content_size(), Size(640, 960));
}

// The frame's input step hands a finger lifted during a lock to its claimer once the lock has
// lifted, with no new input needed.
TEST_F(DirectorTest, AFingerLiftedDuringALockIsDeliveredInTheFrameAfterTheUnlock) {
    Scene* scene = run(Scene::create());
    std::vector<std::string> seen;
    TouchListener l;
    l.on_began = [&](Touch&) { return true; };
    l.on_ended = [&](Touch& t) { seen.push_back("ended " + std::to_string(int(t.view.x))); };
    engine::current_engine().event_dispatcher().add_touch_listener(scene, std::move(l));
    // Only queues the event; the test runs the frames itself to control which one handles it.
    auto send = [&](PlatformEvent::Type type, float x) {
        PlatformEvent e;
        e.type = type;
        e.view = {x, 500};
        director().queue_input(e);
    };
    send(PlatformEvent::Type::touch_began, 100);
    frame();
    // Taken after the touch was claimed, so the listener is still owed the end of that touch.
    engine::current_engine().event_dispatcher().lock(scene);
    scene->schedule_once_keyed(
        TimerKey{}, [](float) { engine::current_engine().event_dispatcher().set_enabled(true); },
        0.5f);
    send(PlatformEvent::Type::touch_ended, 140);
    // The 0.5 s timer comes due on the 30th frame, so 29 frames leave the lock in place with the
    // lifted finger held back.
    frames(29);
    EXPECT_TRUE(seen.empty()) << "locked";
    frame(); // the unlock runs in this frame's tick
    // Input is handled before the tick, so the frame that unlocks has already passed its input
    // step and the held touch arrives one frame later.
    frame();
    EXPECT_EQ(seen, std::vector<std::string>{"ended 140"});
    // The held touch must be handed over once and not repeated in later frames.
    frames(5);
    EXPECT_EQ(seen.size(), 1u);
}

// A handler that changes the screen and then, in the same touch, locks input: the old
// screen's unlock dies with it, and its lock goes too, so the new screen takes input.
TEST_F(DirectorTest, ALockTakenByTheOldScreenEndsWithTheScreenChange) {
    int fired = 0;
    bool freed = false;
    Scene* old_scene = run(Scene::create());
    Node* old_screen = old_scene->add_child(Layer::create());
    TouchListener l;
    l.on_began = [&](Touch&) {
        // The new scene is only pending here. The old screen lives until the next frame, so it can
        // still take a lock and schedule a timer below.
        director().replace_scene(scene_with(&fired, &freed));
        engine::current_engine().event_dispatcher().set_enabled(true); // the new screen's set-up
        engine::current_engine().event_dispatcher().lock(old_screen);
        // This timer never comes due: its node goes with the old scene one frame later, long
        // before 0.8 s. Unless the lock ended with its owner, input would stay off for good.
        old_screen->schedule_once_keyed(
            TimerKey{},
            [](float) { engine::current_engine().event_dispatcher().set_enabled(true); }, 0.8f);
        return true;
    };
    engine::current_engine().event_dispatcher().add_touch_listener(old_screen, std::move(l));
    PlatformEvent e;
    e.type = PlatformEvent::Type::touch_began;
    e.view = {10, 10};
    director().queue_input(e);
    frame();
    EXPECT_FALSE(engine::current_engine().event_dispatcher().is_enabled());
    // Leaves only the second frame's lines to compare: the lock is released first, then the new
    // scene starts.
    traced.clear();
    frame();
    EXPECT_TRUE(engine::current_engine().event_dispatcher().is_enabled());
    EXPECT_EQ(bodies(), (std::vector<std::string>{"dispatch on", "scene Screen"}));
    // The new screen writes to fired and freed, so it must be destroyed while these locals still
    // exist.
    director().reset();
}
