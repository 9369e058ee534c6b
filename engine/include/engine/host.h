// The host core: what every host (the desktop program, the page, the test harness, the
// benchmarks) does the same way around the engine context. A host makes its backends, hands
// them here once the context exists, and runs frames through it; the engine never includes a
// platform's header, the host never wires a service by hand.
//
// A new platform supplies the four backends of engine/backend.h (docs/new-platform.md) and one
// host file that makes them, boots the game and calls Backends::attach(), then runs
// RealTimeLoop::frame() (or the script driver) until the end.
#pragma once

#include "engine/audio.h"
#include "engine/backend.h"

#include <memory>
#include <vector>

namespace engine {

// A host's backends. Each may be null: no window (the drawable's size is then left alone), the
// null renderer, the null audio, labels that estimate their size and draw nothing.
struct Backends {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<TextRasterizer> text;

    // Hands the renderer, audio and text to the current engine context (BootOptions'
    // before_launch is the moment), and the drawable's size to its view.
    void attach() const;
    // The drawable's pixel size to the view for the next frame: the renderer knows no window
    // of its own. Nothing without a platform or a view.
    void follow_drawable() const;
    // After a frame has been drawn: shows it and follows the drawable (the script driver's
    // after-frame hook on every host).
    void present() const;
    // Destroys them (the renderer while its platform's context still exists). Only after the
    // engine context that used them has gone.
    void reset();
};

// The application's did-enter-background and will-enter-foreground: the one way the platform's
// lifecycle reaches the game, from a host, the script driver or the director's input.
void enter_background();
void enter_foreground();

// One platform event into the game: the lifecycle at once (as a device calls the delegate),
// touches and keys queued for the next frame's input, quit ignored (the loop sees it).
void route_event(const PlatformEvent& e);

// The real-time frame: the platform's events, the drawable's size, then one frame of the time
// since the last (a long stall counts as 0.1 s, so it never fast-forwards the game).
class RealTimeLoop {
public:
    static constexpr double kMaxFrameSeconds = 0.1;

    explicit RealTimeLoop(const Backends& backends);
    // Runs one frame; false (and no frame) once the platform asked to quit.
    bool frame();
    // When the last frame began, in the platform's seconds.
    double frame_start() const { return last_; }
    // The last frame's step of game time, in seconds (0 before the first).
    float last_step() const { return step_; }

private:
    const Backends& backends_;
    std::vector<PlatformEvent> events_;
    double last_ = 0;
    float step_ = 0;
};

} // namespace engine
