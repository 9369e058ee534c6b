// The makeup screen's layout and category data, one row per documented row.
#pragma once

#include "app/category_panel.h"
#include "makeup/Makeup_screen_playarea.h"

#include <array>

namespace makeup {

using Screen = Makeup_screen_playarea;
using SpriteMember = engine::Sprite* Screen::*;
using velmora::Column10;
using velmora::Column5;
using velmora::layout_of;
using velmora::SlotRows;

// --- Set-up ------------------------------------------------------------------------------

struct SpriteRow {
    // The screen's field that init fills with the new sprite. The category and tool-bar tables
    // reach the same sprite through the same field, so a row must exist here before they can use
    // it.
    SpriteMember member;
    const char* image;
    // Layout coordinates, which init passes through Layout::at. The background is centred at x
    // 384, so x 1500 parks a sprite well to the right of it.
    float x, y;
    // Only the side panel departs from 1: its height is 0.8 of scale_y.
    float kx, ky; // scale factors on scale_x, scale_y
    // Only the earrings differ from 0: at 10 they stay above the hair, although the hair is
    // created after them.
    int z;
};

// Created in this order; the eye white and eye ball lie beneath the character image.
inline constexpr SpriteRow kSprites[] = {
    {&Screen::background, "makeup_I-Pad-Size.png", 384, 512, 1, 1, 0},
    {&Screen::eye_white_sprite, "Eye-White-Part.png", 360.03894f, 674.726135f, 1, 1, 0},
    {&Screen::eye_ball_sprite, "Eye-Ball.png", 362.035675f, 674.732727f, 1, 1, 0},
    {&Screen::character_sprite, "makeup_Character.png", 365, 523, 1, 1, 0},
    {&Screen::eye_shadow_sprite, "Eye Shadow 1_Use.png", 362.035675f, 692.703186f, 1, 1, 0},
    {&Screen::eye_lash_sprite, "Eye Lash 4_Use.png", 360, 675, 1, 1, 0},
    {&Screen::neckless_sprite, "Neckless 3_Use.png", 383.999573f, 217.483749f, 1, 1, 0},
    {&Screen::earing_sprite, "Earing 10_Use.png", 371.020905f, 516.991821f, 1, 1, 10},
    {&Screen::hair_sprite, "makeupHair 4_Use.png", 376.00943f, 504.011505f, 1, 1, 0},
    {&Screen::lips_sprite, "Lips 1_Use.png", 367.027466f, 524.978699f, 1, 1, 0},
    {&Screen::blusher_sprite, "Blusher 1_Use.png", 368.0242f, 556.92627f, 1, 1, 0},
    {&Screen::tool_bar_lower, "Bottom-Penall.png", 384, 20.578857f, 1, 1, 0},
    {&Screen::tool_bar_upper, "Bottom-Penall.png", 384, 159.578857f, 1, 1, 0},
    {&Screen::tool_bar_next_button, "down_panal_next_button.png", 735.422363f, 310.334534f, 1, 1,
     0},
    {&Screen::tool_bar_back_button, "down_panal_back_button.png", -30, 310.334534f, 1, 1, 0},
    {&Screen::lence_tool, "Lence-Tool-Penal.png", 150, 190, 1, 1, 0},
    {&Screen::eye_lash_tool, "Eye-Lash-Tool-Penal.png", 370, 230, 1, 1, 0},
    {&Screen::eye_shadow_tool, "Eye-Shadow-Tool.png", 650, 200, 1, 1, 0},
    {&Screen::comb_tool, "Comb-Tool-penal.png", 1650, 200, 1, 1, 0},
    {&Screen::lipstick_tool, "Lipstick-Penal.png", 1500, 150, 1, 1, 0},
    {&Screen::blusher_tool, "Blusher-Tool-Penal.png", 1500, 150, 1, 1, 0},
    {&Screen::earing_tool, "Earing-Tool-Penal.png", 1500, 150, 1, 1, 0},
    {&Screen::neckless_tool, "Neckless-Tool-Penal.png", 1500, 150, 1, 1, 0},
    {&Screen::side_panel, "Side-Penal.png", 1500, 520, 1, 0.8f, 0},
    {&Screen::page_next_button, "dress_up_next_button.png", 1500, 140, 1, 1, 0},
    {&Screen::page_back_button, "dress_up_back_button.png", 1500, 905, 1, 1, 0},
};

// Thumbnails are made at this raw point (no layout rule), then parked.
inline constexpr engine::Vec2 kThumbBirth{2000, 2000};
inline constexpr int kSettingsZ = 5;
// init applies this once the sprites, thumbnails and settings layer are in, and before it adds the
// video button.
inline constexpr float kSquash = 0.85f;

// An x of about 61000 keeps the button far outside the picture, though its item and handler are
// still created.
inline constexpr engine::Vec2 kVideoMenuAt{60999.430603f, 850.25061f};

// --- Categories ----------------------------------------------------------------------------

// The standard parking rows when another category opens.
inline constexpr Column10 kClosed{810, 710, 610, 510, 410, 310, 810, 710, 610, 510};
// Differs from kClosed in item 10 alone, which parks at 465 instead of 510.
inline constexpr Column10 kClosedTo465{810, 710, 610, 510, 410, 310, 810, 710, 610, 465};
// Evenly spaced, 115 apart: 925, 810, 695, 580, 465. Columns that need other spacing spell out
// their own five values.
inline constexpr Column5 kSlots{925, 810, 695, 580, 465};

// One row carries what a category needs for set-up, opening and closing, so the screen's code
// loops over rows instead of naming categories. A row's index is the number open_category takes.
struct Category {
    SpriteMember icon;
    // 1 while the category holds the side panel, otherwise 0. All start at 0, so nothing is open
    // until an icon is pressed.
    int Screen::*open;
    velmora::Thumbs Screen::*thumbs;
    // The sprite on the character that belongs to the category. Lenses have no sprite of their own
    // and use the eye ball.
    SpriteMember layer;
    // item_image puts the item number, 1 to 10, in place of %d: item 3 of hair is "Hair
    // 3_Penal.png".
    const char* thumb_image;
    float k;            // thumbnail scale, and the pulse's resting size
    // Used by init alone. Once another category opens, closed_y takes over, or
    // kLashesWhenHairOpens for the eyelashes.
    Column10 parking_y; // set-up parking at x 1500
    const char* opening_sound;
    // Joined with kPageNextOpenX to make the button's target: 370 for lenses, 375 for the other
    // categories.
    float page_next_y; // the page-next button's y when this category opens
    SlotRows rows;
    Column10 closed_y;   // where the items go when another category opens
    // Tested before the hair and eyelash exception, so setting it on the eyelash row would put
    // kLashesWhenHairOpens out of use.
    bool closed_at_once; // set there instantly instead of sliding
    // pulse_high equals k in every row, so a pulse that ends there leaves the thumbnail at its
    // set-up size; hair, for example, has 0.5 and 0.6 with k 0.6. Change k and pulse_high
    // together.
    float pulse_low, pulse_high;
    // Kept apart from thumb_image because the stems can differ: "Lip %d_Penal.png" goes with "Lips
    // %d_Use.png", and "Hair %d_Penal.png" with "makeupHair %d_Use.png".
    const char* worn_image;
};

// In the order the icons and thumbnails are tested.
// clang-format off
inline constexpr Category kCategories[] = {
    {&Screen::lence_tool, &Screen::lence_open, &Screen::lence_thumb, &Screen::eye_ball_sprite,
     "Lence %d_Penal.png", 1, {770, 605, 580, 480, 380, 280, 780, 680, 580, 580},
     "tap_sound.mp3", 370,
     {kSlots, kSlots, kSlots, {810, 710, 610, 510, 410}, {925, 810, 695, 580, 580}, 7150},
     {810, 710, 610, 510, 510, 810, 710, 610, 510, 510}, false, 0.8f, 1, "Lence %d_Use.png"},
    {&Screen::comb_tool, &Screen::hair_open, &Screen::hair_thumb, &Screen::hair_sprite,
     "Hair %d_Penal.png", 0.6f, {770, 605, 580, 480, 380, 280, 780, 680, 580, 580},
     "tap_sound.mp3", 375,
     {kSlots, {915, 800, 685, 570, 455}, kSlots, {780, 680, 580, 480, 380},
      {800, 650, 524, 390, 265}},
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 580}, true, 0.5f, 0.6f,
     "makeupHair %d_Use.png"},
    {&Screen::eye_lash_tool, &Screen::eye_lash_open, &Screen::eye_lash_thumb,
     &Screen::eye_lash_sprite, "Eye Lash %d_Penal.png", 0.8f,
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 480}, "tap_sound.mp3", 375,
     {{915, 810, 695, 580, 465}, {920, 810, 695, 580, 465}, {915, 810, 695, 580, 465},
      {770, 605, 455, 295, 380}, {705, 590, 483, 381, 240}},
     kClosed, false, 0.5f, 0.8f, "Eye Lash %d_Use.png"},
    {&Screen::eye_shadow_tool, &Screen::eye_shadow_open, &Screen::eye_shadow_thumb,
     &Screen::eye_shadow_sprite, "Eye Shadow %d_Penal.png", 0.7f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480}, "tap_sound.mp3", 375,
     {kSlots, kSlots, kSlots, {800, 650, 524, 414, 265}, {800, 650, 524, 390, 265}},
     kClosed, false, 0.5f, 0.7f, "Eye Shadow %d_Use.png"},
    {&Screen::lipstick_tool, &Screen::lip_open, &Screen::lip_thumb, &Screen::lips_sprite,
     "Lip %d_Penal.png", 1, {780, 680, 580, 480, 380, 280, 780, 680, 580, 580},
     "tap_sound.mp3", 375,
     {kSlots, kSlots, kSlots, {780, 680, 580, 480, 380}, {780, 780, 680, 580, 465}},
     kClosedTo465, false, 0.5f, 1, "Lips %d_Use.png"},
    {&Screen::blusher_tool, &Screen::blusher_open, &Screen::blusher_thumb,
     &Screen::blusher_sprite, "Blusher %d_Penal.png", 1,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480}, "tap_sound.mp3", 375,
     {kSlots, kSlots, kSlots, {790, 650, 518, 376, 248}, {730, 620, 500, 370, 260}},
     kClosed, false, 0.5f, 1, "Blusher %d_Use.png"},
    {&Screen::earing_tool, &Screen::earing_open, &Screen::earing_thumb, &Screen::earing_sprite,
     "Earing %d_Penal.png", 1, {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     "click.mp3", 375,
     {kSlots, kSlots, kSlots, {790, 650, 518, 376, 248}, {730, 620, 500, 370, 260}},
     kClosedTo465, false, 0.5f, 1, "Earing %d_Use.png"},
    {&Screen::neckless_tool, &Screen::neckless_open, &Screen::neckless_thumb,
     &Screen::neckless_sprite, "neckless_panel_%d.png", 0.5f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480}, "tap_sound.mp3", 375,
     {kSlots, {915, 810, 695, 580, 450}, {920, 810, 695, 580, 465}, {790, 650, 518, 376, 248},
      {730, 620, 500, 370, 260}},
     kClosedTo465, false, 0.3f, 0.5f, "Neckless %d_Use.png"},
};
// clang-format on
inline constexpr int kCategoryCount = int(std::size(kCategories));
// Row index in kCategories, counted from 0 (lenses 0, hair 1, eyelashes 2). open_category compares
// these numbers, so reordering the rows means updating both constants, or the special parking goes
// to the wrong pair.
inline constexpr int kHair = 1;
inline constexpr int kEyeLashes = 2;
// When hair opens, the eyelash thumbnails are set here at once instead of sliding away.
inline constexpr Column10 kLashesWhenHairOpens{770, 605, 580, 480, 380, 280, 780, 680, 580, 580};

