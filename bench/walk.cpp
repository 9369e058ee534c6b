// bench_walk: a scripted walk through every screen of the game, the way a child plays it:
// title, chooser, the spa's first tool, every makeup and dress-up category, the photo view's
// backgrounds and the camera. On the off-screen GLES context (frames back to back) or in a real
// window (frames paced to the animation interval, timed at every swap). Prints, per screen, the
// frame times (median, 99th percentile, largest), the draw calls and quads per frame; the cold
// start; the peak resident memory; the capture frame. Then it draws the busiest screen's quads
// three ways (side_by_side.cpp) and prints the ratios. Exits with 2 when the walk missed a
// screen or the picture.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c 0,1 bench_walk [--assets DIR]
//   DISPLAY=:N SDL_AUDIODRIVER=dummy taskset -c 0,1 bench_walk --window
//       [--draw-order]          also print each screen's draw calls by picture or atlas page
//       [--fresh-shader-cache]  start with an empty Mesa shader cache (a machine's first run)
//       [--brief]               one category and item per activity, no side-by-side run
//       [--frames FILE]         write every frame's time to FILE, one a line
#include "app/boot.h"
#include "dressup/Dressup_playarea.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/host.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/picture_writer.h"
#include "engine/sprite.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "spa/spa_screen_playarea.h"

#include "gles3_renderer.h"
#include "sdl2_platform.h"
#include "sdl_mixer_audio.h"
#include "sdl_ttf_text.h"
#include "side_by_side.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Milliseconds since the kernel started this process (its start time has a 10 ms grain).
double ms_since_process_start() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself contain spaces or parentheses, so the
    // search for its end runs from the back.
    const std::size_t paren = text.rfind(')');
    if (paren == std::string::npos)
        return -1;
    // Field 22 (starttime) counted from field 3, which follows the command name.
    const char* p = text.c_str() + paren + 2;
    unsigned long long start_ticks = 0;
    // Each round moves p past the next space, to the start of the next field. The number is read
    // when field 22 is reached; a text that runs out of spaces gives -1.
    for (int field = 3; field <= 22 && *p; ++field) {
        if (field == 22)
            start_ticks = std::strtoull(p, nullptr, 10);
        p = std::strchr(p, ' ');
        if (!p)
            return -1;
        ++p;
    }
    timespec now{};
    // The kernel counts the start time from boot with suspended time included, and this clock does
    // the same.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double now_ms = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    // Clock ticks become milliseconds: at 100 ticks a second, 12345 ticks are 123450 ms.
    return now_ms - double(start_ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Frame {
    std::string screen;
    double ms = 0;
    int draw_calls = 0, quads = 0;
    double rss_mb = 0; // resident memory after the frame
};

// The file counts in pages and its second number is the resident part: 10000 pages of 4096 bytes
// are about 39 MB.
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Frame times. Off-screen: from the end of one frame to the end of the next, GPU work
// included (glFinish), frames back to back. In a window: from one buffer swap to the next,
// paced to the animation interval as the host's window loop paces them.
class Recorder {
public:
    explicit Recorder(bool window) : window_(window) {}
    void start() { last_ = frame_start_ = Clock::now(); }
    void after_frame(engine::Platform& platform) {
        platform.swap_buffers();
        if (!window_)
            glFinish();
        const auto now = Clock::now();
        engine::Director& d = engine::Director::instance();
        Frame f;
        f.screen = d.running_screen() ? d.running_screen()->kind() : "none";
        f.ms = std::chrono::duration<double, std::milli>(now - last_).count();
        f.draw_calls = d.last_frame_stats().draw_calls;
        f.quads = d.last_frame_stats().quads;
        // Read every few frames: the file costs more than a quad.
        f.rss_mb = frames.size() % 8 == 0 || frames.empty() ? resident_mb() : frames.back().rss_mb;
        frames.push_back(f);
        last_ = now;
        if (window_) {
            const double rest = d.animation_interval() * 1000.0 - ms_since(frame_start_);
            if (rest > 2.0)
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(rest - 1.0));
            frame_start_ = Clock::now();
        }
    }
    std::vector<Frame> frames;

private:
    bool window_;
    Clock::time_point last_, frame_start_;
};

// Nearest-rank percentile of a list, which is taken by value because it gets sorted. An empty list
// gives 0. Of four values the median is the second, not the mean of the middle two.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // For 100 values and p = 0.99 the rank is 99, so index 98. With p = 0 the subtraction wraps
    // around, which is why the return line handles p <= 0 by itself.
    const std::size_t i = std::min(v.size() - 1, std::size_t(std::ceil(p * double(v.size()))) - 1);
    return v[p <= 0 ? 0 : i];
}

