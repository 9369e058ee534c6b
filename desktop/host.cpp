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

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <semaphore.h>
#include <sstream>
#include <thread>
#include <unistd.h>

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

std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
sem_t interrupt_posted; // posted by the handler (sem_post is safe in one)

// The run's temporary folder, for the watchdog.
std::mutex temporary_mutex;
std::string temporary_path;

extern "C" void on_interrupt(int signal) {
    interrupted.store(signal, std::memory_order_relaxed);
    sem_post(&interrupt_posted);
}

// Our own child processes (SDL shows a message box in a process of its own). SIGKILL: a fork
// of ours catches SIGTERM with our handler and has no watchdog.
void end_children() {
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // "PID (NAME) STATE PPID ...": the name may hold anything, so read after its last ')'.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 1));
        char state = 0;
        long parent = 0;
        if (rest >> state >> parent && parent == long(self))
            ::kill(pid_t(std::atol(text.c_str())), SIGKILL);
    }
}

// A run that has not ended a second after the signal cannot reach its next frame (the exit
// dialog waits for an answer): it is ended here, the dialog and the temporary folder first.
constexpr auto kInterruptGrace = std::chrono::seconds(1);

void watch_for_interrupts() {
    while (sem_wait(&interrupt_posted) != 0) {
    }
    std::this_thread::sleep_for(kInterruptGrace);
    const int signal = interrupt_signal();
    end_children();
    {
        std::lock_guard<std::mutex> lock(temporary_mutex);
        std::error_code ec;
        if (!temporary_path.empty())
            std::filesystem::remove_all(temporary_path, ec);
    }
    std::fprintf(stderr, "velmora: interrupted (%s) and not ending by itself: stopped\n",
                 strsignal(signal));
    std::_Exit(128 + signal);
}

} // namespace

void catch_interrupts() {
    static bool watching = false;
    if (!watching) {
        sem_init(&interrupt_posted, 0, 0);
        std::thread(watch_for_interrupts).detach();
        watching = true;
    }
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal finds the default again and ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM}) {
        // A signal ignored by whoever started us (a background job's SIGINT) stays ignored.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int interrupt_signal() {
    return interrupted.load(std::memory_order_relaxed);
}

bool TemporaryFolder::make(std::string* error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && tmp[0] == '/' ? std::string(tmp) : "/tmp") + "/velmora-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        *error = "cannot make a temporary folder in " + pattern.substr(0, pattern.rfind('/')) +
                 ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    std::lock_guard<std::mutex> lock(temporary_mutex);
    temporary_path = path_;
    return true;
}

void TemporaryFolder::remove() {
    if (path_.empty())
        return;
    std::lock_guard<std::mutex> lock(temporary_mutex);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    path_.clear();
    temporary_path.clear();
}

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
    while (interrupt_signal() == 0 && loop.frame()) {
        host.backends.platform->swap_buffers();
        // Without vsync (or while in the background) keep to the animation interval.
        const double spent = host.backends.platform->seconds() - loop.frame_start();
        const double rest = director.animation_interval() - spent;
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
    hooks.after_frame = [&host] { host.backends.present(); };
    hooks.screenshot = [&host, &screenshot_dir](const std::string& file) {
        if (!host.has_pixels) {
            engine::log("screenshot %s needs --render gl or a window", file.c_str());
            return false;
        }
        std::string path = screenshot_dir.empty() ? file : screenshot_dir + "/" + file;
        return engine::save_screenshot(*host.backends.renderer, path);
    };
    hooks.stop = [] { return interrupt_signal() != 0; };
    hooks.print = [](const std::string& text) {
        std::fputs(text.c_str(), stdout);
        if (!text.empty() && text.back() != '\n')
            std::fputc('\n', stdout);
    };
    engine::Driver driver(std::move(hooks));
    host.backends.follow_drawable();
    return driver.run(*commands, error);
}
