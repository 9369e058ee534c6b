// What the tool in hand does while the finger moves: the sprites follow the finger, the face
// changes step by step, and a tool whose work is complete is put back and praised.
#include "spa/spa_screen_playarea.h"

#include "app/globals.h"
#include "app/skeleton.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "screens/Setting_Playarea.h"
#include "spa/tools.h"

#include <cmath>

using namespace velmora;
using namespace spa;

namespace {

bool touches(const engine::Node* a, const engine::Node* b) {
    // Boxes are compared in parent coordinates, so both sprites need the same parent for the
    // answer to mean anything.
    return a->bounding_box().intersects(b->bounding_box());
}

// Tags the steamer's delayed growths, so that its finish cancels those alone.
constexpr int kSteamGrowthTag = 16;
// How close to full (or to 0) a drop counts as full (or dry).
constexpr float kDropScaleWithin = 0.01f;

} // namespace

void spa_screen_playarea::stop_sounds() {
    engine::audio().stop_all_effects();
}

engine::Vec2 spa_screen_playarea::park_of(const SpaTool& tool) const {
    return tool.park_in_window_units ? tool.park : at(tool.park.x, tool.park.y);
}

// The steam stands a little left of the parked steamer.
void spa_screen_playarea::put_away(const SpaTool& tool) {
    const engine::Vec2 park = park_of(tool);
    (this->*tool.in_hand)->set_position(park);
    if (tool.tip)
        (this->*tool.tip)->set_position(park);
    if (tool.follower && this->*tool.follower)
        (this->*tool.follower)
            ->set_position(tool.kind == Kind::steamer ? at(kSteamPark.x, kSteamPark.y) : park);
    put_back_on_tray(tool);
}

// The eye-dark remover plays no loop, so its finish stops no sound, and it leaves its tip
// where it is: the release parks it.
void spa_screen_playarea::finish(const SpaTool& tool) {
    const bool eye_dark = tool.kind == Kind::dark_circles;
    if (eye_dark) {
        (this->*tool.in_hand)->set_position(park_of(tool));
        put_back_on_tray(tool);
    } else {
        put_away(tool);
    }
    tool_using = kNoToolInHand;
    if (!eye_dark)
        stop_sounds();
    engine::audio().play_effect(tool.finish_sound);
    if (tool.pulse_after)
        tray_pulse(this->*tool.pulse_after);
}

void spa_screen_playarea::touch_moved(engine::Touch& touch) {
    engine::Vec2 p = scene_point(touch);
    for (const SpaTool& tool : kTools) {
        if (tool_needto_use != tool.number || tool_using != tool.number)
            continue;
        engine::Sprite* in_hand = this->*tool.in_hand;
        in_hand->set_position(point_in(*in_hand->parent(), p));
        switch (tool.kind) {
        case Kind::cream:
            drag_cream(tool);
            break;
        case Kind::shower:
            drag_shower(tool);
            break;
        case Kind::shower_3:
            drag_shower_3(tool);
            break;
        case Kind::towel:
            drag_towel(tool);
            break;
        case Kind::cucumber:
            drag_cucumber(tool);
            break;
        case Kind::remover:
            drag_remover(tool);
            break;
        case Kind::tweezer:
            drag_tweezer(tool);
            break;
        case Kind::dark_circles:
            drag_dark_circle_remover(tool);
            break;
        case Kind::lotion:
            drag_lotion(tool);
            break;
        case Kind::steamer:
            drag_steamer(tool);
            break;
        }
    }
}

// The tip marker and the particle follower keep their offsets from the in-hand sprite.
void spa_screen_playarea::place_followers(const SpaTool& tool) {
    engine::Vec2 hand = (this->*tool.in_hand)->position();
    if (tool.follower && this->*tool.follower)
        (this->*tool.follower)->set_position(hand + tool.follower_offset);
    if (tool.tip)
        (this->*tool.tip)->set_position(hand + tool.tip_offset);
}

// The tool's looping sound starts with the first move after a pick-up.
void spa_screen_playarea::start_loop_sound(const char* file, bool stop_first) {
    if (loop_sound_flag != 1)
        return;
    // 1 means a pick-up is waiting for its sound and 2 that it was started; without the change
    // every move would start another loop.
    loop_sound_flag = 2;
    if (stop_first)
        stop_sounds();
    engine::audio().play_effect(file, true);
}

