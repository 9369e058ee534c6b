// The director: runs one scene, owns the frame and the clock, and runs the engine context's
// services (engine.h) in their order.
//
// A frame, run by main_loop(dt):
//   1. swap in a pending scene (the old one is exited and destroyed; trace "scene CLASS");
//   2. deliver queued input, if the dispatcher is on (else it is dropped), after the ends of
//      touches that were lifted during a lock that has ended since;
//   3. tick actions, then one-shot callbacks, then per-node updates, by `dt` seconds;
//   4. draw the running scene through the renderer;
//   5. free the nodes retired during the frame; report finished picture writes.
// Time only enters through main_loop's dt: tests step it by exactly 1/60 s.
#pragma once

#include "engine/backend.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/math.h"
#include "engine/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler;
class ActionManager;
class Engine;

enum class ResolutionPolicy { exact_fit };

// The OpenGL view: a name, the design resolution and how it maps onto the frame.
class View {
public:
    explicit View(std::string name) : name_(std::move(name)) {}
    // The name given by the host (the window title).
    const std::string& name() const { return name_; }
    // The design space the game lays out in; exact fit stretches it over the whole frame.
    void set_design_resolution(float width, float height, ResolutionPolicy policy);
    Size design_resolution() const { return design_; }
    // The real drawable size in pixels (set by the host).
    void set_frame_size(Size s) { frame_ = s; }
    Size frame_size() const { return frame_; }

private:
    std::string name_;
    Size design_;
    Size frame_;
    ResolutionPolicy policy_ = ResolutionPolicy::exact_fit;
};

class Director {
public:
    // The current engine context's director (engine.h).
    static Director& instance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- View and window ---
    // The view, or null before the host sets one.
    View* view() const { return view_.get(); }
    // Takes the view; the window size follows its design resolution.
    void set_view(std::unique_ptr<View> view);
    // The view's design resolution; the definition's design size before there is a view.
    Size window_size() const;

    // --- The game's definition ---
    // What the game handed the engine at start (the engine context's definition): design size,
    // window title and size, GL surface. The host opens the window from it. Kept by reset().
    void define(const EngineDef& def) { def_ = def; }
    const EngineDef& def() const { return def_; }

    // --- Frame loop settings ---
    // Seconds between frames the host aims for (1/60 by default).
    void set_animation_interval(double seconds) { interval_ = seconds; }
    double animation_interval() const { return interval_; }
    // Draws the draw-call, quad and frame-time overlay in the bottom-left corner.
    void set_display_stats(bool on) { stats_ = on; }
    bool display_stats() const { return stats_; }
    // Background / foreground: while stopped, main_loop does nothing (input is dropped).
    void stop_animation() { animating_ = false; }
    void start_animation() { animating_ = true; }
    bool is_animating() const { return animating_; }

    // --- Scenes ---
    // Runs the first scene (takes effect at the start of the next frame, like replace_scene).
    void run_with_scene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the start of the next frame; a later call in the same
    // frame wins (the earlier pending scene is destroyed unused).
    void replace_scene(std::unique_ptr<Scene> scene);
    Scene* running_scene() const { return running_.get(); }
    // The running screen: the running scene's first child, or null.
    Node* running_screen() const;

    // --- Frame ---
    // Keeps a platform event for the next frame's input step. A touch that begins outside the
    // view (the design area) is dropped there, as no screen can report one; its moves may
    // leave the view.
    void queue_input(const PlatformEvent& e);
    // Runs one frame of `dt` seconds (see the frame order above).
    void main_loop(float dt);
    // Game time: the sum of the dt of every tick so far.
    double game_time() const { return time_; }
    // Frames run so far (frames skipped while stopped do not count).
    std::uint64_t frame_count() const { return frames_; }
    // Keeps a retired node alive until the end of the frame.
    void retire(std::unique_ptr<Node> node);

    // Draw calls and quads of the last frame drawn into the window.
    const FrameStats& last_frame_stats() const { return last_stats_; }

    // Ends everything: scenes, and the context's timers, actions, listeners and textures; back
    // to a fresh director (tests; the engine context's end).
    void reset();

private:
    friend class Engine; // the one that makes it, and whose services it runs
    explicit Director(Engine& engine);
    void swap_scene();
    void deliver_input();
    void draw();

    EngineDef def_;
    std::unique_ptr<View> view_;
    double interval_ = 1.0 / 60.0;
    bool stats_ = false;
    bool animating_ = true;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    bool has_pending_ = false;
    std::vector<PlatformEvent> input_;
    std::vector<std::unique_ptr<Node>> retired_;
    double time_ = 0.0;
    std::uint64_t frames_ = 0;
    Engine& engine_;
    FrameStats last_stats_;
    DrawList list_;
};

// The application: the host calls these at the platform's moments.
class Application {
public:
    Application();
    virtual ~Application();
    // The current engine context's application (null with no context, or before the start-up
    // hands it over: Engine::set_application).
    static Application* instance();

    // Once the surface exists: sets up the view and runs the first scene; true on success.
    virtual bool application_did_finish_launching() = 0;
    // The app left the screen (minimised, another app in front).
    virtual void application_did_enter_background() = 0;
    // The app is about to come back on screen.
    virtual void application_will_enter_foreground() = 0;
    // The game's definition (design size, window title and size, GL surface), asked once at
    // start, before the window opens; the start-up hands it to Director::define().
    virtual EngineDef engine_def() const = 0;
};

} // namespace engine
