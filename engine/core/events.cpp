/*
 * Routes touches and keys to listeners owned by nodes of the scene it is given. A touch's
 * beginning is offered to listeners from the top of the tree down, and those that accept are
 * stored in a claim; later moves and the end go to these claimers alone. While dispatching is off,
 * keys, beginnings and moves are dropped, but the end of a claimed touch is held in its claim and
 * delivered once dispatching is on again. Handlers may change the listeners and claims, so the
 * code works from ids and copies and looks each entry up again before use.
 */
#include "engine/events.h"

#include "engine/log.h"
#include "engine/node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

void EventDispatcher::set_enabled(bool on) {
    // Cleared even when the state stays the same, so a plain call takes over from a lock and the
    // former owner's removal no longer unlocks.
    lock_owner_ = nullptr;
    if (on == enabled_)
        return;
    enabled_ = on;
    trace(on ? "dispatch on" : "dispatch off");
}

void EventDispatcher::lock(const Node* owner) {
    // set_enabled() clears the owner, so the new one has to be stored after it.
    set_enabled(false);
    lock_owner_ = owner;
}

ListenerId EventDispatcher::add_touch_listener(Node* owner, TouchListener listener) {
    if (!owner)
        return 0;
    const ListenerId id = next_id_++;
    // The listener sits behind a shared pointer so that a handler which removes its own entry can
    // finish running.
    entries_.push_back(
        {id, owner, true, std::make_shared<TouchListener>(std::move(listener)), nullptr});
    return id;
}

ListenerId EventDispatcher::add_key_listener(Node* owner, KeyListener listener) {
    if (!owner)
        return 0;
    const ListenerId id = next_id_++;
    entries_.push_back(
        {id, owner, false, nullptr, std::make_shared<KeyListener>(std::move(listener))});
    return id;
}

void EventDispatcher::remove_listener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::remove_listeners_of(const Node* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    // The timed unlock of a screen dies with the screen: its lock must go with it.
    if (owner && owner == lock_owner_)
        set_enabled(true);
}

// The pointer may go stale as soon as entries_ changes, so callers copy the listener out before
// running a handler.
EventDispatcher::Entry* EventDispatcher::find(ListenerId id) {
    for (Entry& e : entries_)
        if (e.id == id)
            return &e;
    return nullptr;
}

void EventDispatcher::collect(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (Node* child : node->children())
        collect(child, out);
}

void EventDispatcher::clear() {
    entries_.clear();
    claims_.clear();
    lock_owner_ = nullptr;
}

void EventDispatcher::dispatch_touch(Node* scene, TouchPhase phase, int id, Vec2 view_point) {
    if (!scene || !is_finite(view_point))
        return;
    if (!enabled_) {
        hold_end(phase, id, view_point);
        return;
    }
    // Ends held earlier come before this event; a handler run for them may lock again, hence the
    // second test.
    deliver_held_ends();
    if (!enabled_)
        return;

    if (phase == TouchPhase::began) {
        // A touch whose end never came (the claimer gone, a platform that lost it) starts
        // afresh.
        std::erase_if(claims_, [id](const Claim& c) { return c.touch_id == id; });

        std::vector<Node*> order;
        collect(scene, order);
        // A node's rank is its place in a parent-first walk: scene 0, child A 1, A's child 2,
        // child B 3. B is then asked first and the scene last, and listeners whose owner is
        // outside this tree are left out.
        std::unordered_map<const Node*, std::size_t> rank;
        for (std::size_t i = 0; i < order.size(); ++i)
            rank.emplace(order[i], i);
        struct Candidate {
            std::size_t rank;
            ListenerId id;
        };
        std::vector<Candidate> candidates;
        for (const Entry& e : entries_) {
            if (!e.is_touch)
                continue;
            auto it = rank.find(e.owner);
            if (it != rank.end())
                candidates.push_back({it->second, e.id});
        }
        // Top-most first: reverse draw order; listeners of one node in order of registration.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.rank != b.rank)
                return a.rank > b.rank;
            return a.id < b.id;
        });

        Claim claim{id, {}, Touch{}};
        claim.touch.id = id;
        claim.touch.view = claim.touch.start_view = claim.touch.previous_view = view_point;
        claim.touch.design_height = design_height_;
        for (const Candidate& c : candidates) {
            Entry* e = find(c.id);
            if (!e || !e->owner->is_running() || e->owner->is_retired() || !e->touch->on_began)
                continue;
            auto listener = e->touch;
            Touch t = claim.touch;
            // Swallowing works only together with a claim: a listener that declines lets the touch
            // go on to the next one.
            if (listener->on_began(t)) {
                claim.claimers.push_back(c.id);
                if (listener->swallow)
                    break;
            }
        }
        // A touch nobody claimed leaves no record, so its moves and end are ignored below.
        if (!claim.claimers.empty())
            claims_.push_back(std::move(claim));
        return;
    }

    auto it = std::find_if(claims_.begin(), claims_.end(),
                           [id](const Claim& c) { return c.touch_id == id; });
    if (it == claims_.end())
        return;
    // A move from (10, 10) to (14, 10) leaves previous_view at (10, 10); start_view keeps the
    // first point.
    it->touch.previous_view = it->touch.view;
    it->touch.view = view_point;
    // Handlers may add or end touches: work on a copy.
    const Claim claim = *it;
    if (phase != TouchPhase::moved)
        claims_.erase(it);
    deliver(claim, phase);
}

