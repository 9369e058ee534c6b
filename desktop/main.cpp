// velmora: the desktop host. A window where the mouse is the finger, Escape the back key and
// minimising going to the background; or headless, driven by a script or the tour.
#include "app/boot.h"
#include "bridge/stand_in.h"
#include "desktop/desktop_activity.h"
#include "desktop/embedded_jvm.h"
#include "desktop/host.h"
#include "desktop/monkey.h"
#include "desktop/options.h"
#include "desktop/tour.h"
#include "engine/driver.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_writer.h"

#include "message_box.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// A script is a regular file, not empty, of at most kScriptMaxBytes; false with the reason.
bool read_script(const std::string& path, std::string& out, std::string& why) {
    std::vector<std::uint8_t> bytes;
    engine::ReadError error = engine::ReadError::none;
    if (!engine::read_file(path, bytes, engine::kScriptMaxBytes, &error)) {
        why = "cannot read the script " + engine::quote_word(path, engine::kQuotedPathChars) +
              ": " +
              (error == engine::ReadError::too_large
                   ? "over " + std::to_string(engine::kScriptMaxBytes) + " bytes"
                   : std::string(engine::describe(error)));
        return false;
    }
    if (bytes.empty()) {
        why = "the script " + engine::quote_word(path, engine::kQuotedPathChars) + " is empty";
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Returns the exit status, so a caller can report and leave in one expression. Status 2 is kept
// for a command line that does not parse.
int fail(const std::string& why) {
    std::fprintf(stderr, "velmora: %s\n", why.c_str());
    return 1;
}

// The monkey through the running game; prints its summary line.
int run_monkey(Host& host, const HostOptions& options,
               const std::function<void(const std::string&)>& print_trace) {
    velmora::MonkeyOptions monkey;
    monkey.seed = options.monkey_seed;
    monkey.events = options.monkey_events;
    if (options.trace)
        monkey.trace_sink = print_trace;
    engine::Driver::Hooks hooks;
    hooks.stop = [] { return interrupt_signal() != 0; };
    hooks.after_frame = [&host] { host.backends.present(); };
    engine::Driver driver(std::move(hooks));
    host.backends.follow_drawable();
    const velmora::MonkeyResult r = velmora::run_monkey(driver, monkey);
    std::string screens;
    for (const std::string& s : r.screens_visited)
        screens += (screens.empty() ? "" : " ") + s;
    std::printf("velmora: monkey seed %llu: %llu events, %zu screens (%s), %.1f s of game time\n",
                static_cast<unsigned long long>(monkey.seed),
                static_cast<unsigned long long>(r.events_run), r.screens_visited.size(),
                screens.c_str(), r.game_seconds);
    return r.ok ? 0 : fail(r.breach);
}

bool write_tour_sheets(Host& host, const std::string& dir, std::string* error) {
    if (!host.has_pixels) {
        *error = "the contact sheets need a GL context";
        return false;
    }
    host.backends.follow_drawable();
    return write_contact_sheets(
        *host.backends.renderer, [&host] { host.backends.present(); }, dir, error,
        [] { return interrupt_signal() != 0; });
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(host_usage(), stdout);
            return 0;
        }
    std::string error;
    auto parsed = parse_host_options(argc - 1, argv + 1, &error);
    if (!parsed) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), host_usage());
        return 2;
    }
    const HostOptions& options = *parsed;
    if (options.headless && options.script_file.empty() && options.tour_dir.empty() &&
        !options.monkey)
        return fail("--headless needs --script FILE, --tour DIR or --monkey SEED");

    std::error_code missing;
    if (!std::filesystem::is_directory(options.asset_dir, missing))
        return fail("no asset folder at " +
                    engine::quote_word(options.asset_dir, engine::kQuotedPathChars));
    std::string script;
    if (!options.script_file.empty() && !read_script(options.script_file, script, error))
        return fail(error);
    if (!options.tour_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.tour_dir, ec);
        if (ec)
            return fail("cannot create " +
                        engine::quote_word(options.tour_dir, engine::kQuotedPathChars));
        script = tour_script();
    }

    // Without a folder of its own the run writes into a temporary one, gone at exit: a headless
    // run must not touch the game's real data, nor a window with no usable home its working
    // folder.
    HostOptions run_options = options;
    TemporaryFolder temporary;
    if (run_options.writable_dir.empty()) {
        if (!temporary.make(&error))
            return fail(error);
        run_options.writable_dir = temporary.path();
        if (!options.headless)
            std::fprintf(stderr,
                         "velmora: no data folder (HOME is not set to an absolute folder): the "
                         "picture is kept in %s until the game ends\n",
                         temporary.path().c_str());
    }
    catch_interrupts();

    auto print_trace = [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    };
    // -Xrs: the JVM leaves SIGINT and SIGTERM to the host, which ends the run in order.
    if (!options.java_classpath.empty() &&
        !velmora::jni::start_embedded_jvm(options.java_classpath, {"-Xrs"}, &error))
        return fail(error);
    // Without a JVM the host answers the activity's calls itself; a dialog needs the window.
    DesktopActivity activity;
    if (options.java_classpath.empty()) {
        if (!options.headless)
            // A signal while the box waits answers No: the run then ends at its next frame.
            activity.ask = [](const std::string& q) {
                return engine::ask_yes_no("Velmora", q, [] { return interrupt_signal() != 0; });
            };
        activity.quit = engine::request_quit;
        activity.writable_dir = run_options.writable_dir;
        // Headless shares only say what they would have done.
        activity.saves_copies = !options.headless;
        velmora::set_activity_stand_in(
            [&activity](const char* method) { answer_activity_call(activity, method); });
    }

    Host host;
    BootOptions boot;
    boot.asset_dir = options.asset_dir;
    boot.writable_dir = run_options.writable_dir;
    boot.seed = options.seed;
    if (options.trace)
        boot.trace_sink = print_trace;
    boot.before_launch = [&] { return open_host(host, options, &error); };
    const bool opened = boot_game(boot);

    int status = 0;
    if (!opened) {
        status = fail(error);
    } else if (options.monkey) {
        status = run_monkey(host, options, print_trace);
    } else if (!options.script_file.empty() || !options.tour_dir.empty()) {
        if (!run_script(host, script, options.tour_dir, &error))
            status = fail(error);
        else if (!options.tour_dir.empty() && !write_tour_sheets(host, options.tour_dir, &error))
            status = fail(error);
    } else {
        run_window(host);
    }
    engine::PictureWriter::instance().wait_idle();
    // Shutting down is not part of the game's trace.
    engine::set_trace_sink({});
    velmora::set_activity_stand_in({});
    shutdown_game();
    close_host(host);
    temporary.remove();
    if (const int signal = interrupt_signal(); signal != 0) {
        std::fprintf(stderr, "velmora: interrupted (%s)\n", strsignal(signal));
        return 128 + signal;
    }
    if (status == 0 && !options.tour_dir.empty())
        std::printf("velmora: the tour's pictures are in %s\n", options.tour_dir.c_str());
    return status;
}
