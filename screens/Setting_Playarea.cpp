/*
 * Runs a fan of settings buttons through one shared handler. init() sets the item count and
 * direction that later calls pass to the fan helpers, then adds the buttons. panel_clicked()
 * switches the menus off for a second and offers the sender's tag to five methods, each of which
 * returns unless the tag is its own. The way back to the chooser is scheduled too, so the button's
 * pulse is seen first.
 */
#include "screens/Setting_Playarea.h"

#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "screens/settings_fan.h"

using namespace velmora;

Setting_Playarea::~Setting_Playarea() = default;

std::unique_ptr<Setting_Playarea> Setting_Playarea::create() {
    return engine::Layer::create_screen<Setting_Playarea>();
}

std::unique_ptr<engine::Scene> Setting_Playarea::createScene() {
    return wrap_in_scene<Setting_Playarea>();
}

bool Setting_Playarea::init() {
    if (!engine::Layer::init())
        return false;
    item_count = 5;
    fan_direction = fan_right;
    add_fan_buttons(*this, {60, 960}, &Setting_Playarea::menu_button, "Menu-Button.png");
    return true;
}

void Setting_Playarea::panel_clicked(engine::Node* sender) {
    // A null sender becomes tag 0, which matches no button: the sound plays and the menus pause,
    // but nothing else happens.
    int tag = sender ? sender->tag() : 0;
    panel_desable(0);
    schedule_once(&Setting_Playarea::panel_enable, 1.0f);
    engine::audio().play_effect("tap_sound.mp3");
    gear_pressed(tag);
    menu_pressed(tag);
    sound_pressed(tag);
    share_pressed(tag);
    more_pressed(tag);
}

void Setting_Playarea::gear_pressed(int tag) {
    if (tag != 1)
        return;
    // Turns are relative, so opening by 180 and closing by -180 brings the gear back to its start.
    // The one-second pause in panel_clicked() outlasts the half-second turn.
    bool open = !panel_open;
    panel_open = open;
    settings_button->run_action(engine::rotate_by(0.5f, open ? 180.0f : -180.0f));
    move_fan(panel_menu, item_count, fan_direction, open);
}

void Setting_Playarea::menu_pressed(int tag) {
    if (tag != 2)
        return;
    // Two steps of 0.2 s end at 0.4 s, just before the scene change at 0.5 s.
    constexpr PulseStep pulse[] = {{0.2f, 0.9f}, {0.2f, 1.0f}};
    pulse_once(menu_button, current_layout().m(), pulse, 2);
    schedule_once(&Setting_Playarea::goto_levelScreen, 0.5f);
}

void Setting_Playarea::sound_pressed(int tag) {
    if (tag != 3)
        return;
    toggle_sound(sound_button);
}

void Setting_Playarea::share_pressed(int tag) {
    if (tag != 4)
        return;
    constexpr PulseStep pulse[] = {{0.2f, 0.5f}, {0.2f, 1.0f}};
    pulse_once(share_button, current_layout().m(), pulse, 2);
    AdmobHelper::shareApp();
}

void Setting_Playarea::more_pressed(int tag) {
    if (tag != 5)
        return;
    // The steps add up to 0.8 s, the last one resting at full size, and so finish before the menus
    // come back on at 1.0 s.
    constexpr PulseStep pulse[] = {{0.3f, 0.5f}, {0.3f, 1.0f}, {0.2f, 1.0f}};
    pulse_once(more_button, current_layout().m(), pulse, 3);
    engine::log("More_games");
    AdmobHelper::moreGames();
}

void Setting_Playarea::panel_desable(float) {
    set_fan_enabled(panel_menu, item_count, false);
}

void Setting_Playarea::panel_enable(float) {
    set_fan_enabled(panel_menu, item_count, true);
}

void Setting_Playarea::goto_levelScreen(float) {
    go_to_chooser();
}
