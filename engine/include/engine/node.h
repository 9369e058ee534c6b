// The node tree: every visible thing is a node owned by its parent.
//
// Ownership: the tree owns its nodes through std::unique_ptr; everything else (screen members,
// actions, timers, listeners) holds plain non-owning pointers. A node removed from the tree
// during a frame is retired: it stops at once (actions, timers and listeners gone, no longer
// drawn or hit) and is freed at the end of the frame, so a handler that removed it may still
// finish its own statements.
//
// Transform: local = translate(position) · rotate · scale · translate(-anchor·size) for ordinary
// nodes, whose position is where their anchor point stands. Layers and scenes keep their anchor
// at the centre but are positioned by their bottom-left corner:
// local = translate(position + anchor·size) · rotate · scale · translate(-anchor·size), so they
// scale and rotate about their middle.
#pragma once

#include "engine/math.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class DrawList;

struct Color3 {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};
struct Color4 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

// Identifies a one-shot callback of a node: the bytes of the member-function pointer.
struct TimerKey {
    std::array<unsigned char, 16> bytes{};
    bool operator==(const TimerKey&) const = default;

    template <class T> static TimerKey of(void (T::*fn)(float)) {
        static_assert(sizeof(fn) <= sizeof(TimerKey::bytes), "member pointer too large");
        TimerKey key;
        std::memcpy(key.bytes.data(), &fn, sizeof(fn));
        return key;
    }
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // An empty node: no size, no picture; a holder for others.
    static std::unique_ptr<Node> create();

    // Kind shown by the tree dump ("Node", "Sprite", ...; screens return their class name).
    virtual const char* kind() const { return "Node"; }
    // Name shown by the tree dump: the image, text or plist of the node, else its set name.
    virtual std::string dump_name() const { return name_; }

    // --- Tree --------------------------------------------------------------------------
    // Adds `child` (ignored when null) and returns it; ties in z-order draw in order of
    // addition. A child added to a running node enters the running scene at once.
    template <class T> T* add_child(std::unique_ptr<T> child, int z_order = 0) {
        T* raw = child.get();
        attach(std::unique_ptr<Node>(std::move(child)), z_order);
        return raw;
    }
    // The same, also setting the child's tag.
    template <class T> T* add_child(std::unique_ptr<T> child, int z_order, int tag) {
        T* raw = add_child(std::move(child), z_order);
        if (raw)
            raw->set_tag(tag);
        return raw;
    }
    // Detaches this node from its parent and retires it (freed at the end of the frame).
    void remove_from_parent();
    // Retires `child` if it is a child of this node.
    void remove_child(Node* child);
    // Retires every child (each freed at the end of the frame).
    void remove_all_children();
    // The node this one is a child of; null for a scene or a node not in a tree.
    Node* parent() const { return parent_; }
    // Children in draw order (z-order, then order of addition).
    const std::vector<Node*>& children() const;
    // Number of children.
    std::size_t child_count() const { return children_.size(); }
    // First child with this tag, or null.
    Node* child_by_tag(int tag) const;

    // --- Properties ----------------------------------------------------------------------
    // Where the anchor point stands in the parent (the bottom-left corner for layers and scenes).
    void set_position(Vec2 p) { position_ = p; }
    void set_position(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    // Changes one coordinate of the position.
    void set_position_x(float x) { position_.x = x; }
    void set_position_y(float y) { position_.y = y; }
    // Anchor in unit coordinates of the content rectangle; (0.5, 0.5) by default.
    void set_anchor_point(Vec2 a) { anchor_ = a; }
    Vec2 anchor_point() const { return anchor_; }
    // Size of the untransformed content rectangle (a sprite's picture size).
    void set_content_size(Size s) { size_ = s; }
    Size content_size() const { return size_; }
    // Sets both axes.
    void set_scale(float s) { scale_x_ = scale_y_ = s; }
    // Sets each axis.
    void set_scale(float sx, float sy) {
        scale_x_ = sx;
        scale_y_ = sy;
    }
    // Sets one axis, leaving the other as it is.
    void set_scale_x(float s) { scale_x_ = s; }
    void set_scale_y(float s) { scale_y_ = s; }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    // Horizontal scale (the uniform scale when both axes agree).
    float scale() const { return scale_x_; }
    // Degrees, positive clockwise.
    void set_rotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    // An invisible node and its children are not drawn and menus under it take no touch,
    // but its bounding box stays as it is.
    void set_visible(bool v) { visible_ = v; }
    bool is_visible() const { return visible_; }
    // 0 (transparent) to 255 (opaque); applies to this node's own drawing.
    void set_opacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }
    // Colour of the node's own drawing: a tint for pictures and text, the fill of a colour
    // layer (white by default).
    void set_color(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }
    // Changes the z-order; the node keeps its place among siblings of the same z-order.
    void set_local_z_order(int z);
    int local_z_order() const { return z_order_; }
    // A number of the game's choosing (-1 by default); see child_by_tag().
    void set_tag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // A name of the game's choosing, shown by the tree dump for nodes without a picture.
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    // Layers and scenes: positioned by the corner, anchored (for scale and rotation) at the centre.
    void set_positioned_by_corner(bool v) { by_corner_ = v; }
    bool positioned_by_corner() const { return by_corner_; }

