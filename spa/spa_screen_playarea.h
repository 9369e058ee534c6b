// The spa: a girl's face cleaned with seventeen tools, used in a fixed order, dragged from a
// sliding strip of tray items at the bottom of the screen.
#pragma once

#include "app/screen.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"

#include <memory>

namespace spa {
struct SpaTool;
enum class ReleaseLock;
enum class DoneWhen;
} // namespace spa

class spa_screen_playarea : public velmora::ScreenBase<spa_screen_playarea, "spa_screen_playarea"> {
public:
    spa_screen_playarea();
    ~spa_screen_playarea() override;
    // Set-up: face, backdrops, working sprites, strip, settings panel, squash, listener and
    // the video button. False only when the layer's own initialisation fails.
    bool init() override;
    // Page buttons first, then the pick-up of the due tool; always claims the touch.
    bool touch_began(engine::Touch& touch);

    // The due tool's effect while it is in hand.
    void touch_moved(engine::Touch& touch);
    // The release checks of tools 1 to 17, in order (one moving the due tool on lets the next
    // one run), then the three log lines.
    void touch_ended(engine::Touch& touch);

    // Builds the strip with the seventeen tray items and the plate; the argument is unused.
    void TOOL_PANEL(float dt);
    // Ends the spa's own input lock.
    void settouchenable_true(float dt);
    // The praise burst of a finished tool.
    void complition_particle();
    // Finishes the face lotion, 5.0 s after its pick-up.
    void finel_change_var(float dt);
    // The left cucumber is on: the right one becomes due.
    void cucumber_method(float dt);
    // Both cucumbers have rested: they go away and the third shower becomes due.
    void cucumber_method2(float dt);
    // Plays a video advertisement.
    void VideoADS_clicked(engine::Node* sender);

    // True when the due tool's tray item, at its place in the strip, lies within the view's
    // width where the strip stands now (always true once every tool is done).
    bool due_tool_on_shown_page() const;
    // True while the due tool is taken from the strip: in hand, or (a cucumber slice) resting
    // on its eye until its timer. False once every tool is done.
    bool due_tool_taken() const;
    // True while the due tool's tray item runs its pulse (false once every tool is done).
    bool due_tool_pulsing() const;

    // Each tick: a due tool whose items come to rest after its release is finished then.
    void update(float dt) override;

    engine::Sprite* background = nullptr;
    engine::ParticleSystem* done_particle = nullptr;
    engine::Sprite* character_sprite = nullptr;
    engine::Sprite* eye_white_sprite = nullptr;
    engine::Sprite* lips_sprite = nullptr;
    engine::Sprite* head_towel_sprite = nullptr;
    engine::Sprite* left_eye_ball = nullptr;
    engine::Sprite* right_eye_ball = nullptr;
    engine::Sprite* dirt_mask = nullptr;
    engine::Sprite* left_dark_circle = nullptr;
    engine::Sprite* right_dark_circle = nullptr;
    engine::Sprite* pimples[7] = {};
    engine::Sprite* pimple_dots[7] = {};
    int tool_panel_page = 0;
    engine::Sprite* panel_next_button = nullptr;
    engine::Sprite* panel_back_button = nullptr;
    engine::Sprite* tray_backdrop_upper = nullptr;
    engine::Sprite* tray_backdrop_lower = nullptr;
    engine::Sprite* left_brow_hair_1 = nullptr;
    engine::Sprite* left_brow_hair_2 = nullptr;
    engine::Sprite* left_brow_hair_3 = nullptr;
    engine::Sprite* right_brow_hair_1 = nullptr;
    engine::Sprite* right_brow_hair_2 = nullptr;
    engine::Sprite* right_brow_hair_3 = nullptr;
    engine::Sprite* cream_mask_1 = nullptr;
    engine::Sprite* tray_cream_1 = nullptr;
    engine::Sprite* cream_applier_1 = nullptr;
    engine::Sprite* cream_tip_1 = nullptr;
    int loop_sound_flag = 0;
    engine::Sprite* tray_shower_1 = nullptr;
    engine::Sprite* shower_1 = nullptr;
    engine::Sprite* water_drops[11] = {};
    engine::Sprite* shower_tip_1 = nullptr;
    engine::ParticleSystem* shower_spray_1 = nullptr;
    engine::Sprite* tray_towel_1 = nullptr;
    engine::Sprite* towel_1 = nullptr;
    engine::Sprite* tray_eye_dark_remover = nullptr;
    engine::Sprite* eye_dark_remover = nullptr;
    engine::Sprite* eye_dark_tip = nullptr;
    engine::Sprite* tray_pimple_remover = nullptr;
    engine::Sprite* pimple_remover = nullptr;
    engine::Sprite* pimple_tip = nullptr;
    engine::Sprite* tray_dot_remover = nullptr;
    engine::Sprite* dot_remover = nullptr;
    engine::Sprite* dot_tip = nullptr;
    engine::Sprite* tray_tweezer = nullptr;
    engine::Sprite* tweezer = nullptr;
    engine::Sprite* tweezer_tip = nullptr;
    engine::ParticleSystem* brow_particle = nullptr;
    engine::Sprite* tray_steamer = nullptr;
    engine::Sprite* steamer = nullptr;
    engine::Sprite* towel_4 = nullptr;
    engine::ParticleSystem* steam_particle = nullptr;
    engine::Sprite* tray_plate = nullptr;
    engine::Sprite* left_cucumber = nullptr;
    engine::Sprite* right_cucumber = nullptr;
    engine::Sprite* cucumber_on_left_eye = nullptr;
    engine::Sprite* cucumber_on_right_eye = nullptr;
    engine::Sprite* shower_3 = nullptr;
    engine::Sprite* towel_3 = nullptr;
    engine::Sprite* shower_tip_3 = nullptr;
    engine::Sprite* tray_shower_3 = nullptr;
    engine::Sprite* tray_towel_3 = nullptr;
    engine::Sprite* tray_cucumber_1 = nullptr;
    engine::Sprite* tray_cucumber_2 = nullptr;
    engine::ParticleSystem* shower_spray_3 = nullptr;
    engine::Sprite* tray_cream_2 = nullptr;
    engine::Sprite* cream_applier_2 = nullptr;
    engine::Sprite* cream_mask_2 = nullptr;
    engine::Sprite* cream_tip_2 = nullptr;
    engine::Sprite* tray_shower_2 = nullptr;
    engine::Sprite* shower_2 = nullptr;
    engine::Sprite* shower_tip_2 = nullptr;
    engine::Sprite* tray_towel_2 = nullptr;
    engine::Sprite* towel_2 = nullptr;
    engine::ParticleSystem* shower_spray_2 = nullptr;
    engine::Sprite* tray_towel_4 = nullptr;
    engine::MenuItemImage* video_button = nullptr;
    engine::Menu* video_menu = nullptr;
    engine::Sprite* tray_lotion = nullptr;
    engine::Sprite* lotion_applier = nullptr;
    engine::ParticleSystem* lotion_shine = nullptr;
    engine::ColorLayer* tool_panel = nullptr;
    int tool_needto_use = 0;
    int tool_using = 0;
    float unlock_delay = 0.0f;

private:
    // Set-up.
    void add_set_up_rows();
    void add_pimples();
    void add_water_drops();
    void add_settings_panel();
    void add_video_button();

