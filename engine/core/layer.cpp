/*
 * Provides the scene and layer nodes that start at window size, and a layer filled with one color.
 * A layer can listen for keys: both enabling setters go through update_key_listener, which keeps a
 * single listener registered while either kind is wanted. A color layer draws itself as one quad
 * from its content size, color and opacity.
 */
#include "engine/layer.h"
#include "engine/engine.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "scheduler.h"

#include <new>

namespace engine {

Scene::Scene() {
    set_positioned_by_corner(true);
    set_content_size(Director::instance().window_size());
}

std::unique_ptr<Scene> Scene::create() {
    return std::unique_ptr<Scene>(new (std::nothrow) Scene());
}

Layer::Layer() {
    set_positioned_by_corner(true);
}

// The listener's callbacks capture this layer, so it must be removed before the layer is gone.
Layer::~Layer() {
    if (key_listener_)
        current_engine().event_dispatcher().remove_listener(key_listener_);
}

std::unique_ptr<Layer> Layer::create() {
    return create_screen<Layer>();
}

bool Layer::init() {
    set_content_size(Director::instance().window_size());
    return true;
}

void Layer::set_keypad_enabled(bool on) {
    keypad_ = on;
    update_key_listener();
}

void Layer::set_keyboard_enabled(bool on) {
    keyboard_ = on;
    update_key_listener();
}

// Brings the registration in line with the flags and may be called repeatedly. An id of 0 means no
// listener. A retired layer gets none, and loses the one it has at the next call.
void Layer::update_key_listener() {
    EventDispatcher& events = current_engine().event_dispatcher();
    const bool wanted = (keypad_ || keyboard_) && !is_retired();
    if (wanted && !key_listener_) {
        KeyListener l;
        l.on_released = [this](KeyCode k) { on_key_released(k); };
        l.on_pressed = [this](KeyCode k) { on_key_pressed(k); };
        key_listener_ = events.add_key_listener(this, std::move(l));
    } else if (!wanted && key_listener_) {
        events.remove_listener(key_listener_);
        key_listener_ = 0;
    }
}

void Layer::on_exit() {
    Node::on_exit();
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4 color, float width, float height) {
    std::unique_ptr<ColorLayer> layer(new (std::nothrow) ColorLayer());
    if (!layer || !layer->init())
        return nullptr;
    // Must follow init(), which sets the window size and would overwrite the requested one.
    layer->set_content_size({width, height});
    layer->set_color({color.r, color.g, color.b});
    layer->set_opacity(color.a);
    return layer;
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4 color) {
    const Size s = Director::instance().window_size();
    return create(color, s.width, s.height);
}

void ColorLayer::draw(DrawList& list, const Affine& world) const {
    const Size s = content_size();
    const Color3 c = color();
    const std::uint32_t rgba = pack_rgba(c.r, c.g, c.b, opacity());
    // Each corner is transformed on its own, so a rotated or skewed layer keeps its shape. The
    // corners run around the edge from the origin: (0, 0), (width, 0), (width, height), (0,
    // height).
    const Vec2 p0 = world.apply(Vec2{0, 0}), p1 = world.apply(Vec2{s.width, 0});
    const Vec2 p2 = world.apply(Vec2{s.width, s.height}), p3 = world.apply(Vec2{0, s.height});
    const Vertex quad[4] = {{p0.x, p0.y, 0, 1, rgba},
                            {p1.x, p1.y, 1, 1, rgba},
                            {p2.x, p2.y, 1, 0, rgba},
                            {p3.x, p3.y, 0, 0, rgba}};
    // Texture 0 is the renderer's plain white.
    list.add_quad(0, BlendFunc::normal(), quad);
}

} // namespace engine
