// The running actions of every node, in order of starting.
#pragma once

#include "engine/action.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager {
public:
    // Takes `action`, already started on `target`.
    Action* add(Node* target, std::unique_ptr<Action> action);
    void remove(Action* action);
    void remove_all(const Node* target);
    void remove_by_tag(const Node* target, int tag);
    int count(const Node* target) const;
    std::size_t size() const;

    // Steps every action that existed when the tick began and whose target is running.
    void tick(double dt);

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool dead;
    };
    void kill(Entry& e);

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, int> live_;
};

} // namespace engine
