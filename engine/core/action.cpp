/*
 * Builds the actions that change a node over time, plus wrappers that chain, repeat or ease them.
 * start() binds an action to its node; step() then feeds it time and answers -1 while it is still
 * running, or the unused seconds once it ends. That leftover lets Sequence and RepeatForever pass
 * from one action to the next without losing time. Interval turns elapsed time into a fraction and
 * hands it to update(), which its subclasses implement; Ease bends that fraction before passing it
 * on.
 */
#include "engine/action.h"

#include "engine/node.h"
#include "engine/sprite.h"
#include "scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Action::start(Node* target) {
    target_ = target;
}

namespace {

constexpr float kBackOvershoot = 1.70158f;

// An action with a fixed duration, driven by the fraction of it that has passed.
class Interval : public Action {
public:
    // Negative and NaN lengths become 0, since std::max keeps its first argument when the
    // comparison is false.
    explicit Interval(double seconds) : duration_(std::max(0.0, seconds)) {}

    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0.0;
        done_ = false;
        on_start();
    }
    // With a length of 1.0, 0.9 elapsed and a dt of 0.3, the action ends and returns about 0.2.
    // Once done, it returns the whole dt.
    double step(double dt) override {
        if (done_)
            return dt;
        elapsed_ += dt;
        // The tolerance stops rounding in the summed ticks from costing an extra tick. A zero
        // length also ends here, so the division below never sees 0.
        if (elapsed_ + kTimeEpsilon >= duration_) {
            done_ = true;
            update(1.0f);
            return std::max(0.0, elapsed_ - duration_);
        }
        update(float(elapsed_ / duration_));
        return -1.0;
    }
    bool is_done() const override { return done_; }
    double duration() const override { return duration_; }

    // Sets the target to its state at fraction `t` (0 at the start, 1 at the end).
    virtual void update(float t) = 0;

protected:
    virtual void on_start() {}
    double duration_;

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Returns b itself at the end, as a + (b - a) can miss it by a rounding error. Fractions outside 0
// to 1 extrapolate, which the eased overshoot relies on.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

float lerp(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

class MoveTo : public Interval {
public:
    MoveTo(double s, Vec2 to) : Interval(s), to_(to) {}
    void on_start() override { from_ = target_->position(); }
    void update(float t) override { target_->set_position(lerp(from_, to_, t)); }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<MoveTo>(duration_, to_);
    }

private:
    Vec2 to_, from_;
};

// Relative moves follow changes made by others since their last step, so that two at once add up.
class MoveBy : public Interval {
public:
    MoveBy(double s, Vec2 delta) : Interval(s), delta_(delta) {}
    void on_start() override { start_ = last_ = target_->position(); }
    void update(float t) override {
        // Whatever moved the node since the last step shifts the start. With a delta of 10 from 0,
        // halfway is 5; if something else moves the node to 8, the start becomes 3 and t = 0.6
        // gives 9.
        start_ = start_ + (target_->position() - last_);
        last_ = start_ + delta_ * t;
        target_->set_position(last_);
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<MoveBy>(duration_, delta_);
    }

private:
    Vec2 delta_, start_, last_;
};

class ScaleTo : public Interval {
public:
    ScaleTo(double s, float sx, float sy) : Interval(s), to_x_(sx), to_y_(sy) {}
    void on_start() override {
        from_x_ = target_->scale_x();
        from_y_ = target_->scale_y();
    }
    void update(float t) override {
        target_->set_scale(lerp(from_x_, to_x_, t), lerp(from_y_, to_y_, t));
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<ScaleTo>(duration_, to_x_, to_y_);
    }

private:
    float to_x_, to_y_, from_x_ = 1.0f, from_y_ = 1.0f;
};

class RotateTo : public Interval {
public:
    RotateTo(double s, float degrees) : Interval(s), to_(degrees) {}
    void on_start() override { from_ = target_->rotation(); }
    void update(float t) override { target_->set_rotation(lerp(from_, to_, t)); }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<RotateTo>(duration_, to_);
    }

private:
    float to_, from_ = 0.0f;
};

