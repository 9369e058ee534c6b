/*
 * Carries out the fan movement, the sound switch and the button pulse for settings panels. The
 * menu arrays are counted from 1, with the gear at 1, and is_music_on is the one state behind the
 * sound functions: the volumes and the button image follow it.
 */
#include "screens/settings_fan.h"

#include "app/globals.h"
#include "app/skeleton.h"
#include "engine/action.h"
#include "engine/audio.h"

#include <vector>

namespace velmora {
namespace {

// Unit offset of an unfolding item for each direction (index 1 to 4); folding goes back.
struct FanAxis {
    float x, y;
};
constexpr FanAxis kFanAxes[5] = {{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}};

} // namespace

void move_fan(engine::Menu* const* menus, int count, int direction, bool open) {
    if (direction < 1 || direction > 4)
        return;
    Layout l = current_layout();
    float sign = open ? 1.0f : -1.0f;
    for (int i = 1; i <= count; ++i) {
        if (!menus[i])
            continue;
        // The gear, item 1, gets distance 0 and stays. With both scales 1 and direction fan_right,
        // item 3 travels 120 * 2 = 240 to the right in 0.5 + 0.4 = 0.9 s.
        float d = 120.0f * float(i - 1);
        engine::Vec2 offset{sign * kFanAxes[direction].x * d * l.scale_x,
                            sign * kFanAxes[direction].y * d * l.scale_y};
        float seconds = 0.5f + 0.2f * float(i - 1);
        // The move is relative, so calls must alternate between open and fold with one direction,
        // or the items end up away from the gear.
        menus[i]->run_action(engine::sequence(
            engine::delay(0.0f), engine::ease_back_out(engine::move_by(seconds, offset))));
    }
}

const char* sound_image() {
    return is_music_on ? "Sound-On.png" : "Sound-Off.png";
}

void apply_sound_before_creation() {
    if (is_music_on)
        return;
    engine::audio().set_effects_volume(0.0f);
    engine::audio().set_background_music_volume(0.0f);
}

void apply_sound_after_creation() {
    if (!is_music_on)
        return;
    engine::audio().set_background_music_volume(0.5f);
    engine::audio().set_effects_volume(1.0f);
    engine::audio().resume_background_music();
}

void toggle_sound(engine::MenuItemImage* sound_button) {
    if (!is_music_on) {
        is_music_on = true;
        sound_button->set_normal_image("Sound-On.png");
        sound_button->set_selected_image("Sound-On.png");
        engine::audio().set_effects_volume(1.0f);
        engine::audio().set_background_music_volume(0.5f);
        // Played after the volume is raised, since the tap in panel_clicked went out at volume 0.
        engine::audio().play_effect("tap_sound.mp3");
        return;
    }
    is_music_on = false;
    sound_button->set_normal_image("Sound-Off.png");
    sound_button->set_selected_image("Sound-Off.png");
    engine::audio().set_effects_volume(0.0f);
    engine::audio().set_background_music_volume(0.0f);
}

void pulse_once(engine::Node* item, float m, const PulseStep* steps, int count) {
    std::vector<engine::ActionPtr> actions;
    for (int i = 0; i < count; ++i)
        actions.push_back(engine::scale_to(steps[i].seconds, m * steps[i].factor));
    item->run_action(engine::sequence(std::move(actions)));
}

void set_fan_enabled(engine::Menu* const* menus, int count, bool enabled) {
    for (int i = 1; i <= count; ++i)
        if (menus[i])
            menus[i]->set_enabled(enabled);
}

} // namespace velmora