void spa_screen_playarea::grow_touched_drops(const engine::Sprite* by) {
    float full = (scale_x + scale_y) / 2.0f;
    for (int n = 1; n <= 10; ++n)
        if (touches(by, water_drops[n]))
            water_drops[n]->run_action(engine::scale_to(0.2f, full));
}

void spa_screen_playarea::drag_cream(const SpaTool& tool) {
    engine::Sprite* tip = this->*tool.tip;
    engine::Sprite* mask = this->*tool.target;
    place_followers(tool);
    if (!touches(tip, mask))
        return;
    if (loop_sound_flag == 1) {
        loop_sound_flag = 2;
        engine::audio().play_effect("Cream_playing.mp3", true);
    }
    if (mask->opacity() != 255) {
        engine::log("intersects....");
        mask->set_opacity(std::uint8_t((mask->opacity() + 2) % 256));
        if (mask->opacity() > 239) {
            engine::log("opacity increase....");
            mask->set_opacity(255);
            stop_sounds();
        }
    }
    if (mask->opacity() != 255)
        return;
    finish(tool);
    complition_particle();
    // The first cream's lock keeps a pending unlock as it is.
    if (tool.number == 1)
        lock_for(unlock_delay);
    else
        relock_for(unlock_delay);
}

void spa_screen_playarea::drag_shower(const SpaTool& tool) {
    engine::Sprite* tip = this->*tool.tip;
    engine::Sprite* mask = this->*tool.target;
    place_followers(tool);
    start_loop_sound("shower.mp3", true);
    grow_touched_drops(tip);
    // The test for 0 keeps the unsigned opacity from wrapping, where 0 - 2 would become 254.
    if (touches(tip, mask) && mask->opacity() != 0) {
        engine::log("intersects....");
        mask->set_opacity(std::uint8_t(mask->opacity() - 2));
        // From 255 in steps of 2 the 103rd touching move gives 49, and the rest is cleared at
        // once.
        if (mask->opacity() <= 49) {
            engine::log("opacity decres....");
            mask->set_opacity(0);
            // Once the dirt is gone, drops the shower missed are set full too, so the check below
            // can pass without touching each one.
            for (int n = 1; n <= 10; ++n)
                water_drops[n]->set_scale(1.0f);
            dirt_mask->set_visible(false);
            stop_sounds();
        }
    }
    if (all_drops_at(1.0f) && mask->opacity() == 0)
        finish_shower(tool);
}

// The third shower wets the clean face: the shower itself, not its tip, meets the drops.
void spa_screen_playarea::drag_shower_3(const SpaTool& tool) {
    place_followers(tool);
    start_loop_sound("shower.mp3", true);
    grow_touched_drops(this->*tool.hit);
    if (all_drops_at(1.0f))
        finish_shower(tool);
}

// Every drop full grown: the shower, its follower and its tip go back to the tray.
void spa_screen_playarea::finish_shower(const SpaTool& tool) {
    engine::log("water... drop....");
    finish(tool);
    complition_particle();
    relock_for(unlock_delay);
}

void spa_screen_playarea::drag_towel(const SpaTool& tool) {
    engine::Sprite* towel = this->*tool.in_hand;
    start_loop_sound("towel_playing.mp3", true);
    for (int n = 1; n <= 10; ++n)
        if (touches(towel, water_drops[n]))
            water_drops[n]->run_action(engine::scale_to(0.5f, 0.0f));
    if (!all_drops_at(0.0f))
        return;
    finish(tool);
    if (tool.strip_slide)
        strip_slide();
    lock_for(kSettleLock);
    complition_particle();
    relock_for(unlock_delay);
    if (tool.number == kToolCount)
        end_of_spa();
}

void spa_screen_playarea::drag_cucumber(const SpaTool& tool) {
    engine::Sprite* cucumber = this->*tool.in_hand;
    engine::Sprite* eye_slot = this->*tool.target;
    // The slot is hidden until the slice is placed, but keeps its box.
    if (!touches(cucumber, eye_slot))
        return;
    cucumber->set_position(tool.park);
    eye_slot->set_visible(true);
    tool_using = kNoToolInHand;
    relock_for(unlock_delay);
    if (tool.number == 7)
        schedule_once(&spa_screen_playarea::cucumber_method, 1.0f);
    else
        schedule_once(&spa_screen_playarea::cucumber_method2, 2.0f);
}

