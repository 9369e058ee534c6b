/*
 * Chooses the backends that fit the command line, attaches them, and runs the game in a real-time
 * window loop or through the script driver. open_host() has to succeed before either loop, since
 * both present through the backends it made. Headless without GL gets the null platform and no
 * renderer, so has_pixels stays false and scripted screenshots are refused.
 */
#include "desktop/host.h"

#include "engine/director.h"
#include "engine/driver.h"
#include "engine/log.h"
#include "engine/null_backends.h"

#include "gles3_renderer.h"
#include "screenshot.h"
#include "sdl2_platform.h"
#include "sdl_mixer_audio.h"
#include "sdl_ttf_text.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The game's definition, with the window's size and kind from the command line.
engine::EngineDef window_def(const HostOptions& options) {
    engine::EngineDef def = engine::Director::instance().def();
    def.width = options.width;
    def.height = options.height;
    def.offscreen = options.headless;
    return def;
}

bool uses_gl(const HostOptions& options) {
    return !options.headless || options.render_gl;
}

} // namespace

// On failure the backends made so far stay in the host, for close_host() to reset. The platform is
// opened before the renderer is built, because the renderer is made from it.
bool open_host(Host& host, const HostOptions& options, std::string* error) {
    engine::Backends& b = host.backends;
    b.platform = uses_gl(options) ? engine::make_sdl2_platform() : engine::make_null_platform();
    if (!b.platform->open(window_def(options))) {
        *error = options.headless ? "cannot open an off-screen GL context" : "cannot open a window";
        return false;
    }
    if (uses_gl(options)) {
        b.renderer = engine::make_gles3_renderer(*b.platform);
        if (!b.renderer) {
            *error = "cannot start the GLES 3 renderer";
            return false;
        }
        host.has_pixels = true;
    }
    if (!options.headless)
        b.audio = engine::make_sdl_mixer_audio();
    b.text = engine::make_sdl_ttf_text();
    b.attach();
    return true;
}

void close_host(Host& host) {
    host.backends.reset();
}

void run_window(Host& host) {
    const engine::Director& director = engine::Director::instance();
    engine::RealTimeLoop loop(host.backends);
    while (loop.frame()) {
        host.backends.platform->swap_buffers();
        // Without vsync (or while in the background) keep to the animation interval.
        const double spent = host.backends.platform->seconds() - loop.frame_start();
        const double rest = director.animation_interval() - spent;
        // Sleeps 1 ms short of the remainder, since a sleep may overrun, and skips remainders of 2
        // ms or less. With an interval of 16.7 ms and 5 ms spent, 11.7 ms remain and the sleep
        // asks for 10.7 ms.
        if (rest > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(rest - 0.001));
    }
}

bool run_script(Host& host, const std::string& script, const std::string& screenshot_dir,
                std::string* error) {
    auto commands = engine::parse_script(script, error);
    if (!commands)
        return false;
    engine::Driver::Hooks hooks;
    // The hooks hold references to the host and the folder name, which is fine because the driver
    // that owns them ends with this function.
    hooks.after_frame = [&host] { host.backends.present(); };
    hooks.screenshot = [&host, &screenshot_dir](const std::string& file) {
        if (!host.has_pixels) {
            engine::log("screenshot %s needs --render gl or a window", file.c_str());
            return false;
        }
        std::string path = screenshot_dir.empty() ? file : screenshot_dir + "/" + file;
        return engine::save_screenshot(*host.backends.renderer, path);
    };
    hooks.print = [](const std::string& text) {
        std::fputs(text.c_str(), stdout);
        if (!text.empty() && text.back() != '\n')
            std::fputc('\n', stdout);
    };
    engine::Driver driver(std::move(hooks));
    host.backends.follow_drawable();
    return driver.run(*commands, error);
}
