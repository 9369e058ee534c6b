// Actions: changes of a node over time, built by small functions that read like the game's
// own descriptions:
//   node->run_action(repeat_forever(sequence(scale_to(0.7f, 0.9f), scale_to(0.7f, 1.0f))));
//
// Rules:
// - An action started during a frame changes nothing until the next tick.
// - Time is exact: time left over when a step finishes flows into the next step of a sequence
//   or the next round of a repeat; a 0 s step completes in the tick it starts.
// - move_by and rotate_by are relative and stack: two running at once add up.
// - move_to, scale_to, rotate_to and fade_out interpolate from the value at their start to
//   their end value; with several on one node, the one updated last in a tick wins, and the one
//   that finishes last decides where the node rests.
// - Actions of one tick run in the order they were started.
#pragma once

#include "engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// One change of a node over time. Owned by the director's action manager once started with
// Node::run_action(); freed when it finishes, is stopped or its node is removed.
class Action {
public:
    virtual ~Action() = default;
    // Binds the action to `target` and records start values.
    virtual void start(Node* target);
    // Advances by `dt` seconds. Returns the time left over once the action is done (>= 0),
    // or a negative number while it still runs.
    virtual double step(double dt) = 0;
    // True once the action has reached its end.
    virtual bool is_done() const = 0;
    // A fresh copy, not started (repeat_forever restarts its copy every round).
    virtual std::unique_ptr<Action> clone() const = 0;
    // Total duration in seconds (infinite for repeat_forever).
    virtual double duration() const = 0;
    // The node the action runs on (null before start()).
    Node* target() const { return target_; }
    // A number of the game's choosing, to tell actions apart.
    void set_tag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// --- Steps (a negative or NaN duration counts as 0 s) --------------------------------------
// Moves the node's position to `to`.
ActionPtr move_to(float seconds, Vec2 to);
// Moves the node by `delta` from wherever it is (stacks with other relative moves).
ActionPtr move_by(float seconds, Vec2 delta);
// Scales both axes to `scale`.
ActionPtr scale_to(float seconds, float scale);
// Scales the axes to `sx` and `sy`.
ActionPtr scale_to(float seconds, float sx, float sy);
// Turns the node to `degrees` (clockwise), straight from its start angle, however far.
ActionPtr rotate_to(float seconds, float degrees);
// Turns the node by `degrees` (clockwise) from wherever it is (stacks like move_by).
ActionPtr rotate_by(float seconds, float degrees);
// Opacity to 0.
ActionPtr fade_out(float seconds);
// Opacity to 255.
ActionPtr fade_in(float seconds);
// Opacity to `opacity`.
ActionPtr fade_to(float seconds, std::uint8_t opacity);
// Does nothing for `seconds` (a pause inside a sequence).
ActionPtr delay(float seconds);

// --- Combinations -----------------------------------------------------------------------
// Runs `steps` one after another (null steps are left out); each step reads its start values
// when its turn comes.
ActionPtr sequence(std::vector<ActionPtr> steps);
// The same, written as a list of arguments.
template <class... A> ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> steps;
    steps.push_back(std::move(first));
    (steps.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(steps));
}
// Runs a fresh copy of `action` again each time it ends, until stopped (null for null).
ActionPtr repeat_forever(ActionPtr action);
// Back easing, overshoot 1.70158 (x1.525 for in-out): pulls back, then overshoots into place.
// It reshapes a single step; a sequence or repeat given to it runs unchanged.
ActionPtr ease_back_in_out(ActionPtr action);
// Back easing at the end only: overshoots the end value, then settles on it.
ActionPtr ease_back_out(ActionPtr action);
// Frame animation of a sprite: shows each file for `seconds_per_frame`, in order.
ActionPtr animate(std::vector<std::string> frame_files, float seconds_per_frame);

} // namespace engine
