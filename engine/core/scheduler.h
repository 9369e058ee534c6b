// One-shot callbacks and per-node updates, ticked by the director.
#pragma once

#include "engine/node.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

// Callbacks closer than this to their due time count as due, so that a 1.0 s callback fires
// on the 60th step of float(1/60) however the sum rounds.
inline constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
public:
    // Keeps the pending callback when one with the same owner and key exists.
    void schedule_once(Node* owner, const TimerKey& key, std::function<void(float)> fn,
                       double delay);
    void unschedule(const Node* owner, const TimerKey& key);
    bool is_scheduled(const Node* owner, const TimerKey& key) const;
    void schedule_update(Node* owner);
    // Drops the owner's callbacks and its update.
    void remove_all(const Node* owner);

    // Advances the callbacks of running owners, runs the due ones, then the updates.
    void tick(double dt);
    std::size_t pending_count() const;

private:
    struct Timer {
        Node* owner;
        TimerKey key;
        std::function<void(float)> fn;
        double delay;
        double elapsed;
        std::uint64_t seq;
        bool dead;
    };
    struct Update {
        Node* owner;
        bool dead;
    };
    void run_timers(double dt);
    void run_updates(double dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::unordered_map<const Node*, int> timer_owners_; // live callbacks per owner
    std::uint64_t next_seq_ = 0;
};

} // namespace engine
