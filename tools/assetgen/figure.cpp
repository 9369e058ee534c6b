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

// The eye in face units (y up, origin between the eyes). The close-up's eye is an almond with
// a ringed iris; the doll's, seen from further away, is rounder with an iris that fills most of
// it and only a thin line around the white, so at its small size it reads as an eye and not as a
// pair of glasses.
struct EyeShape {
    double x, rx, ry; // centre of the eye on the viewer's right, half width and height
    double iris_r, iris_dy;
    double rim;       // outline of the white, in line widths
    double iris_line; // outline of the iris, in line widths
};
constexpr EyeShape kCloseEye{96.5, 60, 52, 40, -4, 1.2, 1.0};

// The close-up's necklace: short and high at the neck's base, so that in makeup its pendant
// hangs above the tool bar's middle icons.
constexpr double kCloseNecklaceY = -318, kCloseNecklaceScale = 0.8;
constexpr EyeShape kDollEye{96.5, 56, 60, 45, -5, 0.5, 0.45};

void eye_path(cairo_t* cr, const EyeShape& e, double side) {
    ellipse(cr, side * e.x, 0, e.rx, e.ry);
}

double line_w(double s) {
    return std::max(5.0, 1.3 / s);
}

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

void draw_face_skin(cairo_t* cr, double lw, bool holes, bool closed, const EyeShape& e, bool doll) {
    face_path(cr);
    fill_rgrad(cr, lighter(pal::skin, 0.35), pal::skin, -40, 40, 330);
    outline(cr, lw);
    // soft cheek glow that is always there
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 120, -110, 50, 28);
        fill_rgrad(cr, hex(0xFFB0B8, 0.55), hex(0xFFB0B8, 0.0), side * 120, -110, 52);
        cairo_new_path(cr);
    }
    // nose: a small curve close up, a button dot on the doll
    if (doll) {
        ellipse(cr, 4, -82, 9, 6);
        set(cr, darker(pal::skin_shade, 0.08));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, -8, -62);
        cairo_curve_to(cr, -4, -80, 12, -84, 16, -74);
        set(cr, darker(pal::skin_shade, 0.15));
        cairo_set_line_width(cr, lw * 0.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // brows: soft arches well above the eyes; the doll's are even on both ends, a happy look
    const double brow_y = e.ry + (doll ? 48 : 28);
    for (double side : {-1.0, 1.0}) {
        if (doll) {
            cairo_move_to(cr, side * 52, brow_y + 4);
            cairo_curve_to(cr, side * 72, brow_y + 24, side * 122, brow_y + 24, side * 142,
                           brow_y + 4);
        } else {
            cairo_move_to(cr, side * 48, brow_y);
            cairo_curve_to(cr, side * 80, brow_y + 22, side * 125, brow_y + 22, side * 150,
                           brow_y + 4);
        }
        set(cr, hex(0x7A4A5E));
        cairo_set_line_width(cr, lw * (doll ? 1.25 : 2.0));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    for (double side : {-1.0, 1.0}) {
        if (closed) {
            eye_path(cr, e, side);
            set(cr, pal::skin);
            cairo_fill(cr);
            cairo_move_to(cr, side * e.x - 55, 2);
            cairo_curve_to(cr, side * e.x - 25, -30, side * e.x + 25, -30, side * e.x + 55, 2);
            outline(cr, lw * 1.6);
            continue;
        }
        if (holes) {
            eye_path(cr, e, side);
            erase(cr);
        }
        // the doll's eye white layer lies over the body and carries the eye's only outline
        if (!doll) {
            eye_path(cr, e, side);
            outline(cr, lw * e.rim);
        }
    }
}

void draw_eye_white(cairo_t* cr, const EyeShape& e, double lw) {
    for (double side : {-1.0, 1.0}) {
        eye_path(cr, e, side);
        fill_vgrad(cr, hex(0xE4E8FF), pal::white, e.ry, -10);
        outline(cr, lw * e.rim);
    }
}

void draw_eye_balls(cairo_t* cr, const EyeShape& e, unsigned layers, int lens, double lw) {
    if (layers & L_EYE_BALL_L)
        draw_eye_ball(cr, -e.x, e.iris_dy, e.iris_r, lens, lw * e.iris_line);
    if (layers & L_EYE_BALL_R)
        draw_eye_ball(cr, e.x, e.iris_dy, e.iris_r, lens, lw * e.iris_line);
}

// The whole eye in one piece, clipped to its opening: thumbnails and the menus' pictures.
void draw_whole_eyes(cairo_t* cr, const EyeShape& e, int lens, double lw) {
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        eye_path(cr, e, side);
        cairo_clip(cr);
        draw_eye_white(cr, e, lw);
        draw_eye_ball(cr, side * e.x, e.iris_dy, e.iris_r, lens, lw * e.iris_line);
        cairo_restore(cr);
        eye_path(cr, e, side);
        outline(cr, lw * e.rim);
    }
}

