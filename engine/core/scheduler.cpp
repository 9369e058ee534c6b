/*
 * Runs one-shot callbacks and per-node updates from a single tick. Cancelling marks an entry dead
 * instead of erasing it, because callbacks may cancel or add entries while the loops walk the
 * vectors by index. Dead entries go at the end of the tick. A per-owner count of live callbacks
 * lets lookups skip owners that have none.
 */
#include "scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scheduler::schedule_once(Node* owner, const TimerKey& key, std::function<void(float)> fn,
                              double delay) {
    if (!owner || !fn)
        return;
    if (is_scheduled(owner, key))
        return;
    timers_.push_back({owner, key, std::move(fn), std::max(0.0, delay), 0.0, next_seq_++, false});
    ++timer_owners_[owner];
}

void Scheduler::unschedule(const Node* owner, const TimerKey& key) {
    auto it = timer_owners_.find(owner);
    if (it == timer_owners_.end())
        return;
    for (Timer& t : timers_) {
        if (!t.dead && t.owner == owner && t.key == key) {
            t.dead = true;
            t.fn = nullptr;
            // No zero counts are kept, so an owner's presence in the map means it has a live
            // callback.
            if (--it->second == 0)
                timer_owners_.erase(it);
            return;
        }
    }
}

bool Scheduler::is_scheduled(const Node* owner, const TimerKey& key) const {
    if (!timer_owners_.count(owner))
        return false;
    for (const Timer& t : timers_)
        if (!t.dead && t.owner == owner && t.key == key)
            return true;
    return false;
}

void Scheduler::schedule_update(Node* owner) {
    for (const Update& u : updates_)
        if (!u.dead && u.owner == owner)
            return;
    updates_.push_back({owner, false});
}

void Scheduler::remove_all(const Node* owner) {
    if (timer_owners_.erase(owner)) {
        for (Timer& t : timers_) {
            if (!t.dead && t.owner == owner) {
                t.dead = true;
                t.fn = nullptr;
            }
        }
    }
    for (Update& u : updates_)
        if (u.owner == owner)
            u.dead = true;
}

void Scheduler::tick(double dt) {
    // Timers go first, so an update registered by a callback already runs in this tick.
    run_timers(dt);
    run_updates(dt);
    compact();
}

std::size_t Scheduler::pending_count() const {
    std::size_t n = 0;
    for (const auto& [owner, count] : timer_owners_)
        n += std::size_t(count);
    return n;
}

void Scheduler::run_timers(double dt) {
    struct Due {
        std::size_t index;
        long long overdue_us; // how long ago it fell due, rounded to microseconds
        std::uint64_t seq;
    };
    std::vector<Due> due;
    // Callbacks scheduled by the callbacks below land after `count` and wait for the next tick.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        // Testing `dead` first means the owner pointer of a removed entry is not followed. A
        // paused owner's time stands still.
        if (t.dead || !t.owner->is_running())
            continue;
        t.elapsed += dt;
        if (t.elapsed + kTimeEpsilon >= t.delay)
            due.push_back({i, std::llround((t.elapsed - t.delay) * 1e6), t.seq});
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        // The longest overdue runs first: after a step of 0.5, delays of 0.1 and 0.3 are 400000
        // and 200000 microseconds late, so 0.1 leads. Rounding turns tiny float differences into
        // ties, which go by scheduling order.
        if (a.overdue_us != b.overdue_us)
            return a.overdue_us > b.overdue_us;
        return a.seq < b.seq;
    });
    for (const Due& d : due) {
        Timer& t = timers_[d.index];
        // An earlier callback may have cancelled this one or removed its node.
        if (t.dead)
            continue;
        // The callback may grow `timers_` and invalidate `t`, so what the call needs is moved out
        // first. Marking the entry dead beforehand also lets the callback schedule the same key
        // again.
        auto fn = std::move(t.fn);
        const float elapsed = float(t.elapsed);
        t.dead = true;
        t.fn = nullptr;
        auto it = timer_owners_.find(t.owner);
        if (it != timer_owners_.end() && --it->second == 0)
            timer_owners_.erase(it);
        fn(elapsed);
    }
}

void Scheduler::run_updates(double dt) {
    // Updates added during the loop wait for the next tick. Indexing afresh each time survives a
    // reallocation.
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (updates_[i].dead || !updates_[i].owner->is_running())
            continue;
        updates_[i].owner->update(float(dt));
    }
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
}

} // namespace engine
