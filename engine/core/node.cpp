/*
 * Runs the scene tree: each node owns its children, places them, and passes enter, exit and
 * drawing down to them. owned_ holds the children in attach order, while children_ points to the
 * same nodes and is sorted by z only when read after order_dirty_ was set. Actions, timers and
 * listeners live in the engine's services keyed by node pointer, so a node leaves them both when
 * it is retired and when it is destroyed. Removal goes through detach, then on_exit, then cleanup,
 * then the Director, which takes over ownership.
 */
#include "engine/node.h"

#include "action_manager.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

Node::Node() = default;

Node::~Node() {
    // A node freed without being retired (a scene never run, a screen whose set-up failed)
    // still leaves nothing behind that could call into it.
    leave_services();
}

void Node::leave_services() {
    Engine& e = current_engine();
    e.action_manager().remove_all(this);
    e.scheduler().remove_all(this);
    e.event_dispatcher().remove_listeners_of(this);
}

std::unique_ptr<Node> Node::create() {
    return std::make_unique<Node>();
}

void Node::attach(std::unique_ptr<Node> child, int z_order) {
    if (!child)
        return;
    // A node that already has a parent (or is this one) is owned elsewhere: never free it here.
    if (child->parent_ || child.get() == this) {
        child.release();
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_order_ = z_order;
    // The counter belongs to this parent and only grows, so a child detached and attached again
    // goes behind its equals in z.
    raw->arrival_ = ++arrivals_;
    owned_.push_back(std::move(child));
    children_.push_back(raw);
    order_dirty_ = true;
    // Under a parent that is not running the child waits for the parent's own on_enter. A child
    // still marked running from an earlier parent is not entered twice.
    if (running_ && !raw->running_)
        raw->on_enter();
}

// Only the link and the ownership change: the child keeps its running state, actions and timers,
// and ending those is up to remove_child. The pointer is only compared, so null or a node that is
// not a direct child gives null.
std::unique_ptr<Node> Node::detach(Node* child) {
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [child](const std::unique_ptr<Node>& p) { return p.get() == child; });
    if (it == owned_.end())
        return nullptr;
    std::unique_ptr<Node> up = std::move(*it);
    owned_.erase(it);
    std::erase(children_, child);
    up->parent_ = nullptr;
    return up;
}

void Node::remove_from_parent() {
    if (parent_)
        parent_->remove_child(this);
}

void Node::remove_child(Node* child) {
    std::unique_ptr<Node> up = detach(child);
    if (!up)
        return;
    up->retire_subtree();
    Director::instance().retire(std::move(up));
}

void Node::remove_all_children() {
    // The list is emptied before any on_exit runs, so such a callback sees no old children, and a
    // child it attaches here is not swept away with them.
    std::vector<std::unique_ptr<Node>> gone = std::move(owned_);
    owned_.clear();
    children_.clear();
    order_dirty_ = false;
    for (auto& up : gone) {
        up->parent_ = nullptr;
        up->retire_subtree();
        Director::instance().retire(std::move(up));
    }
}

// on_exit comes first, so whatever it schedules or starts is still removed by the cleanup. A
// subtree that never ran skips on_exit but is cleaned up all the same.
void Node::retire_subtree() {
    if (running_)
        on_exit();
    cleanup_subtree();
}

void Node::cleanup_subtree() {
    // Set before leaving the services: from here on run_action, schedule_once_keyed and
    // schedule_update refuse this node.
    retired_ = true;
    wants_update_ = false;
    leave_services();
    for (auto& child : owned_)
        child->cleanup_subtree();
}

// Lowest z first, then earliest attached: z values 0, 1, 0 attached in that order come out as
// first, third, second.
void Node::sort_children() const {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->z_order_ != b->z_order_)
            return a->z_order_ < b->z_order_;
        return a->arrival_ < b->arrival_;
    });
    order_dirty_ = false;
}

const std::vector<Node*>& Node::children() const {
    if (order_dirty_)
        sort_children();
    return children_;
}

// Searches direct children in attach order, whatever their z, so the earliest attached wins when
// tags repeat.
Node* Node::child_by_tag(int tag) const {
    for (const auto& child : owned_)
        if (child->tag_ == tag)
            return child.get();
    return nullptr;
}

void Node::set_local_z_order(int z) {
    z_order_ = z;
    if (parent_)
        parent_->order_dirty_ = true;
}

