/*
 * Draws make-up, hair, jewellery, clothes, a face mask and dirt as cairo vector art, in a space
 * where y grows upward. An item number usually picks a row of a constant table, and that row's
 * colours, sizes and shape codes steer the drawing below it. Small helpers such as the bead, gem,
 * flower, star and heart are shared by many items. Several helpers only build a path, so the order
 * of building, filling, clipping and stroking matters throughout. Pieces that need holes, such as
 * hair, eye shadow and the mask, are drawn in a cairo group first, so that cutting a hole leaves
 * the picture underneath alone.
 */
#include "items.h"

#include "figure.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

// Cuts the current path out of what is already drawn: DEST_OUT with an opaque source removes the
// target's alpha inside the path. It uses up the path and leaves the operator at OVER, whatever it
// was before. Outside a group it would also cut through the picture below.
void erase(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The gradient's light centre sits up and to the left by 0.35 r, which gives the ball its shine.
// The outline reuses the path that the gradient fill leaves in place.
void bead(cairo_t* cr, double x, double y, double r, Color c, double lw) {
    ellipse(cr, x, y, r, r);
    fill_rgrad(cr, lighter(c, 0.7), c, x - r * 0.35, y + r * 0.35, r * 1.3);
    outline(cr, lw);
}

// A kite with its top at y + r, its widest points at y + 0.2 r and its lower tip at y - r, so the
// crown is short and the point long.
void gem(cairo_t* cr, double x, double y, double r, Color c, double lw) {
    cairo_move_to(cr, x, y + r);
    cairo_line_to(cr, x + r * 0.8, y + r * 0.2);
    cairo_line_to(cr, x, y - r);
    cairo_line_to(cr, x - r * 0.8, y + r * 0.2);
    cairo_close_path(cr);
    fill_rgrad(cr, lighter(c, 0.7), c, x - r * 0.2, y + r * 0.4, r * 1.4);
    outline(cr, lw);
}

// Five round petals 72 degrees apart, the first one straight up. Their centres lie 0.6 r out and
// their radius is 0.45 r, so neighbours overlap and the whole flower reaches 1.05 r. The centre
// bead comes last to cover the inner edges of the petals.
void flower(cairo_t* cr, double x, double y, double r, Color petal, double lw) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 + M_PI / 2;
        ellipse(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.45, r * 0.45);
        set(cr, petal);
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.7);
    }
    bead(cr, x, y, r * 0.35, pal::lemon, lw * 0.6);
}

// Only adds a five-pointed star to the path, with the inner radius at 45 percent of the outer one.
// The caller sets the colour and fills, so several stars can share one fill.
void up_star(cairo_t* cr, double x, double y, double r) {
    star_path(cr, x, y, r, r * 0.45, 5, M_PI);
}
void up_heart(cairo_t* cr, double x, double y, double size) {
    heart_path(cr, x, y, size, true);
}

// Points of the upper lid from the inner to the outer corner of an eye.
void lid_point(double side, double ex, double rx, double ry, double t, double& x, double& y,
               double& nx, double& ny) {
    // The angle runs over the upper half of the ellipse as t goes from 0 to 1. At t = 0.5 the
    // point is the top of the lid, x = side * ex and y = ry, and its normal points straight up.
    double a = M_PI * (1 - t); // pi (inner side for the right eye) to 0
    double ca = std::cos(a), sa = std::sin(a);
    x = side * ex + side * -ca * rx * (side < 0 ? -1 : 1) * (side < 0 ? -1 : 1);
    // Multiplying by side mirrors the point, so one value of t means the matching spot on both
    // eyes.
    x = side * ex - side * ca * rx;
    y = sa * ry;
    // The normal is the gradient of the ellipse equation, hence the division by the radii. It is
    // not the direction from the centre, which would lean wrongly on an eye that is wider than
    // high. Sine and cosine are never both zero, so the length used below is not zero either.
    nx = -side * ca / rx;
    ny = sa / ry;
    double l = std::hypot(nx, ny);
    nx /= l;
    ny /= l;
}

} // namespace

// Lens numbers start at 0, unlike the other items here, which count from 1. A number below 0 gets
// the first colour and one above 10 the last.
Color lens_color(int n) {
    static const std::uint32_t c[11] = {0x8A5A34, 0x3F8FE0, 0x35A860, 0x8A5CE0, 0xF0589F, 0xE0A030,
                                        0x22B5B0, 0x6A80A8, 0xFF7F50, 0xC03048, 0xA67AEA};
    return hex(c[std::clamp(n, 0, 10)]);
}

// Paints from back to front: iris, outline, pale inner ring, pupil, then two white highlights. The
// pupil has to come after the ring and the highlights after the pupil, or they would be covered.
void draw_eye_ball(cairo_t* cr, double x, double y, double r, int lens, double lw) {
    Color outer = lens_color(lens), inner = lighter(outer, 0.55);
    // Lens 8 has a rainbow iris: six wedges of 60 degrees each, in place of the two-colour
    // gradient.
    if (lens == 8) {
        static const std::uint32_t rb[6] = {0xFF7A8A, 0xFFB36B, 0xFFE36B,
                                            0x7FE08A, 0x6BB8FF, 0xB58CFF};
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, x, y);
            // The arc starts with a line from the current point, here the eye's centre, so closing
            // the path gives a full wedge.
            cairo_arc(cr, x, y, r, i * M_PI / 3, (i + 1) * M_PI / 3);
            cairo_close_path(cr);
            set(cr, hex(rb[i]));
            cairo_fill(cr);
        }
        // Filling the wedges used up their paths. The circle is built again for the white wash and
        // for the outline after the branch, which would otherwise have no path to stroke.
        ellipse(cr, x, y, r, r);
        fill_rgrad(cr, hex(0xFFFFFF, 0.5), hex(0xFFFFFF, 0.0), x, y, r);
    } else {
        ellipse(cr, x, y, r, r);
        // The light centre is 0.3 r below the middle, so the iris is brightest in its lower part,
        // opposite the large highlight.
        fill_rgrad(cr, inner, outer, x, y - r * 0.3, r * 1.1);
    }
    outline(cr, lw * 1.1);
    ellipse(cr, x, y, r * 0.78, r * 0.78);
    set(cr, Color{1, 1, 1, 0.18});
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // Lens 4 gets a heart pupil, lenses 5 and 10 a star, and the others a round one. Each branch
    // below only builds the path and sets the colour; the one fill after them paints whichever was
    // chosen.
    int pupil = (lens == 4) ? 1 : (lens == 5 || lens == 10) ? 2 : 0;
    Color pc = hex(0x2A1530);
    if (pupil == 1) {
        up_heart(cr, x, y, r * 0.95);
        set(cr, hex(0xB0205A));
    } else if (pupil == 2) {
        up_star(cr, x, y, r * 0.6);
        set(cr, pc);
    } else {
        ellipse(cr, x, y, r * 0.45, r * 0.45);
        set(cr, pc);
    }
    cairo_fill(cr);
    // The large highlight sits at the upper left and a smaller one at the lower right, both placed
    // in fractions of r so that they scale with the eye.
    ellipse(cr, x - r * 0.35, y + r * 0.38, r * 0.28, r * 0.24);
    set(cr, pal::white);
    cairo_fill(cr);
    ellipse(cr, x + r * 0.32, y - r * 0.3, r * 0.12, r * 0.12);
    set(cr, pal::white);
    cairo_fill(cr);
}

