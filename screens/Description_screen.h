// The description screen: nine lines about the game and a Home button back to the title.
#pragma once

#include "app/screen.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"

#include <memory>

class Description_screen : public velmora::ScreenBase<Description_screen, "Description_screen"> {
public:
    // Set-up: full-screen advertisement, background, the lines, Home, squash, listener.
    bool init() override;
    // The back key leads back to the title screen.
    void go_back() override;
    bool touch_began(engine::Touch& touch);

    // The Home button: back to the title screen.
    void Home_clicked(engine::Node* sender);

    engine::Sprite* background = nullptr;
    engine::Label* description_line[9] = {};
    engine::MenuItemImage* home_button = nullptr;
    engine::Menu* home_menu = nullptr;

private:
    void add_lines();
};