double median(const std::vector<double>& v) {
    return percentile(v, 0.5);
}

// Gives null when no screen runs or when it is of another type, so a step of the walk can test
// where it is before it touches members.
template <class Screen> Screen* running() {
    return dynamic_cast<Screen*>(engine::Director::instance().running_screen());
}

// Where a finger touches a sprite: the middle of where it is drawn.
engine::Vec2 finger_on(const engine::Node& n) {
    const engine::Size s = n.content_size();
    const engine::Rect seen = n.node_to_world().apply(engine::Rect(0, 0, s.width, s.height));
    return {seen.mid_x(), seen.mid_y()};
}

// Null counts as not on screen, so members that are not set can be passed directly. A box that
// lies wholly outside the design area fails as well.
bool on_screen(const engine::Node* n) {
    return n && n->bounding_box().intersects(engine::Rect(0, 0, 768, 1024));
}

// The scripted walk. Each step waits out the screen's locks and slides, as a child would.
// A brief walk still opens every screen and takes the picture, with one category and one item
// in each activity and a shorter rub.
class Walk {
public:
    Walk(engine::Driver& driver, bool brief) : d_(driver), brief_(brief) {}

    // Null is ignored, which lets the steps pass a screen's members without testing each one.
    void tap(const engine::Node* n) {
        if (!n)
            return;
        const engine::Vec2 p = finger_on(*n);
        d_.tap(p.x, p.y);
    }
    // The chooser squashes its layer to 0.85 about y 512.
    static float chooser_y(float y) { return 512.0f + (y - 512.0f) * 0.85f; }

    void title_to_chooser() {
        d_.advance(1.5);
        d_.tap(384, 247); // Play, where it is drawn
        d_.advance(1.0);
        d_.tap(700, chooser_y(220));
        d_.advance(0.7);
        d_.tap(70, chooser_y(220));
        d_.advance(0.7);
    }
    void open_activity(int page) {
        for (int i = 1; i < page; ++i) {
            d_.tap(700, chooser_y(220));
            d_.advance(0.7);
        }
        d_.tap(384, 650);
        d_.advance(1.6);
    }
    void back_to_chooser() {
        d_.key_back();
        d_.advance(1.0);
    }

    void spa() {
        auto* s = running<spa_screen_playarea>();
        if (!s || !s->tray_cream_1 || !s->character_sprite)
            return;
        // The first tool, picked up from the tray and rubbed over the face.
        const engine::Vec2 from = finger_on(*s->tray_cream_1);
        const engine::Rect face = s->character_sprite->bounding_box();
        const engine::Vec2 to{face.mid_x(), face.mid_y() + face.size.height * 0.15f};
        const int slide = brief_ ? 20 : 60, rub = brief_ ? 30 : 180;
        d_.down(from.x, from.y);
        d_.frame();
        for (int i = 1; i <= slide; ++i) {
            const float t = float(i) / float(slide);
            d_.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            d_.frame();
        }
        for (int i = 0; i < rub; ++i) {
            const float a = float(i) * 0.12f;
            d_.move(to.x + 90.0f * std::cos(a), to.y + 60.0f * std::sin(a));
            d_.frame();
        }
        d_.up(to.x, to.y);
        d_.advance(2.0);
    }

    void makeup() {
        using S = Makeup_screen_playarea;
        struct Category {
            engine::Sprite* S::*tool;
            engine::Sprite* (S::*thumbs)[11];
        };
        static constexpr Category kCategories[] = {
            {&S::lence_tool, &S::lence_thumb},       {&S::comb_tool, &S::hair_thumb},
            {&S::eye_lash_tool, &S::eye_lash_thumb}, {&S::eye_shadow_tool, &S::eye_shadow_thumb},
            {&S::lipstick_tool, &S::lip_thumb},      {&S::blusher_tool, &S::blusher_thumb},
            {&S::earing_tool, &S::earing_thumb},     {&S::neckless_tool, &S::neckless_thumb},
        };
        bool done[std::size(kCategories)] = {};
        for (int page = 0; page < 3; ++page) {
            S* s = running<S>();
            if (!s)
                return;
            for (std::size_t c = 0; c < std::size(kCategories); ++c) {
                engine::Sprite* tool = s->*kCategories[c].tool;
                if (done[c] || !on_screen(tool))
                    continue;
                done[c] = true;
                tap(tool);
                d_.advance(0.8);
                for (int item : items())
                    if (on_screen((s->*kCategories[c].thumbs)[item])) {
                        tap((s->*kCategories[c].thumbs)[item]);
                        d_.advance(1.2);
                    }
                if (brief_)
                    return;
            }
            tap(s->tool_bar_next_button);
            d_.advance(0.8);
        }
    }