// The rightmost factor acts first: move the pivot to zero, scale, rotate, then move to the origin.
// With size 100x50, anchor (0.5, 0.5) and position (200, 100), the pivot (50, 25) lands on (200,
// 100). With by_corner_ the origin becomes (250, 125), so the unscaled, unrotated corner (0, 0)
// lands on (200, 100) instead.
Affine Node::node_to_parent() const {
    const Vec2 pivot{anchor_.x * size_.width, anchor_.y * size_.height};
    const Vec2 origin = by_corner_ ? position_ + pivot : position_;
    Affine m = Affine::translation(origin.x, origin.y);
    if (rotation_ != 0.0f)
        m = m * Affine::rotation(rotation_);
    m = m * Affine::scaling(scale_x_, scale_y_);
    return m * Affine::translation(-pivot.x, -pivot.y);
}

Affine Node::node_to_world() const {
    Affine m = node_to_parent();
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->node_to_parent() * m;
    return m;
}

Rect Node::bounding_box() const {
    return node_to_parent().apply(Rect(0, 0, size_.width, size_.height));
}

// NaN marks a point with no answer; every ordered comparison with it is false, so a range test on
// the result fails.
Vec2 Node::to_node_space(Vec2 scene_point) const {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero scale anywhere collapses the chain; rounding could hide that in the determinant.
    for (const Node* n = this; n; n = n->parent_)
        if (n->scale_x_ == 0.0f || n->scale_y_ == 0.0f)
            return {nan, nan};
    const Affine m = node_to_world();
    if (m.is_singular())
        return {nan, nan};
    return m.inverse().apply(scene_point);
}

Vec2 Node::to_world_space(Vec2 local_point) const {
    return node_to_world().apply(local_point);
}

// Returns null, destroying the action, when the node is retired. Otherwise the action is started
// on this node before the manager receives it.
Action* Node::run_action(std::unique_ptr<Action> action) {
    if (!action || retired_)
        return nullptr;
    action->start(this);
    return current_engine().action_manager().add(this, std::move(action));
}

void Node::stop_all_actions() {
    current_engine().action_manager().remove_all(this);
}

void Node::stop_action(Action* action) {
    if (action)
        current_engine().action_manager().remove(action);
}

void Node::stop_actions_by_tag(int tag) {
    current_engine().action_manager().remove_by_tag(this, tag);
}

int Node::number_of_running_actions() const {
    return current_engine().action_manager().count(this);
}

void Node::schedule_once_keyed(const TimerKey& key, std::function<void(float)> fn, float delay) {
    if (retired_)
        return;
    current_engine().scheduler().schedule_once(this, key, std::move(fn), double(delay));
}

void Node::unschedule_keyed(const TimerKey& key) {
    current_engine().scheduler().unschedule(this, key);
}

bool Node::is_scheduled_keyed(const TimerKey& key) const {
    return current_engine().scheduler().is_scheduled(this, key);
}

// Ends timers and the per-frame update together; running actions are left alone.
void Node::unschedule_all() {
    wants_update_ = false;
    current_engine().scheduler().remove_all(this);
}

void Node::schedule_update() {
    if (retired_)
        return;
    wants_update_ = true;
    current_engine().scheduler().schedule_update(this);
}

void Node::on_enter() {
    // Set before the children are visited, so a child attached meanwhile is entered by attach; the
    // running_ test below then keeps a child from entering twice.
    running_ = true;
    // A copy: an on_enter may add or remove siblings.
    const std::vector<Node*> kids = children();
    for (Node* child : kids)
        if (child->parent_ == this && !child->running_)
            child->on_enter();
}

// Children leave before this node stops counting as running, the reverse of on_enter.
void Node::on_exit() {
    const std::vector<Node*> kids = children();
    for (Node* child : kids)
        if (child->parent_ == this && child->running_)
            child->on_exit();
    running_ = false;
}

// An invisible node hides its whole subtree. A node draws before its children, so even a child
// with negative z comes after its parent.
void visit_tree(const Node& root, DrawList& list, const Affine& parent) {
    if (!root.is_visible())
        return;
    const Affine world = parent * root.node_to_parent();
    root.draw(list, world);
    for (const Node* child : root.children())
        visit_tree(*child, list, world);
}

} // namespace engine
