/*
 * Turns the host program's argument list into a HostOptions, or into a reason why it cannot.
 * parse_host_options walks the arguments once from left to right, with parse_int and parse_size
 * checking the numbers, then refuses combinations that exclude each other and lets complete fill
 * in what is still unset. That order matters, because complete switches headless on for a tour,
 * and the default size and writable folder depend on that flag.
 */
#include "desktop/options.h"

#include "engine/files.h"
#include "engine/log.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// The whole text must be consumed, so "12x", "+5", " 7" and an empty string all fail, as does a
// number too large for long long. Both ends of the range are allowed, and `out` changes only on
// success.
bool parse_int(std::string_view text, long long min, long long max, long long& out) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" fails because parse_int
// cannot consume all of "480x2". `w` and `h` are written only once both sides have passed.
bool parse_size(std::string_view text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    long long pw = 0, ph = 0;
    if (!parse_int(text.substr(0, x), 1, kMaxHostSide, pw) ||
        !parse_int(text.substr(x + 1), 1, kMaxHostSide, ph))
        return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// Defaults that depend on the mode, once every option is known.
void complete(HostOptions& o) {
    // Must come first, since the defaults below read headless: a tour without --size gets 768 by
    // 1024, not 576 by 768.
    if (!o.tour_dir.empty()) {
        o.headless = true;
        o.render_gl = true;
    }
    // Zero can only mean that --size was absent, as parse_size accepts no side below 1.
    if (o.width == 0)
        o.width = o.headless ? 768 : 576;
    if (o.height == 0)
        o.height = o.headless ? 1024 : 768;
    if (o.asset_dir.empty())
        o.asset_dir = VELMORA_ASSET_DIR;
    // A headless run writes only where it is told: without --writable (or the tour's folder)
    // the host gives it a fresh temporary folder, as it does a window with no usable home.
    if (o.writable_dir.empty() && !o.tour_dir.empty())
        o.writable_dir = o.tour_dir;
    else if (o.writable_dir.empty() && !o.headless)
        o.writable_dir = engine::default_writable_dir("velmora");
}

} // namespace

std::optional<HostOptions> parse_host_options(int argc, const char* const* argv,
                                              std::string* error) {
    HostOptions o;
    // Every failure returns through here, so a caller that does not want the reason may pass a
    // null `error`.
    auto fail = [error](std::string why) -> std::optional<HostOptions> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // Index 0 is already an option, so the caller must leave the program name out. Options are
    // matched as whole words ("--seed=5" is unknown), and a repeated one overwrites its earlier
    // value.
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. An empty value counts as missing, because empty strings in HostOptions stand for
        // "not given".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--assets") {
            if (!value(o.asset_dir))
                return fail("--assets needs a folder");
        } else if (arg == "--writable") {
            if (!value(o.writable_dir))
                return fail("--writable needs a folder");
        } else if (arg == "--render") {
            if (!value(v) || v != "gl")
                return fail("--render takes only \"gl\"");
            o.render_gl = true;
        } else if (arg == "--size") {
            if (!value(v) || !parse_size(v, o.width, o.height))
                return fail("--size needs WxH, each side 1 to " + std::to_string(kMaxHostSide));
        } else if (arg == "--script") {
            if (!value(o.script_file))
                return fail("--script needs a file");
        } else if (arg == "--seed") {
            long long seed = 0;
            // parse_int works on signed numbers, so the upper half of the unsigned 64-bit range is
            // refused.
            if (!value(v) || !parse_int(v, 0, INT64_MAX, seed))
                return fail("--seed needs a whole number");
            o.seed = std::uint64_t(seed);
        } else if (arg == "--java-classpath") {
            if (!value(o.java_classpath))
                return fail("--java-classpath needs a folder");
        } else if (arg == "--monkey") {
            long long seed = 0;
            if (!value(v) || !parse_int(v, 0, INT64_MAX, seed))
                return fail("--monkey needs a seed (a whole number)");
            o.monkey = true;
            o.monkey_seed = std::uint64_t(seed);
        } else if (arg == "--events") {
            long long events = 0;
            if (!value(v) || !parse_int(v, 1, INT64_MAX, events))
                return fail("--events needs a whole number of at least 1");
            o.monkey_events = std::uint64_t(events);
        } else if (arg == "--tour") {
            if (!value(o.tour_dir))
                return fail("--tour needs a folder");
        } else {
            return fail("unknown option " + engine::quote_word(arg));
        }
    }
    // Checked after the loop so that the order of the options does not matter. A tour is let
    // through because complete has not yet switched headless on for it.
    if (o.render_gl && !o.headless && o.tour_dir.empty())
        return fail("--render gl goes with --headless");
    // Each mode counts as 0 or 1, so a sum above 1 means that at least two were asked for.
    if (int(!o.script_file.empty()) + int(!o.tour_dir.empty()) + int(o.monkey) > 1)
        return fail("--script, --tour and --monkey cannot run together");
    complete(o);
    return o;
}

// The defaults quoted here are plain text: the 10000 for --events repeats the initial value of
// monkey_events and has to be changed along with it.
const char* host_usage() {
    return "usage: velmora [options]\n"
           "  --assets DIR           asset folder (default: the build's generated assets)\n"
           "  --writable DIR         where Image_Save.png goes (default $XDG_DATA_HOME/velmora;\n"
           "                         headless: a temporary folder removed at exit)\n"
           "  --headless             no window: null renderer and null audio\n"
           "  --render gl            with --headless: real GLES on an off-screen context\n"
           "  --size WxH             window or off-screen size\n"
           "  --script FILE          run the script, then exit\n"
           "  --trace                print the trace to standard output\n"
           "  --seed N               seed the random source\n"
           "  --java-classpath DIR   start an embedded JVM with the activity class there\n"
           "  --tour DIR             headless walk through every screen, screenshots and the\n"
           "                         contact sheets of every category into DIR\n"
           "  --monkey SEED          send a seeded stream of random events, checking invariants\n"
           "  --events N             how many events the monkey sends (default 10000)\n";
}