    void dressup() {
        using S = Dressup_playarea;
        struct Category {
            engine::Sprite* S::*button;
            engine::Sprite* (S::*thumbs)[11];
        };
        static constexpr Category kCategories[] = {
            {&S::hair_button, &S::hair_thumb},         {&S::dress_button, &S::dress_thumb},
            {&S::earing_button, &S::earing_thumb},     {&S::neckless_button, &S::neckless_thumb},
            {&S::braclate_button, &S::braclate_thumb}, {&S::shoe_button, &S::shoe_thumb},
        };
        S* s = running<S>();
        if (!s)
            return;
        for (const Category& c : kCategories) {
            tap(s->*c.button);
            d_.advance(0.8);
            for (int item : items())
                if (on_screen((s->*c.thumbs)[item])) {
                    tap((s->*c.thumbs)[item]);
                    d_.advance(1.2);
                }
            if (brief_)
                break;
        }
        tap(s->finish_button);
        d_.advance(1.6);
    }

    // Frame indices: the camera press, the end of the frames that take the picture (the press,
    // whose tick captures, the release, the next two), and the end of the 1.5 s in which it is
    // read back and written.
    struct Capture {
        std::size_t first = 0, taken = 0, written = 0;
    };
    Capture photo(const Recorder& rec) {
        Capture c;
        auto* s = running<photo_view_playarea>();
        if (!s)
            return c;
        // Each change locks the screen's input for 0.8 s: the camera must wait it out.
        for (int i = 0; i < (brief_ ? 1 : 3); ++i) {
            tap(s->background_button);
            d_.advance(1.0);
        }
        c.first = rec.frames.size();
        tap(s->camera_button);
        d_.frame();
        d_.frame();
        c.taken = rec.frames.size();
        d_.advance(1.5);
        c.written = rec.frames.size();
        engine::PictureWriter::instance().wait_idle();
        d_.advance(0.5);
        return c;
    }

private:
    std::vector<int> items() const { return brief_ ? std::vector<int>{2} : std::vector<int>{2, 3}; }

    engine::Driver& d_;
    bool brief_;
};

// Names the pictures of every sprite and particle system under `node` by renderer handle.
void name_handles(const engine::Node& node, std::map<std::uint32_t, std::string>& names) {
    std::shared_ptr<engine::Texture> t;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        t = sprite->texture();
    else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        t = particles->texture();
    // Pictures on one atlas page share a handle, so the page's name is used when there is one.
    // emplace() keeps the first name found for a handle.
    if (t)
        names.emplace(t->handle, t->page ? t->page->name : t->name);
    for (const engine::Node* child : node.children())
        name_handles(*child, names);
}

// With --draw-order: the running screen's draw calls, by the picture (or page) each draws.
void print_draw_order() {
    const engine::Scene* scene = engine::Director::instance().running_scene();
    const engine::Node* screen = engine::Director::instance().running_screen();
    if (!scene || !screen)
        return;
    // The list is built afresh from the tree and nothing is drawn, so the frame statistics are not
    // touched.
    engine::DrawList list;
    engine::visit_tree(*scene, list);
    std::map<std::uint32_t, std::string> names;
    name_handles(*scene, names);
    std::printf("%s: %zu draw calls:", screen->kind(), list.commands().size());
    // A handle that belongs to no sprite or particle system in the tree is printed as a question
    // mark.
    for (const engine::DrawCommand& c : list.commands())
        std::printf(" [%s x%u]", names.count(c.texture) ? names[c.texture].c_str() : "?",
                    c.quad_count);
    std::printf("\n");
}

} // namespace

