// The whole game under faults: damaged assets, long churn of scenes and lifecycle trips, no
// JVM behind the bridge, and the faults the monkey has found.
#include "app/boot.h"
#include "app/globals.h"
#include "app/navigation.h"
#include "desktop/monkey.h"
#include "desktop/tour.h"
#include "dressup/Dressup_playarea.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/picture_writer.h"
#include "engine/plist.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/Description_screen.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

using velmora::test::Harness;
using velmora::test::HarnessOptions;
namespace fs = std::filesystem;

namespace {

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
            const engine::Rect b = velmora::test::drawn_box(*title->play_button);
            h.tap(b.mid_x(), b.mid_y());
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
        const engine::Vec2 p = velmora::test::drawn_middle(*chooser->next_button);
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

// Presses each button where it is drawn, `seconds` apart; the photo view stays.
void press_on_the_photo_view(Harness& h, photo_view_playarea* photo,
                             std::initializer_list<engine::Node*> buttons, double seconds) {
    for (engine::Node* button : buttons) {
        const engine::Vec2 p = velmora::test::drawn_middle(*button);
        h.tap(p.x, p.y);
        h.advance(seconds);
        ASSERT_EQ(h.running<photo_view_playarea>(), photo);
    }
}

// The photo view's camera, then both sharing buttons and the way back from its popup.
void share_from_the_popup(Harness& h) {
    open_activity(h, 4);
    auto* photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    const engine::Rect camera = photo->camera_button->bounding_box();
    h.tap(camera.mid_x(), camera.mid_y());
    h.advance(0.5);
    press_on_the_photo_view(h, photo, {photo->facebook_button, photo->twitter_button}, 0.3);
    if (::testing::Test::HasFatalFailure())
        return;
    const engine::Vec2 p = velmora::test::drawn_middle(*photo->level_button);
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
        press_everything(
            h, a.kind, taps_per_screen, [&] { open_activity(h, a.page); }, seen);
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
    const velmora::test::TempFolder folder("velmora-damaged");
    const std::string& dir = folder.path();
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
    h.boot(boot);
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
}

// --- every kind of damage -----------------------------------------------------------------

enum class Damage {
    empty,
    cut,
    garbage,
    wrong_format,
    huge_header,
    folder,
    fifo,
    link_out,
    hostile
};

// Files the tour and the walk read: a single image, an atlas page, a particle file, the font.
constexpr const char* kDamagedFiles[] = {"Background-1.png", "atlas-chooser-1.png",
                                         "ExplodingRing.plist", "fonts/Marker Felt.ttf"};

std::vector<std::uint8_t> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A PNG that is only a header claiming 60000 x 60000 pixels.
std::vector<std::uint8_t> huge_png_header() {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int shift = 24; shift >= 0; shift -= 8)
            v.push_back(std::uint8_t(x >> shift));
    };
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    be32(chunk, 60000);
    be32(chunk, 60000);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    be32(png, 13);
    png.insert(png.end(), chunk.begin(), chunk.end());
    be32(png, std::uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))));
    const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    png.insert(png.end(), std::begin(end), std::end(end));
    return png;
}

