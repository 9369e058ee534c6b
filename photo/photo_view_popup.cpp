// The camera's capture into "Image_Save.png" and the completion popup that shows it in a
// phone frame, with sharing, the way back to the chooser and the close button.
#include "photo/photo_view_playarea.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "screens/Setting_Playarea.h"

namespace {

using Screen = photo_view_playarea;

// One popup button, in the order the popup adds them. `scale` is a factor of the layout.
struct PopupButton {
    engine::MenuItemImage* Screen::*item;
    engine::Menu* Screen::*menu;
    const char* image;
    void (Screen::*handler)(engine::Node*);
    float scale;
    float x, y;
    int z;
};

// clang-format off
constexpr PopupButton kPopupButtons[] = {
    // Scaled tenfold so that it covers the screen and catches every touch the others miss.
    {&Screen::dim_button, &Screen::dim_menu, "black_bg.png", &Screen::complete_bg,
     10.0f, 384.0f, 512.0f, 0},
    {&Screen::level_button, &Screen::level_menu, "Menu-Button.png", &Screen::level,
     0.8f, 100.0f, 900.0f, 0},
    {&Screen::facebook_button, &Screen::facebook_menu, "FaceBook_sharing.png", &Screen::facebook,
     0.8f, 260.0f, 280.0f, 500},
    {&Screen::popup_video_button, &Screen::popup_video_menu, "video_ads_button.png",
     &Screen::VideoAd, 0.8f, 390999.0f, 280.0f, 500},
    {&Screen::twitter_button, &Screen::twitter_menu, "Twitter_sharing.png", &Screen::Twitter,
     0.8f, 510.0f, 280.0f, 500},
    {&Screen::close_button, &Screen::close_menu, "Setting_close.png", &Screen::Cancle_popup,
     0.5f, 610.0f, 950.0f, 0},
};
// clang-format on

constexpr std::uint8_t kDimOpacity = 150;
constexpr float kPopStep = 0.2f;

// The popup's bounce: up past full size, back under it, then to `rest`.
engine::ActionPtr pop_to(float rest) {
    return engine::sequence(engine::delay(0.0f), engine::scale_to(kPopStep, 1.1f),
                            engine::scale_to(kPopStep, 0.9f), engine::scale_to(kPopStep, rest));
}

// Takes a popup sprite off the screen and forgets it, so that no later close reaches it again.
void remove_and_forget(engine::Sprite*& sprite) {
    if (!sprite)
        return;
    sprite->remove_from_parent();
    sprite = nullptr;
}

void show_controls(engine::Node* camera, engine::Node* background, bool visible) {
    camera->set_visible(visible);
    background->set_visible(visible);
    if (Setting_Playarea1)
        Setting_Playarea1->set_visible(visible);
}

} // namespace

void photo_view_playarea::complete_popup(float) {
    if (!popup_layer)
        return;
    ready_capture_target(0.0f); // made now if the camera came before it
    std::unique_ptr<engine::RenderTarget> target = std::move(spare_target);
    capture_screen(*target);
    target->save_to_file("Image_Save.png", true);
    add_capture(std::move(target));
    popup_layer->run_action(pop_to(1.0f));
    add_popup_buttons();
}

// The picture shows the girl and the background only: the controls are hidden for the
// capture and back before anything is drawn on screen.
void photo_view_playarea::capture_screen(engine::RenderTarget& target) {
    show_controls(camera_button, background_button, false);
    target.begin();
    target.visit(*this);
    target.end();
    show_controls(camera_button, background_button, true);
}

// The capture and its frame stand at raw positions. The render target rides along as a child
// of the capture sprite (it draws nothing), so it lives exactly as long as its picture is shown.
void photo_view_playarea::add_capture(std::unique_ptr<engine::RenderTarget> target) {
    const velmora::Layout layout = velmora::current_layout();
    auto capture = engine::Sprite::create(target->texture());
    capture->set_scale(0.5f * layout.scale_x, 0.68f * layout.scale_y);
    capture->set_position(384.0f, 540.0f);
    capture->set_flipped_y(true);
    capture_sprite = popup_layer->add_child(std::move(capture), 500);
    capture_sprite->add_child(std::move(target));

    auto frame = engine::Sprite::create("IPhone_6S_Rose_Gold.png");
    frame->set_scale(0.55f * layout.scale_x, 0.55f * layout.scale_y);
    frame->set_position(384.0f, 550.0f);
    phone_frame = popup_layer->add_child(std::move(frame), 500);
}

void photo_view_playarea::ready_capture_target(float) {
    if (!spare_target)
        spare_target = engine::RenderTarget::create(768, 1024);
}

void photo_view_playarea::add_popup_buttons() {
    const velmora::Layout layout = velmora::current_layout();
    for (const PopupButton& row : kPopupButtons) {
        velmora::Button b =
            velmora::add_button(*popup_layer, row.image, velmora::handler(this, row.handler),
                                layout.at(row.x, row.y), row.scale, row.z);
        b.item->set_scale(row.scale * layout.scale_x, row.scale * layout.scale_y);
        this->*row.item = b.item;
        this->*row.menu = b.menu;
    }
    dim_button->set_opacity(kDimOpacity);
}

// The menus of this opening stay in the layer and shrink away with it; the next opening adds
// a new set above them.
void photo_view_playarea::Cancle_popup(engine::Node*) {
    if (!popup_layer)
        return;
    popup_layer->run_action(pop_to(0.0f));
    remove_and_forget(phone_frame);
    remove_and_forget(capture_sprite);
    // The next picture's target, once the popup has shrunk away.
    schedule_once(&photo_view_playarea::ready_capture_target, kReadyTargetDelay);
    if (dim_button)
        dim_button->set_opacity(0);
}

void photo_view_playarea::complete_bg(engine::Node*) {}

void photo_view_playarea::level(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    velmora::go_to_chooser();
}

void photo_view_playarea::facebook(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::ShareFb();
}

void photo_view_playarea::Twitter(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::shareTwitter();
}

void photo_view_playarea::VideoAd(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
}
