/*
 * Lets the player turn four pictures on one wide strip and opens the activity behind the tapped
 * one. Next and Previous slide the strip by a page width and update level_page, which counts from
 * 0 and decides when an arrow is moved out of view. A tap goes from touch_began() to
 * touch_picture(), which stores the choice and schedules a burst and then the scene change, both
 * taken from kPages by a page number that counts from 1. Choosing the photo view also resets the
 * shared look counts.
 */
#include "screens/level_screen.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "screens/Setting_Playarea.h"

using namespace velmora;

namespace {

struct LevelPage {
    const char* image;
    float strip_x; // used as it stands, not scaled
    void (level_screen::*replace)(float);
    const char* particle_file;
    const char* opens; // an image of the screen it opens, readied during the delay
};

// Row 0 is a blank, so that pages 1 to 4 index this table and level_picture directly. Each strip_x
// is the middle of a 768-wide page: page 3 gives 2 * 768 + 384 = 1920.
constexpr LevelPage kPages[5] = {
    {nullptr, 0, nullptr, nullptr, nullptr},
    {"Level-1.png", 384, &level_screen::spa_replace, "ExplodingRing.plist", "spa_I Pad Size.png"},
    {"Level-2.png", 1152, &level_screen::makeup_replace, "dress.plist", "makeup_I-Pad-Size.png"},
    {"Level-3.png", 1920, &level_screen::dress_replace, "Complete_Star_Blue_Particle.plist",
     "Dress_I Pad Size.png"},
    {"Level-4.png", 2688, &level_screen::photoview_replace, "Complete_Star_Blue_Particle.plist",
     "Dress_I Pad Size.png"},
};

// Must equal the spacing of strip_x, so that each slide brings a picture to where the last one
// stood: after two slides page 3 is at 1920 - 1536 = 384.
constexpr float kPageWidth = 768.0f;

} // namespace

bool level_screen::init() {
    if (!engine::Layer::init())
        return false;
    switch_on_input(*this);
    AdmobHelper::showAdFullScreen();
    const Layout l = keep_layout();
    AdmobHelper::showAdFullScreen();

    background = add_sprite(*this, "level_Background.png", l.at(384, 512), scale_x, scale_y, 0);
    add_strip();
    video_button = add_sprite(*this, "video_ads_button.png", l.at(70099.430603f, 958.25061f),
                              scale_x, scale_y, 0);
    add_buttons();
    // No pointer is kept, because nothing in this screen folds the panel from outside, as the
    // photo view's camera does.
    add_child(engine::Layer::create_screen<class Setting_Playarea>(), 5);

    apply_squash(*this, 0.85f, background);
    register_touch_listener(*this);
    return true;
}

void level_screen::add_strip() {
    // Fully transparent and four pages wide, 4 * 768 = 3072; it only carries the pictures so that
    // they move as one.
    level_strip = add_child(engine::ColorLayer::create({0, 0, 0, 0}, 3072, 1024), 50);
    level_strip->set_position(0, 0);
    for (int page = 1; page <= 4; ++page) {
        auto picture = engine::Sprite::create(kPages[page].image);
        picture->set_scale(scale_x, scale_y);
        // Anchored at the middle of the top edge, so pictures of different heights all hang from
        // the same line at 900.
        picture->set_anchor_point({0.5f, 1.0f});
        picture->set_position(kPages[page].strip_x, 900 * scale_y);
        level_picture[page] = level_strip->add_child(std::move(picture), 0);
    }
}

void level_screen::add_buttons() {
    float m = current_layout().m();
    Button home = add_button(*this, "Home-Button.png", handler(this, &level_screen::Home_clicked),
                             {60 * scale_x, 840 * scale_y}, m, 100, 1);
    home_button = home.item;
    home_menu = home.menu;
    home_button->run_action(
        pulse_forever(engine::scale_to(0.8f, 0.9f), engine::scale_to(0.8f, 1.0f)));

    Button next = add_button(*this, "Level-Next.png", handler(this, &level_screen::next_clicked),
                             {700 * scale_x, 220 * scale_y}, m, 100, 1);
    next_button = next.item;
    next_menu = next.menu;

    // Parked off the left edge: page 1 has nothing before it.
    Button previous =
        add_button(*this, "Level-Previous.png", handler(this, &level_screen::previous_clicked),
                   {-70, 220}, m, 100, 2);
    previous_button = previous.item;
    previous_menu = previous.menu;
}