// Damages `name` in the folder `dir` (`outside` is a folder beside it); the names the game is
// then expected to report, one log line each.
std::vector<std::string> damage(const fs::path& dir, const fs::path& outside, const char* name,
                                Damage kind) {
    const fs::path path = dir / name;
    const std::vector<std::uint8_t> whole = read_all(path);
    const bool plist = path.extension() == ".plist";
    switch (kind) {
    case Damage::empty:
        write_all(path, {});
        break;
    case Damage::cut:
        write_all(path, {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 3)});
        break;
    case Damage::garbage: {
        std::mt19937 noise(7);
        std::vector<std::uint8_t> bytes(whole.size());
        for (std::uint8_t& b : bytes)
            b = std::uint8_t(noise());
        write_all(path, bytes);
        break;
    }
    case Damage::wrong_format: {
        const std::string other = plist ? "Background-2.png" : "like.plist";
        write_all(path, read_all(dir / other));
        break;
    }
    case Damage::huge_header:
        write_all(path, huge_png_header());
        break;
    case Damage::folder:
        fs::remove(path);
        fs::create_directory(path);
        break;
    case Damage::fifo:
        fs::remove(path);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Damage::link_out: {
        // A good file, but outside the folder.
        const fs::path target = outside / path.filename();
        write_all(target, whole);
        fs::remove(path);
        fs::create_symlink(target, path);
        break;
    }
    case Damage::hostile:
        if (!plist)
            return {}; // a picture has no names or numbers of its own: the table has
        write_all(path, [] {
            const std::string text = engine::write_plist([] {
                engine::PlistValue root;
                root.type = engine::PlistValue::Type::dict;
                auto number = [](double v) {
                    engine::PlistValue n;
                    n.type = engine::PlistValue::Type::real;
                    n.number = v;
                    return n;
                };
                root.entries = {{"maxParticles", number(1e9)},
                                {"duration", number(-1)},
                                {"particleLifespan", number(1e-6)},
                                {"startParticleSize", number(1e30)},
                                {"speed", number(1e30)}};
                engine::PlistValue texture;
                texture.type = engine::PlistValue::Type::string;
                texture.text = "../../../../../../etc/passwd";
                root.entries.emplace("textureFileName", texture);
                return root;
            }());
            return std::vector<std::uint8_t>(text.begin(), text.end());
        }());
        return {"passwd"}; // the texture it names, looked for in the folder only
    }
    return {name};
}

// The table's own hostile lines: pages named by paths out of the folder, numbers of six digits.
void append_hostile_table_lines(const fs::path& dir) {
    std::ofstream table(dir / "atlas.txt", std::ios::app);
    table << "../../../../etc/passwd\t../../../../etc/passwd\t0\t0\t999999\t999999\n"
          << "Background-1.png\t../../../../etc/passwd\t0\t0\t768\t1024\n"
          << "huge.png\thuge.png\t0\t0\t16384\t16384\n"
          << "main_bg.png\thuge.png\t0\t0\t768\t1024\n"
          << "-1\t\t-5\t99999999999\tnan\t1e9\n";
}

// The photo view's next background (the game's single files) and the camera.
void change_background_and_capture(Harness& h) {
    auto* photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    press_on_the_photo_view(h, photo, {photo->background_button, photo->camera_button}, 1.0);
    if (::testing::Test::HasFatalFailure())
        return;
    engine::PictureWriter::instance().wait_idle();
    EXPECT_TRUE(fs::exists(fs::path(h.writable_dir()) / "Image_Save.png"));
}

// Starts a fresh screen of the game's list and runs its first frame; the screen, or null when
// it did not come up.
engine::Node* open_screen(Harness& h, const velmora::ScreenEntry& screen) {
    h.run_scene(screen.factory());
    h.frame();
    engine::Node* running = engine::Director::instance().running_screen();
    return running && screen.name == std::string_view(running->kind()) ? running : nullptr;
}

// Boots the game on the asset folder `dir`, runs `play` and expects each name of `expected`
// reported once and nothing else.
template <class Play>
void expect_reports(const std::set<std::string>& expected, Play play, const fs::path& dir,
                    bool gl) {
    SCOPED_TRACE(gl ? "with pixels" : "without pixels");
    HarnessOptions options;
    options.start_app = false;
    options.gl = gl;
    Harness h(options);
    BootOptions boot;
    boot.asset_dir = dir.string();
    boot.writable_dir = h.writable_dir();
    h.boot(boot);
    h.frame();
    ASSERT_NE(h.running<HelloWorld>(), nullptr);
    play(h);
    if (::testing::Test::HasFatalFailure())
        return;
    std::map<std::string, int> reports;
    for (const std::string& body : h.bodies())
        if (std::string name = reported_name(body); !name.empty())
            ++reports[name];
    for (const std::string& name : expected)
        EXPECT_EQ(reports[name], 1) << name;
    for (const auto& [name, count] : reports)
        EXPECT_TRUE(expected.count(name)) << name << " is reported but intact";
}

