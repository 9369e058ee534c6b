#include "sdl2_platform.h"

#include "engine/log.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sched.h>
#include <string>

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Escape stands in for the phone's back button; Backspace is an ordinary key (a child
// leaning on the keyboard must not leave the screen).
bool is_back_key(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// Keeps the GL driver's modules loaded for the rest of the process once a context exists.
// Reopening a window then needs no driver start-up, and the driver's own allocations stay
// reachable instead of turning into leaks when SDL unloads it.
void pin_gl_driver() {
    // RTLD_NOLOAD opens only modules that are already in the process, and RTLD_NODELETE then keeps
    // them there. The returned handle is not needed for that. Returning 0 from the callback
    // continues the walk to the next module.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                         std::strstr(name, "libglapi") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Up to this many cores the game's thread is a large share of the machine.
constexpr int kFewCores = 4;

void tune_software_rasterizer() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return;
    const int threads =
        software_rasterizer_threads(std::getenv("LP_NUM_THREADS"), CPU_COUNT(&usable));
    if (threads > 0)
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

class Sdl2Platform final : public Platform {
public:
    ~Sdl2Platform() override { close(); }

    bool open(const EngineDef& def) override;
    void set_design_size(Size design) override { design_ = design; }
    void poll(std::vector<PlatformEvent>& out) override;
    void swap_buffers() override {
        if (!window_)
            return;
        SDL_GL_SwapWindow(window_);
        // Off screen the swap shows nothing and so waits for nothing: the driver would queue
        // every frame's drawing (hundreds of megabytes within a minute, and minutes of drawing
        // the backlog at exit). Each frame waits for the one before it to be drawn, so at most
        // one frame is queued (as in a window) while the next is being built.
        if (offscreen_)
            wait_for_last_frame();
    }
    Size drawable_size() const override;
    double seconds() const override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }
    bool context_current() const override {
        return context_ && SDL_GL_GetCurrentContext() == context_;
    }

private:
    using Clock = std::chrono::steady_clock;

    bool init_video(bool offscreen);
    void set_gl_attributes(const EngineDef& def);
    void close();
    void translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
    void mouse_button(const SDL_MouseButtonEvent& b, std::vector<PlatformEvent>& out);
    void mouse_motion(const SDL_MouseMotionEvent& m, std::vector<PlatformEvent>& out);
    void finger(const SDL_TouchFingerEvent& f, std::vector<PlatformEvent>& out);
    void key(const SDL_KeyboardEvent& k, std::vector<PlatformEvent>& out);
    void window_event(const SDL_WindowEvent& w, std::vector<PlatformEvent>& out);
    void lifecycle(bool background, std::vector<PlatformEvent>& out);
    void push_touch(PlatformEvent::Type type, Vec2 view, std::vector<PlatformEvent>& out);
    void push_quit(std::vector<PlatformEvent>& out);
    Vec2 from_window(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    void wait_for_last_frame();
    bool offscreen_ = false;
    // The off-screen frames' fences (GLES 3), looked up when the context is made.
    PFNGLFENCESYNCPROC fence_sync_ = nullptr;
    PFNGLCLIENTWAITSYNCPROC client_wait_sync_ = nullptr;
    PFNGLDELETESYNCPROC delete_sync_ = nullptr;
    GLsync last_frame_ = nullptr;
    bool video_ = false;
    Size design_;
    Clock::time_point start_ = Clock::now();

    // The one touch: who holds it (the mouse, or which finger).
    enum class Holder { none, mouse, finger };
    Holder holder_ = Holder::none;
    // Meaningful only while holder_ is Holder::finger.
    SDL_FingerID finger_ = 0;
    // Where the touch was last reported; lifecycle() needs it for a cancel, which comes with no
    // position of its own.
    Vec2 last_view_;
    bool background_ = false;
    bool quit_sent_ = false;
};

bool Sdl2Platform::init_video(bool offscreen) {
    // The off-screen driver gives a GLES context with no display at all; a hidden window on
    // the usual driver is the fallback.
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(kSubsystems) == 0)
            return true;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log("could not start video: %s", SDL_GetError());
        return false;
    }
    // With no display to reach, SDL falls back to a driver that shows nothing: a window that
    // nobody can see or touch is no window, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0);
    if (!offscreen && invisible && !std::getenv("SDL_VIDEODRIVER")) {
        log("could not start video: no display to show a window on");
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    return true;
}

void Sdl2Platform::set_gl_attributes(const EngineDef& def) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, def.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, def.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, def.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, def.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, def.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, def.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool Sdl2Platform::open(const EngineDef& def) {
    close();
    // Touches and the mouse are translated here, once: SDL must not mirror one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    tune_software_rasterizer();
    if (!init_video(def.offscreen))
        return false;
    video_ = true;
    design_ = def.design;
    set_gl_attributes(def);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               def.window_width(), def.window_height(), flags);
    if (!window_) {
        log("could not open the window: %s", SDL_GetError());
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log("could not create an OpenGL ES 3.0 context: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    offscreen_ = def.offscreen;
    fence_sync_ = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
    client_wait_sync_ =
        reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
    delete_sync_ = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
    pin_gl_driver();
    // Late swap tearing first (adaptive vsync), plain vsync when the driver has no such thing.
    if (def.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!def.vsync)
        SDL_GL_SetSwapInterval(0);
    holder_ = Holder::none;
    background_ = false;
    quit_sent_ = false;
    return true;
}

void Sdl2Platform::wait_for_last_frame() {
    if (!fence_sync_ || !client_wait_sync_ || !delete_sync_)
        return;
    if (last_frame_) {
        client_wait_sync_(last_frame_, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        delete_sync_(last_frame_);
    }
    last_frame_ = fence_sync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Sdl2Platform::close() {
    if (context_) {
        if (last_frame_ && delete_sync_)
            delete_sync_(last_frame_);
        last_frame_ = nullptr;
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (video_) {
        SDL_QuitSubSystem(kSubsystems);
        video_ = false;
    }
}

// Size in pixels, which on a high-density display can exceed the window size that from_window()
// uses.
Size Sdl2Platform::drawable_size() const {
    if (!window_)
        return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

void Sdl2Platform::poll(std::vector<PlatformEvent>& out) {
    if (!video_)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        translate(e, out);
}

void Sdl2Platform::translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouse_button(e.button, out);
        break;
    case SDL_MOUSEMOTION:
        mouse_motion(e.motion, out);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, out);
        break;
    case SDL_WINDOWEVENT:
        window_event(e.window, out);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        lifecycle(true, out);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        lifecycle(false, out);
        break;
    case SDL_QUIT:
        push_quit(out);
        break;
    default:
        break;
    }
}

// Mouse events come in window units, not pixels, so the scale uses the window size. With a 768 x
// 1024 design in a 384 x 512 window, (100, 50) becomes (200, 100). y still grows downwards, as in
// SDL.
Vec2 Sdl2Platform::from_window(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0)
        return {0, 0};
    return {float(x) * design_.width / float(w), float(y) * design_.height / float(h)};
}

void Sdl2Platform::push_touch(PlatformEvent::Type type, Vec2 view,
                              std::vector<PlatformEvent>& out) {
    out.push_back(PlatformEvent::touch(type, view));
    last_view_ = view;
}

// Closing the window also brings SDL_QUIT: the game hears of it once.
void Sdl2Platform::push_quit(std::vector<PlatformEvent>& out) {
    if (quit_sent_)
        return;
    quit_sent_ = true;
    PlatformEvent pe;
    pe.type = PlatformEvent::Type::quit;
    out.push_back(pe);
}

void Sdl2Platform::mouse_button(const SDL_MouseButtonEvent& b, std::vector<PlatformEvent>& out) {
    // SDL marks mouse events made from touches with SDL_TOUCH_MOUSEID; finger() reports those
    // touches already.
    if (b.button != SDL_BUTTON_LEFT || b.which == SDL_TOUCH_MOUSEID)
        return;
    Vec2 p = from_window(b.x, b.y);
    // A press while a finger holds the touch is dropped, and so is its release, because the mouse
    // never became the holder.
    if (b.type == SDL_MOUSEBUTTONDOWN && holder_ == Holder::none) {
        holder_ = Holder::mouse;
        push_touch(PlatformEvent::Type::touch_began, p, out);
    } else if (b.type == SDL_MOUSEBUTTONUP && holder_ == Holder::mouse) {
        holder_ = Holder::none;
        push_touch(PlatformEvent::Type::touch_ended, p, out);
    }
}

void Sdl2Platform::mouse_motion(const SDL_MouseMotionEvent& m, std::vector<PlatformEvent>& out) {
    // Moving the mouse with no button held gives no event.
    if (holder_ == Holder::mouse && m.which != SDL_TOUCH_MOUSEID)
        push_touch(PlatformEvent::Type::touch_moved, from_window(m.x, m.y), out);
}

// Follows the first finger down and ignores the others until it lifts. A second finger that stays
// down does not take over; it has to be pressed again.
void Sdl2Platform::finger(const SDL_TouchFingerEvent& f, std::vector<PlatformEvent>& out) {
    // Finger positions are normalised over the window.
    Vec2 p{f.x * design_.width, f.y * design_.height};
    if (f.type == SDL_FINGERDOWN && holder_ == Holder::none) {
        holder_ = Holder::finger;
        finger_ = f.fingerId;
        push_touch(PlatformEvent::Type::touch_began, p, out);
        return;
    }
    if (holder_ != Holder::finger || f.fingerId != finger_)
        return;
    if (f.type == SDL_FINGERMOTION) {
        push_touch(PlatformEvent::Type::touch_moved, p, out);
    } else if (f.type == SDL_FINGERUP) {
        holder_ = Holder::none;
        push_touch(PlatformEvent::Type::touch_ended, p, out);
    }
}

void Sdl2Platform::key(const SDL_KeyboardEvent& k, std::vector<PlatformEvent>& out) {
    KeyCode code = KeyCode::none;
    if (is_back_key(k.keysym.sym))
        code = KeyCode::back;
    else if (k.keysym.sym == SDLK_MENU)
        code = KeyCode::menu;
    // Auto-repeat is dropped, so holding a key gives one press and one release.
    if (code == KeyCode::none || k.repeat)
        return;
    PlatformEvent pe;
    pe.type = k.type == SDL_KEYDOWN ? PlatformEvent::Type::key_pressed
                                    : PlatformEvent::Type::key_released;
    pe.key = code;
    out.push_back(pe);
}

void Sdl2Platform::window_event(const SDL_WindowEvent& w, std::vector<PlatformEvent>& out) {
    switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        lifecycle(true, out);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        lifecycle(false, out);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        push_quit(out);
        break;
    default:
        break;
    }
}

// Minimising and the app's own background notice may both arrive for one trip to the
// background: the game hears of it once, and of the return only after it really left.
void Sdl2Platform::lifecycle(bool background, std::vector<PlatformEvent>& out) {
    if (background == background_)
        return;
    background_ = background;
    // A touch that was down when the app left will never see its end.
    if (background && holder_ != Holder::none) {
        // With no holder left, a late release of the old finger or button is ignored rather than
        // reported as a second end. The cancel goes out before the background event, so the game
        // has let go of the touch by then.
        holder_ = Holder::none;
        push_touch(PlatformEvent::Type::touch_cancelled, last_view_, out);
    }
    PlatformEvent pe;
    pe.type = background ? PlatformEvent::Type::did_enter_background
                         : PlatformEvent::Type::will_enter_foreground;
    out.push_back(pe);
}

} // namespace

int software_rasterizer_threads(const char* current, int usable_cores) {
    if ((current && *current) || usable_cores < 1 || usable_cores > kFewCores)
        return 0;
    return usable_cores + 1;
}

std::unique_ptr<Platform> make_sdl2_platform() {
    return std::make_unique<Sdl2Platform>();
}

} // namespace engine
