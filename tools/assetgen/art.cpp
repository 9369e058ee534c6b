/*
 * Draws small pictograms with cairo, picked by an enum value and sized by one number. draw_icon
 * holds one switch in which a case lays down a path around (cx, cy), in fractions of s, then
 * paints it and goes on to the next part, so later parts cover earlier ones. The current path of
 * cr is the state the helpers share: arrow leaves one for white_shape, which fills it and passes
 * it on to outline. Cases that show a wearable item go through item_at instead, which scales a
 * drawing function made for larger figures down to the icon.
 */
#include "art.h"

#include "figure.h"
#include "items.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Paints whatever path is current on cr, so the caller must have built the shape first.
void white_shape(cairo_t* cr, double lw) {
    set(cr, pal::white);
    // The fill has to keep the path, because outline is given no shape of its own and works on the
    // one left here.
    cairo_fill_preserve(cr);
    outline(cr, lw);
}

// The arrow is modelled pointing right and then turned. With s = 100 the shaft runs from x = -32
// to 2 and is 24 thick, and the head runs from 2 to its tip at 36 and is 60 wide. With y pointing
// down, a positive angle turns it clockwise on the screen.
void arrow(cairo_t* cr, double cx, double cy, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -s * 0.32, -s * 0.12);
    cairo_line_to(cr, s * 0.02, -s * 0.12);
    cairo_line_to(cr, s * 0.02, -s * 0.3);
    cairo_line_to(cr, s * 0.36, 0);
    cairo_line_to(cr, s * 0.02, s * 0.3);
    cairo_line_to(cr, s * 0.02, s * 0.12);
    cairo_line_to(cr, -s * 0.32, s * 0.12);
    cairo_close_path(cr);
    // Cairo transforms points as they are added and does not keep the path in the saved state, so
    // the turned arrow survives this restore and is painted with the caller's own transform.
    cairo_restore(cr);
    white_shape(cr, s * 0.05);
}

// Draws a y-up item drawing centred on (cx, cy) at scale k.
void item_at(cairo_t* cr, double cx, double cy, double k, const std::function<void()>& body) {
    local(cr, cx, cy, k, true, body);
}

} // namespace

