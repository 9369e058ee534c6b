/*
 * Moves a category's ten thumbnails between the side panel's slots and their parking places, and
 * starts the praise burst and the video-ad button. The page functions are built from slide_five(),
 * which goes through slide_thumb() so that a thumbnail has at most one tagged slide at a time.
 * Thumbnails are indexed from 1 and the columns of y values from 0. Positions are design points,
 * converted by the caller's Layout.
 */
#include "app/category_panel.h"

#include "app/navigation.h"
#include "bridge/AdmobHelper.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"

#include <cstdio>

namespace velmora {

// `format` must take exactly one int. A name longer than 95 characters is cut to fit the buffer
// with its terminator.
std::string item_image(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

namespace {

// Tags a thumbnail's slides, so that a new place for it ends the slide it is making (a
// thumbnail parked at once must not slide back into a slot) and leaves its pulse alone.
constexpr int kThumbSlideTag = 715;

// The old slide is stopped before the new one gets the tag; in the other order the new slide would
// be stopped too.
void slide_thumb(engine::Sprite* thumb, engine::Vec2 to, float seconds) {
    thumb->stop_actions_by_tag(kThumbSlideTag);
    thumb->run_action(engine::move_to(seconds, to))->set_tag(kThumbSlideTag);
}

} // namespace

// `first` must be 1 to 6 to stay within the ten items: with 6, thumbs[6] takes ys[0] and
// thumbs[10] takes ys[4].
void slide_five(Thumbs& thumbs, int first, float x, const Column5& ys, float seconds,
                const Layout& l) {
    for (int i = 0; i < 5; ++i)
        slide_thumb(thumbs[first + i], l.at(x, ys[i]), seconds);
}

void slide_ten(Thumbs& thumbs, float x, const Column10& ys, float seconds, const Layout& l) {
    for (int n = 1; n <= 10; ++n)
        slide_thumb(thumbs[n], l.at(x, ys[n - 1]), seconds);
}

void place_ten(Thumbs& thumbs, float x, const Column10& ys, const Layout& l) {
    for (int n = 1; n <= 10; ++n) {
        thumbs[n]->stop_actions_by_tag(kThumbSlideTag);
        thumbs[n]->set_position(l.at(x, ys[n - 1]));
    }
}

void show_first_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l) {
    slide_five(thumbs, 1, kSlotX, rows.opening, kThumbSlideSeconds, l);
}

// Both groups slide at the same time. kParkX, 1500, lies beyond the 768-wide design, so items 1-5
// leave to the right.
void flip_to_second_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l) {
    slide_five(thumbs, 6, kSlotX, rows.next, kThumbSlideSeconds, l);
    slide_five(thumbs, 1, kParkX, rows.parked_by_next, kThumbSlideSeconds, l);
}

void flip_to_first_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l) {
    slide_five(thumbs, 1, kSlotX, rows.back, kThumbSlideSeconds, l);
    slide_five(thumbs, 6, rows.parked_by_back_x, rows.parked_by_back, kThumbSlideSeconds, l);
}

// The thumbnail is left at high * m after 0.4 s, so `high` decides its resting size.
void run_item_pulse(engine::Sprite* thumb, float low, float high, float m) {
    thumb->run_action(
        engine::sequence(engine::scale_to(0.2f, low * m), engine::scale_to(0.2f, high * m)));
}

// Each call draws one random number, even when the particles then fail to load: a draw of 7 gives
// index 1, "case2" with "ohwow.mp3". The line and the sound come first, so they happen in that
// case as well.
engine::ParticleSystem* start_praise_burst(engine::Node& screen, engine::Vec2 position, float sx,
                                           float sy, int z) {
    const PraiseBurst& burst = kPraiseBursts[engine::random_u32() % 3];
    engine::log("%s", burst.log_line);
    engine::audio().play_effect(burst.sound);
    auto particles = engine::ParticleSystem::create(burst.particles);
    if (!particles)
        return nullptr;
    particles->set_position(position);
    particles->set_scale(sx, sy);
    return screen.add_child(std::move(particles), z);
}

Button add_video_ads_button(engine::Node& screen, engine::MenuCallback clicked, engine::Vec2 at,
                            const Layout& l) {
    Button video = add_button(screen, "video_ads_button.png", std::move(clicked), l.at(at.x, at.y),
                              l.m(), 100, 1);
    // The pulse runs on the item while the position belongs to the menu, so the button can be
    // moved without disturbing it.
    video.item->run_action(
        pulse_forever(engine::scale_to(0.8f, 0.9f), engine::scale_to(0.8f, 1.0f)));
    return video;
}

void play_video_ad() {
    engine::audio().play_effect("click.mp3");
    AdmobHelper::showVideo();
}

} // namespace velmora
