#include "engine/director.h"

#include "action_manager.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/null_backends.h"
#include "engine/picture_writer.h"
#include "scheduler.h"

namespace engine {

void View::set_design_resolution(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

Director& Director::instance() {
    return current_engine().director();
}

Director::Director(Engine& engine) : engine_(engine) {}

// The engine context ends the scenes first (reset()), while the services their nodes
// unregister from still exist.
Director::~Director() = default;

void Director::set_view(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

Size Director::window_size() const {
    return view_ ? view_->design_resolution() : def_.design;
}

void Director::run_with_scene(std::unique_ptr<Scene> scene) {
    replace_scene(std::move(scene));
}

void Director::replace_scene(std::unique_ptr<Scene> scene) {
    if (!scene)
        return;
    // Move first: destroying the earlier pending scene may run code that replaces it again.
    std::unique_ptr<Scene> unused = std::move(pending_);
    pending_ = std::move(scene);
    has_pending_ = true;
    unused.reset();
}

Node* Director::running_screen() const {
    if (!running_)
        return nullptr;
    const auto& kids = running_->children();
    return kids.empty() ? nullptr : kids.front();
}

void Director::queue_input(const PlatformEvent& e) {
    input_.push_back(e);
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node)
        retired_.push_back(std::move(node));
}

void Director::swap_scene() {
    if (!has_pending_)
        return;
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    has_pending_ = false;
    if (old) {
        old->retire_subtree();
        old.reset();
    }
    if (running_) {
        running_->on_enter();
        Node* screen = running_screen();
        trace(std::string("scene ") + (screen ? screen->kind() : running_->kind()));
    }
}

void Director::deliver_input() {
    std::vector<PlatformEvent> events;
    events.swap(input_);
    EventDispatcher& dispatcher = engine_.event_dispatcher();
    dispatcher.set_design_height(window_size().height);
    // A finger lifted during a lock that has since ended: its claimer hears the end now.
    dispatcher.deliver_held_ends();
    for (const PlatformEvent& e : events) {
        using T = PlatformEvent::Type;
        switch (e.type) {
        case T::touch_began:
            // No screen can start a touch outside itself; a script or a test can, and such a
            // touch would press buttons that are parked just off the edge.
            if (Rect(0, 0, window_size().width, window_size().height).contains(e.view))
                dispatcher.dispatch_touch(running_.get(), TouchPhase::began, e.touch_id, e.view);
            break;
        case T::touch_moved:
            dispatcher.dispatch_touch(running_.get(), TouchPhase::moved, e.touch_id, e.view);
            break;
        case T::touch_ended:
            dispatcher.dispatch_touch(running_.get(), TouchPhase::ended, e.touch_id, e.view);
            break;
        case T::touch_cancelled:
            dispatcher.dispatch_touch(running_.get(), TouchPhase::cancelled, e.touch_id, e.view);
            break;
        case T::key_pressed:
            dispatcher.dispatch_key(running_.get(), e.key, true);
            break;
        case T::key_released:
            dispatcher.dispatch_key(running_.get(), e.key, false);
            break;
        case T::did_enter_background:
        case T::will_enter_foreground:
        case T::quit:
            // Not input: the lifecycle has one way in, whoever queued it here.
            route_event(e);
            break;
        }
    }
}

void Director::draw() {
    const Size design = window_size();
    list_.clear();
    list_.set_view(Rect(0, 0, design.width, design.height));
    if (running_)
        visit_tree(*running_, list_);
    RenderPass pass;
    pass.design = design;
    if (view_)
        pass.pixels = view_->frame_size();
    Renderer& r = engine_.renderer();
    r.render(list_, pass);
    last_stats_ = r.last_frame();
    if (stats_)
        r.draw_stats(last_stats_);
}

void Director::main_loop(float dt) {
    if (!animating_) {
        // Stopped in the background: input is dropped, but the way back to the foreground is
        // not, or the game could never resume.
        std::vector<PlatformEvent> events;
        events.swap(input_);
        for (const PlatformEvent& e : events)
            if (e.type == PlatformEvent::Type::will_enter_foreground)
                enter_foreground();
        return;
    }
    swap_scene();
    deliver_input();
    time_ += double(dt);
    ++frames_;
    set_trace_time(time_);
    engine_.action_manager().tick(double(dt));
    engine_.scheduler().tick(double(dt));
    draw();
    // Freed here, outside every handler that may still be using them.
    while (!retired_.empty()) {
        std::vector<std::unique_ptr<Node>> gone;
        gone.swap(retired_);
        gone.clear();
    }
    // A band of a page the next screen will want; unused pages beyond the budget go.
    engine_.texture_cache().pump();
    PictureWriter::instance().drain_finished([](const std::string& name, std::uint64_t bytes) {
        trace("file " + name + " " + std::to_string(bytes));
    });
}

void Director::reset() {
    pending_.reset();
    has_pending_ = false;
    if (running_) {
        running_->retire_subtree();
        running_.reset();
    }
    retired_.clear();
    input_.clear();
    engine_.reset_services();
    view_.reset();
    interval_ = 1.0 / 60.0;
    stats_ = false;
    animating_ = true;
    time_ = 0.0;
    frames_ = 0;
    set_trace_time(0.0);
    last_stats_ = {};
    list_.clear();
}

} // namespace engine
