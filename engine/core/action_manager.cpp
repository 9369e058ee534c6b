/*
 * Keeps running actions in starting order and steps them once a tick. Removal only marks an entry
 * dead, so the list never shrinks under a running pass; tick() erases the dead at its end. live_
 * counts each target's entries that are not dead.
 */
#include "action_manager.h"

#include "engine/node.h"

#include <algorithm>

namespace engine {

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    Action* raw = action.get();
    entries_.push_back({target, std::move(action), false});
    ++live_[target];
    return raw;
}

// Does nothing the second time, so an action that removes itself and then finishes is counted down
// once.
void ActionManager::kill(Entry& e) {
    if (e.dead)
        return;
    e.dead = true;
    auto it = live_.find(e.target);
    if (it != live_.end() && --it->second == 0)
        live_.erase(it);
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_) {
        if (e.action.get() == action && !e.dead) {
            kill(e);
            return;
        }
    }
}

// The count lookup spares a walk through the list for nodes without actions.
void ActionManager::remove_all(const Node* target) {
    if (!live_.count(target))
        return;
    for (Entry& e : entries_)
        if (e.target == target)
            kill(e);
}

void ActionManager::remove_by_tag(const Node* target, int tag) {
    if (!live_.count(target))
        return;
    for (Entry& e : entries_)
        if (e.target == target && e.action->tag() == tag)
            kill(e);
}

int ActionManager::count(const Node* target) const {
    auto it = live_.find(target);
    return it == live_.end() ? 0 : it->second;
}

std::size_t ActionManager::size() const {
    std::size_t n = 0;
    for (const auto& [target, count] : live_)
        n += std::size_t(count);
    return n;
}

void ActionManager::tick(double dt) {
    // Only actions that existed when the pass began are stepped; newer ones wait a tick.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // `dead` is tested first, so a removed entry's target is not dereferenced.
        if (e.dead || !e.target->is_running())
            continue;
        // Indexed afresh: step() may add actions and reallocate the vector, leaving `e` dangling.
        if (e.action->step(dt) >= 0.0)
            kill(entries_[i]);
    }
    // Finished actions are freed here, outside the pass, so pointers to them stay valid during it.
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

} // namespace engine
