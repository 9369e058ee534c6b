// velmora: the desktop host. A window where the mouse is the finger, Escape the back key and
// minimising going to the background; or headless, driven by a script or the tour.
#include "app/boot.h"
#include "bridge/jni_bridge.h"
#include "desktop/host.h"
#include "desktop/options.h"
#include "desktop/tour.h"
#include "engine/log.h"
#include "engine/picture_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool read_text(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "velmora: %s\n", why.c_str());
    return 1;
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
    if (options.headless && options.script_file.empty() && options.tour_dir.empty())
        return fail("--headless needs --script FILE or --tour DIR");

    std::string script;
    if (!options.script_file.empty() && !read_text(options.script_file, script))
        return fail("cannot read " + options.script_file);
    if (!options.tour_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.tour_dir, ec);
        if (ec)
            return fail("cannot create " + options.tour_dir);
        script = tour_script();
    }

    if (options.trace)
        engine::set_trace_sink([](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        });
    if (!options.java_classpath.empty() &&
        !velmora::jni::start_embedded_jvm(options.java_classpath, {}, &error))
        return fail(error);

    Host host;
    bool opened = false;
    BootOptions boot;
    boot.asset_dir = options.asset_dir;
    boot.writable_dir = options.writable_dir;
    boot.seed = options.seed;
    boot.before_launch = [&] { opened = open_host(host, options, &error); };
    boot_game(boot);

    int status = 0;
    if (!opened) {
        status = fail(error);
    } else if (!script.empty()) {
        if (!run_script(host, script, options.tour_dir, &error))
            status = fail(error);
    } else {
        run_window(host);
    }
    engine::PictureWriter::instance().wait_idle();
    // Shutting down is not part of the game's trace.
    engine::set_trace_sink({});
    shutdown_game();
    close_host(host);
    if (status == 0 && !options.tour_dir.empty())
        std::printf("velmora: the tour's pictures are in %s\n", options.tour_dir.c_str());
    return status;
}
