// The title screen's settings panel: a gear in the bottom right corner that fans out rate,
// sound, share and more games upwards.
#pragma once

#include "engine/layer.h"
#include "engine/menu.h"

#include <memory>

class Baby_setting_panel : public engine::Layer {
public:
    ~Baby_setting_panel() override;
    // Set-up: the five buttons on the gear's spot, the sound state applied.
    bool init() override;

    static std::unique_ptr<Baby_setting_panel> create();
    // Never used: the panel lives inside the title screen.
    static std::unique_ptr<engine::Scene> createScene();

    // The handler of all five buttons, chosen by the sender's tag.
    void panel_clicked(engine::Node* sender);
    // Switches the panel's menus off (presses ignored) / on again.
    void panel_desable(float dt);
    void panel_enable(float dt);

    int item_count = 0;
    bool panel_open = false;
    int fan_direction = 0;
    engine::MenuItemImage* settings_button = nullptr;
    engine::MenuItemImage* rate_button = nullptr;
    engine::MenuItemImage* sound_button = nullptr;
    engine::MenuItemImage* share_button = nullptr;
    engine::MenuItemImage* more_button = nullptr;
    engine::Menu* panel_menu[6] = {};

private:
    void gear_pressed(int tag);
    void rate_pressed(int tag);
    void sound_pressed(int tag);
    void share_pressed(int tag);
    void more_pressed(int tag);
};
