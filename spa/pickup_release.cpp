// The two ends of a tool use: picking the due tool up from the strip when a touch begins, and
// the release checks that put it back and move the due tool on when the touch ends.
#include "spa/spa_screen_playarea.h"

#include "app/skeleton.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "spa/tools.h"

using namespace velmora;
using namespace spa;

namespace {

void stop_sounds() { engine::audio().stop_all_effects(); }

void place(engine::Node* node, engine::Vec2 p) {
    if (node)
        node->set_position(p);
}

// Inside the strip, out of sight.
constexpr engine::Vec2 kOutOfSight{2000, 2000};

} // namespace

bool spa_screen_playarea::touch_began(engine::Touch& touch) {
    engine::Vec2 p = scene_point(touch);
    touch_next_button(p);
    touch_back_button(p);
    pick_up_due_tool(p);
    return true;
}

// The tray items slide with the strip: the touch goes through the strip's transform too.
void spa_screen_playarea::pick_up_due_tool(engine::Vec2 p) {
    for (const SpaTool& tool : kTools)
        if (tool_needto_use == tool.number && touched(this->*tool.tray_item, p))
            pick_up(tool);
}

void spa_screen_playarea::pick_up(const SpaTool& tool) {
    engine::Sprite* tray_item = this->*tool.tray_item;
    engine::Sprite* in_hand = this->*tool.in_hand;
    // Ending the tray pulse mid-way leaves the item at its tray scale, not where the pulse was.
    if (tool.number != 1) {
        tray_item->stop_all_actions();
        tray_item->set_scale(scale_x * tool.tray_scale, scale_y * tool.tray_scale);
    }
    tool_using = tool.number;
    if (tool.number != 1)
        loop_sound_flag = 1;
    engine::audio().play_effect("click.mp3");
    // The tray item's place inside the strip, not on the screen: the first move brings the
    // tool under the finger.
    in_hand->set_position(tray_item->position());
    if (tool.number == 1)
        cream_tip_1->set_position(cream_applier_1->position());
    if (tool.kind == Kind::shower || tool.kind == Kind::shower_3) {
        place(this->*tool.follower, in_hand->position() + engine::Vec2{-60, 60});
        (this->*tool.tip)->set_position(in_hand->position() + engine::Vec2{-65, 70});
    }
    tray_item->set_position(kOutOfSight);
    if (tool.kind == Kind::lotion)
        schedule_once(&spa_screen_playarea::finel_change_var, 5.0f);
}

void spa_screen_playarea::touch_ended(engine::Touch& touch) {
    const int due_before = tool_needto_use;
    // Each check reads the due tool as it is then: a check that moves it on lets the next
    // tool's check run in the same release.
    if (tool_needto_use == 1)
        release_cream_1();
    if (tool_needto_use == 2)
        release_shower_1();
    if (tool_needto_use == 3)
        release_towel_1();
    if (tool_needto_use == 4)
        release_cream_2();
    if (tool_needto_use == 5)
        release_shower_2();
    if (tool_needto_use == 6)
        release_towel_2();
    if (tool_needto_use == 7)
        release_left_cucumber();
    if (tool_needto_use == 8)
        release_right_cucumber();
    if (tool_needto_use == 9)
        release_shower_3();
    if (tool_needto_use == 10)
        release_towel_3();
    if (tool_needto_use == 11)
        release_pimple_remover();
    if (tool_needto_use == 12)
        release_dot_remover();
    if (tool_needto_use == 13)
        release_tweezer();
    if (tool_needto_use == 14)
        release_eye_dark_remover();
    if (tool_needto_use == 15)
        release_lotion();
    if (tool_needto_use == 16)
        release_steamer();
    if (tool_needto_use == 17)
        release_towel_4();
    engine::log("TOOL USING =%d", tool_using);
    engine::log("tool_needto_use =%d", tool_needto_use);
    log_touch_end(scene_point(touch));
    if (tool_needto_use != due_before)
        show_due_tool();
}

// On success: the sound (after stopping sounds when asked) and the next tool due. Either way
// no tool is left in hand.
void spa_screen_playarea::advance_on_release(int next, const char* sound, bool stop_first) {
    if (stop_first)
        stop_sounds();
    if (sound)
        engine::audio().play_effect(sound);
    tool_needto_use = next;
    tool_using = 500;
}

