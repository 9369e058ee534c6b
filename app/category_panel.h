// What the makeup and dress-up screens share: the side panel of five thumbnail slots with
// its parking column, the item pulse and the praise burst. Each screen keeps its own rows.
#pragma once

#include "app/skeleton.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/sprite.h"

#include <array>
#include <cstddef>
#include <string>

namespace velmora {

// Where the panel shows its thumbnails and where the others wait, and how long they slide.
inline constexpr float kSlotX = 715.0f;
inline constexpr float kParkX = 1500.0f;
inline constexpr float kThumbSlideSeconds = 0.8f;

using Column5 = std::array<float, 5>;
using Column10 = std::array<float, 10>;
// Entry n holds item n (1 to 10); entry 0 stays empty.
using Thumbs = engine::Sprite* [11];

// The y's of one category's thumbnails through the panel's page flips.
struct SlotRows {
    Column5 opening;        // items 1-5 shown when the category opens
    Column5 next;           // items 6-10 shown after page-next
    Column5 back;           // items 1-5 shown again after page-back
    Column5 parked_by_next; // where items 1-5 go on page-next
    Column5 parked_by_back; // where items 6-10 go on page-back
    float parked_by_back_x = kParkX;
};

// The image name of item n: `format` with n in decimal in place of its %d.
std::string item_image(const char* format, int n);

// Every move of a thumbnail ends the slide it is still making.
// Slides items first .. first + 4 to (x, ys[i]) in `seconds`.
void slide_five(Thumbs& thumbs, int first, float x, const Column5& ys, float seconds,
                const Layout& l);
// Slides all ten items to (x, ys[n - 1]) in `seconds`.
void slide_ten(Thumbs& thumbs, float x, const Column10& ys, float seconds, const Layout& l);
// Sets all ten items at (x, ys[n - 1]) at once.
void place_ten(Thumbs& thumbs, float x, const Column10& ys, const Layout& l);

// Items 1-5 into the slots of a category that has just opened.
void show_first_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l);
// Items 6-10 into the slots, items 1-5 out.
void flip_to_second_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l);
// Items 1-5 back into the slots, items 6-10 out.
void flip_to_first_page(Thumbs& thumbs, const SlotRows& rows, const Layout& l);

// The row of `categories` whose open flag is 1 on `s`, or -1 before any has been opened.
template <class Screen, class Category, std::size_t N>
int open_row(const Screen& s, const Category (&categories)[N]) {
    for (std::size_t c = 0; c < N; ++c)
        if (s.*categories[c].open == 1)
            return int(c);
    return -1;
}

// One turn of the side panel's pages (page-next or page-back), as each screen's table gives it.
struct PageTurn {
    engine::Vec2 touched_to; // where the page button just touched slides
    engine::Vec2 other_to;   // where the other page button slides
    float seconds;           // how long both slides take
    int step;                // what the turn adds to panel_page
    const char* sound;
    int flip_page; // the panel_page on which the open category's items flip
    void (*flip)(Thumbs& thumbs, const SlotRows& rows, const Layout& l);
};

// The side panel's two pages: panel_page 0 shows items 1-5, 1 shows items 6-10.
inline constexpr int kFirstPanelPage = 0;
inline constexpr int kLastPanelPage = 1;

// A page turn on the side panel of `s`: the touched page button and the other one slide,
// panel_page moves by the turn's step, its sound plays, and when panel_page reaches the turn's
// page the open category's items flip. A turn past the first or the last page does nothing.
template <class Screen, class Category, std::size_t N>
void turn_panel_page(Screen& s, engine::Sprite* touched_button, engine::Sprite* other_button,
                     const PageTurn& turn, const Category (&categories)[N], const Layout& l) {
    const int page = s.panel_page + turn.step;
    if (page < kFirstPanelPage || page > kLastPanelPage)
        return;
    touched_button->run_action(
        engine::move_to(turn.seconds, l.at(turn.touched_to.x, turn.touched_to.y)));
    other_button->run_action(engine::move_to(turn.seconds, l.at(turn.other_to.x, turn.other_to.y)));
    s.panel_page = page;
    engine::audio().play_effect(turn.sound);
    const int c = open_row(s, categories);
    if (c >= 0 && s.panel_page == turn.flip_page)
        turn.flip(s.*categories[c].thumbs, categories[c].rows, l);
}

// The item pulse: scale to low * m, then to high * m, 0.2 s each, both axes alike.
void run_item_pulse(engine::Sprite* thumb, float low, float high, float m);

// One of the three praise bursts, chosen by random_u32() mod 3.
struct PraiseBurst {
    const char* log_line;
    const char* sound;
    const char* particles;
};
inline constexpr PraiseBurst kPraiseBursts[3] = {
    {"case1", "pretty.mp3", "like.plist"},
    {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
    {"case3", "Perfect.mp3", "dress.plist"},
};

// Draws a burst, writes its line and plays its sound; when its particles load, adds them to
// `screen` at `position` with scale (sx, sy) and z-order `z`. Returns the particles or null.
engine::ParticleSystem* start_praise_burst(engine::Node& screen, engine::Vec2 position, float sx,
                                           float sy, int z);

// The (parked) video-ad button at design point `at`, alone in its menu, pulsing forever
// between 0.9 and 1.0 of its size.
Button add_video_ads_button(engine::Node& screen, engine::MenuCallback clicked, engine::Vec2 at,
                            const Layout& l);
// What the video-ad button does before the screen's own input lock: the click and the video.
void play_video_ad();

} // namespace velmora