void spa_screen_playarea::drag_remover(const SpaTool& tool) {
    engine::Sprite* tip = this->*tool.tip;
    engine::Sprite** targets = tool.targets == Targets::pimples ? pimples : pimple_dots;
    place_followers(tool);
    // One target starts shrinking per move event.
    for (int n = 1; n <= 6; ++n) {
        if (touches(tip, targets[n])) {
            stop_sounds();
            targets[n]->run_action(engine::scale_to(1.0f, 0.0f));
            break;
        }
    }
    if (!all_targets_at(targets, 6, 0.0f))
        return;
    finish(tool);
    complition_particle();
    relock_for(unlock_delay);
}

void spa_screen_playarea::drag_tweezer(const SpaTool& tool) {
    engine::Sprite* tip = this->*tool.tip;
    place_followers(tool);
    // A plucked hair keeps a zero-size box at its place, so passing there again bursts again.
    for (SpriteRef hair : kBrowHairs) {
        if (!touches(tip, this->*hair))
            continue;
        stop_sounds();
        (this->*hair)->set_scale(0.0f);
        auto burst = engine::ParticleSystem::create("eyebrow.plist");
        if (burst) {
            burst->set_position(tip->position());
            burst->set_scale(scale_x, scale_y);
        }
        brow_particle = add_child(std::move(burst), 0);
    }
    if (!all_brow_hairs_gone())
        return;
    tweezer->stop_all_actions();
    finish(tool);
    relock_for(unlock_delay);
    strip_slide();
    lock_for(1.0f);
}

void spa_screen_playarea::drag_dark_circle_remover(const SpaTool& tool) {
    engine::Sprite* tip = this->*tool.tip;
    place_followers(tool);
    engine::Sprite* circle = touches(tip, left_dark_circle)    ? left_dark_circle
                             : touches(tip, right_dark_circle) ? right_dark_circle
                                                               : nullptr;
    if (circle)
        circle->run_action(engine::sequence(engine::fade_out(0.8f), engine::scale_to(0.0f, 0.0f)));
    if (!both_dark_circles_gone())
        return;
    finish(tool);
    complition_particle();
    relock_for(unlock_delay);
}

// The lotion only shines: its timer finishes it.
void spa_screen_playarea::drag_lotion(const SpaTool& tool) {
    place_followers(tool);
}

// The steam needs no contact: every move restarts the ten delayed growths.
void spa_screen_playarea::drag_steamer(const SpaTool& tool) {
    place_followers(tool);
    start_loop_sound("steam_playing.mp3", false);
    float full = (scale_x + scale_y) / 2.0f;
    for (int n = 1; n <= 10; ++n)
        water_drops[n]
            ->run_action(
                engine::sequence(engine::delay(kSteamDelays[n - 1]), engine::scale_to(0.2f, full)))
            ->set_tag(kSteamGrowthTag);
    if (!all_drops_at(1.0f))
        return;
    stop_steam_growths();
    tool_needto_use = 17;
    finish(tool);
    show_due_tool();
}

void spa_screen_playarea::stop_steam_growths() {
    for (int n = 1; n <= 10; ++n)
        water_drops[n]->stop_actions_by_tag(kSteamGrowthTag);
}

// The treatment is over: the settings panel opens as if its gear had been tapped.
void spa_screen_playarea::end_of_spa() {
    treatment_over_ = true;
    if (::Setting_Playarea)
        ::Setting_Playarea->panel_clicked(::Setting_Playarea->settings_button);
}

bool spa_screen_playarea::all_drops_at(float scale) const {
    return all_targets_at(water_drops, 10, scale, kDropScaleWithin);
}

bool spa_screen_playarea::all_targets_at(engine::Sprite* const* targets, int count, float scale,
                                         float within) const {
    for (int n = 1; n <= count; ++n)
        if (std::fabs(targets[n]->scale_x() - scale) > within ||
            std::fabs(targets[n]->scale_y() - scale) > within)
            return false;
    return true;
}

bool spa_screen_playarea::all_brow_hairs_gone() const {
    // The hairs are separate members listed in kBrowHairs, so they need their own loop;
    // drag_tweezer sets them to 0 at once, with no shrink to wait for.
    for (SpriteRef hair : kBrowHairs)
        if ((this->*hair)->scale_x() != 0.0f || (this->*hair)->scale_y() != 0.0f)
            return false;
    return true;
}

bool spa_screen_playarea::both_dark_circles_gone() const {
    // Scale is read, not opacity, so a circle that is still fading holds the finish back.
    for (const engine::Sprite* circle : {left_dark_circle, right_dark_circle})
        if (circle->scale_x() != 0.0f || circle->scale_y() != 0.0f)
            return false;
    return true;
}
