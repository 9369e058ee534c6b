// The screen base: what every screen has alike, written once. A screen derives from
// ScreenBase<itself, "its name"> and gets the factory and the scene wrapper (create, createScene),
// its kind, the layout factors it keeps (win_size, scale_x, scale_y), the end of an input lock
// (set_touch_enable), the back key (on_key_released, leading where go_back() says) and the
// touch handlers' defaults (touch_moved does nothing, touch_ended writes the touch-end line).
// A screen declares its own touch_moved or touch_ended to do more: the listener calls the
// screen's own (add_touch_listener takes the screen's type).
#pragma once

#include "app/navigation.h"
#include "app/skeleton.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace velmora {

// A screen's name as a template argument: the class's own name, as the trace prints it.
template <std::size_t N> struct ScreenName {
    constexpr ScreenName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N] = {};
};

template <class Self, ScreenName Name> class ScreenBase : public engine::Layer {
public:
    // The screen, set up; null when its set-up fails.
    static std::unique_ptr<Self> create() { return engine::Layer::create_screen<Self>(); }
    // A new scene holding one new screen.
    static std::unique_ptr<engine::Scene> createScene() { return wrap_in_scene<Self>(); }
    const char* kind() const override { return Name.text; }

    // Ends the input lock.
    void set_touch_enable(float) { set_dispatch(true); }
    // The back key: its log line, then go_back().
    void on_key_released(engine::KeyCode key) override {
        if (key != engine::KeyCode::back)
            return;
        log_back_key();
        go_back();
    }
    // Where the back key leads: the activity chooser, unless the screen says otherwise.
    virtual void go_back() { go_to_chooser(); }

    // Nothing follows a moving finger unless the screen says so.
    void touch_moved(engine::Touch&) {}
    void touch_ended(engine::Touch& touch) { log_touch_end(scene_point(touch)); }

    // The layout factors at set-up (keep_layout()).
    engine::Size win_size;
    float scale_x = 0.0f;
    float scale_y = 0.0f;

protected:
    // Keeps the director's layout factors now, and returns them.
    Layout keep_layout() {
        const Layout l = current_layout();
        win_size = l.win_size;
        scale_x = l.scale_x;
        scale_y = l.scale_y;
        return l;
    }
};

} // namespace velmora