// Paints the shadow of both eyes around the face's middle line, ex being the distance from it to
// an eye's centre. Each side is drawn as a full patch over the eye, and then the eye's opening is
// cut out of it.
void draw_eye_shadow(cairo_t* cr, int n, double ex, double rx, double ry, double lw) {
    struct S {
        std::uint32_t c1, c2;
        int shape; // 0 soft, 1 winged, 2 glitter
    };
    static const S k[10] = {{0xFFB0D0, 0xFF7FB0, 0}, {0xC7A8FF, 0x8E6CE8, 1},
                            {0xA0E8C8, 0x4CC49A, 0}, {0x9ED8FF, 0x4AA0E8, 2},
                            {0xFFD48A, 0xF09A3A, 0}, {0xFF9A9A, 0xE05A70, 1},
                            {0xD8C0A8, 0x9A7A60, 0}, {0xE0B0FF, 0xB060E0, 2},
                            {0xB0F0F0, 0x40B8C8, 1}, {0x9AA6FF, 0x3A48C8, 2}};
    // Item numbers count from 1 and the table from 0. Clamping first means that 0 or less gives
    // the first row and anything above 10 the last.
    const S& s = k[std::clamp(n, 1, 10) - 1];
    // The group keeps the cut at the end of each side inside the shadow. Without it the erasing
    // would also punch a hole in the face below.
    cairo_push_group(cr);
    for (double side : {-1.0, 1.0}) {
        double cx = side * ex;
        // The patch is wider than the eye, and its centre is moved 6 units away from the nose and
        // 0.45 ry upward, so most of the colour lies above the lid.
        ellipse(cr, cx + side * 6, ry * 0.45, rx * 1.22, ry * 1.0);
        if (s.shape == 1) {
            cairo_move_to(cr, cx + side * rx * 0.6, ry * 0.9);
            cairo_line_to(cr, cx + side * rx * 1.75, ry * 1.05);
            cairo_line_to(cr, cx + side * rx * 1.1, -ry * 0.05);
            cairo_close_path(cr);
        }
        // The gradient ends at 1.45 ry, which is exactly the top of the patch (0.45 ry + 1.0 ry),
        // so the shadow fades out there without a visible edge.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, ry * 0.1, 0, ry * 1.45);
        Color a = hex(s.c2), b = hex(s.c1, 0.0);
        // The second colour is strong at the lid, the first takes over at 60 percent of the height
        // and then fades to nothing. The stops carry their own alpha, so the alpha inside the two
        // colours is not used.
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.6, b.r, b.g, b.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (s.shape == 2) {
            // The seed depends only on the item and the side. Item 4 uses 124 on the left and 125
            // on the right, so the two eyes sparkle differently but the same way in every run.
            Rng rng(static_cast<std::uint64_t>(n * 31 + (side > 0)));
            for (int i = 0; i < 14; ++i) {
                // Sparkles may fall inside the eye's opening. The cut that follows removes those
                // parts, so no test is needed here.
                double x = cx + rng.range(-rx, rx), y = rng.range(ry * 0.3, ry * 1.2);
                up_star(cr, x, y, rng.range(3, 7) * std::max(1.0, lw / 5));
                set(cr, Color{1, 1, 1, 0.9});
                cairo_fill(cr);
            }
        }
        // The opening is 0.4 lw larger than the eye, which keeps the shadow off most of the eye's
        // own outline.
        ellipse(cr, cx, 0, rx + lw * 0.4, ry + lw * 0.4);
        erase(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// For each eye it draws the lid line, an optional wing, the upper lashes with their tips, and
// optional lower lashes. The lid line, the wing and the lash roots use the same ellipse, half a
// line width larger than the eye, so they join without gaps.
void draw_lashes(cairo_t* cr, int n, double ex, double rx, double ry, double lw) {
    // Each item differs from its neighbours in more than one way (colour, count, length,
    // a liner's wing, the tips), so that a child sees at once what changed.
    enum Tip { plain, heart, dot };
    struct S {
        int count;
        double len, curl;
        std::uint32_t color;
        double thick; // the lashes' width; the lid line is twice that
        bool lower;
        bool wing; // a liner flick at the outer corner
        Tip tip;
    };
    static const S k[10] = {
        {4, 16, 0.3, 0x7A5040, 0.8, false, false, plain}, // short and brown, nearly bare
        {9, 34, 0.6, 0x1A0E20, 1.3, true, false, plain},  // thick black doll lashes
        {3, 24, 0.6, 0x2A1530, 1.3, false, true, plain},  // a cat's-eye liner
        {5, 30, 0.8, 0xF0509A, 1.2, false, false, heart}, // pink with hearts at the tips
        {7, 30, 0.5, 0x7A3FD0, 1.1, true, false, dot},    // violet with beads
        {4, 40, 0.9, 0x2A1530, 1.4, true, false, plain},
        {8, 34, 0.7, 0x1E3A8A, 1.0, false, false, plain},
        {5, 28, 1.1, 0x7A2A50, 1.3, true, false, plain},
        {10, 24, 0.5, 0x2A1530, 0.8, true, false, plain},
        {6, 44, 1.0, 0x3A1A40, 1.5, false, true, plain},
    };
    const S& s = k[std::clamp(n, 1, 10) - 1];
    Color c = hex(s.color);
    for (double side : {-1.0, 1.0}) {
        // upper lid line
        cairo_new_path(cr);
        // Twenty-four short segments approximate the curve. t runs from 0.08 to 0.08 + 0.9 = 0.98,
        // so the line stops a little short of both corners.
        for (int i = 0; i <= 24; ++i) {
            double x, y, nx, ny;
            lid_point(side, ex, rx + lw * 0.5, ry + lw * 0.5, 0.08 + 0.9 * i / 24.0, x, y, nx, ny);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        set(cr, c);
        // At a thickness of 1.3 the lid line is 2.34 lw wide and an upper lash 1.43 lw, so the lid
        // stays the heavier of the two.
        cairo_set_line_width(cr, lw * 1.8 * s.thick);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        if (s.wing) {
            double x, y, nx, ny;
            // t = 0.98 is the very end of the lid line drawn above, so the wing grows out of it.
            // The two values must be changed together.
            lid_point(side, ex, rx + lw * 0.5, ry + lw * 0.5, 0.98, x, y, nx, ny);
            cairo_move_to(cr, x - side * 14, y + 12);
            cairo_line_to(cr, x + side * 34, y + 26);
            cairo_line_to(cr, x + side * 2, y - 4);
            cairo_close_path(cr);
            set(cr, c);
            cairo_fill(cr);
        }
        for (int i = 0; i < s.count; ++i) {
            // Spreads the lashes evenly from t = 0.45 to 0.98. Four lashes get 0.45, 0.63, 0.80
            // and 0.98. The test for a single lash avoids dividing by zero.
            double t = 0.45 + 0.53 * (s.count == 1 ? 1 : double(i) / (s.count - 1));
            double x, y, nx, ny;
            lid_point(side, ex, rx + lw * 0.5, ry + lw * 0.5, t, x, y, nx, ny);
            // Lashes get longer along the lid: the factor is 0.925 at t = 0.45 and 1.19 at t =
            // 0.98.
            double len = s.len * (0.7 + 0.5 * t);
            // The curl pushes the upper half of the lash sideways, away from the nose on both
            // eyes, in proportion to its length.
            double ox = side * s.curl * len * 0.6;
            // The end of the curve is kept in its own variables because the heart or bead below
            // has to sit exactly on it.
            const double tx = x + nx * len + ox * 1.6, ty = y + ny * len * 0.8 + len * 0.25;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + nx * len * 0.5, y + ny * len * 0.5, x + nx * len + ox,
                           y + ny * len, tx, ty);
            set(cr, c);
            cairo_set_line_width(cr, lw * 1.1 * s.thick);
            cairo_stroke(cr);
            if (s.tip == heart) {
                up_heart(cr, tx, ty + 4, 16);
                set(cr, hex(0xFF7AB8));
                cairo_fill_preserve(cr);
                outline(cr, lw * 0.5);
            } else if (s.tip == dot) {
                bead(cr, tx, ty, 5.5, hex(0xE2C8FF), lw * 0.4);
            }
        }
        if (s.lower) {
            for (int i = 0; i < 3; ++i) {
                // Three short lashes fan out from 0.5, 0.78 and 1.06 radians off straight down,
                // turned away from the nose. The angle is used both for the point on the lid and
                // for the lash's direction.
                double a = -M_PI / 2 + side * (0.5 + i * 0.28);
                double x = side * ex + std::cos(a) * rx, y = std::sin(a) * ry;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + std::cos(a) * 12, y + std::sin(a) * 12);
                set(cr, c);
                cairo_set_line_width(cr, lw * 0.8);
                cairo_stroke(cr);
            }
        }
    }
}

// Draws the mouth around its own origin; local places it at x, y with the scale sc. The outline
// runs from the left corner over the upper lip to the right corner and back along the lower lip.
void draw_lips(cairo_t* cr, int n, double x, double y, double sc, double lw, bool smile) {
    struct S {
        std::uint32_t c;
        int shape; // 0 classic, 1 heart, 2 small pout, 3 wide smile
        bool gloss;
    };
    static const S k[10] = {{0xFF6F91, 0, true},  {0xE0304A, 0, false}, {0xFF9AB8, 2, true},
                            {0xC8507A, 3, false}, {0xFF8A65, 1, true},  {0xB05AD0, 0, true},
                            {0xFF4FA0, 1, false}, {0xE8A0A0, 2, false}, {0xD02060, 3, true},
                            {0xFFB0C8, 0, true}};
    // A copy, not a reference, because a smile changes the shape below and the table is constant.
    S s = k[std::clamp(n, 1, 10) - 1];
    // A smile turns each shape but the heart into the wide one. The item's colour and gloss stay
    // as they are, so it can still be recognised.
    if (smile && s.shape != 1)
        s.shape = 3;
    Color c = hex(s.c);
    local(cr, x, y, sc, false, [&] {
        // Half the mouth's width: 36 for the pout, 62 for the smile, 52 otherwise. Only the smile
        // lifts the corners, by 10.
        double w = s.shape == 2 ? 36 : s.shape == 3 ? 62 : 52;
        double up = s.shape == 3 ? 10 : 0;
        if (s.shape == 1) {
            up_heart(cr, 0, -2, 64);
        } else {
            cairo_move_to(cr, -w, up);
            // The next three curves shape the upper lip: up to a peak at 20, a shallow dip in the
            // middle, and down again from the second peak.
            cairo_curve_to(cr, -w * 0.6, 14, -w * 0.35, 24, -w * 0.18, 20);
            cairo_curve_to(cr, -w * 0.08, 17, w * 0.08, 17, w * 0.18, 20);
            cairo_curve_to(cr, w * 0.35, 24, w * 0.6, 14, w, up);
            // The lower lip is one curve. Its control points at -26 are not reached: with corners
            // at 0 the lowest point is -19.5, with raised corners -17.
            cairo_curve_to(cr, w * 0.6, -26, -w * 0.6, -26, -w, up);
            cairo_close_path(cr);
        }
        fill_vgrad(cr, lighter(c, 0.15), darker(c, 0.12), 22, -24);
        outline(cr, lw);
        // The line between the lips starts just inside the corners. In a smile its ends are at 9
        // and its middle near 0.75, so it bends upward. The heart has no corners and gets no such
        // line.
        if (s.shape != 1) {
            cairo_move_to(cr, -w * 0.92, up * 0.9);
            cairo_curve_to(cr, -w * 0.4, -2, w * 0.4, -2, w * 0.92, up * 0.9);
            outline(cr, lw * 0.7);
        }
        if (s.gloss) {
            ellipse(cr, -w * 0.25, -10, w * 0.22, 5);
            set(cr, Color{1, 1, 1, 0.75});
            cairo_fill(cr);
            ellipse(cr, w * 0.2, 10, 6, 3);
            set(cr, Color{1, 1, 1, 0.6});
            cairo_fill(cr);
        }
    });
}

// Each cheek gets a soft oval glow first and then, depending on the item, a shape on top. Items
// with shape 0 keep just the glow.
void draw_blush(cairo_t* cr, int n, double cx, double cy, double lw) {
    struct S {
        std::uint32_t c;
        int shape; // 0 round, 1 heart, 2 star, 3 strokes, 4 freckles
    };
    static const S k[10] = {{0xFF9EB5, 0}, {0xFF7A9A, 1}, {0xFFB07A, 0}, {0xE890D0, 2},
                            {0xFF8A8A, 3}, {0xFFA0C0, 4}, {0xC8A0FF, 1}, {0xFF6F91, 0},
                            {0xFFCF5A, 2}, {0xF080B0, 3}};
    const S& s = k[std::clamp(n, 1, 10) - 1];
    Color c = hex(s.c);
    for (double side : {-1.0, 1.0}) {
        double x = side * cx, y = cy;
        ellipse(cr, x, y, 58, 34);
        // Both ends of the gradient have the same colour and differ only in alpha, so the glow
        // fades without shifting towards another tint.
        Color a = c, b = c;
        a.a = 0.75;
        b.a = 0;
        fill_rgrad(cr, a, b, x, y, 60);
        // The gradient fill leaves the oval in the path. Without clearing it, the heart or star
        // would be filled together with the whole oval.
        cairo_new_path(cr);
        Color solid = c;
        solid.a = 0.85;
        switch (s.shape) {
        case 1:
            up_heart(cr, x, y, 44);
            set(cr, solid);
            cairo_fill(cr);
            break;
        case 2:
            up_star(cr, x, y, 24);
            set(cr, solid);
            cairo_fill(cr);
            break;
        case 3:
            // Three slanted strokes, 20 units apart, joined in one path and stroked once. They
            // lean the same way on both cheeks, since side is not used here.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, x + i * 20 - 8, y - 10);
                cairo_line_to(cr, x + i * 20 + 8, y + 10);
            }
            set(cr, darker(solid, 0.1));
            cairo_set_line_width(cr, lw * 1.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        case 4: {
            // The 100 added for the right cheek gives it another seed, so the freckles do not
            // mirror each other: item 6 uses 6 and 106.
            Rng rng(static_cast<std::uint64_t>(n + (side > 0 ? 100 : 0)));
            for (int i = 0; i < 7; ++i) {
                ellipse(cr, x + rng.range(-35, 35), y + rng.range(-14, 18), 4.5, 4.5);
                set(cr, hex(0xC07850, 0.8));
                cairo_fill(cr);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Hair numbers count from 1, with the same clamping as the other items. The colour belongs to the
// style and cannot be chosen apart from it.
Color hair_color(int n) {
    static const std::uint32_t c[10] = {0xF7D774, 0xFF9EC7, 0xA0643C, 0xE0784A, 0xB79CFF,
                                        0x5B3A55, 0x6FD0A8, 0xE8B04A, 0x7CC4F5, 0xF2A7D8};
    return hex(c[std::clamp(n, 1, 10) - 1]);
}

namespace {

// The part of a hair style behind and beside the face; the face oval is cleared out of it
// afterwards, so it may freely overlap the face.
void hair_back(cairo_t* cr, int n) {
    // The rounded shape over the skull, 232 + spread wide on each side at y = -40 and always 268
    // high. A negative spread gives a closer fit.
    auto cap = [&](double spread) {
        cairo_move_to(cr, -232 - spread, -40);
        cairo_curve_to(cr, -255 - spread, 190, -125, 268, 0, 268);
        cairo_curve_to(cr, 125, 268, 255 + spread, 190, 232 + spread, -40);
        cairo_close_path(cr);
    };
    // Adds a hanging strand on both sides of the face. len is the y of its lower end, so more
    // negative means longer; flare pushes the ends outward and wave makes the lower edge uneven.
    auto sides = [&](double len, double flare, double wave) {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, side * 150, 200);
            cairo_curve_to(cr, side * 270, 150, side * (260 + flare * 0.3), -100,
                           side * (250 + flare), len + 60);
            // Six steps are exactly enough for the wave: the sine takes the values 0, 1, 0, -1, 0,
            // 1, 0. With another count the samples would miss the peaks and flatten the edge.
            int steps = 6;
            for (int i = 0; i <= steps; ++i) {
                double t = double(i) / steps;
                // Walks from the outer edge inward. With no flare, x goes from 250 to 130 on each
                // side.
                double x = side * (250 + flare - t * (120 + flare * 0.5));
                double y = len + std::sin(t * M_PI * 3) * wave - t * 20;
                cairo_line_to(cr, x, y);
            }
            cairo_curve_to(cr, side * 140, -100, side * 190, 50, side * 150, 120);
            cairo_close_path(cr);
        }
    };
    // Each case only adds shapes to the path, and they may overlap. draw_hair fills them together,
    // so the seams between cap, strands and tails do not show.
    switch (n) {
    case 1:
        cap(0);
        sides(-620, 20, 6);
        break;
    case 2:
        cap(0);
        sides(-120, 0, 0);
        for (double side : {-1.0, 1.0}) {
            // Two tails, which leave the head near (240, 70) on each side. The beads in
            // hair_extras are placed on that spot.
            cairo_move_to(cr, side * 240, 70);
            cairo_curve_to(cr, side * 400, 20, side * 400, -300, side * 300, -420);
            cairo_curve_to(cr, side * 330, -250, side * 250, -80, side * 225, 0);
            cairo_close_path(cr);
        }
        break;
    case 3:
        cap(10);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, side * 150, 220);
            cairo_curve_to(cr, side * 290, 170, side * 300, -120, side * 280, -240);
            cairo_curve_to(cr, side * 230, -270, side * 180, -250, side * 160, -200);
            cairo_curve_to(cr, side * 200, -60, side * 180, 100, side * 150, 140);
            cairo_close_path(cr);
        }
        break;
    case 4:
        cap(5);
        sides(-700, 70, 30);
        break;
    case 5:
        cap(-8);
        // The bun: it reaches from 177 to 333, so most of it rises above the cap, which ends at
        // 268.
        ellipse(cr, 0, 255, 88, 78);
        break;
    case 6:
        cap(0);
        sides(-60, -10, 0);
        // One ponytail, on the right side only, so this style is not symmetric.
        cairo_move_to(cr, 150, 200);
        cairo_curve_to(cr, 420, 230, 430, -200, 330, -480);
        cairo_curve_to(cr, 300, -300, 290, -60, 220, 60);
        cairo_close_path(cr);
        break;
    case 7:
        // Sixteen round puffs from -45 to 225 degrees around the head, instead of a cap. draw_hair
        // works out the same centres again for its spirals, so the angle, the radius of 245, the
        // 1.05 and the shift by 10 must agree in both places.
        for (int i = 0; i < 16; ++i) {
            double a = M_PI * (-0.25 + 1.5 * i / 15.0);
            double r = 245;
            ellipse(cr, std::cos(a) * r, std::sin(a) * r * 1.05 + 10, 72, 72);
        }
        for (double side : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i)
                ellipse(cr, side * (250 - i * 10), -140 - i * 90, 66, 66);
        break;
    case 8:
        // The braid's eight links go from (235, -60) to (270, -564) while their half width shrinks
        // from 52 to 34.5. The crossings in draw_hair and the bead in hair_extras depend on these
        // steps.
        cap(0);
        sides(-140, 0, 0);
        for (int i = 0; i < 8; ++i)
            ellipse(cr, 235 + i * 5, -60 - i * 72, 52 - i * 2.5, 44);
        break;
    case 9:
        cap(-12);
        sides(-40, -20, 0);
        break;
    case 10:
        cap(4);
        sides(-600, 40, 14);
        break;
    default:
        cap(0);
        break;
    }
}

// Only builds the fringe's path. It is used three times for one head, for the shadow, the fringe
// itself and the clip of the strands, so it must not paint or change the drawing state.
void hair_fringe(cairo_t* cr, int n) {
    // from one temple over the crown to the other, along the inside of the hair's cap, so the
    // fringe grows from the top of the head instead of lying on it like a band
    auto crown = [&](double left_y, double right_y) {
        // Starts at the left temple and ends at the right one. The lower edge that follows
        // therefore has to run from right to left to close the shape.
        cairo_move_to(cr, -226, left_y);
        cairo_curve_to(cr, -238, 170, -125, 262, 0, 262);
        cairo_curve_to(cr, 125, 262, 238, 170, 226, right_y);
    };
    // rounded locks across the forehead; the outer ones taper into the hair at the temples
    auto scallops = [&](int count, double y_low, double depth) {
        // The locks share the 400 units between x = -200 and 200, so four locks are 100 wide each
        // and five are 80.
        const double span = 400, step = span / count;
        auto edge_y = [&](double x) {
            // The lower edge rises towards the temples. With y_low = 125 it is 125 in the middle,
            // 153 at x = 100 and 167 at x = 200, so the fringe arches over the face.
            return y_low + std::abs(x) * 0.35 * (1 - 0.002 * std::abs(x));
        };
        crown(40, 40);
        cairo_curve_to(cr, 216, 90, 206, 130, span / 2, edge_y(span / 2));
        for (int i = count - 1; i >= 0; --i) {
            // Both control points lie at the same low height, which makes a round dip. For four
            // locks the first one runs from x = 200 to 100 with its controls at 143.75, and its
            // middle hangs at about 148, below both ends.
            double x = -span / 2 + step * i, low = edge_y(x + step / 2) - depth;
            cairo_curve_to(cr, x + step * 0.7, low, x + step * 0.3, low, x, edge_y(x));
        }
        cairo_curve_to(cr, -206, 130, -216, 90, -224, 40);
        cairo_close_path(cr);
    };
    switch (n) {
    case 3:
        scallops(5, 118, 12);
        break;
    case 4:
    case 10: {
        // side-swept: locks that fall from the parting on the right towards the left temple,
        // each ending in a soft point
        struct P {
            double x, y;
        };
        static const P edge[] = {{118, 92},  {92, 136},  {38, 108},  {6, 146},  {-62, 112},
                                 {-96, 128}, {-160, 80}, {-190, 92}, {-226, 20}};
        // The left height of 20 matches the last edge point (-226, 20), so the path closes exactly
        // where it began.
        crown(20, 60);
        cairo_curve_to(cr, 210, 96, 178, 112, 150, 112);
        P from{150, 112};
        // A smaller y than before means a tip, a larger one a notch. From (150, 112) the first
        // point (118, 92) is a tip and the next one (92, 136) a notch.
        for (const P& to : edge) {
            // towards a tip the lock bulges out and in again; towards a notch it curls back up
            if (to.y < from.y)
                cairo_curve_to(cr, from.x - (from.x - to.x) * 0.25, from.y - 6, to.x + 10, to.y + 8,
                               to.x, to.y);
            else
                cairo_curve_to(cr, from.x - 4, from.y + 14, to.x + 14, to.y - 4, to.x, to.y);
            // The next curve is shaped by the direction from this point, so it has to be
            // remembered after each step.
            from = to;
        }
        cairo_close_path(cr);
        break;
    }
    case 5:
        // A single arch instead of locks: it starts at 100 on each side and rises to about 164 in
        // the middle, which leaves the forehead open for the style with the bun.
        crown(100, 100);
        cairo_curve_to(cr, 100, 190, -80, 180, -226, 100);
        cairo_close_path(cr);
        break;
    case 7:
        for (int i = 0; i < 7; ++i)
            ellipse(cr, -180 + i * 60, 160 - std::abs(i - 3) * 6, 46, 40);
        break;
    case 9:
        crown(70, 70);
        // Seven pointed teeth from right to left. Their tips are all at 110 and about 72 units
        // apart, while the notches between them alternate between 150 and 170. The 430.0 keeps the
        // division in floating point.
        for (int i = 6; i >= 0; --i) {
            double x = -215 + 430.0 * i / 6;
            cairo_line_to(cr, x + 30, 150 + (i % 2) * 20);
            cairo_line_to(cr, x, 110);
        }
        cairo_close_path(cr);
        break;
    default:
        scallops(4, 125, 18);
        break;
    }
}

// Adds the ornament that belongs to a style. Positions are fixed to the shapes of hair_back, for
// example the braid's bead at y = -620, just below the last link, which ends at -608. Styles
// without an entry get nothing.
void hair_extras(cairo_t* cr, int n, double lw) {
    Color c = hair_color(n);
    if (n == 2) {
        for (double side : {-1.0, 1.0})
            bead(cr, side * 238, 60, 26, pal::hot_pink, lw);
    } else if (n == 5) {
        ellipse(cr, 0, 190, 60, 14);
        set(cr, pal::hot_pink);
        cairo_fill_preserve(cr);
        outline(cr, lw);
    } else if (n == 6) {
        bead(cr, 190, 160, 22, pal::lemon, lw);
    } else if (n == 8) {
        flower(cr, -150, 190, 40, pal::white, lw);
        bead(cr, 270, -620, 16, pal::hot_pink, lw);
    } else if (n == 10) {
        // a big ribbon on top
        Color r = hex(0xFF5C9E);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 0, 250);
            // Each loop of the ribbon starts and ends at (0, 250). The bead drawn after both loops
            // hides that joint as the knot.
            cairo_curve_to(cr, side * 60, 340, side * 150, 330, side * 140, 250);
            cairo_curve_to(cr, side * 130, 190, side * 60, 200, 0, 250);
            cairo_close_path(cr);
            fill_vgrad(cr, lighter(r, 0.3), r, 330, 190);
            outline(cr, lw);
        }
        bead(cr, 0, 250, 26, r, lw);
    } else if (n == 1) {
        // a small clip
        up_star(cr, 160, 170, 26);
        set(cr, pal::gold);
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.8);
    }
    (void)c;
}

// A pale streak on the upper left of the head. The curly style has no smooth surface there and is
// left out.
void hair_shine(cairo_t* cr, int n, double lw) {
    if (n == 7)
        return;
    cairo_move_to(cr, -150, 200);
    cairo_curve_to(cr, -90, 240, 0, 250, 70, 240);
    cairo_set_line_width(cr, lw * 3);
    set(cr, Color{1, 1, 1, 0.45});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the current path with `fill` and outlines only its silhouette: a wide plum stroke goes
// under the fill, so circles and locks that overlap read as one head of hair, not as rings.
void fill_silhouette(cairo_t* cr, double lw, const std::function<void()>& fill) {
    set(cr, pal::plum);
    // The stroke is centred on the path, so the fill covers its inner half and about one lw stays
    // visible outside.
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path has to survive the stroke because the fill callback paints the same path
    // afterwards. The callback may leave the path in place; it is cleared at the end.
    cairo_stroke_preserve(cr);
    fill();
    cairo_new_path(cr);
}

// The fringe's soft shadow on the forehead, kept on the face.
void fringe_shading(cairo_t* cr, int n) {
    cairo_save(cr);
    face_path(cr);
    cairo_clip(cr);
    // The shift comes after the clip, so the clip stays on the face while the fringe's shape moves
    // 6 to the right and 14 down. The real fringe is drawn over it later and leaves just a narrow
    // shadow below its edge.
    cairo_translate(cr, 6, -14);
    hair_fringe(cr, n);
    set(cr, Color{0.78, 0.45, 0.45, 0.22});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Volume for a fringe: strands that spring from the parting and follow the locks' fall.
void fringe_strands(cairo_t* cr, int n, Color c, double lw) {
    if (n == 7)
        return;
    const bool swept = n == 4 || n == 10;
    // The point the strands come from: right of the middle for the two side-swept styles,
    // otherwise the centre of the crown.
    const double px = swept ? 120 : 0, py = 258;
    cairo_save(cr);
    // Clipping to the fringe keeps the strands from running onto the forehead. The save and
    // restore around it are needed because a clip can only be narrowed, not widened again.
    hair_fringe(cr, n);
    cairo_clip(cr);
    const Color d = darker(c, 0.3);
    for (int i = 0; i < 7; ++i) {
        double tx = -180 + i * 60, ty = swept ? 100 : 120;
        // A strand begins 15 percent of the way to its end, so the seven lines fan out instead of
        // meeting in one dark spot.
        cairo_move_to(cr, px + (tx - px) * 0.15, py - 8);
        cairo_curve_to(cr, px + (tx - px) * 0.6, py - 20, tx + (swept ? 30 : 0), ty + 60, tx, ty);
        cairo_set_source_rgba(cr, d.r, d.g, d.b, 0.5);
        cairo_set_line_width(cr, lw * 0.7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace

// Builds the hair in layers: back hair and its details, then the hole for the face, then the
// fringe with shadow, strands, shine and ornaments. The fringe has to come after the hole, because
// it lies over the forehead and would be cut away with it.
void draw_hair(cairo_t* cr, int n, double lw) {
    n = std::clamp(n, 1, 10);
    Color c = hair_color(n);
    // Cutting out the face must touch only the hair, so it is done in a group. Pushing the group
    // also saves the drawing state, and popping it brings back the caller's fill rule.
    cairo_push_group(cr);
    // With the even-odd rule, the places where two neighbouring curls overlap would become holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    hair_back(cr, n);
    fill_silhouette(cr, lw, [&] { fill_vgrad(cr, lighter(c, 0.25), darker(c, 0.18), 280, -700); });
    // braid crossings
    if (n == 8)
        for (int i = 0; i < 8; ++i) {
            // Follows the braid's links in hair_back: the same 5 units sideways and 72 down for
            // each step.
            cairo_move_to(cr, 200 + i * 5, -40 - i * 72);
            cairo_curve_to(cr, 230 + i * 5, -80 - i * 72, 250 + i * 5, -80 - i * 72, 275 + i * 5,
                           -40 - i * 72);
            outline(cr, lw * 0.6);
        }
    // curls: a little spiral in each puff
    if (n == 7)
        for (int i = 0; i < 16; i += 2) {
            // The same centres as the puffs in hair_back. i grows by 2, so eight of the sixteen
            // puffs get a spiral, each turned along with its angle on the head.
            double a = M_PI * (-0.25 + 1.5 * i / 15.0);
            double x = std::cos(a) * 245, y = std::sin(a) * 245 * 1.05 + 10;
            cairo_arc(cr, x, y, 26, a + 0.6, a + 3.6);
            cairo_set_source_rgba(cr, darker(c, 0.3).r, darker(c, 0.3).g, darker(c, 0.3).b, 0.6);
            cairo_set_line_width(cr, lw * 0.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    // clear the face, keeping the ears' top covered by nothing but the hair sides
    cairo_new_path(cr);
    // Removes the back hair from the whole face oval, so the face that was painted earlier shows
    // through when the group is laid over it.
    face_path(cr);
    erase(cr);
    // The shadow goes in before the fringe, which then covers most of it.
    fringe_shading(cr, n);
    hair_fringe(cr, n);
    fill_silhouette(cr, lw,
                    [&] { fill_rgrad(cr, lighter(c, 0.35), darker(c, 0.06), -40, 250, 330); });
    fringe_strands(cr, n, c, lw);
    hair_shine(cr, n, lw);
    hair_extras(cr, n, lw);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// The origin is the point on the ear, and each earring hangs down from it towards negative y.
// Numbers 1 to 9 have their own case, and 10 is the default.
void draw_earring(cairo_t* cr, int n, double x, double y, double sc, double lw) {
    local(cr, x, y, sc, false, [&] {
        // Divides by the scale so that lines come out at the thickness lw, however large the
        // earring is drawn.
        double l = lw / sc;
        // The wire that pendants hang from. Its length is chosen for each pendant so that it ends
        // at or inside the pendant's top.
        auto hook = [&](double len) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -len);
            set(cr, hex(0xD9A830));
            cairo_set_line_width(cr, l * 0.9);
            cairo_stroke(cr);
        };
        switch (std::clamp(n, 1, 10)) {
        case 1:
            bead(cr, 0, -6, 15, hex(0xFFF8F0), l);
            break;
        case 2:
            // The hoop's centre is 30 down and its half height is 30, so its top touches the ear.
            // A wider plum stroke under the gold one leaves a rim of 0.5 l on both edges.
            ellipse(cr, 0, -30, 26, 30);
            set(cr, pal::plum);
            cairo_set_line_width(cr, l * 2.4);
            cairo_stroke_preserve(cr);
            set(cr, pal::gold);
            cairo_set_line_width(cr, l * 1.4);
            cairo_stroke(cr);
            break;
        case 3:
            hook(20);
            cairo_move_to(cr, 0, -18);
            cairo_curve_to(cr, 20, -40, 16, -62, 0, -62);
            cairo_curve_to(cr, -16, -62, -20, -40, 0, -18);
            fill_rgrad(cr, hex(0xD8F0FF), hex(0x3F8FE0), -4, -45, 26);
            outline(cr, l);
            break;
        case 4:
            hook(18);
            up_star(cr, 0, -36, 22);
            fill_rgrad(cr, hex(0xFFF5C0), pal::gold, -4, -30, 24);
            outline(cr, l);
            break;
        case 5:
            hook(14);
            up_heart(cr, 0, -34, 40);
            fill_rgrad(cr, hex(0xFFD0E4), pal::hot_pink, -6, -28, 26);
            outline(cr, l);
            break;
        case 6:
            // Both stems start at the ear. They end at -44 and -40, inside the cherries, which are
            // drawn afterwards and cover the ends.
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -4, -20, -12, -30, -14, -44);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 4, -20, 12, -28, 14, -40);
            set(cr, hex(0x3E9A4A));
            cairo_set_line_width(cr, l * 1.0);
            cairo_stroke(cr);
            bead(cr, -14, -52, 12, hex(0xE8283C), l);
            bead(cr, 14, -48, 12, hex(0xE8283C), l);
            break;
        case 7:
            flower(cr, 0, -10, 26, hex(0xFFB7D5), l);
            break;
        case 8:
            hook(14);
            // The crescent: a large arc runs round the left side, then a smaller arc, moved 8 to
            // the right, is followed backwards. Closing the path joins the horns and leaves the
            // moon open to the right.
            cairo_arc(cr, 0, -38, 22, M_PI * 0.35, M_PI * 1.65);
            cairo_arc_negative(cr, 8, -38, 17, M_PI * 1.55, M_PI * 0.45);
            cairo_close_path(cr);
            fill_rgrad(cr, hex(0xFFFFFF), hex(0xB8A8F0), -6, -34, 26);
            outline(cr, l);
            break;
        case 9:
            hook(10);
            // A triangle of gems that widens downward: the rows have 1, 3 and 5 gems, nine in all.
            for (int row = 0; row < 3; ++row)
                for (int i = -row; i <= row; ++i)
                    gem(cr, i * 12.0, -18 - row * 18, 8, hex(0xC084FC), l * 0.6);
            break;
        default:
            hook(10);
            for (int i = 0; i < 3; ++i)
                gem(cr, 0, -18 - i * 24, 11 - i, hex(0x5EE0E8), l * 0.7);
            break;
        }
    });
}

// Most necklaces follow the lower half of an ellipse around the origin, with beads or a chain on
// it and a pendant below its lowest point. Only the choker is a straight band.
void draw_necklace(cairo_t* cr, int n, double x, double y, double sc, double lw) {
    n = std::clamp(n, 1, 10);
    local(cr, x, y, sc, false, [&] {
        double l = lw / sc;
        double rx = 88, ry = 52;
        // Maps t from 0 to 1 onto the curve: 0 is the left end (-88, 0), 0.5 the bottom (0, -52)
        // and 1 the right end. It reads rx and ry by reference, which the double strand below
        // relies on.
        auto point = [&](double t, double& px, double& py) {
            double a = M_PI + t * M_PI; // lower half
            px = std::cos(a) * rx;
            py = std::sin(a) * ry;
        };
        auto chain = [&](Color c) {
            cairo_new_path(cr);
            // Thirty segments, stroked twice: the wider plum line first, then the chain's colour,
            // leaving a dark rim of 0.5 l on each side.
            for (int i = 0; i <= 30; ++i) {
                double px, py;
                point(i / 30.0, px, py);
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            set(cr, pal::plum);
            cairo_set_line_width(cr, l * 2.2);
            cairo_stroke_preserve(cr);
            set(cr, c);
            cairo_set_line_width(cr, l * 1.2);
            cairo_stroke(cr);
        };
        auto beads = [&](int count, double r, auto color_of) {
            for (int i = 0; i < count; ++i) {
                double px, py;
                // The added 0.5 puts each bead in the middle of its share of the curve, so none
                // sits right at the ends. With 15 beads the eighth gets t = 0.5, the lowest point.
                point((i + 0.5) / count, px, py);
                bead(cr, px, py, r, color_of(i), l * 0.6);
            }
        };
        switch (n) {
        case 1:
            beads(15, 9, [](int) { return hex(0xFFF8F0); });
            break;
        case 2:
            chain(pal::gold);
            up_heart(cr, 0, -ry - 18, 42);
            fill_rgrad(cr, hex(0xFFD0E4), pal::hot_pink, -6, -ry - 10, 30);
            outline(cr, l);
            break;
        case 3:
            chain(hex(0xDDE3F0));
            up_star(cr, 0, -ry - 18, 24);
            fill_rgrad(cr, hex(0xFFFFFF), hex(0xA8B8D8), -4, -ry - 12, 26);
            outline(cr, l);
            break;
        case 4: {
            // The choker ignores the curve and lies flat, 18 high, a little above the origin.
            double cy = 10;
            cairo_rectangle(cr, -64, cy - 9, 128, 18);
            fill_vgrad(cr, hex(0xFF8CC0), hex(0xE0589F), cy + 9, cy - 9);
            outline(cr, l);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, cy);
                cairo_line_to(cr, side * 30, cy + 20);
                cairo_line_to(cr, side * 30, cy - 20);
                cairo_close_path(cr);
                set(cr, hex(0xFF5C9E));
                cairo_fill_preserve(cr);
                outline(cr, l * 0.8);
            }
            bead(cr, 0, cy, 9, hex(0xFF5C9E), l * 0.7);
            break;
        }
        case 5: {
            static const std::uint32_t rb[6] = {0xFF7A8A, 0xFFB36B, 0xFFE36B,
                                                0x7FE08A, 0x6BB8FF, 0xB58CFF};
            // The six colours repeat, so the last two of the 14 beads have the first two colours
            // again.
            beads(14, 9, [&](int i) { return hex(rb[i % 6]); });
            break;
        }
        case 6:
            chain(pal::gold);
            gem(cr, 0, -ry - 20, 24, hex(0x2EC27E), l);
            break;
        case 7:
            for (int i = 0; i < 7; ++i) {
                double px, py;
                point((i + 0.5) / 7, px, py);
                flower(cr, px, py, 16, i % 2 ? hex(0xFFB7D5) : hex(0xFFFFFF), l * 0.8);
            }
            break;
        case 8:
            chain(pal::gold);
            ellipse(cr, 0, -ry - 20, 20, 22);
            fill_rgrad(cr, hex(0xFFF0B0), hex(0xE0A830), -5, -ry - 14, 24);
            outline(cr, l);
            up_heart(cr, 0, -ry - 20, 16);
            set(cr, hex(0xFF5C9E));
            cairo_fill(cr);
            break;
        case 9:
            beads(14, 7, [](int) { return hex(0xFFB7D5); });
            // Enlarging the ellipse after the first strand moves the second one outward to 98 by
            // 74. point sees the new values, and two more beads keep the spacing similar.
            ry += 22;
            rx += 10;
            beads(16, 7, [](int) { return hex(0xC9B6FF); });
            break;
        default:
            chain(hex(0xE8EEF8));
            gem(cr, 0, -ry - 24, 28, hex(0x8EE3EF), l);
            up_star(cr, -26, -ry - 6, 8);
            up_star(cr, 26, -ry - 6, 8);
            set(cr, pal::white);
            cairo_fill(cr);
            break;
        }
    });
}

// One sickle-shaped shadow under one eye; the sign of ex decides which. In the middle it reaches
// from about -54.5 down to -68.
void draw_dark_circle(cairo_t* cr, double ex) {
    cairo_move_to(cr, ex - 58, -38);
    cairo_curve_to(cr, ex - 30, -78, ex + 30, -78, ex + 58, -38);
    cairo_curve_to(cr, ex + 30, -60, ex - 30, -60, ex - 58, -38);
    cairo_close_path(cr);
    // The colour gets stronger downward, from an alpha of 0.35 to 0.75. There is no outline, so
    // the path that the fill leaves behind is cleared to keep it out of the next shape.
    fill_vgrad(cr, hex(0x8A6A9A, 0.35), hex(0x6A4A80, 0.75), -48, -72);
    cairo_new_path(cr);
}

// The towel's outer edge goes over the top of the head, and its lower edge comes back across the
// forehead at about y = 145, so the face stays free. Folds, knot and stripe are painted over the
// finished shape.
void draw_head_towel(cairo_t* cr, double lw) {
    Color t = hex(0xFFD6E8);
    cairo_move_to(cr, -250, -20);
    cairo_curve_to(cr, -290, 200, -160, 300, 0, 300);
    cairo_curve_to(cr, 160, 300, 290, 200, 250, -20);
    cairo_curve_to(cr, 230, 60, 200, 110, 160, 130);
    cairo_curve_to(cr, 80, 150, -80, 150, -160, 130);
    cairo_curve_to(cr, -200, 110, -230, 60, -250, -20);
    cairo_close_path(cr);
    fill_vgrad(cr, lighter(t, 0.5), t, 300, -20);
    outline(cr, lw);
    // folds
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -200 + i * 40, 150 + i * 40);
        cairo_curve_to(cr, -80 + i * 20, 210 + i * 30, 80, 230 + i * 20, 200 - i * 30,
                       160 + i * 40);
        set(cr, hex(0xF0A8C8));
        cairo_set_line_width(cr, lw * 0.9);
        cairo_stroke(cr);
    }
    // the knot on top
    ellipse(cr, 110, 270, 70, 40);
    fill_vgrad(cr, lighter(t, 0.6), t, 310, 230);
    outline(cr, lw);
    // a border stripe
    cairo_move_to(cr, -160, 138);
    // Runs along the towel's lower edge but slightly higher, about 154 in the middle against the
    // edge's 145.
    cairo_curve_to(cr, -80, 160, 80, 160, 160, 138);
    set(cr, hex(0xFF9EC7));
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
}

namespace {

// Where the dirt may lie (face units): an oval well inside the face, so a mask hides all of it.
constexpr double kMaskCy = -40, kMaskRx = 196, kMaskRy = 218;

// The mask's openings for the eyes and the mouth, grown by `grow`. With `grow` > 0 the path
// is everything but the grown openings (even-odd), for clipping the dirt away from them.
void mask_holes(cairo_t* cr, double grow) {
    // The big rectangle counts once and an opening inside it twice, so even-odd keeps just the
    // outside. The fill rule stays changed for the caller, who needs it for the clip and has to
    // set it back.
    if (grow > 0) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, -1000, -1000, 2000, 2000);
    }
    // The openings must not overlap, or even-odd would turn the shared part solid again. With grow
    // = 8 the eyes' inner edges are still 18.5 from the middle line; they would meet at 26.5.
    for (double side : {-1.0, 1.0})
        ellipse(cr, side * 96.5, 0, 70 + grow, 60 + grow);
    ellipse(cr, 4, -151, 66 + grow, 34 + grow);
}

} // namespace