// Uses the same shifting start as MoveBy, so an outside turn is kept rather than overwritten.
class RotateBy : public Interval {
public:
    RotateBy(double s, float degrees) : Interval(s), delta_(degrees) {}
    void on_start() override { start_ = last_ = target_->rotation(); }
    void update(float t) override {
        start_ += target_->rotation() - last_;
        last_ = start_ + delta_ * t;
        target_->set_rotation(last_);
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<RotateBy>(duration_, delta_);
    }

private:
    float delta_, start_ = 0.0f, last_ = 0.0f;
};

class FadeTo : public Interval {
public:
    FadeTo(double s, std::uint8_t to) : Interval(s), to_(to) {}
    void on_start() override { from_ = target_->opacity(); }
    void update(float t) override {
        const float v = lerp(float(from_), float(to_), t);
        // An eased fraction can pass 1: fading 255 to 0 at t = 1.1 gives -25.5, which would not
        // fit a byte without the clamp.
        target_->set_opacity(std::uint8_t(std::clamp(std::lround(v), 0L, 255L)));
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<FadeTo>(duration_, to_);
    }

private:
    std::uint8_t to_, from_ = 255;
};

class Delay : public Interval {
public:
    explicit Delay(double s) : Interval(s) {}
    void update(float) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Delay>(duration_); }
};

class Animate : public Interval {
public:
    Animate(std::vector<std::string> frames, double per_frame)
        : Interval(per_frame * double(frames.size())), frames_(std::move(frames)),
          per_frame_(per_frame) {}
    void on_start() override { shown_ = -1; }
    void update(float t) override {
        // On a node that is not a Sprite the time still passes but nothing is shown.
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || frames_.empty())
            return;
        const int n = int(frames_.size());
        // With 4 frames, t = 0.5 picks index 2. t = 1 gives 4, clamped to the last frame, 3; an
        // eased t below 0 is clamped to the first.
        const int index = std::clamp(int(std::floor(double(t) * n)), 0, n - 1);
        if (index == shown_)
            return;
        shown_ = index;
        sprite->set_texture(frames_[std::size_t(index)]);
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Animate>(frames_, per_frame_);
    }

private:
    std::vector<std::string> frames_;
    double per_frame_;
    int shown_ = -1;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}

    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        current_started_ = false;
    }
    double step(double dt) override {
        // Take steps of 0.1 and 0.5 seconds and a dt of 0.3: the first ends with 0.2 left, which
        // the second uses in the same tick. With no steps the whole dt comes back.
        double remaining = dt;
        while (index_ < steps_.size()) {
            Action& current = *steps_[index_];
            // Each step reads its start values when its turn comes.
            if (!current_started_) {
                current.start(target_);
                current_started_ = true;
            }
            const double left = current.step(remaining);
            if (left < 0.0)
                return -1.0;
            remaining = left;
            ++index_;
            current_started_ = false;
        }
        return remaining;
    }
    bool is_done() const override { return index_ >= steps_.size(); }
    std::unique_ptr<Action> clone() const override {
        std::vector<ActionPtr> copies;
        for (const ActionPtr& s : steps_)
            copies.push_back(s->clone());
        return std::make_unique<Sequence>(std::move(copies));
    }
    double duration() const override {
        double total = 0.0;
        for (const ActionPtr& s : steps_)
            total += s->duration();
        return total;
    }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
    bool current_started_ = false;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}

    void start(Node* target) override {
        Action::start(target);
        current_ = inner_->clone();
        current_->start(target);
    }
    double step(double dt) override {
        double remaining = dt;
        // A round of (next to) no duration would spin forever; such a round runs once a tick.
        const bool instant = !(inner_->duration() > kTimeEpsilon);
        // A 0.25 second round with a dt of 0.6 ends twice and carries about 0.1 into the third.
        for (;;) {
            const double left = current_->step(remaining);
            if (left < 0.0)
                return -1.0;
            current_ = inner_->clone();
            // The next round reads its start values now, where the last one ended, so relative
            // moves build up.
            current_->start(target_);
            remaining = left;
            if (instant)
                return -1.0;
        }
    }
    bool is_done() const override { return false; }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<RepeatForever>(inner_->clone());
    }
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    // A template, cloned for each round and never started itself; current_ is the copy that runs.
    ActionPtr inner_;
    ActionPtr current_;
};

