/*
 * Draws the face and torso close up, the full-length doll and some small face details with cairo,
 * in coordinates where y grows upwards. A bit mask picks the layers, and the order of the tests in
 * draw_closeup and draw_doll is the stacking order, later ones on top. The face is built round an
 * origin between the eyes and reused at different scales, with line widths that grow in face units
 * as the scale shrinks. With part of the face layers chosen, the close-up cuts eye holes in the
 * skin so that separately drawn eyes show through; with all of them it paints the eyes on the
 * skin.
 */
#include "figure.h"

#include "items.h"
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Leaves the outline as the current path for the caller to fill or stroke. It runs from the top of
// the forehead at y = 200 round to the chin at y = -272 and back, and is widest, 215 to each side,
// just below the eye line. The two halves mirror each other, so change their numbers in pairs.
void face_path(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 200);
    cairo_curve_to(cr, 125, 200, 215, 135, 215, -10);
    cairo_curve_to(cr, 215, -150, 120, -272, 0, -272);
    cairo_curve_to(cr, -120, -272, -215, -150, -215, -10);
    cairo_curve_to(cr, -215, 135, -125, 200, 0, 200);
    cairo_close_path(cr);
}

namespace {

// Face geometry in face units (y up, origin between the eyes).
constexpr double kEyeX = 96.5, kEyeRx = 60, kEyeRy = 52;
// The iris sits 4 below the eye's centre: with a radius of 40 it reaches 44 down, still within the
// eye's 52.
constexpr double kIrisR = 40, kIrisDy = -4;

void eye_path(cairo_t* cr, double side) { ellipse(cr, side * kEyeX, 0, kEyeRx, kEyeRy); }

double line_w(double s) { return std::max(5.0, 1.3 / s); }

// Clears the pixels under the current path, using it up, and sets the normal operator again. It
// removes whatever the target holds there, so call it inside a group when something below must
// survive.
void erase(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Goes before the face, which then covers the inner part of each ear: the ears span 184 to 252 and
// the face reaches 215.
void draw_ears(cairo_t* cr, double lw) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 218, -25, 34, 50);
        set(cr, pal::skin);
        cairo_fill_preserve(cr);
        outline(cr, lw);
        ellipse(cr, side * 222, -22, 16, 28);
        set(cr, pal::skin_shade);
        cairo_fill(cr);
    }
}

// Draws the skin, nose, brows and eye rims. Closed eyes win over holes: a closed eye gets a skin
// patch and a lid line and is never cut out. With neither flag the rim surrounds plain skin, and
// the caller may paint an eye over it.
void draw_face_skin(cairo_t* cr, double lw, bool holes, bool closed) {
    face_path(cr);
    fill_rgrad(cr, lighter(pal::skin, 0.35), pal::skin, -40, 40, 330);
    outline(cr, lw);
    // soft cheek glow that is always there
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 120, -110, 50, 28);
        fill_rgrad(cr, hex(0xFFB0B8, 0.55), hex(0xFFB0B8, 0.0), side * 120, -110, 52);
        // The glow has no outline, so its path is dropped before the next shape starts.
        cairo_new_path(cr);
    }
    // nose
    cairo_move_to(cr, -8, -62);
    cairo_curve_to(cr, -4, -80, 12, -84, 16, -74);
    set(cr, darker(pal::skin_shade, 0.15));
    cairo_set_line_width(cr, lw * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // brows
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 48, 80);
        cairo_curve_to(cr, side * 80, 102, side * 125, 102, side * 150, 84);
        set(cr, hex(0x7A4A5E));
        cairo_set_line_width(cr, lw * 2.0);
        cairo_stroke(cr);
    }
    for (double side : {-1.0, 1.0}) {
        if (closed) {
            eye_path(cr, side);
            set(cr, pal::skin);
            cairo_fill(cr);
            cairo_move_to(cr, side * kEyeX - 55, 2);
            // The lid hangs down from y = 2 to about -22 in the middle, a quarter of the ends'
            // height plus three quarters of -30.
            cairo_curve_to(cr, side * kEyeX - 25, -30, side * kEyeX + 25, -30, side * kEyeX + 55, 2);
            outline(cr, lw * 1.6);
            continue;
        }
        if (holes) {
            eye_path(cr, side);
            erase(cr);
        }
        eye_path(cr, side);
        outline(cr, lw * 1.2);
    }
}

