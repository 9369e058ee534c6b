// Scenes, layers and colour layers.
#pragma once

#include "engine/events.h"
#include "engine/node.h"

namespace engine {

// The root of what the director runs. Its size is the window size; positioned by its corner.
class Scene : public Node {
public:
    Scene();
    // An empty scene of the window's size (null when the allocation fails).
    static std::unique_ptr<Scene> create();
    const char* kind() const override { return "Scene"; }
};

// A full-window node with a centre pivot, positioned by its corner; the base of every screen
// and panel. It can receive the keypad's key-released events.
class Layer : public Node {
public:
    Layer();
    ~Layer() override;

    // Screen factory: allocates without throwing, runs init(), and returns null when the
    // allocation or init() fails.
    template <class T> static std::unique_ptr<T> create_screen() {
        std::unique_ptr<T> layer(new (std::nothrow) T());
        if (!layer || !layer->init())
            return nullptr;
        return layer;
    }
    // A plain window-sized layer.
    static std::unique_ptr<Layer> create();

    const char* kind() const override { return "Layer"; }

    // The layer's own initialisation: sizes the layer to the window. Screens override it with
    // their set-up and call Layer::init() first. Returns false on failure.
    virtual bool init();

    // Keypad handling: while on, on_key_released() receives the key-released events (the back
    // key among them). Switching it on twice still delivers each key once.
    void set_keypad_enabled(bool on);
    // Keyboard handling: the same delivery as the keypad (one listener serves both).
    void set_keyboard_enabled(bool on);
    bool is_keypad_enabled() const { return keypad_ || keyboard_; }
    // A key was released (the back key is KeyCode::back); called while keypad handling is on.
    virtual void on_key_released(KeyCode key) {}
    // A key was pressed; called while keypad handling is on.
    virtual void on_key_pressed(KeyCode key) {}

    // Leaves the running scene (the key listener stays, asked again once the layer is back).
    void on_exit() override;

private:
    void update_key_listener();
    bool keypad_ = false;
    bool keyboard_ = false;
    ListenerId key_listener_ = 0;
};

// A layer filled with one colour (drawn with its opacity). Positioned by its corner.
class ColorLayer : public Layer {
public:
    // A layer of `width` x `height` in `color`, its alpha as the opacity.
    static std::unique_ptr<ColorLayer> create(Color4 color, float width, float height);
    // The same, window-sized.
    static std::unique_ptr<ColorLayer> create(Color4 color);
    const char* kind() const override { return "ColorLayer"; }
    void draw(DrawList& list, const Affine& world) const override;
};

} // namespace engine