// A smile centred at (4, y), k times the close-up's width.
void draw_mouth_line(cairo_t* cr, double lw, double y = -151, double k = 1) {
    cairo_move_to(cr, 4 - 44 * k, y + 11 * k);
    cairo_curve_to(cr, 4 - 19 * k, y - 19 * k, 4 + 21 * k, y - 19 * k, 4 + 44 * k, y + 11 * k);
    outline(cr, lw);
}

void closeup_torso(cairo_t* cr, double lw, Outfit outfit) {
    // neck
    cairo_rectangle(cr, -62, -360, 124, 140);
    set(cr, pal::skin);
    cairo_fill_preserve(cr);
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
    Color cloth = outfit == Outfit::robe  ? hex(0xFFFFFF)
                  : outfit == Outfit::top ? hex(0xC9B6FF)
                                          : hex(0xFFB7D5);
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
            if (std::abs(x) < 100 - (y + 360) * -0.2)
                continue;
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

void draw_zoomed(cairo_t* cr, int w, int h, double margin, double x0, double y0, double x1,
                 double y1, const std::function<void()>& body) {
    double k = std::min((w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0));
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, k, -k);
    cairo_translate(cr, -(x0 + x1) / 2, -(y0 + y1) / 2);
    body();
    cairo_restore(cr);
}