void draw_eye_white(cairo_t* cr, double lw) {
    for (double side : {-1.0, 1.0}) {
        eye_path(cr, side);
        fill_vgrad(cr, hex(0xE4E8FF), pal::white, 50, -10);
        outline(cr, lw * 1.2);
    }
}

void draw_mouth_line(cairo_t* cr, double lw) {
    cairo_move_to(cr, -40, -140);
    cairo_curve_to(cr, -15, -170, 25, -170, 48, -140);
    outline(cr, lw);
}

void closeup_torso(cairo_t* cr, double lw, Outfit outfit) {
    // neck
    cairo_rectangle(cr, -62, -360, 124, 140);
    set(cr, pal::skin);
    cairo_fill_preserve(cr);
    // The filled rectangle is dropped and its two sides drawn again as lines, so no stroke crosses
    // the neck at the top or bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, -62, -230);
    cairo_line_to(cr, -62, -345);
    cairo_move_to(cr, 62, -230);
    cairo_line_to(cr, 62, -345);
    outline(cr, lw);
    ellipse(cr, 0, -262, 70, 22);
    set(cr, hex(0xF2B8A8, 0.6));
    cairo_fill(cr);
    // shoulders with the chest
    cairo_move_to(cr, -62, -340);
    cairo_curve_to(cr, -160, -360, -270, -370, -300, -460);
    cairo_line_to(cr, -330, -700);
    cairo_line_to(cr, 330, -700);
    cairo_line_to(cr, 300, -460);
    cairo_curve_to(cr, 270, -370, 160, -360, 62, -340);
    cairo_close_path(cr);
    set(cr, pal::skin);
    cairo_fill_preserve(cr);
    outline(cr, lw);
    Color cloth = outfit == Outfit::robe ? hex(0xFFFFFF) : outfit == Outfit::top ? hex(0xC9B6FF) : hex(0xFFB7D5);
    // garment: a wrap robe for the spa, a top with straps otherwise
    if (outfit == Outfit::robe) {
        cairo_move_to(cr, -300, -440);
        cairo_curve_to(cr, -250, -380, -150, -360, -90, -360);
        cairo_line_to(cr, 10, -520);
        cairo_line_to(cr, 90, -360);
        cairo_curve_to(cr, 150, -360, 250, -380, 300, -440);
        cairo_line_to(cr, 330, -700);
        cairo_line_to(cr, -330, -700);
        cairo_close_path(cr);
        fill_vgrad(cr, pal::white, hex(0xFFE3EE), -360, -700);
        outline(cr, lw);
        cairo_move_to(cr, -90, -360);
        cairo_line_to(cr, 40, -560);
        outline(cr, lw);
        // little dots on the robe
        Rng rng(7);
        cairo_save(cr);
        for (int i = 0; i < 28; ++i) {
            double x = rng.range(-300, 300), y = rng.range(-690, -400);
            // Leaves a wedge free in the middle: half-width 92 at y = -400, narrowing to 34 at y =
            // -690. A skipped dot has already used its two random numbers, so changing this test
            // does not move the others.
            if (std::abs(x) < 100 - (y + 360) * -0.2) continue;
            ellipse(cr, x, y, 9, 9);
            set(cr, hex(0xFFB7D5, 0.8));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else {
        cairo_move_to(cr, -300, -470);
        cairo_curve_to(cr, -200, -430, -120, -440, 0, -450);
        cairo_curve_to(cr, 120, -440, 200, -430, 300, -470);
        cairo_line_to(cr, 330, -700);
        cairo_line_to(cr, -330, -700);
        cairo_close_path(cr);
        fill_vgrad(cr, lighter(cloth, 0.3), cloth, -440, -700);
        outline(cr, lw);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, side * 200, -440);
            cairo_line_to(cr, side * 170, -352);
            set(cr, cloth);
            cairo_set_line_width(cr, 22);
            // The path is kept after the wide stroke, so the thin outline follows the middle of
            // the strap.
            cairo_stroke_preserve(cr);
            outline(cr, lw * 0.5);
        }
        heart_path(cr, 0, -540, 60, true);
        set(cr, pal::white);
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.8);
    }
}

} // namespace

