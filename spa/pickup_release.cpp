// The two ends of a tool use: picking the due tool up from the strip when a touch begins, and
// the release check that puts it back and moves the due tool on when the touch ends.
#include "spa/spa_screen_playarea.h"

#include "app/skeleton.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "spa/tools.h"

using namespace velmora;
using namespace spa;

namespace {

// Tolerates a null node and is used here for the particle followers; sprites are moved directly
// and must therefore exist.
void place(engine::Node* node, engine::Vec2 p) {
    if (node)
        node->set_position(p);
}

} // namespace

bool spa_screen_playarea::touch_began(engine::Touch& touch) {
    engine::Vec2 p = scene_point(touch);
    touch_next_button(p);
    touch_back_button(p);
    pick_up_due_tool(p);
    return true;
}

// The tray items slide with the strip: the touch goes through the strip's transform too.
// A touch on a tool that is not due picks nothing up and shows which one is.
void spa_screen_playarea::pick_up_due_tool(engine::Vec2 p) {
    bool on_other_tool = false;
    for (const SpaTool& tool : kTools) {
        if (!touched(this->*tool.tray_item, p))
            continue;
        if (tool_needto_use == tool.number)
            pick_up(tool);
        else
            on_other_tool = true;
    }
    if (on_other_tool)
        mark_due_tool();
}

void spa_screen_playarea::pick_up(const SpaTool& tool) {
    engine::Sprite* tray_item = this->*tool.tray_item;
    engine::Sprite* in_hand = this->*tool.in_hand;
    // The first tool pulses from the start too: every pick-up ends the pulse.
    end_tray_pulse(tool);
    waiting_for_rest_ = 0;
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
    tray_item->set_position(kTrayItemTaken);
    if (tool.kind == Kind::lotion)
        schedule_once(&spa_screen_playarea::finel_change_var, 5.0f);
}

void spa_screen_playarea::touch_ended(engine::Touch& touch) {
    const int due_before = tool_needto_use;
    run_release_checks();
    engine::log("TOOL USING =%d", tool_using);
    engine::log("tool_needto_use =%d", tool_needto_use);
    log_touch_end(scene_point(touch));
    // Lifted on the last drop (or pimple, dot, dark circle) while it still dries or shrinks:
    // the check runs again once the face has come to rest.
    if (tool_needto_use == due_before && tool_needto_use <= kToolCount &&
        items_changing(tool(tool_needto_use).release.done))
        waiting_for_rest_ = tool_needto_use;
    after_release(due_before);
}

// Each check reads the due tool as it is then: a check that moves it on lets the next tool's
// check run in the same release.
void spa_screen_playarea::run_release_checks() {
    for (const SpaTool& tool : kTools)
        if (tool_needto_use == tool.number)
            release(tool);
}

// The strip goes to the tool now due, the treatment ends once the last one is done (however
// it was finished; a drag that finished it has opened the panel already), and the due tool
// shows itself.
void spa_screen_playarea::after_release(int due_before) {
    if (tool_needto_use > kToolCount && !treatment_over_)
        end_of_spa();
    if (tool_needto_use != due_before)
        show_due_tool();
    else
        mark_due_tool();
}

void spa_screen_playarea::update(float) {
    if (waiting_for_rest_ == 0)
        return;
    if (waiting_for_rest_ != tool_needto_use) {
        waiting_for_rest_ = 0;
        return;
    }
    const SpaTool& due = tool(tool_needto_use);
    if (items_changing(due.release.done))
        return;
    waiting_for_rest_ = 0;
    if (release_done(due))
        finish_at_rest();
}

// As if the finger had lifted now, with the praise the tool's finish while dragging gives.
void spa_screen_playarea::finish_at_rest() {
    const SpaTool& done = tool(tool_needto_use);
    run_release_checks();
    if (done.praise_burst)
        complition_particle();
    after_release(done.number);
}

bool spa_screen_playarea::items_changing(DoneWhen done) const {
    auto changing = [](engine::Sprite* const* items, int count) {
        for (int n = 1; n <= count; ++n)
            if (items[n]->number_of_running_actions() > 0)
                return true;
        return false;
    };
    switch (done) {
    case DoneWhen::drops_full:
    case DoneWhen::drops_dry:
        return changing(water_drops, 10);
    case DoneWhen::pimples_gone:
        return changing(pimples, 6);
    case DoneWhen::dots_gone:
        return changing(pimple_dots, 6);
    case DoneWhen::dark_circles_gone: {
        engine::Sprite* const circles[] = {nullptr, left_dark_circle, right_dark_circle};
        return changing(circles, 2);
    }
    // Masks change only under the finger, hairs at once; the rest finish by their timers.
    case DoneWhen::mask_full:
    case DoneWhen::mask_clear:
    case DoneWhen::brow_hairs_gone:
    case DoneWhen::on_the_eye:
    case DoneWhen::by_timer:
        return false;
    }
    return false;
}

bool spa_screen_playarea::release_done(const SpaTool& tool) const {
    switch (tool.release.done) {
    case DoneWhen::mask_full:
        return (this->*tool.target)->opacity() == 255;
    case DoneWhen::mask_clear:
        return (this->*tool.target)->opacity() == 0;
    case DoneWhen::drops_full:
        return all_drops_at(1.0f);
    case DoneWhen::drops_dry:
        return all_drops_at(0.0f);
    case DoneWhen::pimples_gone:
        return all_targets_at(pimples, 6, 0.0f);
    case DoneWhen::dots_gone:
        return all_targets_at(pimple_dots, 6, 0.0f);
    case DoneWhen::brow_hairs_gone:
        return all_brow_hairs_gone();
    case DoneWhen::dark_circles_gone:
        return both_dark_circles_gone();
    case DoneWhen::on_the_eye:
    case DoneWhen::by_timer:
        return false;
    }
    return false;
}

void spa_screen_playarea::take_release_lock(ReleaseLock lock) {
    if (lock == ReleaseLock::settle)
        lock_for(kSettleLock);
    else if (lock == ReleaseLock::unlock_delay)
        lock_for(unlock_delay);
}

// The tool goes back whatever the face shows; it moves the due tool on only when its work is
// complete, and either way no tool is left in hand.
void spa_screen_playarea::release(const SpaTool& tool) {
    const Release& r = tool.release;
    if (r.rearms_loop_sound)
        loop_sound_flag = 1;
    if (r.stops_sounds)
        stop_sounds();
    put_away(tool);
    if (tool.tip && r.tip_lift != 0)
        (this->*tool.tip)
            ->set_position((this->*tool.in_hand)->position() - engine::Vec2{0, r.tip_lift});
    // The lotion is finished by its timer, wherever it is: a release puts it away, praises it
    // and locks, and leaves it in hand for the timer.
    if (r.done == DoneWhen::by_timer) {
        engine::audio().play_effect(r.sound);
        tray_pulse(this->*tool.tray_item);
        take_release_lock(r.lock);
        return;
    }
    if (!release_done(tool)) {
        tool_using = kNoToolInHand;
        return;
    }
    if (tool.kind == Kind::steamer)
        stop_steam_growths();
    if (r.stops_before_sound)
        stop_sounds();
    if (r.sound)
        engine::audio().play_effect(r.sound);
    tool_needto_use = r.next;
    tool_using = kNoToolInHand;
    take_release_lock(r.lock);
}
