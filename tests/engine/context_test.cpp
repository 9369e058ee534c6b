// The engine context's lifetime: made from a definition, destroyed in order, one at a time.
// This binary makes its own contexts (no ENGINE_CONTEXT).
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/menu.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using velmora::test::TempFolder;

// A screen that uses every service a node can: an action, a one-shot callback, a per-frame
// update, a touch listener, a key listener and a menu.
struct BusyLayer : engine::Layer {
    static std::unique_ptr<BusyLayer> create() { return create_screen<BusyLayer>(); }
    bool init() override {
        if (!engine::Layer::init())
            return false;
        set_keypad_enabled(true);
        run_action(engine::repeat_forever(engine::rotate_by(1.0f, 360.0f)));
        schedule_once(&BusyLayer::later, 60.0f);
        schedule_update();
        engine::TouchListener touch;
        touch.on_began = [](engine::Touch&) { return true; };
        engine::Director::instance().event_dispatcher().add_touch_listener(this, touch);
        add_child(engine::Menu::create());
        return true;
    }
    void later(float) {}
    void update(float) override {}
};

TEST(EngineContext, EndsItsScenesBeforeItsServicesAndWritesOutWhatIsQueued) {
    const TempFolder assets, writable;
    std::vector<std::string> traced;
    {
        engine::EngineDef def;
        def.design = {768, 1024};
        def.asset_dir = assets.path();
        def.writable_dir = writable.path();
        engine::Engine context(def);
        ASSERT_EQ(engine::Engine::current(), &context);
        EXPECT_EQ(engine::asset_dir(), assets.path());
        EXPECT_EQ(engine::writable_dir(), writable.path());
        EXPECT_EQ(engine::Director::instance().def().design, engine::Size(768, 1024));
        engine::set_trace_sink([&](const std::string& line) { traced.push_back(line); });

        engine::Director& director = context.director();
        auto scene = engine::Scene::create();
        scene->add_child(BusyLayer::create());
        director.run_with_scene(std::move(scene));
        director.main_loop(1.0f / 60.0f);
        // A scene waiting to run and a node retired in the frame go with the context too.
        auto next = engine::Scene::create();
        next->add_child(BusyLayer::create());
        director.replace_scene(std::move(next));
        // The last frame's picture is still queued when the context goes.
        context.picture_writer().submit(writable.file("Image_Save.png"),
                                        velmora::test::pattern_image(64, 64), true);
    }
    // Under the sanitizers a node that reached a destroyed service would have been reported.
    EXPECT_EQ(engine::Engine::current(), nullptr);
    const auto bytes = velmora::test::read_bytes(writable.file("Image_Save.png"));
    engine::Image image;
    ASSERT_TRUE(engine::decode_image(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.rgba, velmora::test::pattern_image(64, 64).rgba);
    // The sinks and folders are back to their defaults: nothing writes into this test now.
    EXPECT_FALSE(engine::trace_enabled());
    const std::size_t lines = traced.size();
    engine::trace("after the end");
    EXPECT_EQ(traced.size(), lines);
    EXPECT_EQ(engine::asset_dir(), engine::EngineDef().asset_dir);
    EXPECT_EQ(engine::writable_dir(), engine::EngineDef().writable_dir);
    // And the next context starts afresh.
    engine::Engine again;
    EXPECT_EQ(again.director().running_scene(), nullptr);
    EXPECT_EQ(again.director().game_time(), 0.0);
}

TEST(EngineContextDeathTest, OneAtATimeAndNoneIsAFaultOfTheCaller) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(engine::Director::instance(), "no engine context");
    EXPECT_DEATH(engine::audio(), "no engine context");
    EXPECT_DEATH(
        {
            engine::Engine first;
            engine::Engine second;
        },
        "a second engine context");
}

} // namespace