// Puts the point (cx, cy) at the centre of a w by h image and turns y upwards, without scaling: a
// point 10 above it lands 10 pixels above the centre. The transform stays on the context, so
// saving and restoring is up to the caller.
void layer_transform(cairo_t* cr, int w, int h, double cx, double cy) {
    cairo_translate(cr, w / 2.0 - cx, h / 2.0 + cy);
    cairo_scale(cr, 1, -1);
}

void draw_zoomed(cairo_t* cr, int w, int h, double margin, double x0, double y0, double x1, double y1,
                 const std::function<void()>& body) {
    // The smaller ratio makes the whole box fit with its proportions kept. A box of 100 by 50 in a
    // 256 square with margin 8 gives 2.4 and 4.8, so 2.4 is used and the spare height is split
    // evenly. The box needs a width and height above zero.
    double k = std::min((w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0));
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, k, -k);
    // Applied last, so it acts first on the drawing: the box's centre moves to the origin, then is
    // scaled and placed at the image's centre.
    cairo_translate(cr, -(x0 + x1) / 2, -(y0 + y1) / 2);
    body();
    cairo_restore(cr);
}

void draw_closeup(cairo_t* cr, const Face& f, unsigned layers, const Look& look, Outfit outfit) {
    double lw = line_w(f.s);
    local(cr, f.x, f.y, f.s, false, [&] {
        // True only when all the bits of L_ALL_FACE are set; a single missing one switches to skin
        // with eye holes.
        bool whole = (layers & L_ALL_FACE) == L_ALL_FACE;
        // Whites and eyeballs go below the body, so the skin around the holes hides whatever part
        // of them lies outside the eye.
        if (layers & L_EYE_WHITE) draw_eye_white(cr, lw);
        if (layers & L_EYE_BALL_L) draw_eye_ball(cr, -kEyeX, kIrisDy, kIrisR, look.lens, lw);
        if (layers & L_EYE_BALL_R) draw_eye_ball(cr, kEyeX, kIrisDy, kIrisR, look.lens, lw);
        if (layers & L_BODY) {
            // The group gives the body a surface of its own. The eye holes are cut out of that
            // alone; erasing directly on cr would take away the eyes painted just before.
            cairo_push_group(cr);
            closeup_torso(cr, lw, outfit);
            draw_ears(cr, lw);
            draw_face_skin(cr, lw, !whole, look.eyes_closed);
            if (whole && !look.eyes_closed) {
                for (double side : {-1.0, 1.0}) {
                    cairo_save(cr);
                    eye_path(cr, side);
                    // The clip keeps this pass to one eye, though draw_eye_white paints both, and
                    // stops the eyeball at the rim. It also trims the outer half of the rim's
                    // stroke, so the rim is drawn again once the clip is gone.
                    cairo_clip(cr);
                    draw_eye_white(cr, lw);
                    draw_eye_ball(cr, side * kEyeX, kIrisDy, kIrisR, look.lens, lw);
                    cairo_restore(cr);
                    eye_path(cr, side);
                    outline(cr, lw * 1.2);
                }
            }
            // The plain mouth belongs to the complete face; L_LIPS, drawn later, goes over it.
            if (whole) draw_mouth_line(cr, lw);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
        if (layers & L_SHADOW) draw_eye_shadow(cr, look.shadow, kEyeX, kEyeRx, kEyeRy, lw);
        // Lashes are left out on closed eyes, while the eye shadow is still drawn.
        if ((layers & L_LASH) && !look.eyes_closed) draw_lashes(cr, look.lash, kEyeX, kEyeRx, kEyeRy, lw);
        if (layers & L_DARK_L) draw_dark_circle(cr, -kEyeX);
        if (layers & L_DARK_R) draw_dark_circle(cr, kEyeX);
        if (layers & L_NECKLACE) draw_necklace(cr, look.necklace, 0, -345, 1.0, lw);
        if (layers & L_EARRING) {
            draw_earring(cr, look.earring, -222, -62, 1.0, lw);
            draw_earring(cr, look.earring, 222, -62, 1.0, lw);
        }
        // Hair comes after the earrings and necklace, so it can fall over them. The towel, dirt
        // and masks follow and lie on top of it.
        if (layers & L_HAIR) draw_hair(cr, look.hair, lw);
        if (layers & L_LIPS) draw_lips(cr, look.lips, 4, -151, 1.0, lw);
        if (layers & L_BLUSH) draw_blush(cr, look.blush, 118, -108, lw);
        if (layers & L_TOWEL) draw_head_towel(cr, lw);
        if (layers & L_DIRT) draw_dirt(cr);
        if (layers & L_MASK1) draw_face_mask(cr, hex(0xB8EBC8), hex(0x8FD9A8), lw, 11);
        if (layers & L_MASK2) draw_face_mask(cr, hex(0xFFD1E3), hex(0xFFA8C8), lw, 23);
    });
}

// Works directly in the doll's own coordinates, centred on x = 396 with the feet near y = 148.
// Face parts switch to face units through kDollFace. The body and head come first, then make-up,
// clothes, and at the end hair and jewellery.
void draw_doll(cairo_t* cr, unsigned layers, const Look& look) {
    const double lw = 2.2;
    if (layers & L_BODY) {
        cairo_push_group(cr);
        // legs
        for (double side : {-1.0, 1.0}) {
            // The hips are even, at 376 and 416, but the ankles stand at 382 and 442, so one leg
            // is straighter and the other steps out.
            double hx = 396 + side * 20, ax = 396 + side * (side < 0 ? 14 : 46);
            cairo_move_to(cr, hx - 22, 610);
            cairo_curve_to(cr, hx - 26, 450, ax - 14, 300, ax - 10, 160);
            cairo_line_to(cr, ax + 10, 160);
            cairo_curve_to(cr, ax + 14, 300, hx + 24, 450, hx + 22, 610);
            cairo_close_path(cr);
            set(cr, pal::skin);
            cairo_fill_preserve(cr);
            outline(cr, lw);
            ellipse(cr, ax + side * 6, 148, 22, 11);
            set(cr, pal::skin);
            cairo_fill_preserve(cr);
            outline(cr, lw);
        }
        // arms
        for (double side : {-1.0, 1.0}) {
            double sx = 396 + side * 46;
            cairo_move_to(cr, sx, 800);
            cairo_curve_to(cr, sx + side * 26, 760, sx + side * 30, 690, sx + side * 30, 600);
            // The arm is one line stroked twice: 26.4 wide in plum, then 22 wide in skin, which
            // leaves a rim of 2.2 on both sides. The first stroke must keep the path for the
            // second.
            cairo_set_line_width(cr, 22 + lw * 2);
            set(cr, pal::plum);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 22);
            set(cr, pal::skin);
            cairo_stroke(cr);
            ellipse(cr, sx + side * 31, 578, 13, 16);
            set(cr, pal::skin);
            cairo_fill_preserve(cr);
            outline(cr, lw);
        }
        // neck and torso in a plain slip
        cairo_rectangle(cr, 385, 800, 22, 60);
        set(cr, pal::skin);
        cairo_fill(cr);
        cairo_move_to(cr, 385, 850);
        cairo_line_to(cr, 385, 805);
        cairo_move_to(cr, 407, 850);
        cairo_line_to(cr, 407, 805);
        outline(cr, lw);
        // The slip comes after the arms and legs, so it hides where they join the body.
        cairo_move_to(cr, 350, 800);
        cairo_curve_to(cr, 370, 812, 422, 812, 442, 800);
        cairo_curve_to(cr, 450, 760, 430, 720, 422, 690);
        cairo_curve_to(cr, 440, 660, 446, 630, 442, 590);
        cairo_line_to(cr, 350, 590);
        cairo_curve_to(cr, 346, 630, 352, 660, 370, 690);
        cairo_curve_to(cr, 362, 720, 342, 760, 350, 800);
        cairo_close_path(cr);
        fill_vgrad(cr, hex(0xFFF4F8), hex(0xFFDCEB), 810, 590);
        outline(cr, lw);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        Look head = look;
        // Comes after the body's group is painted, so the head covers the top of the neck. The
        // head is composed in a group of its own.
        draw_closeup_head_only(cr, kDollFace, head, (layers & L_ALL_FACE) == L_ALL_FACE);
    }
    local(cr, kDollFace.x, kDollFace.y, kDollFace.s, false, [&] {
        double flw = line_w(kDollFace.s);
        if (layers & L_SHADOW) draw_eye_shadow(cr, look.shadow, kEyeX, kEyeRx, kEyeRy, flw);
        // The doll's head has no eye holes, so whites and eyeballs go over the skin here, the
        // reverse of the close-up's order.
        if (layers & L_EYE_WHITE) draw_eye_white(cr, flw);
        if (layers & L_LASH) draw_lashes(cr, look.lash, kEyeX, kEyeRx, kEyeRy, flw);
        if (layers & L_BLUSH) draw_blush(cr, look.blush, 118, -108, flw);
        if (layers & L_EYE_BALL_L) draw_eye_ball(cr, -kEyeX, kIrisDy, kIrisR, look.lens, flw);
        if (layers & L_EYE_BALL_R) draw_eye_ball(cr, kEyeX, kIrisDy, kIrisR, look.lens, flw);
        if (layers & L_LIPS) draw_lips(cr, look.lips, 4, -151, 1.0, flw);
    });
    // Shoes go below the dress, so a long hem can cover them, and the necklace goes over it. The
    // face units are left and entered again so that the dress lies between the face and the hair.
    if (layers & L_SHOES) draw_shoes(cr, look.shoes);
    if (layers & L_DRESS) draw_dress(cr, look.dress);
    if (layers & L_NECKLACE) draw_necklace(cr, look.necklace, 396, 810, 0.3, 1.6);
    local(cr, kDollFace.x, kDollFace.y, kDollFace.s, false, [&] {
        double flw = line_w(kDollFace.s);
        if (layers & L_HAIR) draw_hair(cr, look.hair, flw);
        if (layers & L_EARRING) {
            // earrings are drawn a little larger than the head so they stay visible
            draw_earring(cr, look.earring, -222, -62, 1.6, flw);
            draw_earring(cr, look.earring, 222, -62, 1.6, flw);
        }
    });
    if (layers & L_BRACELET) {
        // 76 from the centre line is where the arms end, just above the hands at y = 578, so
        // moving the arms means moving these too.
        draw_bracelet(cr, look.bracelet, 396 - 76, 600);
        draw_bracelet(cr, look.bracelet, 396 + 76, 600);
    }
}

