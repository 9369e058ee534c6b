// The settings panel of the chooser and the activities: a gear in the top left corner that
// fans out the buttons back to the chooser, sound, share and more games to its right.
//
// A global of the same name points at the spa's panel, so outside this class the type is
// spelled `class Setting_Playarea`.
#pragma once

#include "engine/layer.h"
#include "engine/menu.h"

#include <memory>

class Setting_Playarea : public engine::Layer {
public:
    ~Setting_Playarea() override;
    // Set-up: the five buttons on the gear's spot, the sound state applied.
    bool init() override;

    static std::unique_ptr<Setting_Playarea> create();
    // Never used: the panel lives inside its owner screen.
    static std::unique_ptr<engine::Scene> createScene();

    // The handler of all five buttons, chosen by the sender's tag; other screens call it with
    // settings_button to fold or unfold the fan.
    void panel_clicked(engine::Node* sender);
    // Switches the panel's menus off (presses ignored) / on again.
    void panel_desable(float dt);
    void panel_enable(float dt);
    // Replaces the running scene with a new activity chooser.
    void goto_levelScreen(float dt);

    int item_count = 0;
    bool panel_open = false;
    int fan_direction = 0;
    engine::MenuItemImage* settings_button = nullptr;
    engine::MenuItemImage* menu_button = nullptr;
    engine::MenuItemImage* sound_button = nullptr;
    engine::MenuItemImage* share_button = nullptr;
    engine::MenuItemImage* more_button = nullptr;
    engine::Menu* panel_menu[6] = {};

private:
    void gear_pressed(int tag);
    void menu_pressed(int tag);
    void sound_pressed(int tag);
    void share_pressed(int tag);
    void more_pressed(int tag);
};