// Runs from 0 to 1 but overshoots on the way, peaking near 1.1 at about t = 0.58, then settles
// back.
float back_out(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

// Dips below 0 early and rises above 1 late. The halves meet at t = 0.5: there the doubled t is 1,
// and both formulas give 0.5.
float back_in_out(float t) {
    const float o = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f)
        return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}

class Ease : public Interval {
public:
    using Curve = float (*)(float);
    // The base reads the length from inner before the member initialiser moves it away; bases are
    // initialised first.
    Ease(std::unique_ptr<Interval> inner, Curve curve)
        : Interval(inner->duration()), inner_(std::move(inner)), curve_(curve) {}
    // The step() of inner_ is never called: Ease keeps the time and drives inner_ through update()
    // alone.
    void on_start() override { inner_->start(target_); }
    // The end is passed as exactly 1, so rounding in the curve cannot keep lerp() from landing on
    // its target.
    void update(float t) override { inner_->update(t >= 1.0f ? 1.0f : curve_(t)); }
    std::unique_ptr<Action> clone() const override {
        // The cast holds because the clone() of each Interval class here returns its own class.
        std::unique_ptr<Interval> copy(static_cast<Interval*>(inner_->clone().release()));
        return std::make_unique<Ease>(std::move(copy), curve_);
    }

private:
    std::unique_ptr<Interval> inner_;
    Curve curve_;
};

ActionPtr ease(ActionPtr action, Ease::Curve curve) {
    auto* interval = dynamic_cast<Interval*>(action.get());
    // Sequences and repeats have no single timeline to reshape; they run as they are.
    if (!interval)
        return action;
    // interval points at the same object, so the old owner lets go before the new one takes over;
    // otherwise it would be deleted twice.
    action.release();
    return std::make_unique<Ease>(std::unique_ptr<Interval>(interval), curve);
}

} // namespace

ActionPtr move_to(float seconds, Vec2 to) {
    return std::make_unique<MoveTo>(seconds, to);
}
ActionPtr move_by(float seconds, Vec2 delta) {
    return std::make_unique<MoveBy>(seconds, delta);
}
ActionPtr scale_to(float seconds, float scale) {
    return std::make_unique<ScaleTo>(seconds, scale, scale);
}
ActionPtr scale_to(float seconds, float sx, float sy) {
    return std::make_unique<ScaleTo>(seconds, sx, sy);
}
ActionPtr rotate_to(float seconds, float degrees) {
    return std::make_unique<RotateTo>(seconds, degrees);
}
ActionPtr rotate_by(float seconds, float degrees) {
    return std::make_unique<RotateBy>(seconds, degrees);
}
ActionPtr fade_out(float seconds) {
    return std::make_unique<FadeTo>(seconds, 0);
}
ActionPtr fade_in(float seconds) {
    return std::make_unique<FadeTo>(seconds, 255);
}
ActionPtr fade_to(float seconds, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(seconds, opacity);
}
ActionPtr delay(float seconds) {
    return std::make_unique<Delay>(seconds);
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    // Sequence uses its steps unchecked, so nulls are dropped here. If none remain, the sequence
    // is done from the start.
    std::erase_if(steps, [](const ActionPtr& a) { return !a; });
    return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr repeat_forever(ActionPtr action) {
    if (!action)
        return nullptr;
    return std::make_unique<RepeatForever>(std::move(action));
}
ActionPtr ease_back_in_out(ActionPtr action) {
    return action ? ease(std::move(action), back_in_out) : nullptr;
}
ActionPtr ease_back_out(ActionPtr action) {
    return action ? ease(std::move(action), back_out) : nullptr;
}
// The total length is the frame count times the time per frame, so an empty list ends on its first
// step.
ActionPtr animate(std::vector<std::string> frame_files, float seconds_per_frame) {
    return std::make_unique<Animate>(std::move(frame_files), seconds_per_frame);
}

} // namespace engine
