// The dress-up screen's layout and category data, one row per documented row.
#pragma once

#include "app/category_panel.h"
#include "app/globals.h"
#include "dressup/Dressup_playarea.h"

namespace dressup {

using Screen = Dressup_playarea;
using SpriteMember = engine::Sprite* Screen::*;
using velmora::Column10;
using velmora::Column5;
using velmora::layout_of;
using velmora::SlotRows;

// --- Set-up ------------------------------------------------------------------------------

struct SpriteRow {
    // A pointer to member rather than a sprite, so the table can be constexpr and hold no screen:
    // the sprite is reached through whichever Dressup_playarea is at hand.
    SpriteMember member;
    const char* image;
    float x, y;
    // Background, body, face layers and shoes share 0, so z alone does not separate them. The
    // other worn layers run from 5 for dress and necklace through 6 for hair and 10 for earrings
    // to 500 for the bracelet, the same value as kSettingsZ.
    int z;
};

// The character: body, fixed face layers, then the six worn layers with their start items.
inline constexpr SpriteRow kSprites[] = {
    {&Screen::background, "Dress_I Pad Size.png", 384, 512, 0},
    {&Screen::character_sprite, "dress_Character.png", 384, 520, 0},
    {&Screen::eye_shadow_sprite, "Eye-Shadow-8_Use.png", 395.979919f, 924.322815f, 0},
    {&Screen::eye_white_sprite, "dress_Eye-White-Part.png", 395.979919f, 919.330933f, 0},
    {&Screen::eye_lash_sprite, "Eye-Lash-1_Use.png", 396.978241f, 919.330933f, 0},
    {&Screen::blusher_sprite, "Blusher-1_Use.png", 397.976654f, 890.378479f, 0},
    {&Screen::left_eye_ball_sprite, "Left-Eye-Ball.png", 373.017639f, 918.332642f, 0},
    {&Screen::right_eye_ball_sprite, "Right-Eye-Ball.png", 418.94223f, 918.332642f, 0},
    {&Screen::lips_sprite, "Lips-1_Use.png", 396.978241f, 879.396606f, 0},
    {&Screen::shoe_sprite, "Shoe 3_use.png", 460.873352f, 146.600174f, 0},
    {&Screen::dress_sprite, "Dress 4_Use.png", 398.974976f, 445.109894f, 5},
    {&Screen::neckless_sprite, "Neckless-8_Use.png", 399.974976f, 793.539185f, 5},
    {&Screen::hair_sprite, "Hair-8_Use.png", 399.973328f, 875.403137f, 6},
    {&Screen::earing_sprite, "Earing-4_Use.png", 396.978241f, 876.401489f, 10},
    {&Screen::braclate_sprite, "Braclate 10_Use.png", 395, 977, 500},
};

// Category buttons, created in this order off the left edge and slid in.
struct ButtonRow {
    SpriteMember member;
    const char* image;
    engine::Vec2 from, to;
};
// These rows run dress, earrings, hair and so on, while kCategories starts with hair, so an index
// into one table must not be used in the other. The buttons come to rest 130 apart at x 70, from
// 820 down to 170. Each travels 1570 in x; dress gains 70 in y and the others 90.
inline constexpr ButtonRow kButtons[] = {
    {&Screen::dress_button, "Dress button.png", {-1500, 750}, {70, 820}},
    {&Screen::earing_button, "Earing Button.png", {-1500, 600}, {70, 690}},
    {&Screen::hair_button, "Hair Button.png", {-1500, 470}, {70, 560}},
    {&Screen::neckless_button, "Neckless button.png", {-1500, 340}, {70, 430}},
    {&Screen::braclate_button, "Braclate Button.png", {-1500, 210}, {70, 300}},
    {&Screen::shoe_button, "Shoe_Buttoon.png", {-1500, 80}, {70, 170}},
};
inline constexpr float kButtonSlideSeconds = 0.5f;

inline constexpr const char* kSidePanelImage = "Side-Penal.png";
inline constexpr const char* kPageNextImage = "dress_up_next_button.png";
inline constexpr const char* kPageBackImage = "dress_up_back_button.png";
inline constexpr const char* kFinishImage = "Next.png";
// Opening a category takes the panel from here to kPanelOpenAt: x goes from 1500 to 700 and y from
// 520 to 500.
inline constexpr engine::Vec2 kSidePanelParked{1500, 520};
inline constexpr float kSidePanelScaleY = 0.9f;
inline constexpr engine::Vec2 kPageNextParked{1500, 150};
inline constexpr engine::Vec2 kPageBackParked{1500, 905};
// Keep this equal to kPulseHigh. The pulse ends at that scale, so with different values a tapped
// thumbnail would stay larger or smaller than its neighbours.
inline constexpr float kThumbScale = 0.6f;
// The item pulse: down to m x 0.5, back to the thumbnail's resting m x 0.6.
inline constexpr float kPulseLow = 0.5f;
inline constexpr float kPulseHigh = 0.6f;
inline constexpr engine::Vec2 kFinishAt{710, 960};
inline constexpr int kSettingsZ = 500;
inline constexpr float kSquash = 0.88f;
inline constexpr engine::Vec2 kVideoMenuAt{200999, 820};

// --- Categories ----------------------------------------------------------------------------

inline constexpr Column10 kParking{780, 680, 580, 480, 380, 280, 780, 680, 580, 480};

// One row holds what the shared touch, opening, item and hand-off code needs for a category, so
// that code has no branch per category. A row's position is the category's number: kHandOffOrder
// refers to rows by it, so adding, removing or moving a row means updating that list too.
struct Category {
    SpriteMember button;
    int Screen::*open;
    // Indexed from 1 to 10, not from 0; the index is also the item number that apply_item receives
    // and puts into the image name.
    velmora::Thumbs Screen::*thumbs;
    // apply_item swaps the texture on this one sprite and takes the particle position from it, so
    // a category's item pictures all have to suit the same spot on the character.
    SpriteMember layer;
    const char* thumb_image;
    // The shared kParking heights fall by 100 from 780 to 280 and then start again at 780, so some
    // parked thumbnails have the same spot. Only hair has a list of its own.
    Column10 parking_y; // set-up parking at x 1500
    float pulse_step;   // each step of the button's pulse on opening
    float page_next_y;  // the page-next button's y when this category opens
    // Five lists of five heights, handed over whole when the category opens. The spacing is set by
    // hand and uneven: hair's first list steps down by 105, 120, 130 and 120.
    SlotRows rows;
    // The last item applied, 1 to 10. It counts at hand-off only while the chosen flag is 1;
    // otherwise start_item is used.
    int Screen::*index;
    int Screen::*chosen;
    // Has to agree with the number in the kSprites image. Shoes start as "Shoe 3_use.png" and have
    // 3 here; if only one were changed, an untouched category would hand on an item other than the
    // one shown.
    int start_item; // what the girl wears from set-up (the worn layer's row above)
    // The %d takes the item number, so hair item 7 gives "Hair-7_Use.png". Separators and letter
    // case differ between categories ("Dress %d_Use.png", "Shoe %d_use.png"), which is why each
    // row spells out its pattern.
    const char* worn_image;
    // Points at a global, so the choice can be read outside this screen. The table is constexpr,
    // but the int behind the pointer is still written by the finish button.
    int* pass_count;
    // Used as a log format with one int argument, so it needs exactly one %d.
    const char* handoff_line;
};

// In the order the buttons and thumbnails are tested.
// clang-format off
inline constexpr Category kCategories[] = {
    {&Screen::hair_button, &Screen::hair_open, &Screen::hair_thumb, &Screen::hair_sprite,
     "Hair %d_Penal.png", {770, 605, 580, 480, 380, 280, 780, 680, 580, 480}, 0.5f, 171.559189f,
     {{755, 650, 530, 400, 280}, {740, 630, 540, 400, 280}, {750, 650, 530, 400, 280},
      {770, 605, 455, 295, 380}, {705, 590, 483, 381, 240}},
     &Screen::hair_index, &Screen::hair_chosen, 8, "Hair-%d_Use.png", &pass_hair_count,
     "hair for photoview=%d"},
    {&Screen::dress_button, &Screen::dress_open, &Screen::dress_thumb, &Screen::dress_sprite,
     "Dress %d_Penal.png", kParking, 0.2f, 170.559189f,
     {{750, 620, 495, 375, 255}, {750, 620, 495, 375, 255}, {750, 620, 495, 375, 255},
      {800, 650, 524, 414, 265}, {800, 650, 524, 390, 265}},
     &Screen::dress_index, &Screen::dress_chosen, 4, "Dress %d_Use.png", &pass_dress_count,
     "dress for photoview=%d"},
    {&Screen::earing_button, &Screen::earing_open, &Screen::earing_thumb, &Screen::earing_sprite,
     "Earing %d_Penal.png", kParking, 0.2f, 171.559189f,
     {{750, 630, 515, 415, 300}, {750, 630, 515, 415, 300}, {750, 630, 515, 415, 300},
      {780, 680, 580, 480, 380}, {280, 780, 680, 580, 480}},
     &Screen::earing_index, &Screen::earing_chosen, 4, "Earing-%d_Use.png", &pass_earing_count,
     "earing for photoview=%d"},
    {&Screen::neckless_button, &Screen::neckless_open, &Screen::neckless_thumb,
     &Screen::neckless_sprite, "neckless_panel_%d.png", kParking, 0.2f, 171.559189f,
     {{730, 630, 530, 420, 300}, {730, 630, 530, 420, 300}, {730, 630, 530, 420, 300},
      {780, 680, 580, 480, 380}, {780, 780, 680, 580, 480}},
     &Screen::neckless_index, &Screen::neckless_chosen, 8, "Neckless-%d_Use.png",
     &pass_neckles_count, "neckless for photoview=%d"},
    {&Screen::braclate_button, &Screen::braclate_open, &Screen::braclate_thumb,
     &Screen::braclate_sprite, "Braclate %d_Penal.png", kParking, 0.2f, 171.559189f,
     {{730, 620, 500, 370, 260}, {730, 620, 500, 370, 260}, {730, 620, 500, 370, 260},
      {790, 650, 518, 376, 248}, {730, 620, 500, 370, 260}},
     &Screen::braclate_index, &Screen::braclate_chosen, 10, "Braclate %d_Use.png",
     &pass_braclate_count, "braclate for photoview=%d"},
    {&Screen::shoe_button, &Screen::shoe_open, &Screen::shoe_thumb, &Screen::shoe_sprite,
     "Shoe_panel_%d.png", kParking, 0.2f, 171.559189f,
     {{745, 610, 485, 365, 250}, {725, 610, 485, 365, 260}, {740, 610, 485, 365, 250},
      {760, 610, 500, 375, 250}, {760, 610, 500, 375, 250}},
     &Screen::shoe_index, &Screen::shoe_chosen, 3, "Shoe %d_use.png", &pass_shoes_count,
     "shoes for photoview=%d"},
};
// clang-format on
inline constexpr int kCategoryCount = int(std::size(kCategories));
// The finish button hands the categories on in this order: dress, hair, earrings, necklace,
// bracelet, shoes.
inline constexpr int kHandOffOrder[] = {1, 0, 2, 3, 4, 5};

// Where the items of the other categories go when one opens.
inline constexpr Column10 kClosed{810, 710, 610, 510, 410, 310, 810, 710, 610, 510};

// --- Side panel ----------------------------------------------------------------------------

inline constexpr float kPanelSlideSeconds = 0.5f;
inline constexpr engine::Vec2 kPanelOpenAt{700, 500};
inline constexpr float kPageNextOpenX = 726.437134f;
// Page 0 has nothing before it, so the back button goes off to the right. This matters when the
// previous category was left on page 1, where the button stood at x 716.
inline constexpr engine::Vec2 kPageBackOnOpen{1500, 820};
inline constexpr engine::Vec2 kPageNextAwayOnNext{1500, 170};
inline constexpr engine::Vec2 kPageBackInOnNext{716, 839.46051f};
inline constexpr engine::Vec2 kPageBackAwayOnBack{1500, 820};
// Shared by every category, unlike page_next_y: after a page back, dress has the button at
// 171.559189 rather than its opening 170.559189.
inline constexpr engine::Vec2 kPageNextInOnBack{726.437134f, 171.559189f};
// Page-next shows items 6-10 on reaching page 1; page-back shows items 1-5 on reaching page 0.
// clang-format off
inline constexpr velmora::PageTurn kPageNextTurn{kPageNextAwayOnNext, kPageBackInOnNext,
                                                 kPanelSlideSeconds, +1, "click.mp3", 1,
                                                 &velmora::flip_to_second_page};
// The step of -1 takes page 1 to 0, the page number given here for the flip. open_category resets
// panel_page to 0 so that this count starts right for each category.
inline constexpr velmora::PageTurn kPageBackTurn{kPageBackAwayOnBack, kPageNextInOnBack,
                                                 kPanelSlideSeconds, -1, "tap_sound.mp3", 0,
                                                 &velmora::flip_to_first_page};
// clang-format on
inline constexpr float kOpeningLockSeconds = 1.0f;

// --- Praise burst ----------------------------------------------------------------------------

inline constexpr int kBurstZ = 25;
inline constexpr float kBurstLockSeconds = 1.0f;
inline constexpr float kVideoLockSeconds = 0.8f;

} // namespace dressup
