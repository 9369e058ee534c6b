// The photo view: the dressed girl on five backgrounds, the camera that captures her into
// "Image_Save.png" and the completion popup with sharing.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/render_target.h"
#include "engine/sprite.h"

#include <memory>

class photo_view_playarea : public velmora::ScreenBase<photo_view_playarea, "photo_view_playarea"> {
public:
    ~photo_view_playarea() override;

    // Builds the girl from the pass counts, the buttons, the settings panel and the popup layer.
    bool init() override;

    // Touch handlers: began runs the background and camera tests and always claims the touch.
    bool touch_began(engine::Touch& touch);

    // The (never shown) video-ad button: click, the video, and a 0.8 s lock.
    void VideoADS_clicked(engine::Node* sender);

    // Captures the screen into "Image_Save.png" and opens the popup (runs a tick after the
    // camera press).
    void complete_popup(float);
    // Closes the popup: the frame and the capture go at once, the rest shrinks away.
    void Cancle_popup(engine::Node* sender);
    // The dimming item: swallows touches and does nothing else.
    void complete_bg(engine::Node* sender);
    // Popup buttons: back to the chooser, sharing and the (never shown) video ad.
    void level(engine::Node* sender);
    void facebook(engine::Node* sender);
    void Twitter(engine::Node* sender);
    void VideoAd(engine::Node* sender);

    int background_index = 0;
    engine::Sprite* background = nullptr;
    engine::ParticleSystem* background_particle = nullptr;
    engine::Sprite* background_button = nullptr;
    engine::Sprite* camera_button = nullptr;
    engine::Sprite* capture_sprite = nullptr;
    engine::Sprite* phone_frame = nullptr;
    engine::MenuItemImage* video_button = nullptr;
    engine::Menu* video_menu = nullptr;
    engine::Layer* popup_layer = nullptr;
    engine::MenuItemImage* dim_button = nullptr;
    engine::Menu* dim_menu = nullptr;
    engine::MenuItemImage* level_button = nullptr;
    engine::Menu* level_menu = nullptr;
    engine::MenuItemImage* facebook_button = nullptr;
    engine::Menu* facebook_menu = nullptr;
    engine::MenuItemImage* twitter_button = nullptr;
    engine::Menu* twitter_menu = nullptr;
    engine::MenuItemImage* popup_video_button = nullptr;
    engine::Menu* popup_video_menu = nullptr;
    engine::MenuItemImage* close_button = nullptr;
    engine::Menu* close_menu = nullptr;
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

private:
    void add_look();
    void add_settings_panel();
    void add_popup_layer();
    void add_video_menu();

    void change_background(engine::Vec2 p);
    void prefetch_next_background();
    void press_camera(engine::Vec2 p);

    void capture_screen(engine::RenderTarget& target);
    void add_capture(std::unique_ptr<engine::RenderTarget> target);
    void add_popup_buttons();
    // Makes the next capture's render target ahead, in a quiet frame: made in the camera's own
    // frame (storage allocated and cleared), it cost that frame 2 ms.
    void ready_capture_target(float);
    // Past the screen's first frames (its pictures still going up) and the popup's shrink.
    static constexpr float kReadyTargetDelay = 0.7f;
    std::unique_ptr<engine::RenderTarget> spare_target;
};