    // Layout: a design point in window units, and a tool's tray position in the strip.
    engine::Vec2 at(float x, float y) const { return {x * scale_x, y * scale_y}; }
    engine::Vec2 tray_position(const spa::SpaTool& tool) const;
    void put_back_on_tray(const spa::SpaTool& tool);

    // The strip's two recurring actions; the slide of one page, or of several.
    void strip_slide();
    void slide_strip_by(int pages);
    // Starts the pulse unless the item runs it already.
    void tray_pulse(engine::Sprite* tray_item);
    // Ends a tray item's pulse, at its tray scale.
    void end_tray_pulse(const spa::SpaTool& tool);
    // The due tool's tray item pulses while it waits in the strip; finished tools' items rest.
    void mark_due_tool();
    // The due tool shows itself: its tray item pulses, and when it lies on another page than
    // the one shown, the strip slides there and the page buttons stand as a turn by hand to
    // that page leaves them.
    void show_due_tool();
    void place_page_buttons(int page);

    // The input lock ended by settouchenable_true; a restarted lock ends `seconds` after the
    // latest call.
    void lock_for(float seconds);
    void relock_for(float seconds);

    // Touch began.
    void touch_next_button(engine::Vec2 p);
    void touch_back_button(engine::Vec2 p);
    void pick_up_due_tool(engine::Vec2 p);
    void pick_up(const spa::SpaTool& tool);

    // Touch ended: the due tool's release check, read from its row, and the checks of the
    // tools it makes due; then what follows every release.
    void run_release_checks();
    void after_release(int due_before);
    void release(const spa::SpaTool& tool);
    // True while a scale or fade action still changes one of the items `done` tests.
    bool items_changing(spa::DoneWhen done) const;
    // The items of a tool released while they changed came to rest: its check runs now.
    void finish_at_rest();
    bool release_done(const spa::SpaTool& tool) const;
    void take_release_lock(spa::ReleaseLock lock);

    // Touch moved: one section per kind of tool.
    void drag_cream(const spa::SpaTool& tool);
    void drag_shower(const spa::SpaTool& tool);
    void drag_shower_3(const spa::SpaTool& tool);
    void finish_shower(const spa::SpaTool& tool);
    void drag_towel(const spa::SpaTool& tool);
    void drag_cucumber(const spa::SpaTool& tool);
    void drag_remover(const spa::SpaTool& tool);
    void drag_tweezer(const spa::SpaTool& tool);
    void drag_dark_circle_remover(const spa::SpaTool& tool);
    void drag_lotion(const spa::SpaTool& tool);
    void drag_steamer(const spa::SpaTool& tool);
    // A tool whose work is complete: put away, none in hand, the sounds stopped, its finish
    // sound and the next tray pulse.
    void finish(const spa::SpaTool& tool);
    // The in-hand sprite, its tip and follower parked, and its tray item back in the strip.
    void put_away(const spa::SpaTool& tool);
    engine::Vec2 park_of(const spa::SpaTool& tool) const;
    static void stop_sounds();
    void start_loop_sound(const char* file, bool stop_first);
    void place_followers(const spa::SpaTool& tool);
    void grow_touched_drops(const engine::Sprite* by);
    void end_of_spa();

    // The conditions the release checks and the finishes test. A drop counts as at `scale`
    // within 0.01: under a moving finger the restarted growths and dryings only close in.
    bool all_drops_at(float scale) const;
    bool all_targets_at(engine::Sprite* const* targets, int count, float scale,
                        float within = 0.0f) const;
    // Finishing the steamer cancels the growths it has started and not yet run.
    void stop_steam_growths();
    bool all_brow_hairs_gone() const;
    bool both_dark_circles_gone() const;

    // The tool whose release found its items still changing (0: none); its check runs again
    // once they rest, unless it is picked up first.
    int waiting_for_rest_ = 0;
    // The settings panel has been opened by the end of the treatment.
    bool treatment_over_ = false;
};