TEST(Faults, EveryKindOfDamageIsReportedOnceAndTheGameGoesOn) {
    const struct {
        const char* what;
        Damage kind;
    } cases[] = {
        {"empty", Damage::empty},
        {"cut", Damage::cut},
        {"garbage", Damage::garbage},
        {"wrong format", Damage::wrong_format},
        {"huge header", Damage::huge_header},
        {"a folder", Damage::folder},
        {"a FIFO", Damage::fifo},
        {"a link out of the folder", Damage::link_out},
        {"hostile names and numbers", Damage::hostile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const velmora::test::TempFolder folder("velmora-damage");
        const std::string& root = folder.path();
        // Each run gets its own damaged copy: a bad file is reported once per folder.
        std::set<std::string> expected;
        auto damaged_copy = [&](const char* name) {
            const fs::path dir = fs::path(root) / name, outside = fs::path(root) / "outside";
            fs::copy(VELMORA_ASSET_DIR, dir, fs::copy_options::recursive);
            fs::create_directories(outside);
            expected.clear();
            for (const char* file : kDamagedFiles)
                for (const std::string& reported : damage(dir, outside, file, c.kind))
                    expected.insert(reported);
            if (c.kind == Damage::hostile)
                append_hostile_table_lines(dir);
            return dir;
        };
        // Without pixels: the tour (its pictures taken and let go), then a walk through every
        // screen, the photo view's next background and the capture.
        expect_reports(
            expected,
            [&](Harness& h) {
                std::string why;
                const auto tour = engine::parse_script(tour_script(), &why);
                ASSERT_TRUE(tour) << why;
                engine::Driver::Hooks hooks;
                hooks.screenshot = [](const std::string&) { return true; };
                engine::Driver driver(std::move(hooks));
                ASSERT_TRUE(driver.run(*tour, &why)) << why;
                std::set<std::string> seen = walk_every_screen(h, 3);
                if (::testing::Test::HasFatalFailure())
                    return;
                seen.insert("HelloWorld"); // where the tour began
                const auto& kinds = velmora::screen_kinds();
                EXPECT_EQ(seen, std::set<std::string>(kinds.begin(), kinds.end()));
                open_activity(h, 4);
                change_background_and_capture(h);
            },
            damaged_copy("without-pixels"), false);
        // With pixels (pages decoded, the capture read back): every screen once.
        expect_reports(
            expected,
            [&](Harness& h) {
                for (const velmora::ScreenEntry& screen : velmora::all_screens())
                    ASSERT_TRUE(open_screen(h, screen)) << screen.name << " did not come up";
                open_activity(h, 1); // the chooser's burst
                ASSERT_TRUE(h.open<photo_view_playarea>());
                change_background_and_capture(h);
            },
            damaged_copy("with-pixels"), true);
    }
}

// --- churn --------------------------------------------------------------------------------

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

TEST(Faults, TenThousandSceneChangesAndAThousandTripsToTheBackgroundKeepMemoryFlat) {
    const auto screens = velmora::all_screens();
    Harness h;
    engine::Director& director = engine::Director::instance();
    auto change = [&](int i) {
        director.replace_scene(screens[std::size_t(i) % screens.size()].factory());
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
    for (const char* method : {"java showFullAd", "java shareApp", "java moreGames", "java shareFb",
                               "java shareTwitter", "java AppLovin_FullAd"})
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
    const engine::Vec2 previous = velmora::test::drawn_middle(*chooser->previous_button);
    ASSERT_LT(previous.x, 0.0f);
    h.tap(previous.x, previous.y);
    h.advance(0.6);
    EXPECT_EQ(chooser->level_page, 0);
}

} // namespace