// Scatters brown smudges over the face. Three clips in a row, each narrowing the one before, limit
// them to the face, to the oval the masks cover and to the skin outside the eyes and mouth.
void draw_dirt(cairo_t* cr) {
    // on the face and under the masks only, however big a smudge near the edge is
    cairo_save(cr);
    face_path(cr);
    cairo_clip(cr);
    ellipse(cr, 0, kMaskCy, kMaskRx - 8, kMaskRy - 8);
    cairo_clip(cr);
    mask_holes(cr, 8);
    cairo_clip(cr);
    // mask_holes left the even-odd rule behind. The clip has already been made, so the smudges can
    // go back to the normal rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A fixed seed, so the dirt looks the same each time it is drawn.
    Rng rng(1234);
    // These are 26 attempts, not 26 smudges: those whose centre falls on an eye, on the mouth or
    // near the rim are skipped.
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(-190, 190), y = rng.range(-250, 160);
        bool on_eye = (std::abs(std::abs(x) - 96) < 70 && std::abs(y) < 58);
        bool on_mouth = std::abs(x) < 70 && std::abs(y + 151) < 35;
        // Turns the position into units of an ellipse 200 by 230 around y = -40, so a sum of
        // squares near 1 is its rim. The point (0, 160) gives about 0.76 and stays, while (190,
        // 160) gives about 1.66 and is dropped.
        double nx = x / 200, ny = (y + 40) / 230;
        if (on_eye || on_mouth || nx * nx + ny * ny > 0.95)
            continue;
        double r = rng.range(18, 42);
        ellipse(cr, x, y, r, r * rng.range(0.6, 1.0));
        fill_rgrad(cr, hex(0x8A6A4A, 0.55), hex(0x8A6A4A, 0.0), x, y, r);
        // The smudge is still the current path after its gradient fill. Without clearing it, the
        // darker speck would be filled along with the whole smudge.
        cairo_new_path(cr);
        if (i % 3 == 0) {
            ellipse(cr, x + r * 0.3, y - r * 0.2, r * 0.18, r * 0.18);
            set(cr, hex(0x6A4A30, 0.5));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Paints the cream with its bubbles in a group and then cuts it to shape in three steps:
// everything outside the face, a band along the outline, and the openings for eyes and mouth. The
// seed comes from the caller and decides where the bubbles lie.
void draw_face_mask(cairo_t* cr, Color light, Color deep, double lw, int seed) {
    // The cream covers the whole face up to just inside its outline, so both cheeks are under
    // it and the outline still shows around it.
    cairo_push_group(cr);
    face_path(cr);
    fill_rgrad(cr, lighter(light, 0.3), deep, -30, 40, 300);
    cairo_new_path(cr);
    Rng rng(static_cast<std::uint64_t>(seed));
    for (int i = 0; i < 48; ++i) {
        // Bubbles may stick out over the edge of the face; the cut below trims them.
        double x = rng.range(-195, 195), y = rng.range(-250, 170);
        ellipse(cr, x, y, rng.range(4, 10), rng.range(3, 7));
        set(cr, Color{1, 1, 1, 0.5});
        cairo_fill(cr);
    }
    // Rectangle and face together under the even-odd rule mean everything but the face, so the
    // erase removes what lies outside it.
    cairo_rectangle(cr, -1000, -1000, 2000, 2000);
    face_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    erase(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    face_path(cr);
    // Here the outline itself is cut, not its inside, so erase, which fills, cannot be used and
    // the operator is set by hand. The stroke is centred on the outline and takes 1.1 lw away from
    // the cream's edge.
    cairo_set_line_width(cr, lw * 2.2);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // With grow = 0 there is no rectangle, and the path is the openings themselves, ready to be
    // cut.
    mask_holes(cr, 0);
    erase(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Draws a dress for the doll, whose middle line is x = 396 and whose waist is at y = 650. A
// smaller hem_y means a longer skirt. The order is long sleeves, garment, pattern inside a clip,
// outline, then the parts that lie on top.
void draw_dress(cairo_t* cr, int n) {
    struct S {
        std::uint32_t c1, c2;
        double hem_y, hem_w;
        int sleeves; // 0 none, 1 puff, 2 straps, 3 long
        int pattern; // 0 none, 1 dots, 2 stripes, 3 stars, 4 hearts
        int tiers;
        bool sash, mermaid;
    };
    static const S k[10] = {{0xFFB7D5, 0xFF8CC0, 222, 185, 1, 0, 0, true, false},
                            {0xA8E6CF, 0x6FCFA8, 392, 112, 2, 1, 0, false, false},
                            {0xC9B6FF, 0x9A82F0, 205, 104, 0, 3, 0, false, true},
                            {0xFF8FA3, 0xFF6F88, 342, 138, 1, 0, 3, false, false},
                            {0xA0D8FF, 0x70B8F0, 370, 116, 1, 2, 0, false, false},
                            {0xFFE08A, 0xF5C04A, 400, 150, 0, 3, 2, false, false},
                            {0xFF8080, 0xE04A5A, 364, 122, 2, 4, 0, false, false},
                            {0xE0C3FC, 0xC3A0F0, 215, 148, 3, 0, 0, true, false},
                            {0x8EE3EF, 0x40C0D0, 327, 108, 0, 2, 0, true, false},
                            {0xFFB36B, 0xFF7A8A, 270, 165, 1, 0, 5, false, false}};
    const S& s = k[std::clamp(n, 1, 10) - 1];
    const double lw = 2.2, x = 396, waist = 650;
    // Dresses with puff or long sleeves reach up to 772, the others end at 758.
    const double top = s.sleeves == 1 || s.sleeves == 3 ? 772 : 758;
    Color c1 = hex(s.c1), c2 = hex(s.c2);
    // the whole garment as one path: bodice a little wider than the body at every height
    auto garment = [&] {
        // The path starts afresh because this is run twice, once for the fill and the clip and
        // once for the outline.
        cairo_new_path(cr);
        cairo_move_to(cr, x - 57, top);
        cairo_curve_to(cr, x - 30, top - 12, x + 30, top - 12, x + 57, top);
        cairo_curve_to(cr, x + 63, 736, x + 50, 690, x + 41, waist);
        if (s.mermaid) {
            // narrow to the knees, yet wider than the legs (by more than the photo view's shift)
            cairo_curve_to(cr, x + 50, 610, x + 56, 570, x + 55, 520);
            cairo_curve_to(cr, x + 55, 420, x + 53, 340, x + 56, 300);
            cairo_curve_to(cr, x + 66, 260, x + s.hem_w * 0.8, 230, x + s.hem_w, s.hem_y);
        } else {
            // The skirt widens mostly in its upper half: the second control point is already at 86
            // percent of the hem's width halfway down. For dress 1 that height is (650 + 222) / 2
            // = 436.
            cairo_curve_to(cr, x + 60, 600, x + s.hem_w * 0.86, (waist + s.hem_y) / 2, x + s.hem_w,
                           s.hem_y);
        }
        // The hem sags in the middle by about 15, since a curve covers only three quarters of the
        // way to control points 20 lower. Patterns and tiers have to reach below hem_y because of
        // this.
        cairo_curve_to(cr, x + s.hem_w * 0.5, s.hem_y - 20, x - s.hem_w * 0.5, s.hem_y - 20,
                       x - s.hem_w, s.hem_y);
        // The left side repeats the right one mirrored and in reverse order. A change to one side
        // needs the same change in the other.
        if (s.mermaid) {
            cairo_curve_to(cr, x - s.hem_w * 0.8, 230, x - 66, 260, x - 56, 300);
            cairo_curve_to(cr, x - 53, 340, x - 55, 420, x - 55, 520);
            cairo_curve_to(cr, x - 56, 570, x - 50, 610, x - 41, waist);
        } else {
            cairo_curve_to(cr, x - s.hem_w * 0.86, (waist + s.hem_y) / 2, x - 60, 600, x - 41,
                           waist);
        }
        cairo_curve_to(cr, x - 50, 690, x - 63, 736, x - 57, top);
        cairo_close_path(cr);
    };
    if (s.sleeves == 3)
        for (double side : {-1.0, 1.0})
            doll_sleeve(cr, side, c1);
    garment();
    // Tiered skirts start from a flat colour, since the tiers cover the skirt anyway; the others
    // get a gradient from top to hem.
    if (s.tiers > 0) {
        set(cr, c1);
        cairo_fill_preserve(cr);
    } else {
        fill_vgrad(cr, lighter(c1, 0.35), c2, top, s.hem_y);
    }
    // tiers and patterns inside the garment only; each of them starts a path of its own
    cairo_save(cr);
    // The clip takes over the garment path that the fill kept, and the path is gone afterwards.
    cairo_clip(cr);
    if (s.tiers > 0) {
        static const std::uint32_t rb[5] = {0xFF7A8A, 0xFFB36B, 0xFFE36B, 0x7FE08A, 0x6BB8FF};
        for (int i = 0; i < s.tiers; ++i) {
            // The lower edge of tier i. Dress 4 has its hem at 342 and three tiers, so the edges
            // are about 547, 445 and 342.
            double y = waist - (waist - s.hem_y) * (i + 1) / s.tiers;
            // Five tiers always mean the rainbow colours; other counts alternate between two
            // shades of the dress.
            Color tc = s.tiers == 5 ? hex(rb[i]) : (i % 2 ? c1 : lighter(c2, 0.2));
            // The rectangle goes 30 below its own edge. The next tier starts at that edge and
            // covers the extra, and on the last tier it fills the sagging hem.
            cairo_rectangle(cr, 150, y - 30, 500, (waist - s.hem_y) / s.tiers + 30);
            set(cr, tc);
            cairo_fill(cr);
            cairo_move_to(cr, 150, y);
            for (int j = 0; j <= 20; ++j)
                cairo_line_to(cr, 200 + j * 20, y + (j % 2 ? -6 : 6));
            set(cr, pal::plum);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    // One generator for the star pattern and the sparkles at the end. On dress 6 the sparkles
    // therefore depend on how many numbers the stars have used before them.
    Rng rng(static_cast<std::uint64_t>(n * 97));
    switch (s.pattern) {
    case 1:
        // Going down by 26 lowers y / 26 by exactly one, so its parity alternates and every second
        // row is shifted by half a step. Dress 2 starts at 758, row 29, shifted by 13, and the
        // next row at 732 is row 28, not shifted.
        for (double y = top; y > s.hem_y - 20; y -= 26)
            for (double px = 200 + (int(y / 26) % 2) * 13; px < 600; px += 26) {
                ellipse(cr, px, y, 5, 5);
                set(cr, Color{1, 1, 1, 0.9});
                cairo_fill(cr);
            }
        break;
    case 2:
        for (double y = top; y > s.hem_y - 20; y -= 30) {
            cairo_rectangle(cr, 150, y, 500, 12);
            set(cr, Color{1, 1, 1, 0.75});
            cairo_fill(cr);
        }
        break;
    case 3:
        // The stars are scattered over the rectangle around the dress. The clip cuts off what
        // falls outside the garment.
        for (int i = 0; i < 48; ++i) {
            up_star(cr, rng.range(x - s.hem_w, x + s.hem_w), rng.range(s.hem_y, top),
                    rng.range(5, 10));
            set(cr, n == 6 ? hex(0xFFFFFF, 0.95) : hex(0xFFF3B0, 0.95));
            cairo_fill(cr);
        }
        break;
    case 4:
        // The same staggering as for the dots, with rows 34 apart and a shift of 17.
        for (double y = top - 8; y > s.hem_y - 20; y -= 34)
            for (double px = 210 + (int(y / 34) % 2) * 17; px < 600; px += 34) {
                up_heart(cr, px, y, 14);
                set(cr, Color{1, 1, 1, 0.9});
                cairo_fill(cr);
            }
        break;
    default:
        break;
    }
    // a soft fold shadow down the skirt
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * 20, waist - 20);
        cairo_curve_to(cr, x + side * 30, (waist + s.hem_y) / 2, x + side * s.hem_w * 0.45,
                       s.hem_y + 40, x + side * s.hem_w * 0.5, s.hem_y - 10);
        cairo_set_source_rgba(cr, pal::plum.r, pal::plum.g, pal::plum.b, 0.12);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    // The clip has to end before the outline is drawn, or the outer half of the line would be cut
    // off.
    cairo_restore(cr);
    garment();
    outline(cr, lw);
    // Stripes and puff sleeves together occur only on dress 5, so this pair of values selects the
    // collar. Another dress with both would get one too.
    if (s.pattern == 2 && s.sleeves == 1) {
        // sailor collar
        cairo_move_to(cr, x - 50, top - 2);
        cairo_line_to(cr, x, 712);
        cairo_line_to(cr, x + 50, top - 2);
        cairo_line_to(cr, x + 28, top - 22);
        cairo_line_to(cr, x, 730);
        cairo_line_to(cr, x - 28, top - 22);
        cairo_close_path(cr);
        set(cr, pal::white);
        cairo_fill_preserve(cr);
        outline(cr, lw);
        bead(cr, x, 718, 7, hex(0xFF5C7A), 1.4);
    }
    // Puff sleeves are drawn after the garment, so they cover its shoulder corners. Each gets a
    // short curved crease near its lower edge.
    if (s.sleeves == 1)
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, x + side * 56, 756, 22, 19);
            fill_vgrad(cr, lighter(c1, 0.4), c1, 775, 737);
            outline(cr, lw);
            cairo_move_to(cr, x + side * 42, 744);
            cairo_curve_to(cr, x + side * 52, 740, x + side * 62, 740, x + side * 72, 746);
            outline(cr, lw * 0.6);
        }
    if (s.sleeves == 2)
        for (double side : {-1.0, 1.0}) {
            // The straps run from just inside the neckline to the shoulder. The plum stroke is 8
            // wide and the coloured one 4.5, which leaves a rim of 1.75 on each side.
            cairo_move_to(cr, x + side * 38, top - 4);
            cairo_line_to(cr, x + side * 40, 776);
            set(cr, pal::plum);
            cairo_set_line_width(cr, 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            set(cr, c2);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke(cr);
        }
    if (s.sash) {
        // The sash is 80 wide and so ends just inside the waist, which is 41 on each side. The
        // bow's two triangles meet in its middle, and the bead hides the joint.
        cairo_rectangle(cr, x - 40, waist - 8, 80, 16);
        set(cr, n == 8 ? hex(0xFFB7D5) : pal::white);
        cairo_fill_preserve(cr);
        outline(cr, 1.6);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, x, waist);
            cairo_line_to(cr, x + side * 22, waist + 13);
            cairo_line_to(cr, x + side * 22, waist - 13);
            cairo_close_path(cr);
            set(cr, n == 8 ? hex(0xFF8CC0) : hex(0xF0F0FF));
            cairo_fill_preserve(cr);
            outline(cr, 1.4);
        }
        bead(cr, x, waist, 5, n == 8 ? hex(0xFF5C9E) : hex(0xFFB7D5), 1.2);
    }
    if (n == 1 || n == 6) {
        // a sprinkle of sparkles on the party dresses
        for (int i = 0; i < 14; ++i) {
            up_star(cr, rng.range(x - s.hem_w * 0.6, x + s.hem_w * 0.6),
                    rng.range(s.hem_y + 20, 600), 4);
            set(cr, pal::white);
            cairo_fill(cr);
        }
    }
}

// Draws both shoes at fixed places below the doll's feet. Offsets multiplied by side mirror the
// left shoe from the right one, and a positive offset points to the outside.
void draw_shoes(cairo_t* cr, int n) {
    struct S {
        std::uint32_t c;
        int type; // 0 flat, 1 heel, 2 sneaker, 3 sandal, 4 boot, 5 mary jane
        std::uint32_t accent;
    };
    static const S k[10] = {{0xFFB7D5, 0, 0xFF5C9E}, {0xE8283C, 1, 0xFFFFFF},
                            {0xC9B6FF, 2, 0xFFFFFF}, {0xFFD45C, 3, 0xFF8FA3},
                            {0xFFFFFF, 4, 0xA0D8FF}, {0x4A8FE0, 5, 0xFFE36B},
                            {0x7FE0B0, 1, 0xFFFFFF}, {0xD8DEEA, 1, 0x8EE3EF},
                            {0xA0643C, 4, 0xFFD45C}, {0xFF8FA3, 2, 0x6BB8FF}};
    const S& s = k[std::clamp(n, 1, 10) - 1];
    Color c = hex(s.c), a = hex(s.accent);
    const double lw = 2.0;
    for (double side : {-1.0, 1.0}) {
        // the feet of the doll point a little outwards: heel inside, toe outside
        double fx = 396 + side * 36, fy = 156;
        if (s.type == 4) {
            // The boot's shaft and cuff come first, so that the foot part drawn later covers the
            // shaft's lower end.
            rounded_rect(cr, fx - side * 4 - 17, fy, 34, 58, 6);
            fill_vgrad(cr, lighter(c, 0.3), c, fy + 58, fy);
            outline(cr, lw);
            cairo_rectangle(cr, fx - side * 4 - 19, fy + 50, 38, 10);
            set(cr, a);
            cairo_fill_preserve(cr);
            outline(cr, lw * 0.8);
        }
        if (s.type == 1) {
            // The heel block hangs under the inner end of the shoe and is drawn before it, so the
            // sole hides its top.
            cairo_rectangle(cr, fx - side * 18 - 3, fy - 18, 6, 16);
            set(cr, darker(c, 0.2));
            cairo_fill_preserve(cr);
            outline(cr, lw);
        }
        // Only the points at the back use the lift. A heeled shoe rises by 8 there while its toe
        // stays on the ground.
        double lift = s.type == 1 ? 8 : 0;
        auto shoe = [&] {
            cairo_move_to(cr, fx - side * 24, fy + 2 + lift);
            cairo_curve_to(cr, fx - side * 24, fy + 16 + lift, fx + side * 10, fy + 16,
                           fx + side * 28, fy + 6);
            cairo_curve_to(cr, fx + side * 36, fy, fx + side * 30, fy - 12, fx + side * 16,
                           fy - 12);
            cairo_line_to(cr, fx - side * 18, fy - 10 + lift);
            cairo_curve_to(cr, fx - side * 25, fy - 9 + lift, fx - side * 26, fy - 4 + lift,
                           fx - side * 24, fy + 2 + lift);
            cairo_close_path(cr);
        };
        shoe();
        fill_vgrad(cr, lighter(c, 0.35), c, fy + 16, fy - 12);
        if (s.type == 2) {
            // a white rubber sole inside the shoe's own outline
            cairo_save(cr);
            cairo_clip(cr);
            // The sole's rectangle is larger than the shoe and relies on the clip for its shape.
            // Its top at fy - 5 is also the height of the line drawn across the shoe below.
            cairo_rectangle(cr, fx - 40, fy - 14, 80, 9);
            set(cr, pal::white);
            cairo_fill(cr);
            cairo_restore(cr);
            // The clip used up the path, so it is built again for the outline that all types
            // share.
            shoe();
        }
        outline(cr, lw);
        if (s.type == 2) {
            cairo_move_to(cr, fx - side * 24, fy - 5);
            cairo_line_to(cr, fx + side * 32, fy - 5);
            outline(cr, lw * 0.6);
            for (int i = 0; i < 3; ++i) {
                // Three slanted laces, 7 apart: they start at offsets -4, 3 and 10 and end 6
                // further out. One stroke draws them together.
                cairo_move_to(cr, fx + side * (i * 7 - 4), fy + 10);
                cairo_line_to(cr, fx + side * (i * 7 + 2), fy + 3);
            }
            set(cr, a);
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        if (s.type == 3) {
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, fx - side * 14 + side * i * 20, fy + 12);
                cairo_line_to(cr, fx - side * 4 + side * i * 20, fy - 8);
            }
            set(cr, a);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // Flat shoes and type 5 share the short strap across the top; together with the heels they
        // also get the bead near the toe.
        if (s.type == 5 || s.type == 0) {
            cairo_move_to(cr, fx - side * 10, fy + 14);
            cairo_line_to(cr, fx + side * 10, fy + 14);
            set(cr, a);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        }
        if (s.type == 0 || s.type == 1 || s.type == 5)
            bead(cr, fx + side * 14, fy + 7, 4.5, a, 1.2);
        if (n == 8) {
            up_star(cr, fx + side * 8, fy, 4);
            set(cr, pal::white);
            cairo_fill(cr);
        }
    }
}

// The bracelet goes around the wrist at x, y and is drawn as a flat ellipse, 16 by 6. Charms lie
// in front at the lower edge, so they are painted after the band.
void draw_bracelet(cairo_t* cr, int n, double x, double y) {
    n = std::clamp(n, 1, 10);
    const double lw = 1.4;
    static const std::uint32_t base[10] = {0xFFD45C, 0xFFF8F0, 0xFF7A8A, 0xFFB7D5, 0xFF5C9E,
                                           0xDDE3F0, 0xA8E6CF, 0xFFE36B, 0x8EE3EF, 0xC9B6FF};
    Color c = hex(base[n - 1]);
    // dy moves the ring up or down, which lets one item wear two of them. The plum stroke is 2
    // wider than the band and leaves a rim of 1 on each side.
    auto band = [&](double dy, Color bc, double thick) {
        ellipse(cr, x, y + dy, 16, 6);
        set(cr, pal::plum);
        cairo_set_line_width(cr, thick + 2);
        cairo_stroke_preserve(cr);
        set(cr, bc);
        cairo_set_line_width(cr, thick);
        cairo_stroke(cr);
    };
    switch (n) {
    case 2:
    case 3: {
        static const std::uint32_t rb[6] = {0xFF7A8A, 0xFFB36B, 0xFFE36B,
                                            0x7FE08A, 0x6BB8FF, 0xB58CFF};
        // Eight beads, 45 degrees apart, on an ellipse slightly smaller than the band's. Item 2
        // uses one colour; item 3 goes through six colours, so its last two beads repeat the first
        // two.
        for (int i = 0; i < 8; ++i) {
            double a = i * 2 * M_PI / 8;
            bead(cr, x + std::cos(a) * 15, y + std::sin(a) * 5.5, 3.6, n == 2 ? c : hex(rb[i % 6]),
                 0.9);
        }
        break;
    }
    case 4:
        band(0, pal::gold, 2.5);
        heart_path(cr, x, y - 10, 10, true);
        set(cr, pal::hot_pink);
        cairo_fill_preserve(cr);
        outline(cr, 1);
        break;
    case 5:
        band(0, c, 5);
        ellipse(cr, x + 10, y - 2, 5, 4);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, 1);
        break;
    case 6:
        band(0, c, 3);
        for (int i = -1; i <= 1; ++i)
            gem(cr, x + i * 9, y - 5, 3.6, hex(0x8E7CFF), 0.8);
        break;
    case 7:
        band(0, hex(0x6FCF97), 2);
        for (int i = -1; i <= 1; ++i)
            flower(cr, x + i * 10, y - 4, 5, hex(0xFFB7D5), 0.6);
        break;
    case 8:
        band(0, pal::gold, 2);
        for (int i = -1; i <= 1; ++i) {
            star_path(cr, x + i * 10, y - 9, 5, 2.2, 5, M_PI);
            set(cr, pal::lemon);
            cairo_fill_preserve(cr);
            outline(cr, 0.8);
        }
        break;
    case 9:
        // Two thin rings, 3 above and 3 below the wrist's centre.
        band(3, hex(0xA8E6CF), 3);
        band(-3, hex(0xC9B6FF), 3);
        break;
    case 10:
        band(0, hex(0xE8EEF8), 7);
        gem(cr, x, y - 5, 5, hex(0x8EE3EF), 1);
        break;
    // After the clamp only item 1 gets here, the plain bangle in its own base colour.
    default:
        band(0, c, 4);
        break;
    }
    (void)lw;
}

} // namespace assetgen
