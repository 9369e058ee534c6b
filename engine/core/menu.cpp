/*
 * Turns touches on a menu into presses of its items. The menu registers one touch listener for its
 * lifetime; a touch that begins on an item selects it, moving updates the selection, and lifting
 * on the same item runs its callback. The pressed item is remembered as a plain pointer between
 * these events, so it is looked up among the children before it is used. Image items show their
 * state by switching between two child sprites.
 */
#include "engine/menu.h"
#include "engine/engine.h"

#include "engine/director.h"
#include "scheduler.h"

#include <algorithm>
#include <new>

namespace engine {

void MenuItem::activate() {
    if (callback_) {
        // A copy: the callback may replace this item's callback or remove the item.
        MenuCallback cb = callback_;
        // Must stay the last step: the callback may have destroyed this item.
        cb(this);
    }
}

// Gives null if either picture cannot be made into a sprite. Both sprites are anchored at their
// corner, so they cover the same spot.
std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal_file,
                                                     const std::string& selected_file,
                                                     MenuCallback callback) {
    std::unique_ptr<MenuItemImage> item(new (std::nothrow) MenuItemImage());
    if (!item)
        return nullptr;
    item->set_callback(std::move(callback));
    auto normal = Sprite::create(normal_file);
    if (!normal)
        return nullptr;
    normal->set_anchor_point({0, 0});
    item->normal_ = item->add_child(std::move(normal));
    // Without a pressed image the normal one stays up while pressed.
    if (!selected_file.empty()) {
        auto selected = Sprite::create(selected_file);
        if (!selected)
            return nullptr;
        selected->set_anchor_point({0, 0});
        selected->set_visible(false);
        item->selected_sprite_ = item->add_child(std::move(selected));
    }
    // The normal picture alone sets the size, and with it the area that item_at tests for touches.
    item->set_content_size(item->normal_->content_size());
    return item;
}

std::string MenuItemImage::dump_name() const {
    return normal_ ? normal_->file() : name();
}

void MenuItemImage::set_normal_image(const std::string& file) {
    if (!normal_)
        return;
    normal_->set_texture(file);
    set_content_size(normal_->content_size());
}

// Has no effect on an item created without a pressed picture; none is added here.
void MenuItemImage::set_selected_image(const std::string& file) {
    if (selected_sprite_)
        selected_sprite_->set_texture(file);
}

std::string MenuItemImage::normal_file() const {
    return normal_ ? normal_->file() : std::string();
}

std::string MenuItemImage::selected_file() const {
    return selected_sprite_ ? selected_sprite_->file() : std::string();
}

void MenuItemImage::set_selected(bool s) {
    MenuItem::set_selected(s);
    // The normal picture is hidden only when there is a pressed one to take its place.
    if (normal_)
        normal_->set_visible(!s || !selected_sprite_);
    if (selected_sprite_)
        selected_sprite_->set_visible(s);
}

Menu::Menu() {
    set_positioned_by_corner(true);
    set_content_size(Director::instance().window_size());
    TouchListener l;
    l.on_began = [this](Touch& t) { return on_touch_began(t); };
    l.on_moved = [this](Touch& t) { on_touch_moved(t); };
    l.on_ended = [this](Touch& t) { on_touch_ended(t); };
    l.on_cancelled = [this](Touch& t) { on_touch_cancelled(t); };
    l.swallow = true;
    listener_ = current_engine().event_dispatcher().add_touch_listener(this, std::move(l));
}

Menu::~Menu() {
    if (listener_)
        current_engine().event_dispatcher().remove_listener(listener_);
}

std::unique_ptr<Menu> Menu::create() {
    return std::unique_ptr<Menu>(new (std::nothrow) Menu());
}

std::unique_ptr<Menu> Menu::create(std::unique_ptr<MenuItem> item) {
    auto menu = create();
    if (menu)
        menu->add_item(std::move(item));
    return menu;
}

MenuItem* Menu::add_item(std::unique_ptr<MenuItem> item, int z_order) {
    return add_child(std::move(item), z_order);
}

// Lets go of the pressed item, so it does not look pressed when the menu returns and a later touch
// end activates nothing.
void Menu::on_exit() {
    if (holds(pressed_))
        pressed_->set_selected(false);
    pressed_ = nullptr;
    Node::on_exit();
}

// Compares addresses without reading through `item`, because the item may already have been
// destroyed.
bool Menu::holds(const MenuItem* item) const {
    if (!item)
        return false;
    const auto& kids = children();
    return std::find(kids.begin(), kids.end(), static_cast<const Node*>(item)) != kids.end();
}

// Goes through the children backwards, so where two items overlap the later child wins. Hidden and
// disabled items are passed over, which lets an item beneath them take the touch.
MenuItem* Menu::item_at(Vec2 scene_point) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->is_visible() || !item->is_enabled())
            continue;
        const Size s = item->content_size();
        // The point is converted to the item's own space, where its area starts at (0, 0) whatever
        // the item's position or scale.
        if (Rect(0, 0, s.width, s.height).contains(item->to_node_space(scene_point)))
            return item;
    }
    return nullptr;
}

bool Menu::on_touch_began(Touch& t) {
    if (!enabled_ || !is_running() || is_retired())
        return false;
    // A hidden ancestor hides the menu while the menu's own flag stays true, so the whole chain is
    // checked.
    for (const Node* n = this; n; n = n->parent())
        if (!n->is_visible())
            return false;
    MenuItem* item = item_at(t.location());
    if (!item)
        return false;
    pressed_ = item;
    item->set_selected(true);
    return true;
}

void Menu::on_touch_moved(Touch& t) {
    // The pressed item may have been removed from the menu meanwhile.
    if (!holds(pressed_))
        return;
    // Sliding off the item deselects it and sliding back selects it again; sliding onto another
    // item does not press that one.
    pressed_->set_selected(item_at(t.location()) == pressed_);
}

void Menu::on_touch_ended(Touch& t) {
    MenuItem* item = pressed_;
    // Cleared before the callback can run, since the callback may remove the item or the menu, and
    // nothing here may touch members afterwards.
    pressed_ = nullptr;
    if (!holds(item))
        return;
    item->set_selected(false);
    if (enabled_ && item_at(t.location()) == item)
        item->activate();
}

void Menu::on_touch_cancelled(Touch&) {
    if (holds(pressed_))
        pressed_->set_selected(false);
    pressed_ = nullptr;
}

} // namespace engine