void EventDispatcher::hold_end(TouchPhase phase, int id, Vec2 view_point) {
    if (phase != TouchPhase::ended && phase != TouchPhase::cancelled)
        return;
    // Only the first end counts: a touch begun during the lock was dropped, and so is its end.
    auto it = std::find_if(claims_.begin(), claims_.end(),
                           [id](const Claim& c) { return c.touch_id == id && !c.held; });
    if (it == claims_.end())
        return;
    it->touch.previous_view = it->touch.view;
    it->touch.view = view_point;
    it->held = true;
    it->held_phase = phase;
    it->held_order = next_held_++;
}

void EventDispatcher::deliver_held_ends() {
    // A handler may lock again: the ends still held then wait for the next unlock.
    while (enabled_) {
        // Finds the end held first, by its order number: of 5 and 3, 3 goes first. The search
        // starts over each round because a handler may have changed claims_.
        auto it = claims_.end();
        for (auto c = claims_.begin(); c != claims_.end(); ++c)
            if (c->held && (it == claims_.end() || c->held_order < it->held_order))
                it = c;
        if (it == claims_.end())
            return;
        const Claim claim = *it;
        claims_.erase(it);
        deliver(claim, claim.held_phase);
    }
}

// enabled_ is not read here: when one claimer locks dispatching, the others still hear the same
// event.
void EventDispatcher::deliver(const Claim& claim, TouchPhase phase) {
    for (ListenerId lid : claim.claimers) {
        Entry* e = find(lid);
        if (!e || !e->owner->is_running() || e->owner->is_retired())
            continue;
        auto listener = e->touch;
        Touch t = claim.touch;
        switch (phase) {
        case TouchPhase::moved:
            if (listener->on_moved)
                listener->on_moved(t);
            break;
        case TouchPhase::ended:
            if (listener->on_ended)
                listener->on_ended(t);
            break;
        case TouchPhase::cancelled:
            if (listener->on_cancelled)
                listener->on_cancelled(t);
            break;
        case TouchPhase::began:
            break;
        }
    }
}

// Keys are neither claimed nor swallowed: the ids are gathered first, parents before children, and
// each listener still present on a running node hears the key. While dispatching is off a key is
// dropped, not held.
void EventDispatcher::dispatch_key(Node* scene, KeyCode key, bool pressed) {
    if (!enabled_ || !scene)
        return;
    std::vector<Node*> order;
    collect(scene, order);
    std::vector<ListenerId> ids;
    for (const Node* node : order)
        for (const Entry& e : entries_)
            if (!e.is_touch && e.owner == node)
                ids.push_back(e.id);
    for (ListenerId lid : ids) {
        Entry* e = find(lid);
        if (!e || !e->owner->is_running() || e->owner->is_retired())
            continue;
        auto listener = e->key;
        if (pressed && listener->on_pressed)
            listener->on_pressed(key);
        if (!pressed && listener->on_released)
            listener->on_released(key);
    }
}

} // namespace engine
