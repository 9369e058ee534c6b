// The makeup table: eight categories of ten items each, opened from a three-page tool bar
// into a side panel of five thumbnails a page.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

#include <memory>

class Makeup_screen_playarea
    : public velmora::ScreenBase<Makeup_screen_playarea, "Makeup_screen_playarea"> {
public:
    // Builds the character, the tool bar, the parked side panel and its eighty thumbnails.
    bool init() override;

    // Tool bar, panel pages, category icons and thumbnails, in that order; always claims.
    bool touch_began(engine::Touch& touch);

    // The praise burst after every applied item: a 0.7 s lock and one of three bursts.
    void finel_particle(float);
    // The (parked) video-ad button.
    void VideoADS_clicked(engine::Node* sender);

    // Steps of touch_began, in the order it runs them.
    void tool_bar_forward_touched(engine::Vec2 p);
    void tool_bar_back_touched(engine::Vec2 p);
    void page_next_touched(engine::Vec2 p);
    void page_back_touched(engine::Vec2 p);
    void category_icons_touched(engine::Vec2 p);
    void thumbnails_touched(engine::Vec2 p);
    // Opens category `c` (its row in the category table) into the side panel.
    void open_category(int c);

    int loop_index = 0;
    int lence_open = 0;
    int eye_lash_open = 0;
    int eye_shadow_open = 0;
    int hair_open = 0;
    int lip_open = 0;
    int blusher_open = 0;
    int earing_open = 0;
    int neckless_open = 0;
    int panel_page = 0;
    int tool_bar_page = 0;
    engine::MenuItemImage* video_button = nullptr;
    engine::Menu* video_menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* tool_bar_upper = nullptr;
    engine::Sprite* tool_bar_lower = nullptr;
    engine::Sprite* lence_tool = nullptr;
    engine::Sprite* eye_lash_tool = nullptr;
    engine::Sprite* eye_shadow_tool = nullptr;
    engine::Sprite* comb_tool = nullptr;
    engine::Sprite* neckless_tool = nullptr;
    engine::Sprite* earing_tool = nullptr;
    engine::Sprite* lipstick_tool = nullptr;
    engine::Sprite* blusher_tool = nullptr;
    engine::Sprite* tool_bar_next_button = nullptr;
    engine::Sprite* tool_bar_back_button = nullptr;
    engine::Sprite* lips_sprite = nullptr;
    engine::Sprite* eye_shadow_sprite = nullptr;
    engine::Sprite* blusher_sprite = nullptr;
    engine::Sprite* eye_white_sprite = nullptr;
    engine::Sprite* character_sprite = nullptr;
    engine::Sprite* eye_ball_sprite = nullptr;
    engine::Sprite* eye_lash_sprite = nullptr;
    engine::Sprite* hair_sprite = nullptr;
    engine::Sprite* earing_sprite = nullptr;
    engine::Sprite* neckless_sprite = nullptr;
    engine::Sprite* side_panel = nullptr;
    engine::Sprite* page_next_button = nullptr;
    engine::Sprite* page_back_button = nullptr;
    // Entry n holds item n (1 to 10); entry 0 stays empty.
    engine::Sprite* lence_thumb[11] = {};
    engine::Sprite* eye_lash_thumb[11] = {};
    engine::Sprite* eye_shadow_thumb[11] = {};
    engine::Sprite* hair_thumb[11] = {};
    engine::Sprite* earing_thumb[11] = {};
    engine::Sprite* neckless_thumb[11] = {};
    engine::Sprite* lip_thumb[11] = {};
    engine::Sprite* blusher_thumb[11] = {};
    // The latest praise burst (null until the first, or when its file failed to load).
    engine::ParticleSystem* celebration_particle = nullptr;
};
