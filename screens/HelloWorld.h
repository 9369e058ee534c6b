// The title screen: title art, the Play button to the activity chooser, the title settings
// panel, and the back key asking Java for the exit dialog.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"

#include <memory>

class HelloWorld : public velmora::ScreenBase<HelloWorld, "HelloWorld"> {
public:
    // Set-up: content, full-screen advertisement, settings panel, squash, listener.
    bool init() override;
    // The back key asks Java for the exit dialog.
    void go_back() override;
    bool touch_began(engine::Touch& touch);

    // The description button: to the description screen.
    void Desc_clicked(engine::Node* sender);
    // The back key starts to work (scheduled 1.0 s after set-up).
    void set_keypad_enable(float dt);

    engine::Sprite* background = nullptr;
    engine::Sprite* character_sprite = nullptr;
    engine::Sprite* logo_sprite = nullptr;
    engine::Sprite* play_button = nullptr;
    engine::Sprite* video_button = nullptr;
    engine::MenuItemImage* desc_button = nullptr;
    engine::Menu* desc_menu = nullptr;

private:
    void add_content();
    void touch_play_button(engine::Vec2 p);
    void touch_video_button(engine::Vec2 p);
};
