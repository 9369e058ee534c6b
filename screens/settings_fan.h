// What the two settings panels share: the fan of buttons around the gear and the sound
// switch carried by is_music_on.
#pragma once

#include "app/skeleton.h"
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

// Sets up the five buttons of a settings panel on the gear's spot, design point `gear_at`, each
// alone in a menu kept in panel_menu[tag] and pressing into panel_clicked: tag 2 is the
// panel's own button (`own_image`, kept in panel.*own_button), then sound with the sound state
// applied around it, share and more; the gear (tag 1) comes last, on top of the folded buttons.
template <class Panel>
void add_fan_buttons(Panel& panel, engine::Vec2 gear_at, engine::MenuItemImage* Panel::*own_button,
                     const char* own_image) {
    auto add = [&panel, gear_at](const char* file, float scale, int tag) {
        const Layout l = current_layout();
        const Button b = add_button(panel, file, handler(&panel, &Panel::panel_clicked),
                                    l.at(gear_at.x, gear_at.y), scale, 100, tag);
        panel.panel_menu[tag] = b.menu;
        return b.item;
    };
    const float m = current_layout().m();
    panel.*own_button = add(own_image, m, 2);
    apply_sound_before_creation();
    panel.sound_button = add(sound_image(), m, 3);
    apply_sound_after_creation();
    panel.share_button = add("main_Share-Button.png", m, 4);
    panel.more_button = add("More.png", m, 5);
    panel.settings_button = add("Setting-Button.png", m * 1.2f, 1);
}

// Switches menus [1] to [count] off (presses ignored) or on again.
void set_fan_enabled(engine::Menu* const* menus, int count, bool enabled);

} // namespace velmora