void spa_screen_playarea::release_cream_1() {
    loop_sound_flag = 1;
    stop_sounds();
    cream_applier_1->set_position(at(154.376724f, -2000));
    cream_tip_1->set_position(cream_applier_1->position());
    put_back_on_tray(tool(1));
    if (cream_mask_1->opacity() == 255)
        advance_on_release(2, "ohwow.mp3", true);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_shower_1() {
    loop_sound_flag = 1;
    stop_sounds();
    put_back_on_tray(tool(2));
    shower_1->set_position(at(414.948761f, -2000));
    place(shower_spray_1, at(414.948761f, -2000));
    shower_tip_1->set_position(at(414.948761f, -2000));
    if (cream_mask_1->opacity() == 0)
        advance_on_release(3, "cool.mp3", false);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_towel_1() {
    loop_sound_flag = 1;
    stop_sounds();
    towel_1->set_position(at(665.53717f, -2000));
    put_back_on_tray(tool(3));
    if (all_drops_at(0.0f)) {
        advance_on_release(4, "nice1.mp3", true);
        lock_for(0.8f);
    } else {
        tool_using = 500;
    }
}

void spa_screen_playarea::release_cream_2() {
    loop_sound_flag = 1;
    stop_sounds();
    cream_applier_2->set_position(at(154.376724f, -2000));
    put_back_on_tray(tool(4));
    cream_tip_2->set_position(cream_applier_2->position() - engine::Vec2{0, 200});
    if (cream_mask_2->opacity() == 255)
        advance_on_release(5, nullptr, false);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_shower_2() {
    loop_sound_flag = 1;
    stop_sounds();
    put_back_on_tray(tool(5));
    shower_2->set_position(at(414.948761f, -2000));
    place(shower_spray_2, at(414.948761f, -2000));
    shower_tip_2->set_position(at(414.948761f, -2000));
    if (cream_mask_2->opacity() == 0)
        advance_on_release(6, "cool.mp3", false);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_towel_2() {
    loop_sound_flag = 1;
    stop_sounds();
    towel_2->set_position(at(665.53717f, -2000));
    put_back_on_tray(tool(6));
    if (all_drops_at(0.0f)) {
        advance_on_release(7, "nice1.mp3", true);
        lock_for(0.8f);
    } else {
        tool_using = 500;
    }
}

// The cucumbers are finished on the eye while dragging; a release puts the slice back on
// its plate, and the next pick-up takes it from there.
void spa_screen_playarea::release_left_cucumber() {
    put_back_on_tray(tool(7));
    left_cucumber->set_position(kOutOfSight);
    tool_using = 500;
}

void spa_screen_playarea::release_right_cucumber() {
    put_back_on_tray(tool(8));
    right_cucumber->set_position(kOutOfSight);
    tool_using = 500;
}

void spa_screen_playarea::release_shower_3() {
    loop_sound_flag = 1;
    stop_sounds();
    put_back_on_tray(tool(9));
    shower_3->set_position(at(414.948761f, -2000));
    place(shower_spray_3, at(414.948761f, -2000));
    shower_tip_3->set_position(at(414.948761f, -2000));
    if (all_drops_at(1.0f))
        advance_on_release(10, "cool.mp3", false);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_towel_3() {
    loop_sound_flag = 1;
    stop_sounds();
    towel_3->set_position(at(665.53717f, -2000));
    put_back_on_tray(tool(10));
    if (all_drops_at(0.0f)) {
        advance_on_release(11, "nice1.mp3", true);
        lock_for(0.8f);
    } else {
        tool_using = 500;
    }
}

void spa_screen_playarea::release_pimple_remover() {
    stop_sounds();
    put_back_on_tray(tool(11));
    pimple_remover->set_position(at(665.53717f, -2000));
    pimple_tip->set_position(at(665.53717f, -2000));
    if (all_targets_at(pimples, 6, 0.0f))
        advance_on_release(12, "nice1.mp3", true);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_dot_remover() {
    stop_sounds();
    put_back_on_tray(tool(12));
    dot_remover->set_position(at(665.53717f, -2000));
    dot_tip->set_position(at(665.53717f, -2000));
    if (all_targets_at(pimple_dots, 6, 0.0f))
        advance_on_release(13, "nice1.mp3", true);
    else
        tool_using = 500;
}

void spa_screen_playarea::release_tweezer() {
    stop_sounds();
    put_back_on_tray(tool(13));
    tweezer->set_position(at(660.53717f, -2000));
    tweezer_tip->set_position(at(660.53717f, -2000));
    if (all_brow_hairs_gone()) {
        advance_on_release(14, "nice1.mp3", true);
        lock_for(0.8f);
    } else {
        tool_using = 500;
    }
}

void spa_screen_playarea::release_eye_dark_remover() {
    stop_sounds();
    eye_dark_remover->set_position(at(154.376724f, -2000));
    eye_dark_tip->set_position(at(154.376724f, -2000));
    put_back_on_tray(tool(14));
    if (both_dark_circles_gone())
        advance_on_release(15, "nice1.mp3", true);
    else
        tool_using = 500;
}

// The lotion is finished by its timer, wherever it is: a release only puts it away.
void spa_screen_playarea::release_lotion() {
    stop_sounds();
    engine::audio().play_effect("ohwow.mp3");
    put_back_on_tray(tool(15));
    lotion_applier->set_position(at(190.948761f, -2000));
    place(lotion_shine, at(190.948761f, -2000));
    tray_pulse(tray_lotion);
    lock_for(unlock_delay);
}

void spa_screen_playarea::release_steamer() {
    loop_sound_flag = 1;
    stop_sounds();
    put_back_on_tray(tool(16));
    steamer->set_position(at(190.948761f, -2000));
    place(steam_particle, at(170.948761f, -2000));
    if (all_drops_at(1.0f)) {
        stop_steam_growths();
        advance_on_release(17, "cool.mp3", false);
    } else
        tool_using = 500;
}

void spa_screen_playarea::release_towel_4() {
    loop_sound_flag = 1;
    stop_sounds();
    towel_4->set_position(at(665.53717f, -2000));
    put_back_on_tray(tool(17));
    if (all_drops_at(0.0f))
        advance_on_release(18, "nice1.mp3", true);
    else
        tool_using = 500;
}
