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
//   their end value; with several on one node, the one updated last in a tick wins.
// - Actions of one tick run in the order they were started.
#pragma once

#include "engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to `target` and records start values.
    virtual void start(Node* target);
    // Advances by `dt` seconds. Returns the time left over once the action is done (>= 0),
    // or a negative number while it still runs.
    virtual double step(double dt) = 0;
    virtual bool is_done() const = 0;
    // A fresh copy, not started (repeat_forever restarts its copy every round).
    virtual std::unique_ptr<Action> clone() const = 0;
    // Total duration in seconds (infinite for repeat_forever).
    virtual double duration() const = 0;
    Node* target() const { return target_; }
    void set_tag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

ActionPtr move_to(float seconds, Vec2 to);
ActionPtr move_by(float seconds, Vec2 delta);
ActionPtr scale_to(float seconds, float scale);            // both axes
ActionPtr scale_to(float seconds, float sx, float sy);
ActionPtr rotate_to(float seconds, float degrees);
ActionPtr rotate_by(float seconds, float degrees);
ActionPtr fade_out(float seconds);                          // opacity to 0
ActionPtr fade_in(float seconds);                           // opacity to 255
ActionPtr fade_to(float seconds, std::uint8_t opacity);
ActionPtr delay(float seconds);
ActionPtr sequence(std::vector<ActionPtr> steps);
template <class... A> ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> steps;
    steps.push_back(std::move(first));
    (steps.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(steps));
}
ActionPtr repeat_forever(ActionPtr action);
// Back easing, overshoot 1.70158 (x1.525 for in-out).
ActionPtr ease_back_in_out(ActionPtr action);
ActionPtr ease_back_out(ActionPtr action);
// Frame animation of a sprite: shows each file for `seconds_per_frame`, in order.
ActionPtr animate(std::vector<std::string> frame_files, float seconds_per_frame);

} // namespace engine