namespace {

struct Options {
    std::string assets = VELMORA_ASSET_DIR;
    bool draw_order = false;
    bool window = false;
    bool fresh_shader_cache = false;
    bool brief = false;
    std::string frames_file; // every frame's time, one a line, when set
};

// Every screen the walk opens; a walk that misses one measured something else.
constexpr const char* kWalkScreens[] = {"HelloWorld",          "level_screen",
                                        "spa_screen_playarea", "Makeup_screen_playarea",
                                        "Dressup_playarea",    "photo_view_playarea"};

// The saved picture is there and is the full 768 x 1024 capture.
bool capture_written(const std::string& folder) {
    std::ifstream file(folder + "/Image_Save.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    engine::Image picture;
    return !bytes.empty() && engine::decode_image(bytes.data(), bytes.size(), picture) &&
           picture.width == 768 && picture.height == 1024;
}

// With --frames: "INDEX SCREEN MS DRAW_CALLS" a frame, then where the capture's frames are.
void write_frames(const std::string& path, const std::vector<Frame>& frames,
                  const Walk::Capture& capture) {
    std::ofstream out(path);
    char line[160];
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %s %.2f %d\n", i, frames[i].screen.c_str(),
                      frames[i].ms, frames[i].draw_calls);
        out << line;
    }
    out << "capture press " << capture.first << " taken " << capture.taken << " written "
        << capture.written << "\n";
    if (!out)
        std::fprintf(stderr, "bench_walk: could not write %s\n", path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
            opt.assets = argv[++i];
        else if (std::strcmp(argv[i], "--draw-order") == 0)
            opt.draw_order = true;
        else if (std::strcmp(argv[i], "--window") == 0)
            opt.window = true;
        else if (std::strcmp(argv[i], "--fresh-shader-cache") == 0)
            opt.fresh_shader_cache = true;
        else if (std::strcmp(argv[i], "--brief") == 0)
            opt.brief = true;
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            opt.frames_file = argv[++i];
        else {
            std::fprintf(stderr, "bench_walk: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    auto show = [&] {
        if (opt.draw_order)
            print_draw_order();
    };
    const std::string tag = std::to_string(getpid());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string writable = (temp / ("velmora-walk-" + tag)).string();
    // A machine's first run: Mesa finds none of the game's shaders compiled.
    const std::string shader_cache = (temp / ("velmora-walk-shaders-" + tag)).string();
    if (opt.fresh_shader_cache)
        setenv("MESA_SHADER_CACHE_DIR", shader_cache.c_str(), 1);

    engine::Backends backends;
    bench::TapRenderer* renderer = nullptr; // backends.renderer
    BootOptions boot;
    boot.log_sink = [](const std::string&) {};
    boot.asset_dir = opt.assets;
    boot.writable_dir = writable;
    boot.before_launch = [&] {
        backends.platform = engine::make_sdl2_platform();
        engine::EngineDef def;
        def.width = 768;
        def.height = 1024;
        def.offscreen = !opt.window;
        def.vsync = opt.window;
        if (!backends.platform->open(def))
            return false;
        backends.platform->set_design_size({768, 1024});
        auto gles = engine::make_gles3_renderer(*backends.platform);
        if (!gles)
            return false;
        auto tap = std::make_unique<bench::TapRenderer>(std::move(gles));
        renderer = tap.get();
        backends.renderer = std::move(tap);
        backends.audio = engine::make_sdl_mixer_audio();
        backends.text = engine::make_sdl_ttf_text();
        backends.attach();
        return true;
    };
    if (!boot_game(boot)) {
        std::fprintf(stderr, opt.window ? "bench_walk: no window (DISPLAY?)\n"
                                        : "bench_walk: no off-screen GLES context "
                                          "(SDL_VIDEODRIVER=offscreen?)\n");
        return 1;
    }
    std::printf("%s, %s shader cache%s\n", opt.window ? "window" : "off-screen",
                opt.fresh_shader_cache ? "empty" : "warm", opt.brief ? ", brief walk" : "");

    Recorder rec(opt.window);
    engine::Driver::Hooks hooks;
    hooks.after_frame = [&] {
        rec.after_frame(*backends.platform);
        backends.follow_drawable();
    };
    engine::Driver driver(hooks);
    backends.follow_drawable();
    rec.start();
    driver.frame();
    const double cold_ms = ms_since_process_start();

    Walk walk(driver, opt.brief);
    driver.advance(0.5);
    show();
    walk.title_to_chooser();
    show();
    walk.open_activity(1);
    walk.spa();
    show();
    walk.back_to_chooser();
    walk.open_activity(2);
    walk.makeup();
    show();
    walk.back_to_chooser();
    walk.open_activity(3);
    walk.dressup();
    show();
    const Walk::Capture capture = walk.photo(rec);
    show();
    walk.back_to_chooser();
    walk.open_activity(4);
    driver.advance(1.0);
    show();

    // Per screen, in the order first seen.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const Frame*>> by_screen;
    for (const Frame& f : rec.frames) {
        if (!by_screen.count(f.screen))
            order.push_back(f.screen);
        by_screen[f.screen].push_back(&f);
    }
    std::printf("%-24s %7s %8s %8s %8s %6s %6s %7s %8s\n", "screen", "frames", "median", "p99",
                "largest", "calls", "max", "quads", "rss");
    std::string busiest;
    double busiest_median = -1;
    for (const std::string& screen : order) {
        std::vector<double> ms, calls, quads;
        int max_calls = 0;
        double rss = 0;
        for (const Frame* f : by_screen[screen]) {
            rss = std::max(rss, f->rss_mb);
            ms.push_back(f->ms);
            calls.push_back(f->draw_calls);
            quads.push_back(f->quads);
            max_calls = std::max(max_calls, f->draw_calls);
        }
        const double med = median(ms);
        std::printf("%-24s %7zu %6.2fms %6.2fms %6.2fms %6.0f %6d %7.0f %6.0fMB\n", screen.c_str(),
                    ms.size(), med, percentile(ms, 0.99), percentile(ms, 1.0), median(calls),
                    max_calls, median(quads), rss);
        if (screen != "HelloWorld" && med > busiest_median) {
            busiest_median = med;
            busiest = screen;
        }
    }
    std::vector<double> all;
    std::size_t largest_at = 0;
    for (std::size_t i = 0; i < rec.frames.size(); ++i) {
        all.push_back(rec.frames[i].ms);
        if (rec.frames[i].ms > rec.frames[largest_at].ms)
            largest_at = i;
    }
    auto largest_in = [&](std::size_t from, std::size_t to) {
        double ms = 0;
        for (std::size_t i = from; i < to && i < rec.frames.size(); ++i)
            ms = std::max(ms, rec.frames[i].ms);
        return ms;
    };
    const double capture_ms = largest_in(capture.first, capture.taken);
    const double written_ms = largest_in(capture.taken, capture.written);
    const double walk_median = median(all);
    if (!opt.frames_file.empty())
        write_frames(opt.frames_file, rec.frames, capture);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\nwalk: %zu frames, median %.2f ms, largest %.2f ms (%s, frame %zu) = %.2f x "
                "median\n",
                all.size(), walk_median, rec.frames[largest_at].ms,
                rec.frames[largest_at].screen.c_str(), largest_at,
                rec.frames[largest_at].ms / walk_median);
    int over_two = 0, over_33 = 0;
    for (std::size_t i = 0; i < rec.frames.size(); ++i) {
        over_two += rec.frames[i].ms > 2.0 * walk_median;
        over_33 += rec.frames[i].ms > 33.4;
        if (rec.frames[i].ms > 2.0 * walk_median)
            std::printf("over 2 x median: frame %zu, %s (after %s), %.2f ms\n", i,
                        rec.frames[i].screen.c_str(),
                        i > 0 ? rec.frames[i - 1].screen.c_str() : "start", rec.frames[i].ms);
    }
    std::printf("frames over 2 x median: %d, over 33.4 ms (two intervals): %d\n", over_two,
                over_33);
    std::printf("capture frame: %.2f ms = %.2f x median (press and capture, release, next two:",
                capture_ms, capture_ms / walk_median);
    for (std::size_t i = capture.first; i < capture.taken && i < rec.frames.size(); ++i)
        std::printf(" %.1f", rec.frames[i].ms);
    std::printf(" ms)\n");
    std::printf("largest frame while the picture is read back and written (1.5 s): %.2f ms = "
                "%.2f x median\n",
                written_ms, written_ms / walk_median);
    std::printf("cold start (process start to the first title frame): %.0f ms\n", cold_ms);
    std::printf("peak resident memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);

    int missing = 0;
    for (const char* screen : kWalkScreens)
        if (!by_screen.count(screen)) {
            std::printf("missing from the walk: %s\n", screen);
            ++missing;
        }
    if (!capture_written(writable)) {
        std::printf("missing from the walk: a 768 x 1024 Image_Save.png\n");
        ++missing;
    }

    // The busiest screen once more, its draw data kept for the side-by-side run.
    if (!busiest.empty() && !opt.brief) {
        if (busiest == "Makeup_screen_playarea" || busiest == "Dressup_playarea" ||
            busiest == "spa_screen_playarea" || busiest == "photo_view_playarea") {
            walk.back_to_chooser();
            const int page = busiest == "spa_screen_playarea"      ? 1
                             : busiest == "Makeup_screen_playarea" ? 2
                             : busiest == "Dressup_playarea"       ? 3
                                                                   : 4;
            walk.open_activity(page);
        }
        renderer->keep_next = true;
        driver.frame();
        print_side_by_side(busiest, side_by_side(*renderer, renderer->kept), busiest_median);
    }

    shutdown_game();
    backends.reset();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
    if (opt.fresh_shader_cache)
        std::filesystem::remove_all(shader_cache, ec);
    return missing == 0 ? 0 : 2;
}
