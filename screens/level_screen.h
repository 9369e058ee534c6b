// The activity chooser: a strip of four pages (spa, makeup, dress-up, photo view) turned by
// Next and Previous; tapping a page's picture opens its activity one second later.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

#include <memory>

class level_screen : public velmora::ScreenBase<level_screen, "level_screen"> {
public:
    // Set-up: advertisements, background, strip and pictures, buttons, panel, squash, listener.
    bool init() override;
    // The back key leads back to the title screen.
    void go_back() override;
    bool touch_began(engine::Touch& touch);

    void touch_moved(engine::Touch& touch);
    void touch_ended(engine::Touch& touch);

    void next_clicked(engine::Node* sender);
    void previous_clicked(engine::Node* sender);
    void Home_clicked(engine::Node* sender);
    // The burst at the tapped point, 0.1 s after a choice.
    void particle(float dt);
    // The activity of the chosen page, 1.0 s after a choice.
    void spa_replace(float dt);
    void makeup_replace(float dt);
    void dress_replace(float dt);
    void photoview_replace(float dt);

    engine::Vec2 touch_point;
    engine::Sprite* background = nullptr;
    engine::Sprite* level_picture[5] = {};
    engine::Sprite* video_button = nullptr;
    int level_choice = 0;
    engine::ColorLayer* level_strip = nullptr;
    engine::ParticleSystem* level_particle = nullptr;
    engine::MenuItemImage* next_button = nullptr;
    engine::Menu* next_menu = nullptr;
    engine::MenuItemImage* previous_button = nullptr;
    engine::Menu* previous_menu = nullptr;
    int level_page = 0;
    engine::MenuItemImage* home_button = nullptr;
    engine::Menu* home_menu = nullptr;
    // Where the last chosen picture was tapped, in this screen's coordinates: the burst's spot
    // (touch_point has moved on to scene coordinates by the time the burst comes).
    engine::Vec2 choice_point;

private:
    void add_strip();
    void add_buttons();
    void touch_video_button();
    // `p` is the scene point; touch_point holds it in the strip's coordinates by then.
    void touch_picture(int page, engine::Vec2 p);
};