// --- Side panel ----------------------------------------------------------------------------

inline constexpr float kPanelSlideSeconds = 0.5f;
// From its set-up place at 1500, 520 the panel travels 800 to the left and 160 in y.
inline constexpr engine::Vec2 kPanelOpenAt{700, 680};
inline constexpr float kPageNextOpenX = 725.437134f;
// An opening starts on page 0, which has nothing before it, so the back button is sent to the
// right even if the previous category was left on page 1.
inline constexpr engine::Vec2 kPageBackOnOpen{1500, 970};
// A turn sends the pressed button out to x 1500 and brings its counterpart in, so page 0 offers
// next and page 1 offers back.
inline constexpr engine::Vec2 kPageNextAwayOnNext{1500, 170};
inline constexpr engine::Vec2 kPageBackInOnNext{716, 1000};
// The same point as kPageBackOnOpen, so the back button parks in one place whether a turn or an
// opening sent it there.
inline constexpr engine::Vec2 kPageBackAwayOnBack{1500, 970};
inline constexpr engine::Vec2 kPageNextInOnBack{726.437134f, 370};
// Page-next shows items 6-10 on reaching page 1; page-back shows items 1-5 on reaching page 0.
// clang-format off
inline constexpr velmora::PageTurn kPageNextTurn{kPageNextAwayOnNext, kPageBackInOnNext,
                                                 kPanelSlideSeconds, +1, "click.mp3", 1,
                                                 &velmora::flip_to_second_page};
