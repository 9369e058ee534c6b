// The spa's input lock, the praise burst, the timed finishes of the lotion and the cucumbers,
// the video button and the back key.
#include "spa/spa_screen_playarea.h"

#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "spa/tools.h"

using namespace velmora;
using namespace spa;

void spa_screen_playarea::settouchenable_true(float) {
    set_dispatch(true);
}

// A pending unlock keeps its first delay.
void spa_screen_playarea::lock_for(float seconds) {
    lock_dispatch(*this);
    schedule_once(&spa_screen_playarea::settouchenable_true, seconds);
}

// The lock ends `seconds` after the latest finish.
void spa_screen_playarea::relock_for(float seconds) {
    lock_dispatch(*this);
    unschedule(&spa_screen_playarea::settouchenable_true);
    schedule_once(&spa_screen_playarea::settouchenable_true, seconds);
}

void spa_screen_playarea::complition_particle() {
    engine::audio().play_effect("Particle_sound.mp3");
    auto burst = engine::ParticleSystem::create("attrection_star.plist");
    if (burst) {
        burst->set_position(win_size.width / 2.0f, win_size.height / 768.0f * 450.0f);
        burst->set_scale(scale_x, scale_y);
    }
    // Earlier bursts stay: each one plays out on its own.
    done_particle = add_child(std::move(burst), 0);
}

void spa_screen_playarea::finel_change_var(float) {
    const SpaTool& lotion = tool(15);
    put_away(lotion);
    tray_pulse(this->*lotion.pulse_after);
    complition_particle();
    tool_needto_use = 16;
    strip_slide();
    lock_for(1.0f);
    show_due_tool();
}

void spa_screen_playarea::cucumber_method(float) {
    tool_needto_use = 8;
    tray_cucumber_1->set_position(kTrayItemTaken);
    tray_pulse(tray_cucumber_2);
    show_due_tool();
}

void spa_screen_playarea::cucumber_method2(float) {
    tool_needto_use = 9;
    engine::audio().play_effect("cool.mp3");
    for (engine::Sprite* s :
         {right_cucumber, cucumber_on_right_eye, left_cucumber, cucumber_on_left_eye})
        s->set_visible(false);
    tray_cucumber_2->set_position(kTrayItemTaken);
    complition_particle();
    lock_for(0.8f);
    show_due_tool();
}

void spa_screen_playarea::VideoADS_clicked(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
    lock_dispatch(*this);
    schedule_once(&spa_screen_playarea::set_touch_enable, 0.8f);
}
