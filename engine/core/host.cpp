/*
 * Connects a set of backends to the current engine and drives the director in real time. Each
 * frame polls events, stops on quit, routes the rest, takes over the drawable size and then steps
 * the director by the time passed. Presenting is a separate call, which checks the drawable size
 * again after the swap.
 */
#include "engine/host.h"

#include "engine/director.h"
#include "engine/engine.h"

#include <algorithm>

namespace engine {

// The engine gets raw pointers while ownership stays here, so these objects must live as long as
// the engine uses them.
void Backends::attach() const {
    Engine& engine = current_engine();
    engine.set_renderer(renderer.get());
    engine.set_text_rasterizer(text.get());
    engine.audio().set_backend(audio.get());
    follow_drawable();
}

void Backends::follow_drawable() const {
    if (!platform)
        return;
    if (View* view = Director::instance().view())
        view->set_frame_size(platform->drawable_size());
}

void Backends::present() const {
    if (!platform)
        return;
    platform->swap_buffers();
    follow_drawable();
}

// The platform goes last, so it still exists while the others are destroyed.
void Backends::reset() {
    text.reset();
    audio.reset();
    renderer.reset();
    platform.reset();
}

void enter_background() {
    if (Application* app = Application::instance())
        app->application_did_enter_background();
}

void enter_foreground() {
    if (Application* app = Application::instance())
        app->application_will_enter_foreground();
}

void route_event(const PlatformEvent& e) {
    using Type = PlatformEvent::Type;
    if (e.type == Type::did_enter_background)
        enter_background();
    else if (e.type == Type::will_enter_foreground)
        enter_foreground();
    else if (e.type != Type::quit)
        Director::instance().queue_input(e);
}

RealTimeLoop::RealTimeLoop(const Backends& backends)
    : backends_(backends), last_(backends.platform->seconds()) {}

bool RealTimeLoop::frame() {
    events_.clear();
    backends_.platform->poll(events_);
    // Quit is looked for first: a batch that contains it is dropped whole, with none of its events
    // routed.
    for (const PlatformEvent& e : events_)
        if (e.type == PlatformEvent::Type::quit)
            return false;
    for (const PlatformEvent& e : events_)
        route_event(e);
    backends_.follow_drawable();
    const double now = backends_.platform->seconds();
    // A clock that steps back gives 0, and a long pause gives at most kMaxFrameSeconds; the excess
    // is not made up later.
    step_ = float(std::clamp(now - last_, 0.0, kMaxFrameSeconds));
    last_ = now;
    Director::instance().main_loop(step_);
    return true;
}

} // namespace engine
