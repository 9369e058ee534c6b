// Set-up of the photo view: the girl as the dress-up screen left her, the two sprite buttons,
// the settings panel, the empty popup layer and the off-screen video button.
#include "photo/photo_view_playarea.h"

#include "app/globals.h"
#include "app/skeleton.h"
#include "screens/Setting_Playarea.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

using Screen = photo_view_playarea;

// One sprite of the look. Worn layers name a pass count and take `image` as a format for it;
// `image_at_ten` is what a count of 10 shows instead, where that differs.
struct LookRow {
    engine::Sprite* Screen::*member;
    const char* image;
    const int* pass_count;
    const char* image_at_ten;
    float x, y;
    int z;
};

// clang-format off
constexpr LookRow kLook[] = {
    {&Screen::background, "Dress_I Pad Size.png", nullptr, nullptr, 384.0f, 512.0f, 0},
    {&Screen::character_sprite, "dress_Character.png", nullptr, nullptr, 384.0f, 520.0f, 0},
    {&Screen::eye_shadow_sprite, "Eye-Shadow-8_Use.png", nullptr, nullptr,
     395.979919f, 924.322815f, 0},
    {&Screen::eye_white_sprite, "dress_Eye-White-Part.png", nullptr, nullptr,
     395.979919f, 919.330933f, 0},
    {&Screen::eye_lash_sprite, "Eye-Lash-1_Use.png", nullptr, nullptr,
     396.978241f, 919.330933f, 0},
    {&Screen::blusher_sprite, "Blusher-1_Use.png", nullptr, nullptr,
     397.976654f, 890.378479f, 0},
    {&Screen::left_eye_ball_sprite, "Left-Eye-Ball.png", nullptr, nullptr,
     373.017639f, 918.332642f, 0},
    {&Screen::right_eye_ball_sprite, "Right-Eye-Ball.png", nullptr, nullptr,
     418.94223f, 918.332642f, 0},
    {&Screen::lips_sprite, "Lips-1_Use.png", nullptr, nullptr, 396.978241f, 879.396606f, 0},
    {&Screen::shoe_sprite, "Shoe %d_use.png", &pass_shoes_count, nullptr,
     460.873352f, 146.600174f, 0},
    // Counts that were never handed on show the start dress for 10; handed on, 10 is dress 10.
    {&Screen::dress_sprite, "Dress %d_Use.png", &pass_dress_count, "Dress 4_Use.png",
     401.970062f, 445.103302f, 5},
    {&Screen::neckless_sprite, "Neckless-%d_Use.png", &pass_neckles_count, nullptr,
     399.974976f, 793.539185f, 5},
    {&Screen::hair_sprite, "Hair-%d_Use.png", &pass_hair_count, nullptr,
     399.973328f, 875.403137f, 6},
    {&Screen::earing_sprite, "Earing-%d_Use.png", &pass_earing_count, nullptr,
     396.978241f, 876.401489f, 10},
    {&Screen::braclate_sprite, "Braclate %d_Use.png", &pass_braclate_count, nullptr,
     395.0f, 977.0f, 500},
    {&Screen::camera_button, "Camera-Button.png", nullptr, nullptr, 85.0f, 750.0f, 0},
    {&Screen::background_button, "Bg-Change-Button.png", nullptr, nullptr, 85.0f, 600.0f, 0},
};
// clang-format on

std::string look_image(const LookRow& row) {
    if (!row.pass_count)
        return row.image;
    if (*row.pass_count == 10 && row.image_at_ten && !look_handed_on)
        return row.image_at_ten;
    char name[64];
    std::snprintf(name, sizeof name, row.image, *row.pass_count);
    return name;
}

constexpr float kSquash = 0.85f;

} // namespace

photo_view_playarea::~photo_view_playarea() {
    // The panel dies with this screen: leave no dangling pointer in the shared global.
    if (Setting_Playarea1 && Setting_Playarea1->parent() == this)
        Setting_Playarea1 = nullptr;
}

bool photo_view_playarea::init() {
    if (!engine::Layer::init())
        return false;
    velmora::set_dispatch(true);
    set_keypad_enabled(true);

    keep_layout();

    add_look();
    add_settings_panel();
    add_popup_layer();
    velmora::apply_squash(*this, kSquash, background);
    velmora::register_touch_listener(*this);
    add_video_menu();
    // The capture's frame, shown after the camera fires.
    velmora::prefetch_pictures("IPhone_6S_Rose_Gold.png");
    prefetch_next_background();
    schedule_once(&photo_view_playarea::ready_capture_target, kReadyTargetDelay);
    return true;
}

void photo_view_playarea::add_look() {
    for (const LookRow& row : kLook) {
        this->*row.member = velmora::add_sprite(
            *this, look_image(row), {row.x * scale_x, row.y * scale_y}, scale_x, scale_y, row.z);
    }
}

void photo_view_playarea::add_settings_panel() {
    auto panel = Setting_Playarea::create();
    Setting_Playarea1 = panel.get();
    add_child(std::move(panel), 10);
}

void photo_view_playarea::add_popup_layer() {
    popup_layer = add_child(engine::Layer::create(), 100000);
    if (popup_layer)
        popup_layer->set_scale(0.0f);
}

void photo_view_playarea::add_video_menu() {
    const float m = (scale_x + scale_y) / 2.0f;
    auto on_press = velmora::handler(this, &photo_view_playarea::VideoADS_clicked);
    // Far outside the screen: the button is never seen or pressed.
    velmora::Button b =
        velmora::add_button(*this, "video_ads_button.png", std::move(on_press),
                            {700999.430603f * scale_x, 968.23061f * scale_y}, m, 100, 1);
    video_button = b.item;
    video_menu = b.menu;
    video_button->run_action(
        velmora::pulse_forever(engine::scale_to(0.8f, 0.9f), engine::scale_to(0.8f, 1.0f)));
}