void level_screen::next_clicked(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    // No limit is checked here. The range 0 to 3 rests on moving away the arrow that would leave
    // it: going from 2 to 3 sends Next to x 1200.
    level_page = level_page + 1;
    level_strip->run_action(engine::ease_back_in_out(engine::move_by(0.5f, {-kPageWidth, 0})));
    if (level_page == 3)
        next_menu->set_position(1200, 220);
    // Only the step from page 0 needs this, but setting the same position again on later pages
    // changes nothing.
    previous_menu->set_position(70 * scale_x, 220 * scale_y);
}

void level_screen::previous_clicked(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    level_page = level_page - 1;
    level_strip->run_action(engine::ease_back_in_out(engine::move_by(0.5f, {kPageWidth, 0})));
    // Back on the first page, Previous leaves the view again, while Next is put back in case it
    // was moved away on the last page.
    if (level_page == 0)
        previous_menu->set_position(-200, 220);
    next_menu->set_position(700 * scale_x, 220 * scale_y);
}

void level_screen::Home_clicked(engine::Node*) {
    engine::audio().play_effect("click.mp3");
    go_to_title();
}

bool level_screen::touch_began(engine::Touch& touch) {
    const engine::Vec2 p = scene_point(touch);
    // touch_point changes its meaning within this method. The video test needs the scene point, so
    // it must run before the point is converted to strip coordinates for the pictures.
    touch_point = p;
    touch_video_button();
    touch_point = point_in(*level_strip, p);
    for (int page = 1; page <= 4; ++page)
        touch_picture(page, p);
    return true;
}

void level_screen::touch_video_button() {
    if (!touched(video_button, touch_point))
        return;
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
    lock_input(*this, 0.8f);
}

void level_screen::touch_picture(int page, engine::Vec2 p) {
    if (!touched(level_picture[page], p))
        return;
    // Kept in a field because particle() runs later and takes no page number.
    level_choice = page;
    // The photo view builds its image names from these counts. With 10 and look_handed_on false it
    // shows "Hair-10_Use.png", for example, but "Dress 4_Use.png" for the dress. Setting the flag
    // along with the counts matters: left true, the same 10 would mean dress 10.
    if (page == 4) {
        pass_dress_count = 10;
        pass_earing_count = 10;
        pass_hair_count = 10;
        pass_neckles_count = 10;
        pass_braclate_count = 10;
        pass_shoes_count = 10;
        look_handed_on = false;
    }
    engine::audio().play_effect("level_viewtap.mp3");
    // Converted now, while touch_point is still in strip coordinates. With the strip slid to -768,
    // a tap at strip x 1152 becomes 384 on the screen.
    choice_point = level_strip->node_to_parent().apply(touch_point);
    schedule_once(&level_screen::particle, 0.1f);
    // Scheduled apart from the burst, 0.9 s after it, so the activity opens even when the particle
    // file cannot be loaded.
    schedule_once(kPages[page].replace, 1.0f);
    prefetch_pictures(kPages[page].opens);
}

// Dragging does not turn pages; only the two arrows move the strip.
void level_screen::touch_moved(engine::Touch& touch) {
    touch_point = scene_point(touch);
}

void level_screen::touch_ended(engine::Touch& touch) {
    touch_point = scene_point(touch);
    log_touch_end(touch_point);
}

void level_screen::go_back() {
    go_to_title();
}

void level_screen::particle(float) {
    auto burst = engine::ParticleSystem::create(kPages[level_choice].particle_file);
    if (!burst)
        return;
    burst->set_position(choice_point);
    burst->set_scale(scale_x, scale_y);
    // Drawn above the strip at 50 and the settings panel at 5. The burst is a child of the screen,
    // not of the strip, which is why choice_point is in screen coordinates.
    level_particle = add_child(std::move(burst), 5000);
}

// This and the next three share one signature so that kPages can hold them as member pointers for
// schedule_once().
void level_screen::spa_replace(float) {
    go_to_activity(Activity::spa);
}
void level_screen::makeup_replace(float) {
    go_to_activity(Activity::makeup);
}
void level_screen::dress_replace(float) {
    go_to_activity(Activity::dressup);
}
void level_screen::photoview_replace(float) {
    go_to_activity(Activity::photo_view);
}