// Mirrors kPageNextTurn with a step of -1 and a target page of 0: from page 1 the count becomes 0,
// the page on which items 1-5 return.
inline constexpr velmora::PageTurn kPageBackTurn{kPageBackAwayOnBack, kPageNextInOnBack,
                                                 kPanelSlideSeconds, -1, "click.mp3", 0,
                                                 &velmora::flip_to_first_page};
// clang-format on
inline constexpr float kOpeningLockSeconds = 0.7f;

// --- Tool bar ------------------------------------------------------------------------------

// The tool bar's pages; a page button pressed on the first or the last does nothing.
inline constexpr int kFirstToolBarPage = 1;
// Must match the highest page in kForwardPages. With a larger value the counter could reach a page
// without a row, and the turn would click but move nothing.
inline constexpr int kLastToolBarPage = 3;

// An absolute layout position, not an offset, so a node's earlier place does not matter. Nodes a
// row leaves out stay where they are: going back to page 2 omits the back button, which already
// stands at x 30.
struct ToolBarMove {
    SpriteMember node;
    float x, y;
};
// The nodes set (instantly) when the tool bar reaches `page`.
struct ToolBarPage {
    int page;
    // Must equal the number of moves written in the row; a lower figure would silently leave the
    // last nodes on the wrong page.
    int count;
    // Seven fits the fullest turn: one page button, three icons leaving and three arriving.
    // Entering page 3 takes six, as only two icons arrive.
    std::array<ToolBarMove, 7> moves;
};

