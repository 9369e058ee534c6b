// The spa's data: what set-up creates, and the seventeen tools with their tray items,
// in-hand sprites, tip markers, targets and finishes. Positions are design points unless a
// row says window units.
#pragma once

#include "spa/spa_screen_playarea.h"

#include "engine/math.h"

#include <cstdint>
#include <iterator>

namespace spa {

using Screen = spa_screen_playarea;
using SpriteRef = engine::Sprite* Screen::*;
using ParticleRef = engine::ParticleSystem* Screen::*;

// --- Set-up --------------------------------------------------------------------------------

enum class AtStart { shown, hidden, transparent, upside_down };
// Tells add_set_up_rows how to find a node's position. Only design reads the row's x and y; the
// other two compute the place from the steamer or the window, and their rows carry zeros.
enum class Placing {
    design,           // (x, y) design point
    below_steamer,    // the steamer's position moved down by 200 window units
    lotion_shine_spot // (width / 1024 x 2000, height / 768 x 2000) window units
};
// A group row stands for a whole set of sprites built by its own method. It holds the set's place
// in the adding order without listing each sprite.
enum class Group { none, pimples, water_drops };

struct SetUpRow {
    SpriteRef sprite;     // a sprite row, or
    ParticleRef particle; // a particle row, or neither for a group
    Group group;
    const char* file;
    // Design points, scaled by at() when the row is placed.
    float x, y;
    // Multiplied by scale_x and scale_y separately, so a node stretches with the window.
    float scale;
    // The strip is added at 100. The cucumber slices use 101 and the other in-hand sprites 500, so
    // a dragged tool stays in front of the strip; the steam uses 501 to stay in front of the
    // steamer.
    int z;
    AtStart at_start;
    Placing placing;
};

// The tall-screen squash of the spa layer.
constexpr float kSquash = 0.85f;

// Shared by the hidden tip markers. The picture is not shown, but its bounding box, sized by the
// row's scale, is what many tools test against the face.
constexpr const char* kTipImage = "1471709227_Star Red.png";

// Fixes the placing to a design point and leaves the particle pointer null, which marks the row as
// a sprite.
constexpr SetUpRow sprite_row(SpriteRef s, const char* file, float x, float y, float scale = 1.0f,
                              int z = 0, AtStart at_start = AtStart::shown) {
    return {s, nullptr, Group::none, file, x, y, scale, z, at_start, Placing::design};
}
// The null sprite pointer is what sends the row to the particle branch. Scale is fixed at 1, so
// only the window scale applies.
constexpr SetUpRow particle_row(ParticleRef p, const char* file, float x, float y, int z,
                                Placing placing = Placing::design) {
    return {nullptr, p, Group::none, file, x, y, 1.0f, z, AtStart::shown, placing};
}
// The values besides the group are fillers: add_set_up_rows moves on to the next row before
// reading them.
constexpr SetUpRow group_row(Group g) {
    return {nullptr, nullptr, g, nullptr, 0, 0, 1.0f, 0, AtStart::shown, Placing::design};
}

constexpr AtStart kHidden = AtStart::hidden;
// The cream masks start this way, at opacity 0, and the cream is finished when its mask has
// reached 255.
constexpr AtStart kTransparent = AtStart::transparent;

// The face, the backdrops and the working sprites, in the order they are added.
constexpr SetUpRow kSetUpRows[] = {
    sprite_row(&Screen::background, "spa_I Pad Size.png", 384, 512),
    sprite_row(&Screen::eye_white_sprite, "Eye White part.png", 368.025818f, 708.677002f),
    sprite_row(&Screen::left_eye_ball, "Left Eye Balla.png", 274.179962f, 704.683533f),
    sprite_row(&Screen::right_eye_ball, "Right Eye Ball.png", 466.863495f, 705.681885f),
    sprite_row(&Screen::character_sprite, "spa_character.png", 373.017639f, 552.9328f),
    sprite_row(&Screen::head_towel_sprite, "Towel.png", 368.025818f, 842.457214f),
    sprite_row(&Screen::lips_sprite, "Lips.png", 374.015961f, 553.931152f),
    sprite_row(&Screen::tray_backdrop_lower, "Penal.png", 384, 57),
    sprite_row(&Screen::tray_backdrop_upper, "Penal.png", 384.997955f, 200.483749f),
    sprite_row(&Screen::dirt_mask, "Face-Dirty-Mask.png", 372.019257f, 667.744202f),
    sprite_row(&Screen::left_brow_hair_1, "Hair-1_Left-Eye-Brow'.png", 248.222595f, 800.526123f),
    sprite_row(&Screen::left_brow_hair_2, "Hair-2_Left-Eye-Brow.png", 293.148804f, 783.554016f),
    sprite_row(&Screen::left_brow_hair_3, "hair-3_Left-Eye-Brow.png", 303.132416f, 785.55072f, 1, 0,
               AtStart::upside_down),
    sprite_row(&Screen::right_brow_hair_1, "Hair-1_Right-Wyw-Brow.png", 445.897919f, 783.554016f),
    sprite_row(&Screen::right_brow_hair_2, "Hair-2_Right-Eye-Brow.png", 475.848755f, 793.537598f),
    sprite_row(&Screen::right_brow_hair_3, "Hair-3_Right-Eye-Brow.png", 517.779846f, 788.545776f),
    group_row(Group::pimples),
    sprite_row(&Screen::left_dark_circle, "Left Eye Dark part.png", 270.186523f, 690.719604f),
    sprite_row(&Screen::right_dark_circle, "Right Eye Dark Part.png", 472.853668f, 690.718018f),
    sprite_row(&Screen::panel_next_button, "down_panal_next_button.png", 735000.422363f,
               380.334534f),
    sprite_row(&Screen::panel_back_button, "down_panal_back_button.png", -50, 360.334534f),
    sprite_row(&Screen::cream_mask_1, "Face Mask.png", 382, 659, 1, 0, kTransparent),
    sprite_row(&Screen::cream_tip_1, kTipImage, 154.376724f, -2000, 0.7f, 500, kHidden),
    sprite_row(&Screen::cream_applier_1, "Cream Applier.png", 154.376724f, -2000, 1, 500),
    group_row(Group::water_drops),
    sprite_row(&Screen::shower_tip_1, kTipImage, 414.948761f, -2000, 0.6f, 0, kHidden),
    particle_row(&Screen::shower_spray_1, "shower_particle.plist", 414.948761f, -2000, 500),
    sprite_row(&Screen::shower_1, "Shower.png", 514.948761f, -5000, 1, 500),
    sprite_row(&Screen::towel_1, "Towel Use.png", 665.53717f, -5000, 1, 500),
    sprite_row(&Screen::eye_dark_tip, kTipImage, 665.53717f, -2000, 0.8f, 0, kHidden),
    sprite_row(&Screen::eye_dark_remover, "Eye Dark Part Remover.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::dot_tip, kTipImage, 665.53717f, -2000, 0.9f, 0, kHidden),
    sprite_row(&Screen::dot_remover, "Pimple Dot remover.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::pimple_tip, kTipImage, 665.53717f, -2000, 0.8f, 0, kHidden),
    sprite_row(&Screen::pimple_remover, "Pimple Remover_Use.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::tweezer_tip, kTipImage, 665.53717f, -2000, 0.8f, 0, kHidden),
    sprite_row(&Screen::tweezer, "Twizzer_use.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::steamer, "Stemer.png", 665.53717f, -2000, 1, 500),
    particle_row(&Screen::steam_particle, "steam.plist", 0, 0, 501, Placing::below_steamer),
    sprite_row(&Screen::towel_4, "Towel Use.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::cucumber_on_left_eye, "LEft Cuce Use.png", 276.176697f, 705.681885f, 1, 0,
               kHidden),
    sprite_row(&Screen::cucumber_on_right_eye, "Right Cuce Use.png", 471.855286f, 697.695007f, 1, 0,
               kHidden),
    sprite_row(&Screen::left_cucumber, "LEft Cuce Use.png", 665.53717f, -2000, 1, 101),
    sprite_row(&Screen::right_cucumber, "Right Cuce Use.png", 665.53717f, -2000, 1, 101),
    sprite_row(&Screen::shower_tip_3, kTipImage, 414.948761f, -2000, 0.6f, 0, kHidden),
    particle_row(&Screen::shower_spray_3, "shower_particle.plist", 414.948761f, -2000, 500),
    sprite_row(&Screen::shower_3, "Shower.png", 414.948761f, -5000, 1, 500),
    sprite_row(&Screen::towel_3, "Towel Use.png", 665.53717f, -2000, 1, 500),
    sprite_row(&Screen::cream_mask_2, "Cream 2 Face mask.png", 382, 659, 1, 0, kTransparent),
    sprite_row(&Screen::cream_tip_2, kTipImage, 364.03241f, -2000, 0.8f, 0, kHidden),
    sprite_row(&Screen::cream_applier_2, "Cream 2 Applier.png", 364.03241f, -2000, 1, 500),
    sprite_row(&Screen::shower_tip_2, kTipImage, 4140.948761f, -2000, 0.6f, 0, kHidden),
    particle_row(&Screen::shower_spray_2, "shower_particle.plist", 414.948761f, -2000, 500),
    sprite_row(&Screen::shower_2, "Shower.png", 414.948761f, -5000, 1, 500),
    sprite_row(&Screen::towel_2, "Towel Use.png", 6650.53717f, -2000, 1, 500),
    particle_row(&Screen::lotion_shine, "multicolor_shine_star copy.plist", 0, 0, 0,
                 Placing::lotion_shine_spot),
    sprite_row(&Screen::lotion_applier, "Applier.png", 665.53717f, -2000, 1, 500),
};

// Where the pimple dots and the pimples stand, n = 1 to 6.
constexpr engine::Vec2 kPimplePoints[] = {
    {253.214417f, 650.714722f}, {296.14389f, 585.831116f},  {496.814331f, 650.729431f},
    {436.912689f, 545.904907f}, {392.984833f, 685.673706f}, {407.960205f, 840.414612f},
};

// Where the water drops stand, n = 1 to 10.
constexpr engine::Vec2 kWaterDropPoints[] = {
    {318.107819f, 808.513f},    {383.999573f, 805.517883f}, {454.883179f, 814.503174f},
    {505.79953f, 604.847534f},  {463.868408f, 536.958984f}, {330.088135f, 509.004913f},
    {270.186523f, 564.913086f}, {299.138977f, 632.801575f}, {381.004486f, 630.804871f},
    {377.011047f, 726.647461f},
};

// The stray eyebrow hairs, in the order the tweezer tests them.
constexpr SpriteRef kBrowHairs[] = {
    &Screen::left_brow_hair_1,  &Screen::left_brow_hair_2,  &Screen::left_brow_hair_3,
    &Screen::right_brow_hair_1, &Screen::right_brow_hair_2, &Screen::right_brow_hair_3,
};

// The steamer's delays before drop n grows.
constexpr float kSteamDelays[] = {0.2f, 0.5f, 1.0f, 1.4f, 1.6f, 1.8f, 2.2f, 2.6f, 2.9f, 3.4f};

// --- The tools ----------------------------------------------------------------------------

enum class Kind {
    cream,
    shower,
    shower_3,
    towel,
    cucumber,
    remover,
    tweezer,
    dark_circles,
    lotion,
    steamer
};
enum class Targets {
    mask,
    drops_and_mask,
    drops,
    eye_slot,
    pimples,
    pimple_dots,
    brow_hairs,
    dark_circles,
    none
};

// tool_using while no tool is in hand.
constexpr int kNoToolInHand = 500;
// Where a tray item waits, inside the strip and out of sight, while its tool is in hand (or a
// cucumber rests on the face).
constexpr engine::Vec2 kTrayItemTaken{2000, 2000};

// When a release finds the tool's work complete. The cucumbers are finished on the eye while
// dragging: their release only puts them away. The lotion is finished by its timer: its release
// puts it away, plays its sound, pulses its own tray item, locks, and leaves it in hand.
enum class DoneWhen {
    mask_full,
    mask_clear,
    drops_full,
    drops_dry,
    pimples_gone,
    dots_gone,
    brow_hairs_gone,
    dark_circles_gone,
    on_the_eye,
    by_timer
};
// The lock a release takes: none, a short settle (0.8 s), or the screen's unlock delay.
enum class ReleaseLock { none, settle, unlock_delay };

// What a tool's release check does when the touch ends: it re-arms the loop sound and stops
// the sounds when asked and puts the tool away (the tip lifted by `tip_lift` window units
// above its park); when `done` holds it plays `sound` (stopping the sounds once more first
// when asked), makes `next` due and takes its lock. Either way no tool is left in hand.
struct Release {
    DoneWhen done;
    int next; // 0: the release moves nothing on
    const char* sound;
    bool stops_before_sound;
    ReleaseLock lock;
    bool rearms_loop_sound;
    bool stops_sounds;
    float tip_lift = 0;
};

struct SpaTool {
    int number;
    Kind kind;
    // The strip: tray item, image, place inside the strip, scale and the strip page (0 to 5)
    // it lies on. Past the first page x is 768 x scale_x + tray_x, the number itself unscaled.
    SpriteRef tray_item;
    const char* tray_image;
    bool past_first_page;
    float tray_x, tray_y;
    float tray_scale;
    int page;
    // In the hand: the sprite under the finger, its tip marker and its particle follower.
    SpriteRef in_hand;
    SpriteRef tip;
    engine::Vec2 tip_offset;
    ParticleRef follower;
    engine::Vec2 follower_offset;
    // What is tested against the face.
    SpriteRef hit;
    Targets targets;
    SpriteRef target; // the mask or the eye slot
    // The finish: where the in-hand sprite is parked (design point, or window units for the
    // cucumbers), its sound, the next tray pulse, the praise burst and the strip slide.
    engine::Vec2 park;
    bool park_in_window_units;
    const char* finish_sound;
    SpriteRef pulse_after;
    bool praise_burst;
    bool strip_slide;
    // The release check.
    Release release;
};

constexpr engine::Vec2 kNoOffset{0, 0};
constexpr engine::Vec2 kSprayOffset{-10, 50};
constexpr engine::Vec2 kShowerTipOffset{-65, 15};
constexpr engine::Vec2 kCreamPark{154.376724f, -2000};
constexpr engine::Vec2 kShowerPark{414.948761f, -2000};
constexpr engine::Vec2 kTowelPark{665.53717f, -2000};
constexpr engine::Vec2 kOffStrip{2000, 2000};
constexpr engine::Vec2 kTweezerPark{660.53717f, -2000};
constexpr engine::Vec2 kLotionPark{190.948761f, -2000};
constexpr engine::Vec2 kSteamPark{170.948761f, -2000};
constexpr float kSettleLock = 0.8f;

// One row per tool, in the order of use: number, kind, tray item and image; its place in
// the strip (past the first page, x, y, scale, page); in hand (sprite, tip, tip offset); the
// follower and its offset; what is tested against what on the face (hit-tested sprite,
// targets, target); the finish (park, in window units, sound, tray pulse after, praise
// burst, strip slide); the release check (done when, next tool, sound, stop before it, lock,
// re-arm the loop sound, stop sounds, tip lift).
// One row a tool, kept as the tool table reads (not reflowed by the formatter).
// clang-format off
constexpr SpaTool kTools[] = {
    {1, Kind::cream, &Screen::tray_cream_1, "Face Mask Cream .png",
     false, 140.376724f, 220.416504f, 1.0f, 0,
     &Screen::cream_applier_1, &Screen::cream_tip_1, kNoOffset,
     nullptr, kNoOffset,
     &Screen::cream_tip_1, Targets::mask, &Screen::cream_mask_1,
     kCreamPark, false, "ohwow.mp3", &Screen::tray_shower_1, true, false,
     {DoneWhen::mask_full, 2, "ohwow.mp3", true, ReleaseLock::none, true, true}},
    {2, Kind::shower, &Screen::tray_shower_1, "Shower.png",
     false, 414.948761f, 240.496857f, 1.0f, 0,
     &Screen::shower_1, &Screen::shower_tip_1, kShowerTipOffset,
     &Screen::shower_spray_1, kSprayOffset,
     &Screen::shower_tip_1, Targets::drops_and_mask, &Screen::cream_mask_1,
     kShowerPark, false, "cool.mp3", &Screen::tray_towel_1, true, false,
     {DoneWhen::mask_clear, 3, "cool.mp3", false, ReleaseLock::none, true, true}},
    {3, Kind::towel, &Screen::tray_towel_1, "Towle penal.png",
     false, 665.53717f, 195.519821f, 1.0f, 0,
     &Screen::towel_1, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::towel_1, Targets::drops, nullptr,
     kTowelPark, false, "nice1.mp3", nullptr, true, true,
     {DoneWhen::drops_dry, 4, "nice1.mp3", true, ReleaseLock::settle, true, true}},
    {4, Kind::cream, &Screen::tray_cream_2, "Cream 2.png",
     true, 154, 187.549347f, 0.9f, 1,
     &Screen::cream_applier_2, &Screen::cream_tip_2, kNoOffset,
     nullptr, kNoOffset,
     &Screen::cream_tip_2, Targets::mask, &Screen::cream_mask_2,
     kCreamPark, false, "ohwow.mp3", &Screen::tray_shower_2, true, false,
     {DoneWhen::mask_full, 5, nullptr, false, ReleaseLock::none, true, true, 200}},
    {5, Kind::shower, &Screen::tray_shower_2, "Shower.png",
     true, 414, 240.549347f, 1.0f, 1,
     &Screen::shower_2, &Screen::shower_tip_2, kShowerTipOffset,
     &Screen::shower_spray_2, kSprayOffset,
     &Screen::shower_tip_2, Targets::drops_and_mask, &Screen::cream_mask_2,
     kShowerPark, false, "cool.mp3", &Screen::tray_towel_2, true, false,
     {DoneWhen::mask_clear, 6, "cool.mp3", false, ReleaseLock::none, true, true}},
    {6, Kind::towel, &Screen::tray_towel_2, "Towle penal.png",
     true, 665, 195.549347f, 1.0f, 1,
     &Screen::towel_2, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::towel_2, Targets::drops, nullptr,
     kTowelPark, false, "nice1.mp3", nullptr, true, true,
     {DoneWhen::drops_dry, 7, "nice1.mp3", true, ReleaseLock::settle, true, true}},
    {7, Kind::cucumber, &Screen::tray_cucumber_1, "Cuce 1 Plate.png",
     false, 1646, 230.416504f, 1.0f, 2,
     &Screen::left_cucumber, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::left_cucumber, Targets::eye_slot, &Screen::cucumber_on_left_eye,
     kOffStrip, true, nullptr, &Screen::tray_cucumber_2, false, false,
     {DoneWhen::on_the_eye, 0, nullptr, false, ReleaseLock::none, false, false}},
    {8, Kind::cucumber, &Screen::tray_cucumber_2, "Cuce 2 Plate.png",
     false, 1721, 230.416504f, 1.0f, 2,
     &Screen::right_cucumber, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::right_cucumber, Targets::eye_slot, &Screen::cucumber_on_right_eye,
     kOffStrip, true, "cool.mp3", nullptr, true, false,
     {DoneWhen::on_the_eye, 0, nullptr, false, ReleaseLock::none, false, false}},
    {9, Kind::shower_3, &Screen::tray_shower_3, "Shower.png",
     false, 1936, 240.549347f, 1.0f, 2,
     &Screen::shower_3, &Screen::shower_tip_3, kShowerTipOffset,
     &Screen::shower_spray_3, kSprayOffset,
     &Screen::shower_3, Targets::drops, nullptr,
     kShowerPark, false, "cool.mp3", &Screen::tray_towel_3, true, false,
     {DoneWhen::drops_full, 10, "cool.mp3", false, ReleaseLock::none, true, true}},
    {10, Kind::towel, &Screen::tray_towel_3, "Towle penal.png",
     false, 2191, 185.549347f, 1.0f, 2,
     &Screen::towel_3, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::towel_3, Targets::drops, nullptr,
     kTowelPark, false, "nice1.mp3", nullptr, true, true,
     {DoneWhen::drops_dry, 11, "nice1.mp3", true, ReleaseLock::settle, true, true}},
    {11, Kind::remover, &Screen::tray_pimple_remover, "Pimple Remover Penal.png",
     false, 2458, 177.549347f, 1.0f, 3,
     &Screen::pimple_remover, &Screen::pimple_tip, {-110, 15},
     nullptr, kNoOffset,
     &Screen::pimple_tip, Targets::pimples, nullptr,
     kTowelPark, false, "ohwow.mp3", &Screen::tray_dot_remover, true, false,
     {DoneWhen::pimples_gone, 12, "nice1.mp3", true, ReleaseLock::none, false, true}},
    {12, Kind::remover, &Screen::tray_dot_remover, "Pimple Dot remover.png",
     false, 2718, 177.549347f, 1.0f, 3,
     &Screen::dot_remover, &Screen::dot_tip, {-70, 5},
     nullptr, kNoOffset,
     &Screen::dot_tip, Targets::pimple_dots, nullptr,
     kTowelPark, false, "ohwow.mp3", &Screen::tray_tweezer, true, false,
     {DoneWhen::dots_gone, 13, "nice1.mp3", true, ReleaseLock::none, false, true}},
    {13, Kind::tweezer, &Screen::tray_tweezer, "Twizzer.png",
     false, 2969, 177.549347f, 1.0f, 3,
     &Screen::tweezer, &Screen::tweezer_tip, {-80, 10},
     nullptr, kNoOffset,
     &Screen::tweezer_tip, Targets::brow_hairs, nullptr,
     kTweezerPark, false, "ohwow.mp3", &Screen::tray_eye_dark_remover, false, true,
     {DoneWhen::brow_hairs_gone, 14, "nice1.mp3", true, ReleaseLock::settle, false, true}},
    {14, Kind::dark_circles, &Screen::tray_eye_dark_remover, "Eye Dark Part Remover.png",
     false, 3222, 220.416504f, 0.9f, 4,
     &Screen::eye_dark_remover, &Screen::eye_dark_tip, {-45, 80},
     nullptr, kNoOffset,
     &Screen::eye_dark_tip, Targets::dark_circles, nullptr,
     kCreamPark, false, "ohwow.mp3", &Screen::tray_lotion, true, false,
     {DoneWhen::dark_circles_gone, 15, "nice1.mp3", true, ReleaseLock::none, false, true}},
    {15, Kind::lotion, &Screen::tray_lotion, "Face Lotion Penal.png",
     false, 3642, 250.416504f, 0.9f, 4,
     &Screen::lotion_applier, nullptr, kNoOffset,
     &Screen::lotion_shine, kNoOffset,
     nullptr, Targets::none, nullptr,
     kLotionPark, false, nullptr, &Screen::tray_steamer, true, true,
     {DoneWhen::by_timer, 0, "ohwow.mp3", false, ReleaseLock::unlock_delay, false, true}},
    {16, Kind::steamer, &Screen::tray_steamer, "Stemer.png",
     false, 4040, 258.416504f, 1.0f, 5,
     &Screen::steamer, nullptr, kNoOffset,
     &Screen::steam_particle, kNoOffset,
     nullptr, Targets::drops, nullptr,
     kLotionPark, false, "ohwow.mp3", &Screen::tray_towel_4, false, false,
     {DoneWhen::drops_full, 17, "cool.mp3", false, ReleaseLock::none, true, true}},
    {17, Kind::towel, &Screen::tray_towel_4, "Towle penal.png",
     false, 4505, 195.519821f, 1.0f, 5,
     &Screen::towel_4, nullptr, kNoOffset,
     nullptr, kNoOffset,
     &Screen::towel_4, Targets::drops, nullptr,
     kTowelPark, false, "nice1.mp3", nullptr, true, false,
     {DoneWhen::drops_dry, 18, "nice1.mp3", true, ReleaseLock::none, true, true}},
};
// clang-format on

constexpr int kToolCount = 17;
constexpr int kLastStripPage = 5;
// Stops the build when a row is added or dropped without changing the count. It does not check the
// order, so the numbers must still be kept in step with the rows by hand.
static_assert(std::size(kTools) == kToolCount);

// Tool n's row (n = 1 to 17).
constexpr const SpaTool& tool(int n) {
    return kTools[n - 1];
}

// The strip: where it stands (window units) and how far one page slides.
constexpr engine::Vec2 kStripAt{0, 10};
constexpr float kStripPageWidth = 768;

// Where the page buttons go: the back button after a next press, the next button on the last
// page and after a back press, the back button on the first page again.
constexpr engine::Vec2 kBackButtonAfterNext{30, 380.334534f};
constexpr engine::Vec2 kNextButtonOnLastPage{1500, 360.334534f};
constexpr engine::Vec2 kNextButtonAfterBack{735.422363f, 380.334534f};
constexpr engine::Vec2 kBackButtonOnFirstPage{-30, 360.334534f};

// The plate under the two cucumber slices, added between tools 6 and 7.
constexpr const char* kPlateImage = "Plate.png";
// A design point on page 2, which starts at 1536. Its x lies between the two slices at 1646 and
// 1721, so the plate must be moved together with them.
constexpr engine::Vec2 kPlatePosition{1686, 200.416504f};
// Compared with the tool's number, not its index: TOOL_PANEL adds the plate right after the item
// of the second towel.
constexpr int kPlateAfterTool = 6;

} // namespace spa
