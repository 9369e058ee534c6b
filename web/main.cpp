// The page's program: the game on the web platform, WebGL 2, Web Audio and stb_truetype. It
// runs in real time from the browser's frames, or, when the page hands it a script (the
// desktop host's script language), runs that in exact 1/60 s frames. Either way every trace
// line goes to the console, as the desktop host prints it with --trace.
#include "app/boot.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"

#include "gles3_renderer.h"
#include "screenshot.h"
#include "stb_text.h"
#include "web_audio.h"
#include "web_platform.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct WebHost {
    engine::Backends backends;
    std::unique_ptr<engine::RealTimeLoop> loop; // the real-time game (no script)
    double game_seconds = 0;                    // the game's own time: the frames' steps added up
    bool first_frame_told = false;
    bool waiting_told = false;
    bool measure = false; // the page asked for whole frame times (?measure)
    // Script mode: the commands and the next one to run.
    std::optional<std::vector<engine::ScriptCommand>> script;
    std::size_t next_command = 0;
    std::unique_ptr<engine::Driver> driver;
};

WebHost host;

// clang-format off
EM_JS(char*, page_script, (), {
    const text = Module.velmoraScript;
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
});
// clang-format on

// clang-format off
EM_JS(void, page_event, (const char* name, const char* detail), {
    if (Module.onGameEvent)
        Module.onGameEvent(UTF8ToString(name), UTF8ToString(detail));
});
// clang-format on

// Whether the page starts the game before all its packages are in (the title's first).
// clang-format off
EM_JS(int, page_assets_arriving, (), { return Module.assetsArriving ? 1 : 0; });
// clang-format on

// The game's own time of each real-time frame (input, update, draw calls issued), kept for
// the page's measurements.
// clang-format off
EM_JS(int, page_measures, (), { return Module.measureFrames ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, page_frame_time, (double ms), {
    const times = Module.frameTimes || (Module.frameTimes = []);
    const ends = Module.frameEnds || (Module.frameEnds = []);
    if (times.length < 1e5) {
        times.push(ms);
        ends.push(performance.now());
    }
});
// clang-format on

// --- A lost WebGL context ----------------------------------------------------------------
// Browsers drop a page's context when a tab sleeps, the GPU resets or memory runs short. The
// loss is accepted (so the browser may give the context back) and the game stands still with
// its state; when the context is back the renderer makes its objects again and the texture
// cache uploads every picture still shown, decoded again from the packages in memory.
EM_BOOL on_context_lost(int, const void*, void*) {
    emscripten_pause_main_loop();
    page_event("context-lost", "");
    return EM_TRUE; // preventDefault: the context may be restored
}

EM_BOOL on_context_restored(int, const void*, void*) {
    const bool ok = host.backends.renderer->restore_device();
    engine::current_engine().texture_cache().restore();
    page_event(ok ? "context-restored" : "context-unusable", "");
    emscripten_resume_main_loop();
    return EM_TRUE;
}

void watch_context() {
    engine::current_engine().texture_cache().set_restorable(true);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, on_context_lost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, on_context_restored);
}

bool open_backends(std::string& error) {
    engine::Backends& b = host.backends;
    b.platform = engine::make_web_platform();
    if (!b.platform->open(engine::Director::instance().def())) {
        error = "cannot open a WebGL 2 context";
        return false;
    }
    b.renderer = engine::make_gles3_renderer(*b.platform);
    if (!b.renderer) {
        error = "cannot start the GLES 3 renderer on WebGL 2";
        return false;
    }
    b.audio = engine::make_web_audio();
    b.text = engine::make_stb_text();
    b.attach();
    watch_context();
    return true;
}

void tell_first_frame() {
    if (host.first_frame_told || !engine::Director::instance().running_scene())
        return;
    host.first_frame_told = true;
    page_event("first-frame", "");
}

// One browser frame of the real-time game (the host core's), timed for the page.
void real_time_frame() {
    host.loop->frame();
    host.game_seconds += double(host.loop->last_step());
    if (host.measure) {
        // Reading a pixel waits for the GPU to finish the frame, as glFinish does on the
        // desktop: the time is then the frame's whole cost, not only its issuing.
        std::uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    page_frame_time(host.backends.platform->seconds() * 1000.0 - host.loop->frame_start() * 1000.0);
    tell_first_frame();
    // A screen waits for pictures still on their way: the page shows its loading bar.
    if (!host.waiting_told && engine::child_awaits_assets()) {
        host.waiting_told = true;
        page_event("waiting-for-assets", "");
    }
}

// One browser frame of a script: its next command (a wait runs all its frames at once).
void script_frame() {
    host.backends.follow_drawable();
    if (host.next_command >= host.script->size()) {
        emscripten_cancel_main_loop();
        page_event("script-done", "");
        return;
    }
    std::string error;
    const engine::ScriptCommand& c = (*host.script)[host.next_command++];
    if (!host.driver->run({c}, &error)) {
        emscripten_cancel_main_loop();
        page_event("script-failed", error.c_str());
        return;
    }
    tell_first_frame();
}

void start_script(const std::string& text) {
    std::string error;
    host.script = engine::parse_script(text, &error);
    if (!host.script) {
        page_event("script-failed", error.c_str());
        return;
    }
    engine::Driver::Hooks hooks;
    hooks.screenshot = [](const std::string& file) {
        return engine::save_screenshot(*host.backends.renderer,
                                       engine::writable_dir() + "/" + file);
    };
    hooks.print = [](const std::string& text) { std::fputs(text.c_str(), stdout); };
    host.driver = std::make_unique<engine::Driver>(std::move(hooks));
    emscripten_set_main_loop(script_frame, 0, 0);
}

} // namespace

extern "C" {

// The browser's back gesture, kept on the page, arrives as the back key.
EMSCRIPTEN_KEEPALIVE void velmora_key_back() {
    engine::PlatformEvent e;
    e.key = engine::KeyCode::back;
    e.type = engine::PlatformEvent::Type::key_pressed;
    engine::Director::instance().queue_input(e);
    e.type = engine::PlatformEvent::Type::key_released;
    engine::Director::instance().queue_input(e);
}

// The page has handed over the rest of the packages: what waited for them goes on.
EMSCRIPTEN_KEEPALIVE void velmora_assets_arrived() {
    engine::set_assets_arriving(false);
}

// The game's own time, in seconds, for tests that wait on the game rather than the clock.
EMSCRIPTEN_KEEPALIVE double velmora_game_seconds() {
    return host.game_seconds;
}

} // extern "C"

int main() {
    ::mkdir("/writable", 0755);

    BootOptions boot;
    // The trace is the page's console output; the log's lines are in it already.
    boot.trace_sink = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    boot.log_sink = std::function<void(const std::string&)>();
    boot.asset_dir = "/assets";
    boot.writable_dir = "/writable";
    std::string error;
    boot.before_launch = [&] {
        engine::set_assets_arriving(page_assets_arriving() != 0);
        return open_backends(error);
    };
    if (!boot_game(boot)) {
        page_event("failed", error.c_str());
        return 1;
    }
    host.measure = page_measures() != 0;
    if (char* text = page_script()) {
        const std::string script = text;
        std::free(text);
        start_script(script);
    } else {
        host.loop = std::make_unique<engine::RealTimeLoop>(host.backends);
        emscripten_set_main_loop(real_time_frame, 0, 0);
    }
    return 0;
}
