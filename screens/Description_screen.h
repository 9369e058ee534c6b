// The description screen: nine lines about the game and a Home button back to the title.
#pragma once

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"

#include <memory>

class Description_screen : public engine::Layer {
public:
    ~Description_screen() override;
    // Set-up: full-screen advertisement, background, the lines, Home, squash, listener.
    bool init() override;
    bool touch_began(engine::Touch& touch);
    void on_key_released(engine::KeyCode key) override;

    void touch_moved(engine::Touch& touch);
    void touch_ended(engine::Touch& touch);

    static std::unique_ptr<Description_screen> create();
    static std::unique_ptr<engine::Scene> createScene();
    const char* kind() const override { return "Description_screen"; }

    // The Home button: back to the title screen.
    void Home_clicked(engine::Node* sender);
    // Ends the input lock.
    void set_touch_enable(float dt);

    engine::Size win_size;
    float scale_x = 0.0f;
    float scale_y = 0.0f;
    engine::Sprite* background = nullptr;
    engine::Label* description_line[9] = {};
    engine::MenuItemImage* home_button = nullptr;
    engine::Menu* home_menu = nullptr;

private:
    void add_lines();
};