// The point (cx, cy) is the middle of the icon and y grows downwards, so cy - s * 0.3 lies above
// it. Colours and line widths set along the way stay on cr after the return, since most cases do
// no save of their own.
void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double s) {
    // Outlines scale with the icon but do not go below 2: s = 200 gives 10, while any s up to 40
    // gives 2.
    double lw = std::max(2.0, s * 0.05);
    // There is no default, so an Icon value added without a case here draws nothing.
    switch (icon) {
    case Icon::play:
        cairo_move_to(cr, cx - s * 0.2, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.32, cy);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
        cairo_close_path(cr);
        white_shape(cr, lw);
        break;
    case Icon::home:
        cairo_move_to(cr, cx, cy - s * 0.33);
        cairo_line_to(cr, cx + s * 0.33, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.22, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.28);
        cairo_line_to(cr, cx + s * 0.07, cy + s * 0.28);
        cairo_line_to(cr, cx + s * 0.07, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.07, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.07, cy + s * 0.28);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.28);
        cairo_line_to(cr, cx - s * 0.22, cy - s * 0.02);
        cairo_line_to(cr, cx - s * 0.33, cy - s * 0.02);
        cairo_close_path(cr);
        white_shape(cr, lw);
        break;
    case Icon::next:
        arrow(cr, cx, cy, s, 0);
        break;
    case Icon::prev:
        arrow(cr, cx, cy, s, M_PI);
        break;
    case Icon::up:
        // A quarter turn anticlockwise, which points the arrow up because y grows downwards.
        arrow(cr, cx, cy, s, -M_PI / 2);
        break;
    case Icon::down:
        arrow(cr, cx, cy, s, M_PI / 2);
        break;
    // The braces keep teeth local to this case; without them the later case labels would jump past
    // its initialisation, which C++ rejects.
    case Icon::gear: {
        // cairo_arc draws a line from the current point to the start of its arc, so a leftover
        // point would be tied to the first tooth.
        cairo_new_path(cr);
        int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            // Sixteen arcs of 22.5 degrees alternate between the outer and the inner radius. Arc 0
            // covers 0 to 22.5 degrees at s * 0.34 and arc 1 continues to 45 degrees at s * 0.26;
            // the joining lines that cairo adds become the sides of the teeth.
            double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
            double r = (i % 2 == 0) ? s * 0.34 : s * 0.26;
            cairo_arc(cr, cx, cy, r, a0, a1);
        }
        cairo_close_path(cr);
        white_shape(cr, lw);
        ellipse(cr, cx, cy, s * 0.1, s * 0.1);
        set(cr, pal::plum);
        cairo_fill(cr);
        break;
    }
    case Icon::menu:
        for (int i = -1; i <= 1; ++i) {
            // With s = 100 the bars are 12 high and 18 apart from centre to centre, which leaves
            // gaps of 6 before the outlines.
            rounded_rect(cr, cx - s * 0.28, cy + i * s * 0.18 - s * 0.06, s * 0.56, s * 0.12,
                         s * 0.06);
            white_shape(cr, lw * 0.8);
        }
        break;
    // Both sound icons share the loudspeaker; only what stands to the right of it differs.
    case Icon::sound_on:
    case Icon::sound_off:
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
        cairo_line_to(cr, cx - s * 0.15, cy - s * 0.1);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.28);
        cairo_line_to(cr, cx - s * 0.15, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.1);
        cairo_close_path(cr);
        white_shape(cr, lw);
        if (icon == Icon::sound_on) {
            for (int i = 1; i <= 2; ++i) {
                // The two waves have radii of s * 0.16 and s * 0.29, and the angles from -0.8 to
                // 0.8 radians open them to the right.
                cairo_arc(cr, cx + s * 0.05, cy, s * 0.13 * i + s * 0.03, -0.8, 0.8);
                set(cr, pal::plum);
                cairo_set_line_width(cr, lw * 2.4);
                // The wide plum stroke keeps the path so that a narrower white one can run along
                // it. With lw = 5 the widths are 12 and 5.5, leaving a plum rim of 3.25 on either
                // side.
                cairo_stroke_preserve(cr);
                set(cr, pal::white);
                cairo_set_line_width(cr, lw * 1.1);
                // This stroke clears the path, so the next arc starts afresh and is not joined to
                // this one by a line.
                cairo_stroke(cr);
            }
        } else {
            cairo_move_to(cr, cx + s * 0.14, cy - s * 0.12);
            cairo_line_to(cr, cx + s * 0.34, cy + s * 0.12);
            // A second move_to starts a separate line, so both bars of the cross are stroked
            // together and no rim cuts through the crossing.
            cairo_move_to(cr, cx + s * 0.34, cy - s * 0.12);
            cairo_line_to(cr, cx + s * 0.14, cy + s * 0.12);
            set(cr, pal::plum);
            cairo_set_line_width(cr, lw * 2.6);
            cairo_stroke_preserve(cr);
            set(cr, hex(0xFF5C7A));
            cairo_set_line_width(cr, lw * 1.2);
            cairo_stroke(cr);
        }
        break;
    case Icon::share:
        // The links start at the left-hand dot and are drawn before the dots, which then cover
        // their ends. The first pair is that dot itself, so its link has no length; the same three
        // offsets place the dots in the loop below.
        for (auto [dx, dy] : {std::pair{-0.2, 0.0}, std::pair{0.2, -0.2}, std::pair{0.2, 0.2}}) {
            cairo_move_to(cr, cx - s * 0.2, cy);
            cairo_line_to(cr, cx + dx * s, cy + dy * s);
        }
        set(cr, pal::plum);
        cairo_set_line_width(cr, lw * 2.6);
        cairo_stroke_preserve(cr);
        set(cr, pal::white);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
        for (auto [dx, dy] : {std::pair{-0.2, 0.0}, std::pair{0.2, -0.2}, std::pair{0.2, 0.2}}) {
            ellipse(cr, cx + dx * s, cy + dy * s, s * 0.09, s * 0.09);
            white_shape(cr, lw);
        }
        break;
    case Icon::more:
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient picks the row: i = 2 gives left and
            // lower.
            double x = cx + (i % 2 ? 0.15 : -0.15) * s, y = cy + (i / 2 ? 0.15 : -0.15) * s;
            rounded_rect(cr, x - s * 0.11, y - s * 0.11, s * 0.22, s * 0.22, s * 0.05);
            white_shape(cr, lw);
        }
        break;
    case Icon::rate:
        star_path(cr, cx, cy + s * 0.02, s * 0.36, s * 0.16, 5);
        set(cr, pal::lemon);
        cairo_fill_preserve(cr);
        outline(cr, lw);
        break;
    case Icon::camera:
        rounded_rect(cr, cx - s * 0.34, cy - s * 0.18, s * 0.68, s * 0.44, s * 0.08);
        white_shape(cr, lw);
        // The top piece reaches down to cy - s * 0.16, just past the body's upper edge at cy - s *
        // 0.18, so the two join without a gap.
        rounded_rect(cr, cx - s * 0.12, cy - s * 0.28, s * 0.24, s * 0.12, s * 0.03);
        white_shape(cr, lw);
        ellipse(cr, cx, cy + s * 0.04, s * 0.15, s * 0.15);
        set(cr, hex(0x8EC8FF));
        cairo_fill_preserve(cr);
        outline(cr, lw);
        ellipse(cr, cx - s * 0.04, cy, s * 0.04, s * 0.04);
        set(cr, pal::white);
        cairo_fill(cr);
        break;
    case Icon::picture:
        rounded_rect(cr, cx - s * 0.32, cy - s * 0.26, s * 0.64, s * 0.52, s * 0.06);
        white_shape(cr, lw);
        cairo_move_to(cr, cx - s * 0.26, cy + s * 0.2);
        cairo_line_to(cr, cx - s * 0.08, cy - s * 0.04);
        cairo_line_to(cr, cx + s * 0.04, cy + s * 0.08);
        cairo_line_to(cr, cx + s * 0.14, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.26, cy + s * 0.2);
        cairo_close_path(cr);
        set(cr, hex(0x7FD8A0));
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.7);
        ellipse(cr, cx + s * 0.14, cy - s * 0.13, s * 0.06, s * 0.06);
        set(cr, pal::gold);
        cairo_fill(cr);
        break;
    case Icon::close:
        for (double a : {M_PI / 4, -M_PI / 4}) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            rounded_rect(cr, -s * 0.32, -s * 0.08, s * 0.64, s * 0.16, s * 0.08);
            // The bar's points are already turned, so the transform can go before painting; the
            // second bar is then painted over the first.
            cairo_restore(cr);
            white_shape(cr, lw);
        }
        break;
    case Icon::video:
        rounded_rect(cr, cx - s * 0.34, cy - s * 0.2, s * 0.48, s * 0.4, s * 0.08);
        white_shape(cr, lw);
        cairo_move_to(cr, cx + s * 0.16, cy - s * 0.04);
        cairo_line_to(cr, cx + s * 0.34, cy - s * 0.16);
        cairo_line_to(cr, cx + s * 0.34, cy + s * 0.16);
        cairo_line_to(cr, cx + s * 0.16, cy + s * 0.04);
        cairo_close_path(cr);
        white_shape(cr, lw);
        cairo_move_to(cr, cx - s * 0.16, cy - s * 0.1);
        cairo_line_to(cr, cx - s * 0.0, cy);
        cairo_line_to(cr, cx - s * 0.16, cy + s * 0.1);
        cairo_close_path(cr);
        set(cr, hex(0xFF5C7A));
        cairo_fill(cr);
        break;
    case Icon::book:
        // The factor side mirrors the x offsets, so one outline serves both pages, and they meet
        // at the spine where x is cx.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx, cy - s * 0.2);
            cairo_curve_to(cr, cx + side * s * 0.12, cy - s * 0.28, cx + side * s * 0.26,
                           cy - s * 0.26, cx + side * s * 0.34, cy - s * 0.22);
            cairo_line_to(cr, cx + side * s * 0.34, cy + s * 0.26);
            cairo_curve_to(cr, cx + side * s * 0.26, cy + s * 0.22, cx + side * s * 0.12,
                           cy + s * 0.22, cx, cy + s * 0.28);
            cairo_close_path(cr);
            white_shape(cr, lw);
        }
        break;
    case Icon::check:
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.22);
        cairo_line_to(cr, cx + s * 0.32, cy - s * 0.2);
        set(cr, pal::plum);
        cairo_set_line_width(cr, s * 0.2);
        // A round cap and join soften the ends and the corner of the tick. The plum and white
        // strokes must use the same ones for the rim to stay even, here s * 0.045 wide.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        set(cr, pal::white);
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke(cr);
        break;
    case Icon::letter_f:
        text(cr, "f", cx, cy + s * 0.02, s * 0.75, pal::white, lw * 1.6);
        break;
    case Icon::bird:
        ellipse(cr, cx, cy + s * 0.04, s * 0.26, s * 0.2);
        white_shape(cr, lw);
        ellipse(cr, cx + s * 0.2, cy - s * 0.14, s * 0.12, s * 0.12);
        white_shape(cr, lw);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.16);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.12);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.08);
        set(cr, pal::gold);
        // The beak is left open, as cairo closes a subpath by itself when filling it.
        cairo_fill(cr);
        cairo_move_to(cr, cx - s * 0.1, cy);
        cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.25, cx - s * 0.35, cy - s * 0.2, cx - s * 0.36,
                       cy - s * 0.12);
        cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.05, cx - s * 0.1, cy + s * 0.08, cx - s * 0.1,
                       cy);
        white_shape(cr, lw * 0.8);
        ellipse(cr, cx + s * 0.22, cy - s * 0.16, s * 0.025, s * 0.025);
        set(cr, pal::plum);
        cairo_fill(cr);
        break;
    case Icon::lens:
        ellipse(cr, cx, cy, s * 0.36, s * 0.22);
        white_shape(cr, lw);
        // At scale s / 300 a length of 60 in the item's units comes out as s * 0.2, which fits
        // inside the white ellipse with its half height of s * 0.22.
        item_at(cr, cx, cy, s / 300, [&] { draw_eye_ball(cr, 0, 0, 60, 1, 8); });
        break;
    case Icon::lash:
        item_at(cr, cx, cy + s * 0.08, s / 260, [&] {
            ellipse(cr, 0, 0, 60, 52);
            set(cr, pal::white);
            cairo_fill_preserve(cr);
            outline(cr, 8);
            draw_eye_ball(cr, 0, -4, 38, 0, 8);
            // The shift comes after the eyeball, so it moves the lashes alone. Its 96.5 and the
            // ellipse's 60 and 52 are passed again to draw_lashes, so change them together.
            cairo_translate(cr, 96.5, 0);
            draw_lashes(cr, 6, 96.5, 60, 52, 8);
        });
        // This part is outside item_at, back in the icon's own coordinates with y pointing down.
        rounded_rect(cr, cx + s * 0.16, cy - s * 0.4, s * 0.12, s * 0.34, s * 0.05);
        set(cr, hex(0x8E6CE8));
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.8);
        break;
    case Icon::shadow: {
        rounded_rect(cr, cx - s * 0.38, cy - s * 0.26, s * 0.76, s * 0.52, s * 0.1);
        set(cr, hex(0xFFF3F8));
        cairo_fill_preserve(cr);
        outline(cr, lw);
        static const std::uint32_t c[6] = {0xFF8CC0, 0xB58CFF, 0x6FCFA8,
                                           0x6BB8FF, 0xFFB36B, 0xE0B0FF};
        for (int i = 0; i < 6; ++i) {
            // Three columns by two rows: i = 4 gives the middle column and the lower row, at (cx,
            // cy + s * 0.11), in the fifth colour of the table.
            ellipse(cr, cx + (i % 3 - 1) * s * 0.24, cy + (i / 3 ? 0.11 : -0.11) * s, s * 0.09,
                    s * 0.09);
            set(cr, hex(c[i]));
            cairo_fill_preserve(cr);
            outline(cr, lw * 0.6);
        }
        break;
    }
    case Icon::comb:
        rounded_rect(cr, cx - s * 0.36, cy - s * 0.2, s * 0.72, s * 0.14, s * 0.06);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, lw);
        for (int i = 0; i < 9; ++i) {
            // The nine teeth start at cy - s * 0.08, slightly above the lower edge of the comb's
            // back at cy - s * 0.06, so they grow out of it.
            rounded_rect(cr, cx - s * 0.32 + i * s * 0.08, cy - s * 0.08, s * 0.04, s * 0.3,
                         s * 0.02);
            set(cr, hex(0xFF8CC0));
            cairo_fill_preserve(cr);
            outline(cr, lw * 0.5);
        }
        break;
    case Icon::lipstick:
        rounded_rect(cr, cx - s * 0.13, cy, s * 0.26, s * 0.34, s * 0.04);
        set(cr, pal::gold);
        cairo_fill_preserve(cr);
        outline(cr, lw);
        cairo_move_to(cr, cx - s * 0.09, cy);
        cairo_line_to(cr, cx - s * 0.09, cy - s * 0.22);
        cairo_line_to(cr, cx + s * 0.09, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.09, cy);
        cairo_close_path(cr);
        set(cr, hex(0xE8306A));
        cairo_fill_preserve(cr);
        outline(cr, lw);
        break;
    case Icon::blusher:
        ellipse(cr, cx - s * 0.06, cy + s * 0.1, s * 0.3, s * 0.24);
        set(cr, hex(0xFFF3F8));
        cairo_fill_preserve(cr);
        outline(cr, lw);
        ellipse(cr, cx - s * 0.06, cy + s * 0.1, s * 0.22, s * 0.16);
        set(cr, hex(0xFF9EB5));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + s * 0.2, cy - s * 0.16);
        // The brush is built upright around its own origin and leans about 40 degrees to the
        // right, which puts the centre of its tip near (cx + s * 0.41, cy - s * 0.4).
        cairo_rotate(cr, 0.7);
        rounded_rect(cr, -s * 0.05, -s * 0.28, s * 0.1, s * 0.34, s * 0.04);
        set(cr, hex(0xA0643C));
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.8);
        ellipse(cr, 0, -s * 0.32, s * 0.1, s * 0.1);
        set(cr, hex(0xFFD0E0));
        cairo_fill_preserve(cr);
        outline(cr, lw * 0.8);
        cairo_restore(cr);
        break;
    case Icon::earring:
        item_at(cr, cx, cy - s * 0.25, s / 90, [&] { draw_earring(cr, 5, 0, 0, 1.0, 3); });
        break;
    case Icon::necklace:
        item_at(cr, cx, cy - s * 0.1, s / 220, [&] { draw_necklace(cr, 2, 0, 30, 1.0, 6); });
        break;
    case Icon::dress:
        item_at(cr, cx, cy, s / 700, [&] {
            // Brings the point (396, 520) of the dress drawing to the middle of the icon. The
            // scale of s / 700 makes 700 of its units span s.
            cairo_translate(cr, -396, -520);
            draw_dress(cr, 1);
        });
        break;
    case Icon::bracelet:
        item_at(cr, cx, cy, s / 45, [&] { draw_bracelet(cr, 6, 0, 0); });
        break;
    case Icon::shoe:
        cairo_save(cr);
        // At s / 80 only 80 units of the shoe drawing span the icon, so the clip cuts off what
        // falls outside the s by s square.
        cairo_rectangle(cr, cx - s * 0.5, cy - s * 0.5, s, s);
        cairo_clip(cr);
        item_at(cr, cx, cy, s / 80, [&] {
            cairo_translate(cr, -432, -156);
            draw_shoes(cr, 2);
        });
        // A clip can only be narrowed, so the saved state has to be restored, or later drawing on
        // cr would stay confined to this square.
        cairo_restore(cr);
        break;
    }
}

} // namespace assetgen
