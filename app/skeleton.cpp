/*
 * Turns the director's window size into layout factors, maps touches to scene points and nodes,
 * and builds the sprites and buttons that screens are made of. The input lock works on the current
 * engine's one event dispatcher, so it silences the whole game and not just the calling screen.
 */
#include "app/skeleton.h"

#include "app/globals.h"

namespace velmora {

// A 768 x 1536 window gives scale_x 1 and scale_y 1.5, so m() is 1.25.
Layout current_layout() {
    Layout l;
    l.win_size = engine::Director::instance().window_size();
    l.scale_x = l.win_size.width / 768.0f;
    l.scale_y = l.win_size.height / 1024.0f;
    return l;
}

// The flip uses the design height, whatever the window's size: a view y of 200 becomes 824.
engine::Vec2 scene_point(const engine::Touch& touch) {
    engine::Vec2 v = touch.location_in_view();
    return {v.x, 1024.0f - v.y};
}

bool touched(const engine::Node* node, engine::Vec2 p) {
    if (!node)
        return false;
    // The unscaled content size is the right one to compare with, because to_node_space() has
    // already taken the node's scale out of the point.
    const engine::Size s = node->content_size();
    return engine::Rect(0, 0, s.width, s.height).contains(node->to_node_space(p));
}

engine::Vec2 point_in(const engine::Node& parent, engine::Vec2 p) {
    return parent.to_node_space(p);
}

// The background's scale is replaced, not multiplied: with m() at 1 it becomes 1.3. Without a
// background only the screen is squashed.
void apply_squash(engine::Layer& screen, float k, engine::Sprite* background) {
    if (!isiphone5)
        return;
    screen.set_scale_y(k);
    if (background)
        background->set_scale_y(current_layout().m() * 1.3f);
}

void set_dispatch(bool on) {
    engine::current_engine().event_dispatcher().set_enabled(on);
}

void lock_dispatch(engine::Node& screen) {
    engine::current_engine().event_dispatcher().lock(&screen);
}

void switch_on_input(engine::Layer& screen) {
    set_dispatch(true);
    screen.set_keypad_enabled(true);
}

void enable_keys(engine::Layer& screen) {
    screen.set_keypad_enabled(true);
    screen.set_keyboard_enabled(true);
}

void log_touch_end(engine::Vec2 p) {
    engine::log("x= %f  y = %f", double(p.x), double(p.y));
}

void log_back_key() {
    engine::log("You pressed back button");
}

void prefetch_pictures(const char* image) {
    engine::current_engine().texture_cache().prefetch(image);
}

// `position` is used as given, in the parent's coordinates; a caller with a design point converts
// it with Layout::at() first.
engine::Sprite* add_sprite(engine::Node& parent, const std::string& file, engine::Vec2 position,
                           float sx, float sy, int z) {
    auto sprite = engine::Sprite::create(file);
    sprite->set_position(position);
    sprite->set_scale(sx, sy);
    return parent.add_child(std::move(sprite), z);
}

Button add_button(engine::Node& parent, const std::string& file, engine::MenuCallback callback,
                  engine::Vec2 position, float scale, int z, int tag) {
    auto item = engine::MenuItemImage::create(file, file, std::move(callback));
    item->set_scale(scale);
    item->set_tag(tag);
    Button b;
    // Read before the move below, which leaves `item` empty. Neither pointer in the returned
    // Button owns its node: the menu takes the item and `parent` takes the menu, so both pointers
    // are good only while those nodes live.
    b.item = item.get();
    auto menu = engine::Menu::create(std::move(item));
    menu->set_position(position);
    b.menu = parent.add_child(std::move(menu), z);
    return b;
}

engine::ActionPtr pulse_forever(engine::ActionPtr a, engine::ActionPtr b) {
    return engine::repeat_forever(engine::sequence(std::move(a), std::move(b)));
}

} // namespace velmora
