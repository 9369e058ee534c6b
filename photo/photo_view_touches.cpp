// Touches of the photo view: the background cycle, the camera, the back key and the video ad.
#include "photo/photo_view_playarea.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "screens/Setting_Playarea.h"

#include <string>

namespace {

// The photo backgrounds are "Background-1.png" to "Background-5.png".
std::string background_file(int n) {
    return "Background-" + std::to_string(n) + ".png";
}

} // namespace

bool photo_view_playarea::touch_began(engine::Touch& touch) {
    const engine::Vec2 p = velmora::scene_point(touch);
    change_background(p);
    press_camera(p);
    return true;
}

void photo_view_playarea::VideoADS_clicked(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
    velmora::lock_input(*this, 0.8f);
}

// Backgrounds 1 to 5 in turn, each change with a burst of its own; earlier bursts stay.
void photo_view_playarea::change_background(engine::Vec2 p) {
    if (!velmora::touched(background_button, p))
        return;
    velmora::lock_input(*this, 0.8f);
    engine::audio().play_effect("texture_change.mp3");
    background_button->set_scale(0.9f);
    background_index = background_index + 1;
    background->set_texture(background_file(background_index));
    background_particle =
        add_child(engine::ParticleSystem::create("Complete_Star_Blue_Particle.plist"), 5);
    if (background_particle) {
        background_particle->set_position(384.0f * scale_x, 512.0f * scale_y);
        background_particle->set_scale(scale_x, scale_y);
    }
    if (background_index > 4)
        background_index = 0;
    prefetch_next_background();
}

// The background the next change shows, readied now so that the change does not wait for it.
void photo_view_playarea::prefetch_next_background() {
    velmora::prefetch_pictures(background_file(background_index + 1).c_str());
}

// The camera folds an open settings panel first, so the picture never shows it fanned out.
void photo_view_playarea::press_camera(engine::Vec2 p) {
    if (!velmora::touched(camera_button, p))
        return;
    AdmobHelper::AppLovin_FullAd();
    class Setting_Playarea* panel = Setting_Playarea1;
    if (panel && panel->panel_open)
        panel->panel_clicked(panel->settings_button);
    engine::audio().play_effect("camera_Click.wav");
    schedule_once(&photo_view_playarea::complete_popup, 0.0f);
}
