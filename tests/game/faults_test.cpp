// The whole game under faults: damaged assets, long churn of scenes and lifecycle trips, no
// JVM behind the bridge, and the faults the monkey has found.
#include "app/boot.h"
#include "app/globals.h"
#include "app/monkey.h"
#include "dressup/Dressup_playarea.h"
#include "engine/director.h"
#include "engine/log.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/Description_screen.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// A small quarantine, so that freed memory is reused and resident growth means a leak.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

using velmora::test::Harness;
using velmora::test::HarnessOptions;
namespace fs = std::filesystem;

namespace {

engine::Vec2 drawn_centre(const engine::Node* node) {
    const engine::Size s = node->content_size();
    return node->to_world_space({s.width / 2, s.height / 2});
}

bool is_game_screen(const engine::Node* screen) {
    const auto& kinds = velmora::screen_kinds();
    return screen && std::find(kinds.begin(), kinds.end(), screen->kind()) != kinds.end();
}

const char* running_kind() {
    const engine::Node* screen = engine::Director::instance().running_screen();
    return screen ? screen->kind() : "(none)";
}

// From wherever the walk stands to the chooser.
void open_chooser(Harness& h) {
    for (int attempt = 0; attempt < 4 && !h.running<level_screen>(); ++attempt) {
        h.advance(1.1); // past any lock
        if (auto* title = h.running<HelloWorld>()) {
            const engine::Rect b = title->play_button->bounding_box();
            h.tap(b.mid_x(), b.mid_y() - 30); // the title hit-tests 30 higher
        } else {
            h.key_back();
            h.frame(); // the new scene comes in at the next frame
        }
    }
    ASSERT_NE(h.running<level_screen>(), nullptr) << "stuck on " << running_kind();
}

// From wherever the walk stands to the activity of `page` (1 to 4).
void open_activity(Harness& h, int page) {
    open_chooser(h);
    for (int i = 1; i < page; ++i) {
        auto* chooser = h.running<level_screen>();
        ASSERT_NE(chooser, nullptr) << "left the chooser for " << running_kind();
        const engine::Vec2 p = drawn_centre(chooser->next_button);
        h.tap(p.x, p.y);
        h.advance(0.6);
    }
    auto* chooser = h.running<level_screen>();
    ASSERT_NE(chooser, nullptr) << "left the chooser for " << running_kind();
    ASSERT_EQ(chooser->level_page, page - 1);
    const engine::Rect b = chooser->level_picture[page]->bounding_box();
    const engine::Vec2 p = chooser->level_strip->to_world_space({b.mid_x(), b.mid_y()});
    h.tap(p.x, p.y);
    h.advance(1.1);
}

// Taps up to `limit` nodes drawn on the screen of `kind`, each where it is drawn and where the
// screen's own hit tests look for it, and opens the screen again whenever a tap has left it.
// `reopen` brings the walk back to the screen.
template <class Reopen>
void press_everything(Harness& h, const std::string& kind, std::size_t limit, Reopen reopen,
                      std::set<std::string>& seen) {
    // The makeup and dress-up screens hit-test touches in their upper half 44 higher.
    const bool corrected = kind == "Makeup_screen_playarea" || kind == "Dressup_playarea";
    for (std::size_t i = 0; i < limit; ++i) {
        for (bool where_drawn : {true, false}) {
            if (running_kind() != kind) {
                reopen();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            ASSERT_EQ(running_kind(), kind);
            const auto targets =
                velmora::visible_targets(*engine::Director::instance().running_scene());
            if (i >= targets.size())
                return;
            const engine::Rect r = where_drawn ? targets[i].drawn : targets[i].in_screen;
            float x = r.mid_x(), y = r.mid_y();
            if (!where_drawn && corrected && y - 44 >= 512)
                y -= 44;
            h.tap(x, y);
            h.advance(1.05);
            ASSERT_TRUE(is_game_screen(engine::Director::instance().running_screen()))
                << "after a tap at " << x << ", " << y << " on " << kind;
            seen.insert(running_kind());
        }
    }
}

constexpr struct {
    int page;
    const char* kind;
} kActivities[] = {
    {1, "spa_screen_playarea"},
    {2, "Makeup_screen_playarea"},
    {3, "Dressup_playarea"},
    {4, "photo_view_playarea"},
};

// The photo view's camera, then both sharing buttons and the way back from its popup.
void share_from_the_popup(Harness& h) {
    open_activity(h, 4);
    auto* photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    const engine::Rect camera = photo->camera_button->bounding_box();
    h.tap(camera.mid_x(), camera.mid_y());
    h.advance(0.5);
    for (engine::Node* button : {static_cast<engine::Node*>(photo->facebook_button),
                                 static_cast<engine::Node*>(photo->twitter_button)}) {
        const engine::Vec2 p = drawn_centre(button);
        h.tap(p.x, p.y);
        h.advance(0.3);
        ASSERT_EQ(h.running<photo_view_playarea>(), photo);
    }
    const engine::Vec2 p = drawn_centre(photo->level_button);
    h.tap(p.x, p.y);
    h.frame();
    EXPECT_NE(h.running<level_screen>(), nullptr);
}

// Title, chooser, every activity with `taps_per_screen` presses, the description screen; the
// screens seen on the way.
std::set<std::string> walk_every_screen(Harness& h, std::size_t taps_per_screen) {
    std::set<std::string> seen{running_kind()};
    for (const auto& a : kActivities) {
        open_activity(h, a.page);
        if (::testing::Test::HasFatalFailure())
            return seen;
        EXPECT_EQ(running_kind(), std::string(a.kind));
        seen.insert(running_kind());
        press_everything(h, a.kind, taps_per_screen, [&] { open_activity(h, a.page); }, seen);
        if (::testing::Test::HasFatalFailure())
            return seen;
        h.advance(1.1);
        h.key_back();
        h.frame();
        EXPECT_EQ(running_kind(), std::string("level_screen")) << "back from " << a.kind;
        seen.insert(running_kind());
    }
    share_from_the_popup(h);
    if (::testing::Test::HasFatalFailure())
        return seen;
    // Play cannot reach the description screen: open it directly.
    auto reopen = [&h] { h.run_scene(Description_screen::createScene()); };
    reopen();
    seen.insert(running_kind());
    press_everything(h, "Description_screen", taps_per_screen, reopen, seen);
    return seen;
}

std::string make_temp_dir(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// --- damaged assets ---------------------------------------------------------------------

// The name a log line reports, for "missing asset: NAME", "missing font: NAME" and
// "bad particle file: NAME: why".
std::string reported_name(const std::string& body) {
    for (const char* prefix :
         {"log missing asset: ", "log bad particle file: ", "log missing font: "}) {
        const std::string p = prefix;
        if (body.rfind(p, 0) == 0) {
            std::string rest = body.substr(p.size());
            if (p.find("particle") != std::string::npos)
                rest = rest.substr(0, rest.find(": "));
            return rest;
        }
    }
    return {};
}

TEST(Faults, ATenthOfTheAssetsDamagedLeavesEveryScreenWorking) {
    const std::string dir = make_temp_dir("velmora-damaged");
    ASSERT_FALSE(dir.empty());
    fs::copy(VELMORA_ASSET_DIR, dir, fs::copy_options::recursive);
    // A tenth of each kind of file (images, particles, sounds, the font), so that every loader
    // meets a bad file.
    std::map<std::string, std::vector<std::string>> by_kind;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().filename() != "manifest.txt")
            by_kind[entry.path().extension().string()].push_back(
                fs::relative(entry.path(), dir).string());
    std::mt19937_64 pick(20240611);
    std::vector<std::string> files;
    for (auto& [kind, names] : by_kind) {
        std::sort(names.begin(), names.end());
        std::shuffle(names.begin(), names.end(), pick);
        files.insert(files.end(), names.begin(),
                     names.begin() + std::ptrdiff_t((names.size() + 9) / 10));
    }
    // The chooser's burst, which every choice of the first page loads anew.
    if (std::find(files.begin(), files.end(), "ExplodingRing.plist") == files.end())
        files.insert(files.begin(), "ExplodingRing.plist");
    std::set<std::string> damaged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path path = fs::path(dir) / files[i];
        if (i % 2 == 0) {
            fs::remove(path);
        } else {
            fs::resize_file(path, fs::file_size(path) / 3);
        }
        damaged.insert(files[i]);
    }

    HarnessOptions options;
    options.start_app = false;
    Harness h(options);
    BootOptions boot;
    boot.asset_dir = dir;
    boot.writable_dir = h.writable_dir();
    boot_game(boot);
    h.frame();
    ASSERT_NE(h.running<HelloWorld>(), nullptr);

    const std::set<std::string> seen = walk_every_screen(h, 12);
    const auto& kinds = velmora::screen_kinds();
    EXPECT_EQ(seen, std::set<std::string>(kinds.begin(), kinds.end()));
    // The spa once more: the chooser's burst is looked for a second time.
    open_activity(h, 1);
    EXPECT_NE(h.running<spa_screen_playarea>(), nullptr);

    std::map<std::string, int> reports;
    for (const std::string& body : h.bodies())
        if (std::string name = reported_name(body); !name.empty())
            ++reports[name];
    EXPECT_FALSE(reports.empty());
    for (const auto& [name, count] : reports) {
        EXPECT_EQ(count, 1) << name << " reported " << count << " times";
        EXPECT_TRUE(damaged.count(name)) << name << " is reported but intact";
    }
    fs::remove_all(dir);
}

// --- churn --------------------------------------------------------------------------------

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

TEST(Faults, TenThousandSceneChangesAndAThousandTripsToTheBackgroundKeepMemoryFlat) {
    using Factory = std::unique_ptr<engine::Scene> (*)();
    constexpr Factory kScenes[] = {
        &HelloWorld::createScene,           &level_screen::createScene,
        &spa_screen_playarea::createScene,  &Makeup_screen_playarea::createScene,
        &Dressup_playarea::createScene,     &photo_view_playarea::createScene,
        &Description_screen::createScene,
    };
    Harness h;
    engine::Director& director = engine::Director::instance();
    auto change = [&](int i) {
        director.replace_scene(kScenes[i % std::size(kScenes)]());
        h.frame();
    };
    // A first round loads every texture the screens name and fills the sanitizer's quarantine.
    for (int i = 0; i < 350; ++i)
        change(i);
    // The harness keeps every trace line: that is the test's memory, not the game's.
    engine::set_trace_sink(nullptr);
    const std::size_t before = resident_bytes();
    for (int i = 0; i < 10000; ++i)
        change(i);
    for (int i = 0; i < 1000; ++i) {
        h.background();
        h.foreground();
    }
    const std::size_t after = resident_bytes();
    const double growth_mb = (double(after) - double(before)) / (1024.0 * 1024.0);
    std::printf("resident memory: %.1f MB before, %.1f MB after (%+.1f MB)\n",
                double(before) / (1024.0 * 1024.0), double(after) / (1024.0 * 1024.0), growth_mb);
    RecordProperty("resident_growth_kb", int(growth_mb * 1024));
    EXPECT_LT(growth_mb, 4.0);
    EXPECT_TRUE(is_game_screen(director.running_screen()));
    // The game still plays after the churn.
    h.run_scene(HelloWorld::createScene());
    open_activity(h, 3);
    EXPECT_NE(h.running<Dressup_playarea>(), nullptr);
}

// --- no JVM ---------------------------------------------------------------------------------

TEST(Faults, WithoutAJvmEveryButtonOfEveryScreenStillWorks) {
    Harness h;
    const std::set<std::string> seen = walk_every_screen(h, 150);
    const auto& kinds = velmora::screen_kinds();
    EXPECT_EQ(seen, std::set<std::string>(kinds.begin(), kinds.end()));
    // The bridge was asked and found nothing to call, and the game carried on.
    const auto calls = h.find(" java ");
    EXPECT_FALSE(calls.empty());
    for (const std::string& call : calls)
        EXPECT_THAT(call, ::testing::EndsWith(" missing"));
    for (const char* method : {"java showFullAd", "java shareApp", "java moreGames",
                               "java shareFb", "java shareTwitter", "java AppLovin_FullAd"})
        EXPECT_FALSE(h.find(method).empty()) << method;
    EXPECT_FALSE(h.saw_missing_asset());
}

// --- found by the monkey --------------------------------------------------------------------

// A fresh chooser parks Previous at (-70, 220): out of sight, but close enough to the left edge
// that a touch beginning just off the screen turns the strip to a page before the first.
TEST(Faults, ATouchOffTheLeftEdgeOfAFreshChooserKeepsTheFirstPage) {
    Harness h;
    open_chooser(h);
    auto* chooser = h.running<level_screen>();
    ASSERT_NE(chooser, nullptr);
    const engine::Vec2 previous = drawn_centre(chooser->previous_button);
    ASSERT_LT(previous.x, 0.0f);
    h.tap(previous.x, previous.y);
    h.advance(0.6);
    EXPECT_EQ(chooser->level_page, 0);
}

} // namespace