// clang-format off
inline constexpr ToolBarPage kForwardPages[] = {
    {2, 7, {{{&Screen::tool_bar_back_button, 30, 310.334534f},
             {&Screen::lence_tool, -1500, 200},
             {&Screen::eye_lash_tool, -370, 230},
             {&Screen::eye_shadow_tool, -650, 200},
             {&Screen::comb_tool, 150, 200},
             {&Screen::lipstick_tool, 380, 230},
             {&Screen::blusher_tool, 650, 200}}}},
    {3, 6, {{{&Screen::tool_bar_next_button, 7350.422363f, 310.334534f},
             {&Screen::comb_tool, -1500, 200},
             {&Screen::lipstick_tool, -3800, 230},
             {&Screen::blusher_tool, -6500, 200},
             {&Screen::earing_tool, 150, 200},
             {&Screen::neckless_tool, 620, 200}}}},
};
// clang-format on

// clang-format off
inline constexpr ToolBarPage kBackPages[] = {
    {2, 6, {{{&Screen::tool_bar_next_button, 735.422363f, 310.334534f},
             {&Screen::earing_tool, 1500, 200},
             {&Screen::neckless_tool, 6500, 200},
             {&Screen::comb_tool, 150, 200},
             {&Screen::lipstick_tool, 370, 230},
             {&Screen::blusher_tool, 650, 200}}}},
    {1, 7, {{{&Screen::tool_bar_back_button, -30, 320.334534f},
             {&Screen::comb_tool, 1500, 200},
             {&Screen::lipstick_tool, 3700, 230},
             {&Screen::blusher_tool, 6500, 200},
             {&Screen::lence_tool, 150, 190},
             {&Screen::eye_lash_tool, 370, 230},
             {&Screen::eye_shadow_tool, 650, 200}}}},
};
// clang-format on

// --- Praise burst ----------------------------------------------------------------------------

inline constexpr engine::Vec2 kBurstAt{358, 560};
// Above the sprites at 0 but below the earrings at 10.
inline constexpr int kBurstZ = 5;
// finel_particle takes this lock before it starts the burst.
inline constexpr float kBurstLockSeconds = 0.7f;
inline constexpr float kVideoLockSeconds = 0.8f;

} // namespace makeup
