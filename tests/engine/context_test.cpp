// The engine context's lifetime: made from a definition, destroyed in order, one at a time.
// This binary makes its own contexts (no ENGINE_CONTEXT).
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/random.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
        engine::current_engine().event_dispatcher().add_touch_listener(this, touch);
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
    // The sinks went with it: nothing writes into this test now.
    EXPECT_FALSE(engine::trace_enabled());
    const std::size_t lines = traced.size();
    engine::trace("after the end");
    EXPECT_EQ(traced.size(), lines);
}

struct RecordingApp : engine::Application {
    bool application_did_finish_launching() override { return true; }
    void application_did_enter_background() override {}
    void application_will_enter_foreground() override {}
    engine::EngineDef engine_def() const override { return {}; }
};

// Everything one context was given or gathered is gone with it: the next one, made in the
// same process, starts from its own definition alone.
TEST(EngineContext, TwoContextsOneAfterTheOtherShareNothing) {
    const TempFolder assets, writable;
    // One of the game's particle files, and one that does not parse.
    std::filesystem::copy_file(std::string(VELMORA_ASSET_DIR) + "/like.plist",
                               assets.file("burst.plist"));
    std::ofstream(assets.file("bad.plist")) << "not a plist";
    const auto reports = [](const std::vector<std::string>& log) {
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("bad particle file: bad.plist") != std::string::npos;
        });
    };
    std::vector<std::uint32_t> draws;
    std::vector<std::string> first_trace, first_log;
    RecordingApp app;
    {
        engine::EngineDef def;
        def.asset_dir = assets.path();
        def.writable_dir = writable.path();
        def.seed = 7;
        engine::Engine first(def);
        EXPECT_EQ(engine::Application::instance(), nullptr) << "made before the context";
        first.set_application(&app);
        EXPECT_EQ(engine::Application::instance(), &app);
        engine::set_trace_sink([&](const std::string& line) { first_trace.push_back(line); });
        engine::set_log_sink([&](const std::string& line) { first_log.push_back(line); });
        draws = {engine::random_u32(), engine::particle_random_u32()};
        auto system = engine::ParticleSystem::create("burst.plist");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(engine::ParticleSystem::create("bad.plist"), nullptr);
        EXPECT_EQ(engine::ParticleSystem::create("bad.plist"), nullptr);
        auto scene = engine::Scene::create();
        scene->add_child(std::move(system));
        first.director().run_with_scene(std::move(scene));
        first.director().main_loop(0.5f);
        EXPECT_GT(engine::ParticleSystem::live_particles(), 0u);
        EXPECT_EQ(engine::ParticleSystem::files_parsed(), 2u);
        EXPECT_EQ(reports(first_log), 1) << "the bad file, once";
    }
    const std::size_t traced = first_trace.size(), logged = first_log.size();

    engine::Engine second;
    EXPECT_EQ(engine::asset_dir(), engine::EngineDef().asset_dir);
    EXPECT_EQ(engine::writable_dir(), engine::EngineDef().writable_dir);
    EXPECT_EQ(engine::Application::instance(), nullptr);
    EXPECT_FALSE(engine::trace_enabled());
    EXPECT_EQ(engine::ParticleSystem::files_parsed(), 0u);
    EXPECT_EQ(engine::ParticleSystem::live_particles(), 0u);
    EXPECT_EQ(second.director().game_time(), 0.0);
    // The streams start from this definition's seed (1), not where the first left off.
    const std::vector<std::uint32_t> fresh = {engine::random_u32(), engine::particle_random_u32()};
    EXPECT_NE(fresh, draws);
    std::vector<std::string> second_log;
    engine::set_log_sink([&](const std::string& line) { second_log.push_back(line); });
    engine::set_asset_dir(assets.path());
    // The bad file is read and reported afresh, into this context's log only.
    EXPECT_EQ(engine::ParticleSystem::create("bad.plist"), nullptr);
    EXPECT_EQ(reports(second_log), 1);
    EXPECT_EQ(engine::ParticleSystem::files_parsed(), 1u);
    EXPECT_EQ(first_trace.size(), traced);
    EXPECT_EQ(first_log.size(), logged);
}

// The same seed gives the same streams in any context: the second context's draws are those
// of a first one made from the same definition.
TEST(EngineContext, StreamsComeFromTheDefinitionsSeed) {
    auto draws = [](std::uint64_t seed) {
        engine::EngineDef def;
        def.seed = seed;
        const engine::Engine context(def);
        return std::vector<std::uint32_t>{engine::random_u32(), engine::random_u32(),
                                          engine::particle_random_u32()};
    };
    const auto seven = draws(7);
    EXPECT_EQ(draws(7), seven);
    EXPECT_NE(draws(1), seven);
}

TEST(EngineContextDeathTest, OneAtATimeAndNoneIsAFaultOfTheCaller) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(engine::Director::instance(), "no engine context");
    EXPECT_DEATH(engine::audio(), "no engine context");
    EXPECT_DEATH(engine::set_trace_sink([](const std::string&) {}), "no engine context");
    EXPECT_DEATH(engine::random_u32(), "no engine context");
    EXPECT_DEATH(
        {
            engine::Engine first;
            engine::Engine second;
        },
        "a second engine context");
}

} // namespace
