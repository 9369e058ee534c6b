// The dress-up wardrobe: six categories of ten items each in a side panel, and a finish
// button that hands the chosen items to the photo view.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

#include <memory>

class Dressup_playarea : public velmora::ScreenBase<Dressup_playarea, "Dressup_playarea"> {
public:
    // Builds the character, slides the category buttons in and parks panel and thumbnails.
    bool init() override;

    // Finish, panel pages, category buttons and thumbnails, in that order; always claims.
    bool touch_began(engine::Touch& touch);

    // The praise burst after every applied item, at (particle_x, particle_y), with a 1.0 s lock.
    void finel_particle(float);
    // The (parked) video-ad button.
    void VideoADS_clicked(engine::Node* sender);

    // Steps of touch_began, in the order it runs them.
    void finish_touched(engine::Vec2 p);
    void page_next_touched(engine::Vec2 p);
    void page_back_touched(engine::Vec2 p);
    void category_buttons_touched(engine::Vec2 p);
    void thumbnails_touched(engine::Vec2 p);
    // Opens category `c` (its row in the category table) into the side panel.
    void open_category(int c);
    // Puts item n of category `c` on the character.
    void apply_item(int c, int n);

    int loop_index = 0;
    int hair_open = 0;
    int earing_open = 0;
    int neckless_open = 0;
    int dress_open = 0;
    int braclate_open = 0;
    int shoe_open = 0;
    int panel_page = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* finish_button = nullptr;
    engine::Sprite* hair_button = nullptr;
    engine::Sprite* earing_button = nullptr;
    engine::Sprite* neckless_button = nullptr;
    engine::Sprite* dress_button = nullptr;
    engine::Sprite* braclate_button = nullptr;
    engine::Sprite* shoe_button = nullptr;
    engine::MenuItemImage* video_button = nullptr;
    engine::Menu* video_menu = nullptr;
    engine::Sprite* eye_lash_sprite = nullptr;
    engine::Sprite* lips_sprite = nullptr;
    engine::Sprite* eye_shadow_sprite = nullptr;
    engine::Sprite* blusher_sprite = nullptr;
    engine::Sprite* eye_white_sprite = nullptr;
    engine::Sprite* left_eye_ball_sprite = nullptr;
    engine::Sprite* right_eye_ball_sprite = nullptr;
    engine::Sprite* character_sprite = nullptr;
    engine::Sprite* hair_sprite = nullptr;
    engine::Sprite* earing_sprite = nullptr;
    engine::Sprite* neckless_sprite = nullptr;
    engine::Sprite* dress_sprite = nullptr;
    engine::Sprite* braclate_sprite = nullptr;
    engine::Sprite* shoe_sprite = nullptr;
    engine::Sprite* side_panel = nullptr;
    engine::Sprite* page_next_button = nullptr;
    engine::Sprite* page_back_button = nullptr;
    // Entry n holds item n (1 to 10); entry 0 stays empty.
    engine::Sprite* hair_thumb[11] = {};
    engine::Sprite* earing_thumb[11] = {};
    engine::Sprite* neckless_thumb[11] = {};
    engine::Sprite* dress_thumb[11] = {};
    engine::Sprite* braclate_thumb[11] = {};
    engine::Sprite* shoe_thumb[11] = {};
    int particle_x = 0;
    int particle_y = 0;
    // The latest praise burst (null until the first, or when its file failed to load).
    engine::ParticleSystem* celebration_particle = nullptr;
    int dress_index = 0;
    int hair_index = 0;
    int neckless_index = 0;
    int earing_index = 0;
    int braclate_index = 0;
    int shoe_index = 0;
    int dress_chosen = 0;
    int hair_chosen = 0;
    int neckless_chosen = 0;
    int earing_chosen = 0;
    int braclate_chosen = 0;
    int shoe_chosen = 0;
};
