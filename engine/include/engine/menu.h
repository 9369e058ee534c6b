// Menus and image menu items: the game's buttons.
//
// A menu claims a touch that begins inside one of its enabled items when the menu is enabled
// and the item and all its ancestors are visible (hit-tested through the full inverse
// transform, so a zero-scaled ancestor hits nothing); it swallows that touch, shows the item's
// selected image while the finger is on it, and fires the item when the touch ends inside it.
#pragma once

#include "engine/events.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

class MenuItem : public Node {
public:
    const char* kind() const override { return "MenuItem"; }
    // What the item calls when pressed; the sender is valid during the call.
    void set_callback(MenuCallback cb) { callback_ = std::move(cb); }
    // Calls the callback with this item as sender.
    void activate();
    // A disabled item takes no touch.
    void set_enabled(bool e) { enabled_ = e; }
    bool is_enabled() const { return enabled_; }
    // Shows the pressed state while a finger is on the item (the menu calls it).
    virtual void set_selected(bool s) { selected_ = s; }
    bool is_selected() const { return selected_; }
    // The item's rectangle in its parent's (the menu's) coordinates.
    Rect rect() const { return bounding_box(); }

protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with one image normally and another while pressed. Its content size is the
// normal image's size.
class MenuItemImage : public MenuItem {
public:
    // An item showing `normal_file`, and `selected_file` while pressed (none: the normal one
    // stays). Missing files give the texture cache's placeholder.
    static std::unique_ptr<MenuItemImage>
    create(const std::string& normal_file, const std::string& selected_file, MenuCallback callback);
    std::string dump_name() const override;
    // Swaps the normal image; the item takes the new image's size.
    void set_normal_image(const std::string& file);
    // Swaps the pressed image.
    void set_selected_image(const std::string& file);
    // The files shown ("" when there is none).
    std::string normal_file() const;
    std::string selected_file() const;
    void set_selected(bool s) override;

private:
    Sprite* normal_ = nullptr;
    Sprite* selected_sprite_ = nullptr;
};

// Holds menu items; positioned by its corner with the window's size, so an item at (0, 0)
// stands at the menu's position.
class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    // An empty menu.
    static std::unique_ptr<Menu> create();
    // A menu holding one item.
    static std::unique_ptr<Menu> create(std::unique_ptr<MenuItem> item);
    const char* kind() const override { return "Menu"; }

    // Adds an item as a child and returns it; the top-most item under a touch takes it.
    MenuItem* add_item(std::unique_ptr<MenuItem> item, int z_order = 0);
    // A disabled menu ignores presses.
    void set_enabled(bool e) { enabled_ = e; }
    bool is_enabled() const { return enabled_; }

    // Leaving the running scene lets go of a pressed item.
    void on_exit() override;

private:
    bool on_touch_began(Touch& t);
    void on_touch_moved(Touch& t);
    void on_touch_ended(Touch& t);
    void on_touch_cancelled(Touch& t);
    MenuItem* item_at(Vec2 scene_point) const;
    // Whether `item` is still one of this menu's children (compares pointers only: a removed
    // item may already be freed).
    bool holds(const MenuItem* item) const;

    bool enabled_ = true;
    MenuItem* pressed_ = nullptr;
    ListenerId listener_ = 0;
};

} // namespace engine
