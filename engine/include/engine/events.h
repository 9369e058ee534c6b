// Input events and the one event dispatcher.
//
// The dispatcher has a global on/off switch: while it is off, every touch, key and button
// press is dropped, not queued, with one exception: a touch that was claimed before the switch
// went off and ends while it is off is delivered as ended (once, where it ended) when the
// switch is back on, so the claimer never loses the lifted finger.
// Touch listeners belong to a node and are asked top-most node first (reverse draw order of the
// running scene). A listener claims a touch by returning true from on_began; that touch's moves
// and end then go to the claimer alone (and to no one when the claimer has gone). A swallowing
// claimer hides the touch from listeners below it; a non-swallowing one lets them be asked too.
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

enum class KeyCode : int {
    none = 0,
    back = 6, // the platform's back button; Escape on the desktop
    menu = 15,
    other = 1000,
};

// One finger. Locations are in design units: "view" has its origin at the top left with y
// pointing down (what the platform reports); location() is the scene point (origin bottom
// left, y = design height - view y).
struct Touch {
    int id = 0;
    Vec2 view;                  // current location in view coordinates
    Vec2 start_view;            // where the touch began
    Vec2 previous_view;         // location before the last move
    float design_height = 0.0f; // the design area's height, from the dispatcher

    // The current location in view coordinates (origin top left).
    Vec2 location_in_view() const { return view; }
    // The current location as a scene point (origin bottom left).
    Vec2 location() const { return {view.x, design_height - view.y}; }
    // The location before the last move, as a scene point.
    Vec2 previous_location() const { return {previous_view.x, design_height - previous_view.y}; }
};

// Callbacks for one finger; any may be empty. The Touch is valid during the callback only.
struct TouchListener {
    std::function<bool(Touch&)> on_began; // return true to claim the touch
    std::function<void(Touch&)> on_moved;
    std::function<void(Touch&)> on_ended;
    std::function<void(Touch&)> on_cancelled; // the platform took the touch away
    bool swallow = false;                     // a claim hides the touch from listeners below
};

// Callbacks for key presses and releases; either may be empty.
struct KeyListener {
    std::function<void(KeyCode)> on_pressed;
    std::function<void(KeyCode)> on_released;
};

using ListenerId = std::uint64_t; // 0 is never a valid id

enum class TouchPhase { began, moved, ended, cancelled };

class EventDispatcher {
public:
    // The global switch. Traces "dispatch on" / "dispatch off" when the state changes.
    void set_enabled(bool on);
    // True while events are delivered.
    bool is_enabled() const { return enabled_; }
    // An input lock taken by `owner` (a screen): the switch goes off until set_enabled(true),
    // or until `owner` is removed or freed, so that a lock never outlives the screen that
    // took it (its timed unlock dies with it).
    void lock(const Node* owner);

    // Registers a listener owned by `owner`; it is asked only while `owner` is in the running
    // scene and is removed when `owner` is removed.
    // Returns the listener's id (0, and nothing registered, when `owner` is null).
    ListenerId add_touch_listener(Node* owner, TouchListener listener);
    // The same for keys.
    ListenerId add_key_listener(Node* owner, KeyListener listener);
    // Removes one listener; a listener being called finishes its call safely.
    void remove_listener(ListenerId id);
    // Removes every listener of `owner` and ends an input lock it holds (done for each node
    // that is removed or freed).
    void remove_listeners_of(const Node* owner);

    // Delivers one touch event (view coordinates in design units) to the running scene.
    // Dropped while the dispatcher is off (an end or cancel of a claimed touch is kept for
    // deliver_held_ends), when a coordinate is NaN or infinite, or when a move or end names a
    // touch that never began.
    void dispatch_touch(Node* scene, TouchPhase phase, int id, Vec2 view_point);
    // Delivers, while the dispatcher is on, the ends of claimed touches that were lifted while
    // it was off, in the order they happened, each once, to the listeners that claimed them.
    // The director calls this at the start of every input step; dispatch_touch does first.
    void deliver_held_ends();
    // Delivers a key event to the key listeners of the running scene, in draw order.
    void dispatch_key(Node* scene, KeyCode key, bool pressed);

    // Forgets every listener and touch (tests, and the director's reset).
    void clear();

    // The design height that turns view points into scene points (set by the director).
    void set_design_height(float h) { design_height_ = h; }

private:
    // Callbacks are shared so that one being called survives its own removal.
    struct Entry {
        ListenerId id;
        Node* owner;
        bool is_touch;
        std::shared_ptr<TouchListener> touch;
        std::shared_ptr<KeyListener> key;
    };
    struct Claim {
        int touch_id;
        std::vector<ListenerId> claimers;
        Touch touch;
        bool held = false; // ended while the dispatcher was off; `held_phase` waits
        TouchPhase held_phase = TouchPhase::ended;
        std::uint64_t held_order = 0; // ends are delivered in the order they came
    };
    Entry* find(ListenerId id);
    // Keeps the end of a claimed touch that arrives while the dispatcher is off.
    void hold_end(TouchPhase phase, int id, Vec2 view_point);
    // Calls the claimers' callbacks for `phase` (moved, ended or cancelled).
    void deliver(const Claim& claim, TouchPhase phase);
    // Nodes of the running scene in draw order (the scene first, children after parents).
    static void collect(Node* node, std::vector<Node*>& out);
    std::vector<Entry> entries_;
    std::vector<Claim> claims_;
    ListenerId next_id_ = 1;
    std::uint64_t next_held_ = 0;
    bool enabled_ = true;
    const Node* lock_owner_ = nullptr; // who took the current lock, when taken with lock()
    float design_height_ = 0.0f;       // set by the director from the design size every frame
};

} // namespace engine
