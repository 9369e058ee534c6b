/*
 * Builds the title page and takes its input by two routes: Play and the video picture are plain
 * sprites tested against the touch point in touch_began(), while the description button is a menu
 * item with its own handler. Play leads to the chooser, and the back key asks for the exit dialog
 * without changing the scene itself. That key is switched on by a scheduled call, one second after
 * init().
 */
#include "screens/HelloWorld.h"

#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "screens/Baby_setting_panel.h"

#include <string>
#include <vector>

using namespace velmora;
using engine::scale_to;

bool HelloWorld::init() {
    if (!engine::Layer::init())
        return false;
    set_dispatch(true);
    // Fills in the background field, which apply_squash() is given further down.
    add_content();
    AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
    add_child(Baby_setting_panel::create(), 5);
    apply_squash(*this, 0.85f, background);
    add_touch_listener(*this);
    schedule_once(&HelloWorld::set_keypad_enable, 1.0f);
    // This is the chooser's background, requested early because Play leads there.
    prefetch_pictures("level_Background.png");
    return true;
}

// Seven frames of the first picture, then one of the second: a blink every 1.6 s.
static std::vector<std::string> character_frames() {
    std::vector<std::string> frames(7, "Character-1.png");
    frames.push_back("Character-2.png");
    return frames;
}

void HelloWorld::add_content() {
    Layout l = current_layout();
    background = add_sprite(*this, "main_bg.png", l.at(384, 512), l.scale_x, l.scale_y, 0);

    logo_sprite =
        add_sprite(*this, "Velmora.png", l.at(411.920868f, 870.440857f), l.scale_x, l.scale_y, 0);
    // The logo rocks between 3 degrees either way, half a second for each swing.
    logo_sprite->run_action(
        pulse_forever(engine::rotate_to(0.5f, -3.0f), engine::rotate_to(0.5f, 3.0f)));

    character_sprite =
        add_sprite(*this, "Character-1.png", l.at(271, 300), l.scale_x, l.scale_y, 0);
    character_sprite->run_action(engine::repeat_forever(engine::animate(character_frames(), 0.2f)));
    // Runs alongside the frame animation on the same sprite. The two do not clash, since one
    // changes the picture and the other the scale.
    character_sprite->run_action(pulse_forever(scale_to(1.0f, 0.95f), scale_to(1.0f, 1.0f)));

    play_button = add_sprite(*this, "Play-Button.png", l.at(384, 200), l.scale_x, l.scale_y, 0);
    play_button->run_action(pulse_forever(scale_to(0.7f, 0.9f), scale_to(0.7f, 1.0f)));

    // The layout's centre is at x 384, so a design x of 1009999 puts this sprite far to the right
    // of the visible page.
    video_button =
        add_sprite(*this, "video_ads_button.png", l.at(1009999, 200), l.scale_x, l.scale_y, 0);
    video_button->run_action(pulse_forever(scale_to(0.7f, 1.0f), scale_to(0.7f, 1.1f)));

    // Also far out of view: x is about 7.6 million, where the description screen puts its Home
    // button at 75.5 with the same height.
    Button desc = add_button(*this, "Description.png", handler(this, &HelloWorld::Desc_clicked),
                             l.at(7599999.506287f, 940.273621f), l.m(), 100, 1);
    desc_button = desc.item;
    desc_menu = desc.menu;
    desc_button->run_action(pulse_forever(scale_to(0.7f, 1.0f), scale_to(0.7f, 1.1f)));
}

bool HelloWorld::touch_began(engine::Touch& touch) {
    engine::Vec2 p = scene_point(touch);
    // Both tests get the same scene point and each returns at once on a miss, so their order does
    // not matter.
    touch_play_button(p);
    touch_video_button(p);
    return true;
}

void HelloWorld::touch_play_button(engine::Vec2 p) {
    if (!touched(play_button, p))
        return;
    engine::audio().play_effect("play_btn.mp3");
    go_to_chooser();
}

void HelloWorld::touch_video_button(engine::Vec2 p) {
    if (!touched(video_button, p))
        return;
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
    // Spaces out repeated taps, so that one does not ask for another video straight away.
    lock_input(*this, 0.8f);
}

void HelloWorld::go_back() {
    AdmobHelper::exitDialog();
}

void HelloWorld::Desc_clicked(engine::Node*) {
    engine::audio().play_effect("play_btn.mp3");
    go_to_description();
}

// The unused float is the elapsed time that schedule_once() callbacks receive.
void HelloWorld::set_keypad_enable(float) {
    set_keypad_enabled(true);
    set_keyboard_enabled(true);
}
