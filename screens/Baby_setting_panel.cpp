/*
 * Runs a gear menu whose buttons share one handler. A press enters panel_clicked, which switches
 * the menus off, books their return, and then offers the sender's tag to five tests, of which at
 * most one acts. Tag 1 flips panel_open and moves the fan; tags 2 to 5 pulse their own button and
 * start its action.
 */
#include "screens/Baby_setting_panel.h"

#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "screens/settings_fan.h"

using namespace velmora;

namespace {

// Down to half, up past full size, then settle: the title panel's bounce.
constexpr PulseStep kBounce[] = {{0.3f, 0.5f}, {0.3f, 1.2f}, {0.2f, 1.0f}};

} // namespace

Baby_setting_panel::~Baby_setting_panel() = default;

std::unique_ptr<Baby_setting_panel> Baby_setting_panel::create() {
    return engine::Layer::create_screen<Baby_setting_panel>();
}

std::unique_ptr<engine::Scene> Baby_setting_panel::createScene() {
    return wrap_in_scene<Baby_setting_panel>();
}

bool Baby_setting_panel::init() {
    if (!engine::Layer::init())
        return false;
    item_count = 5;
    fan_direction = fan_up;
    add_fan_buttons(*this, {700, 200}, &Baby_setting_panel::rate_button, "Rate-Us.png");
    return true;
}

void Baby_setting_panel::panel_clicked(engine::Node* sender) {
    // A null sender becomes tag 0, which none of the tests accept: the tap sound and the
    // one-second lock still happen, but nothing else does.
    int tag = sender ? sender->tag() : 0;
    // The lock comes before any action, so further taps are ignored while a button bounces. The
    // 1.0 s outlasts kBounce, which takes 0.3 + 0.3 + 0.2 = 0.8 s.
    panel_desable(0);
    schedule_once(&Baby_setting_panel::panel_enable, 1.0f);
    engine::audio().play_effect("tap_sound.mp3");
    gear_pressed(tag);
    rate_pressed(tag);
    sound_pressed(tag);
    share_pressed(tag);
    more_pressed(tag);
}

// This gear stays still while its fan opens.
void Baby_setting_panel::gear_pressed(int tag) {
    if (tag != 1)
        return;
    // Flipped first because move_fan receives the new state: the first press passes true, the
    // second false.
    panel_open = !panel_open;
    move_fan(panel_menu, item_count, fan_direction, panel_open);
}

void Baby_setting_panel::rate_pressed(int tag) {
    if (tag != 2)
        return;
    // The last argument is the number of steps in kBounce and has to change with the array.
    pulse_once(rate_button, current_layout().m(), kBounce, 3);
    engine::log("RATE US");
    AdmobHelper::rateUs();
}

void Baby_setting_panel::sound_pressed(int tag) {
    if (tag != 3)
        return;
    pulse_once(sound_button, current_layout().m(), kBounce, 3);
    toggle_sound(sound_button);
}

void Baby_setting_panel::share_pressed(int tag) {
    if (tag != 4)
        return;
    engine::audio().play_effect("tap_sound.mp3");
    constexpr PulseStep pulse[] = {{0.2f, 0.5f}, {0.2f, 1.0f}};
    pulse_once(share_button, current_layout().m(), pulse, 2);
    AdmobHelper::shareApp();
}

void Baby_setting_panel::more_pressed(int tag) {
    if (tag != 5)
        return;
    pulse_once(more_button, current_layout().m(), kBounce, 3);
    engine::log("More_games");
    AdmobHelper::moreGames();
}

void Baby_setting_panel::panel_desable(float) {
    set_fan_enabled(panel_menu, item_count, false);
}

void Baby_setting_panel::panel_enable(float) {
    set_fan_enabled(panel_menu, item_count, true);
}