    // --- Geometry ------------------------------------------------------------------------
    // This node's content space to its parent's space.
    Affine node_to_parent() const;
    // This node's content space to the scene (all ancestors applied).
    Affine node_to_world() const;
    // Axis-aligned box of the transformed content rectangle, in the parent's coordinates.
    Rect bounding_box() const;
    // Converts a scene point into this node's content space, inverting the whole chain.
    // A singular chain (a zero scale anywhere on it) gives NaN coordinates, which no
    // rectangle contains: such a node hits nothing.
    Vec2 to_node_space(Vec2 scene_point) const;
    // Converts a point of this node's content space into scene coordinates.
    Vec2 to_world_space(Vec2 local_point) const;

    // --- Actions ---------------------------------------------------------------------------
    // Starts `action` on this node and returns it (valid until it finishes or is stopped).
    // It changes nothing until the next tick.
    Action* run_action(std::unique_ptr<Action> action);
    // Stops and frees every action of this node.
    void stop_all_actions();
    // Stops and frees `action` (ignored when null or already finished).
    void stop_action(Action* action);
    // Stops and frees every action of this node whose tag is `tag` (Action::set_tag).
    void stop_actions_by_tag(int tag);
    // Actions started on this node that have not finished.
    int number_of_running_actions() const;

    // --- One-shot callbacks ------------------------------------------------------------------
    // Runs `fn` once, `delay` seconds from now (0: at the next tick). While a callback with the
    // same key is pending, scheduling it again changes nothing. The delay starts counting when
    // the node is in the running scene; pending callbacks die with the node.
    template <class T> void schedule_once(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        schedule_once_keyed(
            TimerKey::of(fn), [self, fn](float dt) { (self->*fn)(dt); }, delay);
    }
    // Cancels a pending callback.
    template <class T> void unschedule(void (T::*fn)(float)) { unschedule_keyed(TimerKey::of(fn)); }
    // True while that callback is pending.
    template <class T> bool is_scheduled(void (T::*fn)(float)) const {
        return is_scheduled_keyed(TimerKey::of(fn));
    }
    // The same three with an explicit key and callback (what the templates above call).
    void schedule_once_keyed(const TimerKey& key, std::function<void(float)> fn, float delay);
    void unschedule_keyed(const TimerKey& key);
    bool is_scheduled_keyed(const TimerKey& key) const;
    // Cancels every pending callback of this node and its per-tick update.
    void unschedule_all();
    // Calls update(dt) every tick while the node is running.
    void schedule_update();
    // The per-tick step of a node that called schedule_update(); `dt` in seconds.
    virtual void update(float dt) {}

    // --- Lifecycle -------------------------------------------------------------------------
    // True while the node is part of the running scene.
    bool is_running() const { return running_; }
    // True once the node has been retired (removed, waiting to be freed).
    bool is_retired() const { return retired_; }
    // Called when the node joins the running scene (then for its children); overrides call
    // the base first.
    virtual void on_enter();
    // Called when the node leaves the running scene (children first); overrides call the base.
    virtual void on_exit();

    // --- Drawing (used by the director and render targets) ----------------------------------
    // Appends this node's own quads, `world` being its content-to-scene transform.
    virtual void draw(DrawList& list, const Affine& world) const {}

protected:
    std::vector<std::unique_ptr<Node>> owned_; // children in order of addition

private:
    friend class Director;
    void attach(std::unique_ptr<Node> child, int z_order);
    void sort_children() const;
    // Calls on_exit when running, then stops the subtree's actions, timers and listeners.
    void retire_subtree();
    void cleanup_subtree();
    // Drops the node's actions, callbacks and listeners from the director's services.
    void leave_services();
    std::unique_ptr<Node> detach(Node* child);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_; // draw order
    mutable bool order_dirty_ = false;
    std::uint64_t arrival_ = 0;  // when it was added to its parent (orders equal z)
    std::uint64_t arrivals_ = 0; // children added so far
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size size_;
    float scale_x_ = 1.0f, scale_y_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    int z_order_ = 0;
    int tag_ = -1;
    std::string name_;
    bool by_corner_ = false;
    bool running_ = false;
    bool retired_ = false;
    bool wants_update_ = false;
};

// Visits `root` and its subtree in draw order, appending quads to `list`. Invisible nodes and
// their children are skipped; `parent` is the transform above `root`.
void visit_tree(const Node& root, DrawList& list, const Affine& parent = Affine::identity());

// One line per node, two spaces of indent per depth:
// KIND "NAME" pos=(x,y) world=(x,y) size=(w,h) scale=(sx,sy) rot=r opacity=o z=z visible=0|1
// bbox=(x,y,w,h), numbers %.2f.
std::string dump_tree(const Node& root);

} // namespace engine