void draw_closeup(cairo_t* cr, const Face& f, unsigned layers, const Look& look, Outfit outfit) {
    const EyeShape& e = kCloseEye;
    double lw = line_w(f.s);
    local(cr, f.x, f.y, f.s, false, [&] {
        bool whole = (layers & L_ALL_FACE) == L_ALL_FACE;
        if (layers & L_EYE_WHITE)
            draw_eye_white(cr, e, lw);
        draw_eye_balls(cr, e, layers, look.lens, lw);
        if (layers & L_BODY) {
            cairo_push_group(cr);
            closeup_torso(cr, lw, outfit);
            draw_ears(cr, lw);
            draw_face_skin(cr, lw, !whole, look.eyes_closed, e, false);
            if (whole && !look.eyes_closed)
                draw_whole_eyes(cr, e, look.lens, lw);
            if (whole)
                draw_mouth_line(cr, lw);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
        if (layers & L_SHADOW)
            draw_eye_shadow(cr, look.shadow, e.x, e.rx, e.ry, lw);
        if ((layers & L_LASH) && !look.eyes_closed)
            draw_lashes(cr, look.lash, e.x, e.rx, e.ry, lw);
        if (layers & L_DARK_L)
            draw_dark_circle(cr, -e.x);
        if (layers & L_DARK_R)
            draw_dark_circle(cr, e.x);
        if (layers & L_NECKLACE)
            draw_necklace(cr, look.necklace, 0, kCloseNecklaceY, kCloseNecklaceScale, lw);
        if (layers & L_EARRING) {
            draw_earring(cr, look.earring, -222, -62, 1.0, lw);
            draw_earring(cr, look.earring, 222, -62, 1.0, lw);
        }
        if (layers & L_HAIR)
            draw_hair(cr, look.hair, lw);
        if (layers & L_LIPS)
            draw_lips(cr, look.lips, 4, -151, 1.0, lw);
        if (layers & L_BLUSH)
            draw_blush(cr, look.blush, 118, -108, lw);
        if (layers & L_TOWEL)
            draw_head_towel(cr, lw);
        if (layers & L_DIRT)
            draw_dirt(cr);
        if (layers & L_MASK1)
            draw_face_mask(cr, hex(0xB8EBC8), hex(0x8FD9A8), lw, 11);
        if (layers & L_MASK2)
            draw_face_mask(cr, hex(0xFFD1E3), hex(0xFFA8C8), lw, 23);
    });
}

namespace {

// Runs `body` in the face units of `f`: origin between the eyes, y up.
void in_face(cairo_t* cr, const Face& f, const std::function<void()>& body) {
    cairo_save(cr);
    cairo_translate(cr, f.x, f.y);
    cairo_scale(cr, f.s, f.s * f.sy);
    body();
    cairo_restore(cr);
}

// The doll in design coordinates: about four heads tall, standing on the stage at y 150 with
// her arms a little away from her sides so that no skirt hides her hands.
constexpr double kDollX = 396;
constexpr double kDollLine = 2.2;
// The doll's mouth sits nearer her nose than the close-up's, for a younger face.
constexpr double kDollMouthY = -134;

// One arm's middle line, shoulder to wrist; `side` -1 is the viewer's left.
void arm_path(cairo_t* cr, double side) {
    cairo_move_to(cr, kDollX + side * 46, 752);
    cairo_curve_to(cr, kDollX + side * 62, 712, kDollX + side * 72, 676, kDollX + side * 80, 652);
    cairo_curve_to(cr, kDollX + side * 86, 636, kDollX + side * 90, 626, kDollX + side * 93, 620);
}

// A soft tube along the current path: a plum edge, then the fill.
void tube(cairo_t* cr, double width, Color fill, cairo_line_cap_t cap) {
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set(cr, pal::plum);
    cairo_set_line_width(cr, width + 2 * kDollLine);
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// One leg, hip to ankle, as a closed outline that is widest at the thigh and rounds off at
// the ankle.
void leg_path(cairo_t* cr, double side) {
    constexpr int kSteps = 24;
    constexpr double kTop = 548, kBottom = 158;
    auto centre = [&](double t) { return kDollX + side * (21 + 11 * (1 - t)); };
    auto half = [](double t) { return 13.5 + 9 * t + 3 * std::sin(M_PI * t); };
    cairo_new_sub_path(cr);
    for (int i = 0; i <= kSteps; ++i) {
        double t = 1 - double(i) / kSteps, y = kBottom + (kTop - kBottom) * t;
        double x = centre(t) - half(t);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_arc_negative(cr, centre(0), kBottom, half(0), M_PI, 0);
    for (int i = kSteps; i >= 0; --i) {
        double t = 1 - double(i) / kSteps, y = kBottom + (kTop - kBottom) * t;
        cairo_line_to(cr, centre(t) + half(t), y);
    }
    cairo_close_path(cr);
}

// The body's outline from the neck to the hips; it closes across the neck under the chin,
// where the head hides the closing line.
void torso_path(cairo_t* cr, double inset) {
    const double x = kDollX, d = inset;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - 15 + d, 832);
    cairo_line_to(cr, x - 15 + d, 790 - d);
    cairo_curve_to(cr, x - 18 + d, 776 - d, x - 40 + d, 774 - d, x - 52 + d, 764 - d);
    cairo_curve_to(cr, x - 60 + d, 756, x - 58 + d, 736, x - 52 + d, 720);
    cairo_curve_to(cr, x - 44 + d, 690, x - 36 + d, 668, x - 36 + d, 650);
    cairo_curve_to(cr, x - 38 + d, 620, x - 47 + d, 590, x - 46 + d, 560);
    cairo_curve_to(cr, x - 45 + d, 536, x - 26, 522 + d, x, 522 + d);
    cairo_curve_to(cr, x + 26, 522 + d, x + 45 - d, 536, x + 46 - d, 560);
    cairo_curve_to(cr, x + 47 - d, 590, x + 38 - d, 620, x + 36 - d, 650);
    cairo_curve_to(cr, x + 36 - d, 668, x + 44 - d, 690, x + 52 - d, 720);
    cairo_curve_to(cr, x + 58 - d, 736, x + 60 - d, 756, x + 52 - d, 764 - d);
    cairo_curve_to(cr, x + 40 - d, 774 - d, x + 18 - d, 776 - d, x + 15 - d, 790 - d);
    cairo_line_to(cr, x + 15 - d, 832);
    cairo_close_path(cr);
}

void draw_doll_body(cairo_t* cr) {
    const double lw = kDollLine;
    cairo_push_group(cr);
    // arms behind the shoulders, hands at the wrists' ends
    for (double side : {-1.0, 1.0}) {
        arm_path(cr, side);
        tube(cr, 27, pal::skin, CAIRO_LINE_CAP_ROUND);
        ellipse(cr, kDollX + side * 97, 607, 15, 17);
        set(cr, pal::skin);
        cairo_fill_preserve(cr);
        outline(cr, lw);
        cairo_move_to(cr, kDollX + side * 90, 604);
        cairo_line_to(cr, kDollX + side * 93, 614);
        outline(cr, lw * 0.6);
    }
    // legs and little feet
    for (double side : {-1.0, 1.0}) {
        leg_path(cr, side);
        fill_vgrad(cr, pal::skin, lighter(pal::skin, 0.2), 548, 158);
        outline(cr, lw);
        ellipse(cr, kDollX + side * 36, 152, 16, 8);
        set(cr, pal::skin);
        cairo_fill_preserve(cr);
        outline(cr, lw);
    }
    // the torso with its neck, short and wide enough to carry the big head
    torso_path(cr, 0);
    set(cr, pal::skin);
    cairo_fill_preserve(cr);
    outline(cr, lw);
    // the chin's soft shadow, mostly under the head
    ellipse(cr, kDollX, 809, 15, 5);
    set(cr, hex(0xF2B8A8, 0.6));
    cairo_fill(cr);
    // a plain slip, narrower than every dress so none lets it show
    constexpr double kSlipTop = 742;
    cairo_save(cr);
    torso_path(cr, 6);
    cairo_clip(cr);
    cairo_rectangle(cr, 300, 500, 200, kSlipTop - 500);
    fill_vgrad(cr, hex(0xFFF4F8), hex(0xFFDCEB), kSlipTop, 522);
    cairo_new_path(cr);
    cairo_rectangle(cr, 300, 500, 200, kSlipTop - 500);
    cairo_clip(cr);
    torso_path(cr, 6);
    outline(cr, lw * 0.8);
    cairo_restore(cr);
    cairo_move_to(cr, kDollX - 47, kSlipTop);
    cairo_curve_to(cr, kDollX - 20, kSlipTop - 6, kDollX + 20, kSlipTop - 6, kDollX + 47, kSlipTop);
    outline(cr, lw * 0.8);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void draw_doll_head(cairo_t* cr, const Look& look, bool whole) {
    const EyeShape& e = kDollEye;
    double lw = line_w(kDollFace.s);
    in_face(cr, kDollFace, [&] {
        cairo_push_group(cr);
        draw_ears(cr, lw);
        draw_face_skin(cr, lw, false, look.eyes_closed, e, true);
        if (whole && !look.eyes_closed)
            draw_whole_eyes(cr, e, look.lens, lw);
        if (whole)
            draw_mouth_line(cr, lw, kDollMouthY, 0.8);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    });
}

} // namespace

DollPoint doll_wrist(double side) {
    return {kDollX + side * 91, 624};
}

void doll_sleeve(cairo_t* cr, double side, Color cloth) {
    arm_path(cr, side);
    tube(cr, 33, cloth, CAIRO_LINE_CAP_BUTT);
}

void draw_doll(cairo_t* cr, unsigned layers, const Look& look) {
    const EyeShape& e = kDollEye;
    if (layers & L_BODY) {
        draw_doll_body(cr);
        draw_doll_head(cr, look, (layers & L_ALL_FACE) == L_ALL_FACE);
    }
    in_face(cr, kDollFace, [&] {
        double flw = line_w(kDollFace.s);
        if (layers & L_SHADOW)
            draw_eye_shadow(cr, look.shadow, e.x, e.rx, e.ry, flw);
        if (layers & L_EYE_WHITE)
            draw_eye_white(cr, e, flw);
        if (layers & L_LASH)
            draw_lashes(cr, look.lash, e.x, e.rx, e.ry, flw);
        if (layers & L_BLUSH)
            draw_blush(cr, look.blush, 122, -112, flw);
        draw_eye_balls(cr, e, layers, look.lens, flw);
        if (layers & L_LIPS)
            draw_lips(cr, look.lips, 4, kDollMouthY, 0.7, flw, true);
    });
    if (layers & L_SHOES)
        draw_shoes(cr, look.shoes);
    if (layers & L_DRESS)
        draw_dress(cr, look.dress);
    if (layers & L_NECKLACE)
        draw_necklace(cr, look.necklace, kDollX, 781, 0.38, 1.6);
    in_face(cr, kDollFace, [&] {
        double flw = line_w(kDollFace.s);
        if (layers & L_HAIR)
            draw_hair(cr, look.hair, flw);
        if (layers & L_EARRING) {
            draw_earring(cr, look.earring, -222, -62, 1.25, flw);
            draw_earring(cr, look.earring, 222, -62, 1.25, flw);
        }
    });
    if (layers & L_BRACELET)
        for (double side : {-1.0, 1.0}) {
            DollPoint w = doll_wrist(side);
            draw_bracelet(cr, look.bracelet, w.x, w.y);
        }
}

void draw_closeup_head_only(cairo_t* cr, const Face& f, const Look& look, bool whole) {
    const EyeShape& e = kCloseEye;
    double lw = line_w(f.s);
    local(cr, f.x, f.y, f.s, false, [&] {
        cairo_push_group(cr);
        draw_ears(cr, lw);
        draw_face_skin(cr, lw, false, look.eyes_closed, e, false);
        if (whole) {
            draw_whole_eyes(cr, e, look.lens, lw);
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
