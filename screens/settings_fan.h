// What the two settings panels share: the fan of buttons around the gear and the sound
// switch carried by is_music_on.
#pragma once

#include "engine/menu.h"

namespace velmora {

// Where the fan opens.
enum FanDirection { fan_down = 1, fan_up = 2, fan_right = 3, fan_left = 4 };

// Moves menus [1] to [count] out of (open) or back onto (fold) the gear: item i travels
// 120 * (i - 1) design units over 0.5 + 0.2 * (i - 1) s with back-out easing.
void move_fan(engine::Menu* const* menus, int count, int direction, bool open);

// The audio state a new panel applies around creating its sound button: when the sound is off,
// both volumes go to 0 before; when it is on, music 0.5, effects 1.0 and the music resumed after.
void apply_sound_before_creation();
void apply_sound_after_creation();
// The sound button's image for the current is_music_on.
const char* sound_image();

// The sound button: flips is_music_on, swaps the button's images and sets the volumes (and
// plays the tap sound again when the sound comes back).
void toggle_sound(engine::MenuItemImage* sound_button);

// Scales `item` through `steps` (seconds, factor of m) once, in order.
struct PulseStep {
    float seconds;
    float factor;
};
void pulse_once(engine::Node* item, float m, const PulseStep* steps, int count);

} // namespace velmora
