// The monkey through the whole game: thousands of random events over several seeds with every
// invariant holding, the same seed giving the same run, and the monkey's own checks catching
// the faults they are there for.
#include "app/globals.h"
#include "app/skeleton.h"
#include "desktop/monkey.h"
#include "engine/action.h"
#include "engine/files.h"
#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

using velmora::MonkeyOptions;
using velmora::MonkeyResult;
using velmora::test::Harness;
using velmora::test::HarnessOptions;

namespace {

// Builds a new harness for each call and gives it and the monkey the same seed. The prepare hook
// runs once the harness exists and before the first event, so it can change the game's state as
// well as the options, even the seed and event count already filled in.
MonkeyResult run(std::uint64_t seed, std::uint64_t events,
                 const std::function<void(Harness&, MonkeyOptions&)>& prepare = {}) {
    HarnessOptions ho;
    ho.seed = seed;
    Harness h(ho);
    MonkeyOptions options;
    options.seed = seed;
    options.events = events;
    // An empty std::function tests false, so a call without a hook runs the game unchanged.
    if (prepare)
        prepare(h, options);
    engine::Driver driver;
    return velmora::run_monkey(driver, options);
}

// 20,000 events over four seeds, each seed its own case: 5,000 events keeping every invariant,
// minutes of play (not a handful of frames), and every screen reached.
class MonkeySeed : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MonkeySeed, FiveThousandEventsKeepEveryInvariant) {
    const MonkeyResult r = run(GetParam(), 5000);
    EXPECT_TRUE(r.ok) << r.breach;
    EXPECT_EQ(r.events_run, 5000u);
    // 600 seconds over 5,000 events means an average of more than 0.12 seconds of play for each
    // event.
    EXPECT_GT(r.game_seconds, 600.0);
    const auto& kinds = velmora::screen_kinds();
    // Comparing whole sets fails both when a listed screen was not reached and when a visited one
    // is not in the list.
    EXPECT_EQ(r.screens_visited, std::set<std::string>(kinds.begin(), kinds.end()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& seed) {
                             // Makes the case names seed1 to seed4. GoogleTest needs these
                             // suffixes to be unique and made of letters, digits or underscores.
                             return "seed" + std::to_string(seed.param);
                         });

TEST(Monkey, OneSeedGivesOneRun) {
    const MonkeyResult a = run(11, 1000);
    const MonkeyResult b = run(11, 1000);
    // Ends the test here if the first run broke an invariant, before its figures are compared with
    // anything.
    ASSERT_TRUE(a.ok) << a.breach;
    EXPECT_EQ(a.screens_visited, b.screens_visited);
    // Compared exactly, with no tolerance: the same seed must add up the same time steps.
    EXPECT_EQ(a.game_seconds, b.game_seconds);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.trace_hash, b.trace_hash);
    // The hash does tell runs apart.
    EXPECT_NE(run(12, 1000).trace_hash, a.trace_hash);
}

// Stops a tray item's pulse every tick, after the spa's own step.
struct HintEraser : engine::Node {
    // Not owned, and read without a null check in update, so it must be set before the node is
    // scheduled.
    engine::Sprite* item = nullptr;
    void update(float) override { item->stop_all_actions(); }
};

// One fault to plant and the text its report must contain. Where that text begins with "event 0:"
// the breach must come at the first event; the other cases leave the event open.
struct Sabotage {
    const char* name;
    std::function<void(Harness&, MonkeyOptions&)> prepare;
    const char* breach;
};

TEST(Monkey, ReportsTheFirstBreachWithItsSeedAndEvent) {
    // Must outlive the loop below, because the path is held by reference here and in the lambda
    // that uses it.
    const velmora::test::TempFolder empty("velmora-monkey");
    const std::string& no_assets = empty.path();
    const Sabotage cases[] = {
        {"counter past its range", [](Harness&, MonkeyOptions&) { FullScreen_ad = 16; },
         "event 0: FullScreen_ad = 16"},
        {"pass count below 1", [](Harness&, MonkeyOptions&) { pass_hair_count = 0; },
         "event 0: pass_hair_count = 0"},
        {"a lock nobody ends",
         [](Harness&, MonkeyOptions& o) {
             velmora::set_dispatch(false);
             o.jump_every = 0;
         },
         "the event dispatch has been off since"},
        {"assets gone",
         [&no_assets](Harness&, MonkeyOptions& o) {
             engine::set_asset_dir(no_assets);
             o.jump_every = 1;
         },
         "missing asset:"},
        {"a foreign screen",
         [](Harness& h, MonkeyOptions& o) {
             auto scene = engine::Scene::create();
             scene->add_child(engine::Layer::create());
             h.run_scene(std::move(scene));
             o.jump_every = 0;
         },
         "event 0: the running screen Layer is none of the game's"},
        {"a page counter past its pages",
         [](Harness& h, MonkeyOptions& o) {
             h.open<spa_screen_playarea>()->tool_panel_page = 6;
             o.jump_every = 0;
         },
         "event 0: tool_panel_page = 6"},
        // A counter that lags behind the strip: the next due tool is left off screen.
        {"the due tool off the page shown",
         [](Harness& h, MonkeyOptions& o) {
             spa_screen_playarea* spa = h.open<spa_screen_playarea>();
             // The due tool is the one after this value: 3 makes tool 4 due, as the expected
             // message says.
             spa->tool_needto_use = 3;
             spa->tool_panel_page = 1;
             // Keeps the due tool's tray item pulsing, so that the missing hint is not a second
             // fault beside the wrong page.
             spa->tray_towel_1->run_action(engine::repeat_forever(engine::scale_to(0.5f, 0.9f)));
             o.jump_every = 0;
         },
         "tool 4 is due and its tray item lies off the page shown"},
        {"the due tool without its hint",
         [](Harness& h, MonkeyOptions& o) {
             spa_screen_playarea* spa = h.open<spa_screen_playarea>();
             auto eraser = std::make_unique<HintEraser>();
             // Set before the move below, which leaves this pointer empty.
             eraser->item = spa->tray_cream_1;
             spa->add_child(std::move(eraser), 0)->schedule_update();
             o.jump_every = 0;
         },
         "tool 1 is due, not in hand, and its tray item does not pulse"},
    };
    for (const Sabotage& c : cases) {
        SCOPED_TRACE(c.name);
        const MonkeyResult r = run(7, 400, c.prepare);
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.breach, ::testing::StartsWith("seed 7 event "));
        EXPECT_THAT(r.breach, ::testing::HasSubstr(c.breach));
        // A count below the 400 asked for shows that the run stopped at the breach instead of
        // playing on.
        EXPECT_LT(r.events_run, 400u);
    }
}

} // namespace
