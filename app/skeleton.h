// The skeleton every screen shares: layout rule, buttons, touch point, tall-screen squash,
// input lock, listener wiring and scene wrapper. Part of app/, the layer under every screen:
// it knows no screen, and screens lead to one another through app/navigation.h.
#pragma once

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"

#include <memory>
#include <string>
#include <utility>

namespace velmora {

// The window size reported by the director and the layout factors derived from it.
struct Layout {
    engine::Size win_size;
    float scale_x = 1.0f; // width / 768
    float scale_y = 1.0f; // height / 1024
    // Uniform scale of buttons.
    float m() const { return (scale_x + scale_y) / 2.0f; }
    // Design point (x, y) to its position (x * scale_x, y * scale_y).
    engine::Vec2 at(float x, float y) const { return {x * scale_x, y * scale_y}; }
};
// Asks the director (the title screen and the panels do this at every use).
Layout current_layout();
// The factors a screen keeps of its own (its win_size, scale_x and scale_y).
template <class Screen> Layout layout_of(const Screen& s) {
    return {s.win_size, s.scale_x, s.scale_y};
}

// A touch's view location converted to scene coordinates: x stays, y becomes 1024 - y.
engine::Vec2 scene_point(const engine::Touch& touch);
// True when the scene point `p` lies on `node` where it is drawn: `p` goes through the node's
// whole inverse transform (the screen's squash, a sliding strip, the node's own scale) and is
// compared with its content rectangle, edges included. A null node is never touched.
bool touched(const engine::Node* node, engine::Vec2 p);
// The scene point `p` in `parent`'s coordinates: where a child of `parent` stands to be drawn
// under the finger.
engine::Vec2 point_in(const engine::Node& parent, engine::Vec2 p);

// Tall-screen squash, when isiphone5: the screen's vertical scale becomes k (about its centre)
// and the background's vertical scale m * 1.3.
void apply_squash(engine::Layer& screen, float k, engine::Sprite* background);

// Switches the whole event dispatch on or off.
void set_dispatch(bool on);
// Switches the whole event dispatch off for `screen`: it comes back on with set_dispatch(true),
// or when `screen` goes (a screen change), since the screen's timed unlock goes with it.
void lock_dispatch(engine::Node& screen);

// The input lock: dispatch off, and the screen's set_touch_enable once after `seconds`.
template <class Screen> void lock_input(Screen& screen, float seconds) {
    lock_dispatch(screen);
    screen.schedule_once(&Screen::set_touch_enable, seconds);
}

// The first step of every set-up but the title's: the dispatch on (ending a lock that the
// previous screen left on), then the screen's keypad handling.
void switch_on_input(engine::Layer& screen);

// Switches keypad and keyboard handling on: the back key reaches on_key_released().
void enable_keys(engine::Layer& screen);

// Registers the screen's single-touch listener (touch_began claims; touch_moved, touch_ended),
// not swallowing, and nothing else (the title screen enables its keys later).
template <class Screen> void add_touch_listener(Screen& screen) {
    engine::TouchListener l;
    l.on_began = [&screen](engine::Touch& t) { return screen.touch_began(t); };
    l.on_moved = [&screen](engine::Touch& t) { screen.touch_moved(t); };
    l.on_ended = [&screen](engine::Touch& t) { screen.touch_ended(t); };
    engine::current_engine().event_dispatcher().add_touch_listener(&screen, std::move(l));
}

// Registers the screen's single-touch listener, then switches keypad and keyboard handling on.
template <class Screen> void register_touch_listener(Screen& screen) {
    add_touch_listener(screen);
    enable_keys(screen);
}

// The log line every touch end writes: "x= %f  y = %f" with the scene point.
void log_touch_end(engine::Vec2 p);
// The line the back key writes before its action.
void log_back_key();

// Starts readying pictures the player is likely to see next, by one image among them: the
// atlas page it is on (a screen's pictures, or one full-screen picture that is a page of its
// own) is decoded and uploaded over the next frames, so they show without a stall. Changes
// nothing that is drawn or heard.
void prefetch_pictures(const char* image);

// A sprite from `file` added to `parent` at `position` with scale (sx, sy) and z-order `z`.
engine::Sprite* add_sprite(engine::Node& parent, const std::string& file, engine::Vec2 position,
                           float sx, float sy, int z = 0);

// A button: an image menu item with `file` for both states, alone in its own menu. The menu
// stands at `position` with z-order `z`; the item gets `scale` and `tag`.
struct Button {
    engine::MenuItemImage* item = nullptr;
    engine::Menu* menu = nullptr;
};
Button add_button(engine::Node& parent, const std::string& file, engine::MenuCallback callback,
                  engine::Vec2 position, float scale, int z, int tag = -1);

// A member handler as a menu callback: handler(this, &Screen::Home_clicked).
template <class Screen>
engine::MenuCallback handler(Screen* screen, void (Screen::*fn)(engine::Node*)) {
    return [screen, fn](engine::MenuItem* sender) { (screen->*fn)(sender); };
}

// Repeats `a` then `b` forever: the pulses and swings of buttons and logos.
engine::ActionPtr pulse_forever(engine::ActionPtr a, engine::ActionPtr b);

// The scene wrapper: a new scene holding one new screen at z-order 0 (an empty scene when the
// screen's factory fails).
template <class Screen> std::unique_ptr<engine::Scene> wrap_in_scene() {
    auto scene = engine::Scene::create();
    scene->add_child(engine::Layer::create_screen<Screen>(), 0);
    return scene;
}

} // namespace velmora