// Draws ears and face without torso or holes. The eyes and mouth are added for a whole face;
// otherwise the eye area stays skin and the caller's layers go on top.
void draw_closeup_head_only(cairo_t* cr, const Face& f, const Look& look, bool whole) {
    double lw = line_w(f.s);
    local(cr, f.x, f.y, f.s, false, [&] {
        cairo_push_group(cr);
        draw_ears(cr, lw);
        draw_face_skin(cr, lw, false, look.eyes_closed);
        if (whole) {
            draw_eye_white(cr, lw);
            draw_eye_ball(cr, -kEyeX, kIrisDy, kIrisR, look.lens, lw);
            draw_eye_ball(cr, kEyeX, kIrisDy, kIrisR, look.lens, lw);
            draw_mouth_line(cr, lw);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    });
}

// Centred on the origin, in about 24 by 22 units, so the caller places and scales it. The
// highlight lies towards the upper left when y points up.
void draw_pimple(cairo_t* cr) {
    ellipse(cr, 0, 0, 12, 11);
    fill_rgrad(cr, hex(0xFF8A8A), hex(0xE0505F), -3, 3, 13);
    outline(cr, 2);
    ellipse(cr, -3, 4, 4, 3);
    set(cr, hex(0xFFFFFF, 0.8));
    cairo_fill(cr);
}

// A flatter mark without a rim: its colour thins out from 0.9 to 0.5 opacity, and the path is
// dropped instead of outlined.
void draw_pimple_dot(cairo_t* cr) {
    ellipse(cr, 0, 0, 9, 8);
    fill_rgrad(cr, hex(0xD98C8C, 0.9), hex(0xC06A70, 0.5), 0, 0, 10);
    cairo_new_path(cr);
}

void draw_brow_hair(cairo_t* cr, int which) {
    cairo_move_to(cr, -2, -16);
    // The ends stay fixed while which pushes the two control points apart: 0 puts them at x = 4
    // and -4, 2 at 6 and -6, for a stronger S bend.
    cairo_curve_to(cr, 4 + which, -4, -4 - which, 6, 3, 16);
    set(cr, hex(0x6B3E4F));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void draw_water_drop(cairo_t* cr) {
    // The tip is at y = 16 and the round end at -17, so the drop hangs the right way only where y
    // points up.
    cairo_move_to(cr, 0, 16);
    cairo_curve_to(cr, 4, 6, 12, -2, 12, -7);
    cairo_curve_to(cr, 12, -14, 6, -17, 0, -17);
    cairo_curve_to(cr, -6, -17, -12, -14, -12, -7);
    cairo_curve_to(cr, -12, -2, -4, 6, 0, 16);
    cairo_close_path(cr);
    fill_rgrad(cr, hex(0xEAF8FF, 0.95), hex(0x7CC8F5, 0.85), -4, -4, 18);
    outline(cr, 1.8);
    ellipse(cr, -4, -6, 3, 4);
    set(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
}

// Shapes scale with r, but the line widths of 3 and 1.2 do not, so a small slice gets relatively
// heavier lines. The inner disc at 0.88 r leaves a green rind of 0.12 r.
void draw_cucumber(cairo_t* cr, double r) {
    ellipse(cr, 0, 0, r, r);
    set(cr, hex(0x4FA86A));
    cairo_fill_preserve(cr);
    outline(cr, 3);
    ellipse(cr, 0, 0, r * 0.88, r * 0.88);
    fill_rgrad(cr, hex(0xF2FFE0), hex(0xB8E68F), 0, 0, r * 0.9);
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        // Eight seeds, 45 degrees apart, sit on a circle of 0.45 r. Their ellipses are not turned
        // with the angle, so they all stand upright.
        double a = i * M_PI / 4;
        ellipse(cr, std::cos(a) * r * 0.45, std::sin(a) * r * 0.45, r * 0.07, r * 0.11);
        set(cr, hex(0xE8F5C8));
        cairo_fill_preserve(cr);
        set(cr, hex(0x8CC46A));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    ellipse(cr, -r * 0.3, r * 0.35, r * 0.25, r * 0.12);
    set(cr, hex(0xFFFFFF, 0.4));
    cairo_fill(cr);
}

} // namespace assetgen
