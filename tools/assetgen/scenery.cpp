// Backgrounds, spa tools, panels and the title pieces.
#include "art.h"

#include "figure.h"
#include "items.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Scatters soft discs whose centres lie on the canvas, so some run over the edge. The same seed,
// count and size give the same picture.
void bokeh(cairo_t* cr, int w, int h, std::uint64_t seed, int count, Color c) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Position, radius and alpha are drawn from one stream in a fixed order. Adding or moving
        // a draw changes every later disc.
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(10, 60);
        ellipse(cr, x, y, r, r);
        Color a = c, b = c;
        a.a = rng.range(0.15, 0.35);
        // The rim keeps the hue and loses only its alpha, so the disc fades out without a dark or
        // grey edge.
        b.a = 0;
        fill_rgrad(cr, a, b, x, y, r);
        // fill_rgrad leaves its path in place. Without this, the next disc would be added to the
        // old ones and all would be filled again.
        cairo_new_path(cr);
    }
}

// Four-tipped stars of 5 to 14 units, placed from the seed. Callers pass a smaller h to keep them
// in the sky: with 700, no star reaches below 714.
void sparkles(cairo_t* cr, int w, int h, std::uint64_t seed, int count, Color c) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(5, 14);
        star_path(cr, x, y, r, r * 0.35, 4);
        set(cr, c);
        cairo_fill(cr);
    }
}

void cloud(cairo_t* cr, double x, double y, double s) {
    for (auto [dx, dy, r] :
         {std::tuple{-0.6, 0.1, 0.45}, std::tuple{0.0, -0.15, 0.6}, std::tuple{0.6, 0.1, 0.45},
          std::tuple{0.25, 0.15, 0.45}, std::tuple{-0.25, 0.15, 0.45}})
        ellipse(cr, x + dx * s, y + dy * s, r * s, r * s);
    set(cr, Color{1, 1, 1, 0.85});
    // The five puffs are filled as a single path, so their overlaps don't show as brighter patches
    // at 0.85 alpha. The cloud reaches 1.05 s to either side, about 95 units for s at 90.
    cairo_fill(cr);
}

// The gradient spans the rectangle's own height, so the two colours land exactly on its top and
// bottom edges, wherever it stands.
void vgrad_rect(cairo_t* cr, double x, double y, double w, double h, Color top, Color bottom) {
    cairo_rectangle(cr, x, y, w, h);
    fill_vgrad(cr, top, bottom, y, y + h);
    cairo_new_path(cr);
}

// Covers everything from y down to the canvas's bottom with an opaque band. What is drawn before
// it is hidden there, and what must stand on the floor has to come after it.
void floor_band(cairo_t* cr, int w, int h, double y, Color c) {
    vgrad_rect(cr, 0, y, w, h - y, lighter(c, 0.3), c);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    set(cr, Color{pal::plum.r, pal::plum.g, pal::plum.b, 0.35});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Here x is the curtain's left edge on both sides of the stage, and the flag picks the edge it is
// gathered to. The free edge sweeps from the top corner to the gathered edge at 0.62 h.
void curtain(cairo_t* cr, double x, double w, double h, Color c, bool left) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + w, 0);
    // The gathering point, mirrored for the two sides: for a width of 200 it lies 70 from the left
    // edge or 130 from it, which is 70 from the right one.
    double tx = left ? x + w * 0.35 : x + w * 0.65;
    cairo_curve_to(cr, x + w * (left ? 0.9 : 0.1), h * 0.3, tx, h * 0.45, left ? x : x + w,
                   h * 0.62);
    cairo_line_to(cr, left ? x : x + w, 0);
    cairo_close_path(cr);
    fill_vgrad(cr, lighter(c, 0.2), darker(c, 0.1), 0, h * 0.6);
    outline(cr, 4);
    // Three folds start at the quarter points of the top edge and all end at the gathering point.
    // The bend is multiplied by i, so for a width of 200 they lean 20, 40 and 60 units towards the
    // gathered side.
    for (int i = 1; i < 4; ++i) {
        double fx = x + w * i / 4.0;
        cairo_move_to(cr, fx, 0);
        cairo_curve_to(cr, fx, h * 0.2, fx + (left ? -w * 0.1 : w * 0.1) * i, h * 0.35, tx,
                       h * 0.45);
        set(cr, Color{1, 1, 1, 0.25});
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

// Paints from back to front: a gold frame 30 units wider than the glass, the glass over it, then
// the bulbs over the frame.
void bulb_mirror(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx + 30, ry + 30);
    fill_vgrad(cr, hex(0xFFE9A8), hex(0xF0C060), cy - ry, cy + ry);
    outline(cr, 5);
    ellipse(cr, cx, cy, rx, ry);
    fill_rgrad(cr, hex(0xFFFFFF), hex(0xDDEFFF), cx - rx * 0.3, cy - ry * 0.3, rx * 1.3);
    outline(cr, 4);
    for (int i = 0; i < 18; ++i) {
        // Eighteen bulbs stand every 20 degrees of the angle along the frame's outer rim. The
        // radii must use the same 30 as the frame, or the bulbs come off it.
        double a = i * 2 * M_PI / 18;
        double x = cx + std::cos(a) * (rx + 30), y = cy + std::sin(a) * (ry + 30);
        ellipse(cr, x, y, 13, 13);
        fill_rgrad(cr, hex(0xFFFFFF), hex(0xFFF0A0), x - 3, y - 3, 14);
        outline(cr, 3);
    }
}

// Lays a checkerboard from the top left corner. A row or column is drawn as long as its start is
// inside, so the last one can run past w or h, and the caller has to cover the excess.
void tiles(cairo_t* cr, int w, double h, Color a, Color b, double size) {
    for (int j = 0; j * size < h; ++j)
        for (int i = 0; i * size < w; ++i) {
            // Each tile is inset 3 units on every side, which leaves 6 unit joints: a size of 96
            // gives tiles of 90.
            rounded_rect(cr, i * size + 3, j * size + 3, size - 6, size - 6, 8);
            set(cr, (i + j) % 2 ? a : b);
            cairo_fill(cr);
        }
}

void plant(cairo_t* cr, double x, double y, double s) {
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Five leaves fan out from -0.7 to 0.7 radians, about 40 degrees to each side, and all
        // turn about their foot at (x, y).
        cairo_rotate(cr, i * 0.35);
        ellipse(cr, 0, -s * 0.5, s * 0.14, s * 0.5);
        // The path survives cairo_restore because it isn't part of the saved state. The leaf is
        // therefore filled and outlined in its turned position, with the transform already undone.
        cairo_restore(cr);
        set(cr, hex(0x7FD89A));
        cairo_fill_preserve(cr);
        outline(cr, 3);
    }
    // The pot comes last and starts 5 units above the leaves' foot, so it hides where they meet.
    rounded_rect(cr, x - s * 0.3, y - 5, s * 0.6, s * 0.5, 10);
    set(cr, hex(0xFFB7D5));
    cairo_fill_preserve(cr);
    outline(cr, 4);
}

// y is the ground line and s the width of the front wall. For s at 160 the middle tower is 192
// high and its roof adds 64, so the castle reaches 256 above y.
void castle(cairo_t* cr, double x, double y, double s, Color c) {
    for (int i = -1; i <= 1; ++i) {
        double tx = x + i * s * 0.55, th = i == 0 ? s * 1.2 : s * 0.85;
        cairo_rectangle(cr, tx - s * 0.18, y - th, s * 0.36, th);
        set(cr, c);
        cairo_fill_preserve(cr);
        outline(cr, 4);
        cairo_move_to(cr, tx - s * 0.24, y - th);
        cairo_line_to(cr, tx, y - th - s * 0.4);
        cairo_line_to(cr, tx + s * 0.24, y - th);
        cairo_close_path(cr);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, 4);
    }
    // The wall is painted after the towers and covers their lower parts. The gate is painted after
    // the wall for the same reason.
    cairo_rectangle(cr, x - s * 0.5, y - s * 0.6, s, s * 0.6);
    set(cr, c);
    cairo_fill_preserve(cr);
    outline(cr, 4);
    // With y down, the arc from pi to 2 pi is the upper half circle and ends on the right. The
    // lines then run down to the ground and back to the left, which makes an arched gate.
    cairo_arc(cr, x, y - s * 0.2, s * 0.14, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + s * 0.14, y);
    cairo_line_to(cr, x - s * 0.14, y);
    cairo_close_path(cr);
    set(cr, hex(0xB58CFF));
    cairo_fill_preserve(cr);
    outline(cr, 3);
}

} // namespace

// Each scene begins with an opaque gradient over the whole canvas and then paints from back to
// front, so the order of calls decides what covers what. Many positions are absolute: the dress
// stage is centred at x 396, the middle of a canvas 792 wide. Each bokeh and sparkle call has its
// own seed, so changing one leaves the others as they are.
void draw_background(cairo_t* cr, int w, int h, Scene scene) {
    switch (scene) {
    case Scene::title:
        vgrad_rect(cr, 0, 0, w, h, hex(0xFFD6EC), hex(0xD9C8FF));
        bokeh(cr, w, h, 11, 40, pal::white);
        cloud(cr, 130, 260, 90);
        cloud(cr, 620, 420, 70);
        castle(cr, 560, 700, 160, hex(0xFFF3FA));
        floor_band(cr, w, h, 760, hex(0xB8EBC8));
        for (int i = 0; i < 14; ++i) {
            // i % 3 puts the hearts in three rows, at y 800, 860 and 920, all below the edge of
            // the meadow at 760.
            double x = 30 + i * 55, y = 800 + (i % 3) * 60;
            heart_path(cr, x, y, 26);
            set(cr, Color{1, 0.55, 0.75, 0.7});
            cairo_fill(cr);
        }
        sparkles(cr, w, 700, 12, 30, Color{1, 1, 1, 0.9});
        break;
    case Scene::chooser:
        vgrad_rect(cr, 0, 0, w, h, hex(0xC8F0FF), hex(0xFFE0F0));
        bokeh(cr, w, h, 21, 50, pal::white);
        // A cloud of size 80 is about 168 wide and the step is 120, so neighbours overlap into one
        // bank that rises and falls by 40.
        for (int i = 0; i < 7; ++i)
            cloud(cr, 60 + i * 120, 960 + (i % 2) * 40, 80);
        sparkles(cr, w, h, 22, 40, Color{1, 1, 1, 0.9});
        break;
    case Scene::spa:
        vgrad_rect(cr, 0, 0, w, h, hex(0xD8F6F2), hex(0xB8E8F0));
        tiles(cr, w, h * 0.75, hex(0xE6FBF8), hex(0xCDEFF0), 96);
        // Painted after the tiles, so it also hides the part of their last row that runs below
        // 0.75 h.
        floor_band(cr, w, h, h * 0.75, hex(0xA0D8E0));
        plant(cr, 70, 700, 140);
        plant(cr, 700, 720, 120);
        bokeh(cr, w, h, 31, 30, pal::white);
        for (int i = 0; i < 18; ++i) {
            // Each bubble gets its own generator, seeded by its index. Changing the number of
            // bubbles therefore doesn't move the ones that stay.
            Rng rng(static_cast<std::uint64_t>(i + 300));
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(10, 26);
            ellipse(cr, x, y, r, r);
            set(cr, Color{1, 1, 1, 0.25});
            cairo_fill_preserve(cr);
            set(cr, Color{1, 1, 1, 0.7});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        break;
    case Scene::makeup:
        vgrad_rect(cr, 0, 0, w, h, hex(0xFFE3EF), hex(0xF4D2FF));
        for (int i = 0; i < 12; ++i) {
            // Stripes of 32 with gaps of 32. Twelve of them reach x 736, so a much wider canvas
            // needs more.
            cairo_rectangle(cr, i * 64, 0, 32, h);
            set(cr, Color{1, 1, 1, 0.18});
            cairo_fill(cr);
        }
        bulb_mirror(cr, 370, 390, 300, 360);
        floor_band(cr, w, h, 880, hex(0xE8B8D8));
        sparkles(cr, w, h, 41, 25, Color{1, 1, 1, 0.9});
        break;
    case Scene::dress:
        vgrad_rect(cr, 0, 0, w, h, hex(0xEADCFF), hex(0xFFD8EA));
        // the stage under the doll's feet, where the screens' squash and stretch put it
        floor_band(cr, w, h, 770, hex(0xF0C8E0));
        ellipse(cr, 396, 812, 250, 46);
        set(cr, Color{1, 1, 1, 0.5});
        cairo_fill(cr);
        curtain(cr, 0, 200, h, hex(0xFF9EC7), true);
        // The right curtain is the mirror image of the left one, with its left edge given as w -
        // 200.
        curtain(cr, w - 200, 200, h, hex(0xFF9EC7), false);
        bokeh(cr, w, h, 51, 40, pal::white);
        sparkles(cr, w, h, 52, 30, Color{1, 1, 1, 0.9});
        break;
    case Scene::garden:
        vgrad_rect(cr, 0, 0, w, h, hex(0xBDE8FF), hex(0xE8FFF0));
        cloud(cr, 160, 150, 90);
        cloud(cr, 600, 260, 70);
        floor_band(cr, w, h, 700, hex(0x8EDC9A));
        for (int i = 0; i < 16; ++i) {
            Rng rng(static_cast<std::uint64_t>(i + 600));
            // Flowers stay 30 units below the meadow's edge at 700. Petals reach 22 out from the
            // centre, so the highest possible one is at 708.
            double x = rng.range(20, w - 20), y = rng.range(730, h - 20);
            for (int p = 0; p < 5; ++p) {
                // Five petals of radius 10 sit on a circle of radius 12, which leaves a small hole
                // in the middle. The disc of radius 7 drawn afterwards covers it.
                double a = p * 2 * M_PI / 5;
                ellipse(cr, x + std::cos(a) * 12, y + std::sin(a) * 12, 10, 10);
            }
            set(cr, i % 2 ? hex(0xFFB7D5) : hex(0xFFF1A8));
            cairo_fill(cr);
            ellipse(cr, x, y, 7, 7);
            set(cr, hex(0xFFB36B));
            cairo_fill(cr);
        }
        break;
    case Scene::beach:
        vgrad_rect(cr, 0, 0, w, h, hex(0xFFD8C0), hex(0xA8E4FF));
        ellipse(cr, 600, 300, 90, 90);
        set(cr, hex(0xFFF1A8));
        cairo_fill(cr);
        vgrad_rect(cr, 0, 560, w, 240, hex(0x6BC8F0), hex(0x3FA8E0));
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, 0, 600 + i * 28);
            for (int x = 0; x <= w; x += 32)
                cairo_line_to(cr, x, 600 + i * 28 + ((x / 32) % 2 ? 6 : -6));
            set(cr, Color{1, 1, 1, 0.35});
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // The sand begins at 780 while the sea runs down to 800, so this has to come after the sea
        // and the waves to form the shoreline.
        floor_band(cr, w, h, 780, hex(0xFFE2A8));
        break;
    case Scene::night:
        vgrad_rect(cr, 0, 0, w, h, hex(0x3A2A70), hex(0x8A5AB8));
        sparkles(cr, w, 700, 71, 70, Color{1, 1, 0.85, 0.95});
        ellipse(cr, 160, 200, 70, 70);
        set(cr, hex(0xFFF6C8));
        cairo_fill(cr);
        // A second disc, shifted right and up, covers part of the moon and leaves a crescent. It
        // uses the sky's top colour, so the two must be changed together.
        ellipse(cr, 190, 180, 60, 60);
        set(cr, hex(0x3A2A70));
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            // The remainder gives uneven but fixed heights: 160, 197, 234, 271, then 168 as 148
            // wraps round at 140, and so on. The extra 200 in the rectangle puts every foot at y
            // 1060.
            double bw = 90, bh = 160 + (i * 37) % 140;
            cairo_rectangle(cr, i * 100 - 10, 860 - bh, bw, bh + 200);
            set(cr, hex(0x5A3A90));
            cairo_fill_preserve(cr);
            outline(cr, 3);
            // bh is a double, so a part row counts as a whole one: 160 gives 4 rows of windows and
            // 197 gives 5.
            for (int y = 0; y < bh / 40; ++y)
                for (int x = 0; x < 3; ++x) {
                    // Windows start 20 below the roof. The remainder of x + y + i by 3 dims
                    // exactly one of the three in each row, and the dim one shifts from row to
                    // row.
                    cairo_rectangle(cr, i * 100 + x * 26, 880 - bh + y * 40, 14, 18);
                    set(cr, hex(0xFFE08A, (x + y + i) % 3 ? 0.9 : 0.3));
                    cairo_fill(cr);
                }
        }
        break;
    case Scene::ballroom:
        vgrad_rect(cr, 0, 0, w, h, hex(0xFFF0D8), hex(0xFFD0E0));
        for (int i = 0; i < 5; ++i) {
            double x = 80 + i * 152;
            cairo_rectangle(cr, x - 24, 120, 48, 700);
            fill_vgrad(cr, hex(0xFFFFFF), hex(0xF0E0F0), 120, 820);
            outline(cr, 4);
        }
        for (int i = 0; i < 3; ++i) {
            double x = 150 + i * 234;
            for (int j = 0; j < 7; ++j) {
                // The beads hang in a V: the middle one is at y 110 and each step outwards rises
                // by 8, to 86 at both ends.
                ellipse(cr, x - 60 + j * 20, 90 + std::abs(j - 3) * -8 + 20, 7, 11);
                set(cr, hex(0xC8F0FF));
                cairo_fill_preserve(cr);
                outline(cr, 2);
            }
        }
        floor_band(cr, w, h, 790, hex(0xE8C8A8));
        for (int i = 0; i < 12; ++i) {
            // The floor lines all leave one point on the floor's edge and spread along the
            // canvas's bottom, from -400 to 1140, which gives the floor its depth.
            cairo_move_to(cr, w / 2.0, 790);
            cairo_line_to(cr, -400 + i * 140, h);
            set(cr, Color{1, 1, 1, 0.3});
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        sparkles(cr, w, 800, 81, 30, Color{1, 0.95, 0.7, 0.9});
        break;
    case Scene::candy:
        vgrad_rect(cr, 0, 0, w, h, hex(0xFFCCE6), hex(0xC8F4FF));
        for (int i = 0; i < 6; ++i) {
            double x = 60 + i * 130, y = 760 - (i % 2) * 60;
            cairo_rectangle(cr, x - 6, y, 12, 200);
            set(cr, pal::white);
            cairo_fill_preserve(cr);
            outline(cr, 3);
            ellipse(cr, x, y, 50, 50);
            set(cr, i % 2 ? hex(0xFF8CC0) : hex(0x8EE3EF));
            cairo_fill_preserve(cr);
            outline(cr, 4);
            // An open arc of 4.5 radians, about 258 degrees, makes the white swirl on the sweet.
            cairo_arc(cr, x, y, 30, 0, 4.5);
            set(cr, pal::white);
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
        }
        // Comes after the lollipops so that it hides the sticks below 790 and they seem to stand
        // in the ground.
        floor_band(cr, w, h, 790, hex(0xFFB7D5));
        bokeh(cr, w, h, 91, 40, pal::white);
        break;
    }
}

// Each in-hand tool's working end sits where the screen keeps its tip marker, from the sprite's
// centre (y up): cream sponges (0, 0), shower heads (-65, +15), pimple remover's loop
// (-110, +15), dot pen (-70, +5), tweezer tips (-80, +10), the dark-circle roller (-45, +80).
bool working_end(Tool tool, int w, int h, double& x, double& y) {
    const double cx = w / 2.0, cy = h / 2.0;
    // Turns an offset from the centre with y up into canvas coordinates with y down, so dy is
    // subtracted. On a 200 by 200 canvas the shower's (-65, 15) becomes (35, 85). It returns true
    // so that a case can set the point and report success in one statement.
    auto at = [&](double dx, double dy) {
        x = cx + dx;
        y = cy - dy;
        return true;
    };
    switch (tool) {
    case Tool::cream_applier_1:
    case Tool::cream_applier_2:
        return at(0, 0);
    case Tool::shower:
        return at(-65, 15);
    case Tool::pimple_remover:
        return at(-110, 15);
    case Tool::dot_remover:
        return at(-70, 5);
    case Tool::tweezer:
        return at(-80, 10);
    case Tool::dark_remover:
        return at(-45, 80);
    default:
        // x and y stay untouched here. draw_tool relies on that: it fills them with the canvas
        // centre first and ignores the result.
        return false;
    }
}

// Most shapes are sized as fractions of the canvas, while the in-hand tools are built around the
// working end. Moving such a tool means changing its offset in working_end, not the drawing, so
// that the picture and the screen's tip marker stay together.
void draw_tool(cairo_t* cr, int w, int h, Tool tool) {
    double cx = w / 2.0, cy = h / 2.0;
    // The working end of an in-hand tool (the canvas centre for the others).
    double ex = cx, ey = cy;
    working_end(tool, w, h, ex, ey);
    switch (tool) {
    case Tool::cream_jar_1:
    case Tool::cream_jar_2: {
        // The two colours are repeated for the cream appliers below, so that each jar matches its
        // own sponge. Change them in both places.
        Color c = tool == Tool::cream_jar_1 ? hex(0x8FD9A8) : hex(0xFF9EC7);
        rounded_rect(cr, w * 0.12, h * 0.42, w * 0.76, h * 0.5, 14);
        fill_vgrad(cr, lighter(c, 0.4), c, h * 0.42, h * 0.92);
        outline(cr, 4);
        // The opening is drawn over the body: it spans 0.21 h to 0.47 h and the body starts at
        // 0.42 h, so no gap shows between them.
        ellipse(cr, cx, h * 0.34, w * 0.4, h * 0.13);
        fill_vgrad(cr, hex(0xFFFFFF), lighter(c, 0.6), h * 0.21, h * 0.47);
        outline(cr, 4);
        cairo_move_to(cr, cx - w * 0.2, h * 0.34);
        cairo_curve_to(cr, cx - w * 0.05, h * 0.18, cx + w * 0.05, h * 0.18, cx + w * 0.2,
                       h * 0.32);
        set(cr, lighter(c, 0.3));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        heart_path(cr, cx, h * 0.66, w * 0.28);
        set(cr, pal::white);
        cairo_fill_preserve(cr);
        outline(cr, 3);
        break;
    }
    case Tool::cream_applier_1:
    case Tool::cream_applier_2: {
        Color c = tool == Tool::cream_applier_1 ? hex(0x8FD9A8) : hex(0xFF9EC7);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Only the handle is turned. The state is restored before the sponge, which is drawn over
        // the handle's lower end at the working end.
        cairo_rotate(cr, 0.6);
        rounded_rect(cr, -10, -h * 0.48, 20, h * 0.45, 10);
        set(cr, hex(0xFFD45C));
        cairo_fill_preserve(cr);
        outline(cr, 4);
        cairo_restore(cr);
        ellipse(cr, ex, ey, w * 0.36, w * 0.3);
        fill_rgrad(cr, hex(0xFFFFFF), hex(0xFFE8F0), ex - 10, ey - 8, w * 0.4);
        outline(cr, 4);
        ellipse(cr, ex, ey + 2, w * 0.24, w * 0.18);
        fill_rgrad(cr, lighter(c, 0.5), c, ex - 6, ey - 4, w * 0.3);
        outline(cr, 3);
        break;
    }
    case Tool::shower: {
        // handle from the lower right to the head at the left, its spray plate (the nozzles)
        // on the working end
        const double tilt = -0.75, plate = 7;
        // Places the head so that its plate, which lies 7 units down the tilted axis, lands
        // exactly on the working end. With a tilt of -0.75 the head's centre is about 4.8 left of
        // it and 5.1 above it. The ellipse at (0, plate) below must use the same two constants.
        const double hx = ex + plate * std::sin(tilt), hy = ey - plate * std::cos(tilt);
        cairo_move_to(cr, hx + 12, hy - 6);
        cairo_curve_to(cr, w * 0.45, h * 0.45, w * 0.7, h * 0.7, w * 0.88, h * 0.92);
        set(cr, pal::plum);
        // Outlines a thick line by stroking it twice: plum at 32, then the light colour at 24 on
        // the same path, which leaves a rim of 4 on each side. The first stroke has to preserve
        // the path for the second.
        cairo_set_line_width(cr, 32);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xDDE8F5));
        cairo_set_line_width(cr, 24);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, tilt);
        ellipse(cr, 0, 0, 32, 20);
        fill_vgrad(cr, hex(0xFFFFFF), hex(0xB8D0E8), -20, 20);
        outline(cr, 4);
        ellipse(cr, 0, plate, 26, 10);
        set(cr, hex(0x8EC8F0));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        // Seven nozzles from -21 to 21 along the plate, inside its half width of 26.
        for (int i = -3; i <= 3; ++i) {
            ellipse(cr, i * 7.0, plate, 2.5, 2.5);
            set(cr, pal::white);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        break;
    }
    case Tool::towel_stack:
        // Stacks from the bottom up, so each towel covers the top of the one below. They are 0.28
        // h high at steps of 0.24 h, and each is 8 units narrower than the last.
        for (int i = 0; i < 3; ++i) {
            double y = h * 0.68 - i * h * 0.24;
            rounded_rect(cr, w * 0.08 + i * 4, y - h * 0.16, w * 0.84 - i * 8, h * 0.28, 14);
            Color c = i == 1 ? hex(0xA0D8FF) : hex(0xFFB7D5);
            fill_vgrad(cr, lighter(c, 0.4), c, y - h * 0.16, y + h * 0.12);
            outline(cr, 4);
            cairo_move_to(cr, w * 0.2, y + h * 0.02);
            cairo_line_to(cr, w * 0.8, y + h * 0.02);
            set(cr, Color{1, 1, 1, 0.6});
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        break;
    case Tool::towel_in_hand: {
        Color c = hex(0xFFB7D5);
        cairo_move_to(cr, w * 0.1, h * 0.25);
        cairo_curve_to(cr, w * 0.4, h * 0.1, w * 0.6, h * 0.15, w * 0.9, h * 0.2);
        cairo_line_to(cr, w * 0.92, h * 0.78);
        cairo_curve_to(cr, w * 0.6, h * 0.9, w * 0.4, h * 0.85, w * 0.08, h * 0.82);
        cairo_close_path(cr);
        fill_vgrad(cr, lighter(c, 0.5), c, h * 0.1, h * 0.9);
        outline(cr, 4);
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, w * (0.1 + i * 0.2), h * 0.22);
            cairo_curve_to(cr, w * (0.14 + i * 0.2), h * 0.45, w * (0.1 + i * 0.2), h * 0.6,
                           w * (0.12 + i * 0.2), h * 0.82);
            set(cr, hex(0xF090B8));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, w * 0.1, h * 0.66, w * 0.82, h * 0.07);
        set(cr, pal::white);
        cairo_fill(cr);
        break;
    }
    case Tool::plate:
        ellipse(cr, cx, cy, w * 0.47, h * 0.4);
        fill_vgrad(cr, hex(0xFFFFFF), hex(0xD8E8F8), 0, h);
        outline(cr, 4);
        ellipse(cr, cx, cy - 2, w * 0.35, h * 0.26);
        set(cr, hex(0xC8F0E0));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        break;
    case Tool::cucumber_small:
        // The flip gives draw_cucumber a space with y up, as it has when draw_level_picture calls
        // it.
        local(cr, cx, cy, 1, true, [&] { draw_cucumber(cr, w * 0.45); });
        break;
    case Tool::pimple_remover:
    case Tool::pimple_remover_tray: {
        // One drawing serves both variants. On the tray the ends are fractions of the tray's size,
        // and in the hand the loop sits on the working end.
        bool tray = tool == Tool::pimple_remover_tray;
        if (tray) {
            rounded_rect(cr, 6, 8, w - 12, h - 16, 18);
            fill_vgrad(cr, hex(0xFFFFFF), hex(0xE0F0FF), 0, h);
            outline(cr, 4);
        }
        // the loop end sits at the left, where the tip marker tests the face
        double lx = tray ? w * 0.16 : ex, ly = tray ? h * 0.45 : ey;
        double hx = tray ? w * 0.9 : w - 12, hy = tray ? h * 0.6 : h / 2.0 + 8;
        cairo_move_to(cr, lx + 12, ly + 3);
        cairo_line_to(cr, hx, hy);
        set(cr, pal::plum);
        cairo_set_line_width(cr, 18);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xDDE3F0));
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        rounded_rect(cr, (lx + hx) / 2 + 10, (ly + hy) / 2 - 10, (hx - lx) * 0.35, 20, 10);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        // The loop is stroked twice and never filled, so it looks like bent wire: 9 of plum under
        // 4 of grey leaves a rim of 2.5.
        ellipse(cr, lx, ly, 13, 13);
        set(cr, pal::plum);
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xDDE3F0));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    }
    case Tool::dot_remover:
        cairo_move_to(cr, ex - 2, ey);
        // The shoulder at x 52 is absolute, while the tip follows the canvas centre. The tip stays
        // to the left of the shoulder only while w is below 248.
        cairo_line_to(cr, 52, h / 2.0 - 16);
        cairo_line_to(cr, w - 14, h / 2.0 - 14);
        cairo_line_to(cr, w - 14, h / 2.0 + 14);
        cairo_line_to(cr, 52, h / 2.0 + 6);
        cairo_close_path(cr);
        fill_vgrad(cr, hex(0xD6C8FF), hex(0x9A82F0), h / 2.0 - 16, h / 2.0 + 14);
        outline(cr, 4);
        rounded_rect(cr, w * 0.55, h / 2.0 - 14, w * 0.2, 28, 6);
        set(cr, hex(0xFFE36B));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        ellipse(cr, ex, ey, 6, 6);
        set(cr, hex(0x8EE3EF));
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
        break;
    case Tool::tweezer:
    case Tool::tweezer_tray: {
        bool tray = tool == Tool::tweezer_tray;
        if (tray) {
            rounded_rect(cr, 6, 8, w - 12, h - 16, 18);
            fill_vgrad(cr, hex(0xFFFFFF), hex(0xFFE8F2), 0, h);
            outline(cr, 4);
        }
        double tx = tray ? w * 0.12 : ex, ty = tray ? h * 0.5 : ey;
        for (int arm : {-1, 1}) {
            // The arms start 4 units apart at the tip and open to 32 at the far end. In the hand
            // the far end also drops by 8, which tilts the tweezers a little.
            cairo_move_to(cr, tx, ty + arm * 2);
            cairo_line_to(cr, w - (tray ? w * 0.12 : 14), ty + arm * 16 + 8 * (tray ? 0 : 1));
            set(cr, pal::plum);
            cairo_set_line_width(cr, 13);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            set(cr, arm < 0 ? hex(0xFF8CC0) : hex(0xFFB7D5));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
        break;
    }
    case Tool::dark_remover: {
        // a cooling roller: the roller ball at the upper left (where the tip marker is)
        double bx = ex, by = ey;
        cairo_move_to(cr, bx + 14, by + 16);
        cairo_line_to(cr, w - 22, h - 20);
        set(cr, pal::plum);
        cairo_set_line_width(cr, 30);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeps the path so that the gradient stroke below can follow it, 22 wide inside 30, with
        // a plum rim of 4.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(bx, by, w, h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.95, 0.92);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.82, 0.95);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        // cairo_set_source took its own reference, so this gives up ours and the pattern doesn't
        // leak.
        cairo_pattern_destroy(p);
        ellipse(cr, bx, by, 17, 17);
        fill_rgrad(cr, hex(0xFFFFFF), hex(0xA8E6CF), bx - 5, by - 5, 20);
        outline(cr, 4);
        star_path(cr, w * 0.62, h * 0.62, 10, 4, 5);
        set(cr, pal::white);
        cairo_fill(cr);
        break;
    }
    case Tool::lotion_bottle:
        rounded_rect(cr, w * 0.18, h * 0.3, w * 0.64, h * 0.64, 20);
        fill_vgrad(cr, hex(0xFFF3B0), hex(0xFFD06B), h * 0.3, h * 0.94);
        outline(cr, 4);
        // The neck ends at 0.32 h, just past the bottle's top edge at 0.3 h, so the two join
        // without a gap.
        rounded_rect(cr, w * 0.36, h * 0.14, w * 0.28, h * 0.18, 6);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, 4);
        rounded_rect(cr, w * 0.44, h * 0.05, w * 0.3, h * 0.08, 4);
        set(cr, hex(0xFF8CC0));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        heart_path(cr, cx, h * 0.62, w * 0.3);
        set(cr, pal::white);
        cairo_fill_preserve(cr);
        outline(cr, 3);
        break;
    case Tool::lotion_applier:
        ellipse(cr, cx, cy + 10, w * 0.42, h * 0.3);
        fill_rgrad(cr, hex(0xFFFFFF), hex(0xFFE8C8), cx - 10, cy, w * 0.5);
        outline(cr, 4);
        ellipse(cr, cx, cy + 10, w * 0.26, h * 0.16);
        fill_rgrad(cr, hex(0xFFF6C8), hex(0xFFD06B), cx, cy + 6, w * 0.3);
        outline(cr, 3);
        star_path(cr, cx + w * 0.2, cy - h * 0.28, 12, 5, 4);
        set(cr, hex(0xFFE36B));
        cairo_fill_preserve(cr);
        outline(cr, 2);
        break;
    case Tool::steamer:
        rounded_rect(cr, w * 0.15, h * 0.55, w * 0.7, h * 0.4, 24);
        fill_vgrad(cr, hex(0xFFFFFF), hex(0xC8E6F5), h * 0.55, h * 0.95);
        outline(cr, 4);
        rounded_rect(cr, w * 0.28, h * 0.64, w * 0.44, h * 0.12, 8);
        set(cr, hex(0x8EE3EF));
        cairo_fill_preserve(cr);
        outline(cr, 3);
        // The neck starts on the body's top edge and ends under the nozzle, which is drawn later
        // and hides the open end of the stroke.
        cairo_move_to(cr, w * 0.5, h * 0.55);
        cairo_curve_to(cr, w * 0.5, h * 0.4, w * 0.45, h * 0.3, w * 0.38, h * 0.28);
        set(cr, pal::plum);
        cairo_set_line_width(cr, 26);
        cairo_stroke_preserve(cr);
        set(cr, hex(0xE6F4FA));
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
        ellipse(cr, w * 0.36, h * 0.26, w * 0.2, h * 0.1);
        fill_vgrad(cr, hex(0xFFFFFF), hex(0xA0D8FF), h * 0.16, h * 0.36);
        outline(cr, 4);
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, w * (0.3 + i * 0.1), h * 0.84, 6, 6);
            set(cr, i == 1 ? hex(0xFF8CC0) : hex(0x7FD8A0));
            cairo_fill(cr);
        }
        break;
    case Tool::tip_star:
        star_path(cr, cx, cy, w * 0.46, w * 0.2, 5);
        fill_rgrad(cr, hex(0xFF8A8A), hex(0xE0283C), cx, cy, w * 0.5);
        outline(cr, 2);
        break;
    }
}

void draw_shelf(cairo_t* cr, int w, int h, Color wood) {
    rounded_rect(cr, 4, h * 0.18, w - 8, h * 0.78, 22);
    fill_vgrad(cr, lighter(wood, 0.35), wood, h * 0.18, h);
    outline(cr, 5);
    // The top board is painted after the front and overlaps its upper edge, so the front seems to
    // continue under it.
    rounded_rect(cr, 4, 4, w - 8, h * 0.24, 14);
    fill_vgrad(cr, lighter(wood, 0.6), lighter(wood, 0.2), 4, h * 0.28);
    outline(cr, 5);
    for (int i = 0; i < 12; ++i) {
        // Twelve dots are spread evenly from x 40 to w - 40. Twelve points have eleven gaps, hence
        // the division by 11.
        ellipse(cr, 40 + i * (w - 80) / 11.0, h * 0.62, 7, 7);
        set(cr, Color{1, 1, 1, 0.45});
        cairo_fill(cr);
    }
}

void draw_side_panel(cairo_t* cr, int w, int h) {
    rounded_rect(cr, 6, 6, w - 12, h - 12, 36);
    fill_vgrad(cr, hex(0xFFF0F8), hex(0xF0DCFF), 0, h);
    outline(cr, 6);
    rounded_rect(cr, 18, 18, w - 36, h - 36, 28);
    set(cr, Color{1, 0.6, 0.8, 0.7});
    const double dash[] = {12, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The dash pattern stays set on the context. Without this reset, every later stroke would come
    // out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
}

namespace {

// A rectangle whose top corners round off by `top` and bottom ones by `bottom` (y down).
void phone_shape(cairo_t* cr, double x, double y, double w, double h, double top, double bottom) {
    // Starts without a current point. Otherwise cairo would draw a line from an earlier path to
    // the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - top, y + top, top, -M_PI / 2, 0);
    cairo_arc(cr, x + w - bottom, y + h - bottom, bottom, 0, M_PI / 2);
    cairo_arc(cr, x + bottom, y + h - bottom, bottom, M_PI / 2, M_PI);
    cairo_arc(cr, x + top, y + top, top, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

} // namespace

// A slim phone whose top corners are rounded wide: the popup's close button stands just off
// the top right corner and must not lie on the frame.
void draw_phone_frame(cairo_t* cr, int w, int h, double win_w, double win_h, double win_cy) {
    constexpr double kTop = 120, kBottom = 90;
    phone_shape(cr, 6, 6, w - 12, h - 12, kTop, kBottom);
    fill_vgrad(cr, hex(0xFBE2DA), hex(0xE8B4A8), 0, h);
    outline(cr, 8);
    // The highlight lies 14 units inside the body, so the top radius shrinks by 14 too and the two
    // curves stay parallel.
    phone_shape(cr, 20, 20, w - 40, h - 40, kTop - 14, kBottom - 12);
    set(cr, Color{1, 1, 1, 0.35});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    double x0 = (w - win_w) / 2, y0 = win_cy - win_h / 2;
    // A dark rim 6 units wide on each side of the window. It is filled whole, and the next step
    // cuts the window out of it.
    rounded_rect(cr, x0 - 6, y0 - 6, win_w + 12, win_h + 12, 12);
    set(cr, hex(0x2A1A2A));
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y0, win_w, win_h);
    // CLEAR erases the pixels instead of painting them, so the window becomes a transparent hole
    // on a surface with alpha. The operator has to go back to OVER, or the button and the slot
    // below would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    ellipse(cr, w / 2.0, (y0 + h - 12) / 2 + win_h * 0.0 + (h - (y0 + win_h)) * 0.0, 0, 0);
    cairo_new_path(cr);
    // Centres the button between the window's bottom and h - 12. With h at 1000 and the window
    // ending at 800, that is 894. The button is 88 high, so the space below the window must be
    // larger than that.
    double by = y0 + win_h + (h - 12 - (y0 + win_h)) / 2;
    ellipse(cr, w / 2.0, by, 44, 44);
    fill_vgrad(cr, hex(0xFFF0EA), hex(0xE0A898), by - 44, by + 44);
    outline(cr, 5);
    rounded_rect(cr, w / 2.0 - 60, y0 / 2 - 8, 120, 16, 8);
    set(cr, hex(0x8A5A58));
    cairo_fill(cr);
}

void draw_logo(cairo_t* cr, int w, int h) {
    rounded_rect(cr, 20, h * 0.18, w - 40, h * 0.66, h * 0.33);
    fill_vgrad(cr, hex(0xFFE3F1), hex(0xFFB7D5), h * 0.18, h * 0.84);
    outline(cr, 7);
    // The same word is drawn three times at one place and size: a wide outline, a white face, then
    // a pink lower half. The centre and size have to stay equal in all three calls or the layers
    // come apart.
    text(cr, "Velmora", w / 2.0, h / 2.0 + 4, h * 0.42, hex(0xFF5C9E), 10);
    text(cr, "Velmora", w / 2.0, h / 2.0 + 4, h * 0.42, hex(0xFFFFFF), 0);
    cairo_save(cr);
    // The clip starts at the text's vertical centre, so the last pass tints only the lower half.
    // The restore after it lifts the clip, which would otherwise cut off the two upper stars.
    cairo_rectangle(cr, 0, h / 2.0 + 4, w, h);
    cairo_clip(cr);
    text(cr, "Velmora", w / 2.0, h / 2.0 + 4, h * 0.42, hex(0xFFD0E6), 0);
    cairo_restore(cr);
    for (auto [x, y, r] : {std::tuple{60.0, 40.0, 22.0}, std::tuple{w - 60.0, 50.0, 18.0},
                           std::tuple{w - 110.0, h - 30.0, 14.0}}) {
        star_path(cr, x, y, r, r * 0.45, 5);
        set(cr, pal::lemon);
        cairo_fill_preserve(cr);
        outline(cr, 4);
    }
    heart_path(cr, 80, h - 40, 34);
    set(cr, hex(0xFF5C9E));
    cairo_fill_preserve(cr);
    outline(cr, 4);
}

// The whole standing girl in the canvas's left part, her feet at its bottom (the meadow she
// stands on), so that the Play button, right of the canvas's middle, stands beside her.
void draw_title_girl(cairo_t* cr, int w, int h, bool blink) {
    // The open and the blinking picture share one look and one placement, so swapping them moves
    // nothing but the eyes.
    Look look;
    look.hair = 10;
    look.lens = 1;
    look.eyes_closed = blink;
    look.lash = 2;
    look.lips = 1;
    look.blush = 1;
    look.earring = 5;
    look.necklace = 2;
    look.dress = 1;
    look.shoes = 2;
    look.bracelet = 4;
    // the doll from under her soles (y 140) up, smaller than the canvas's height: at a phone's
    // narrow screen the Play button, 118 design units wide a side there, reaches to x 266
    // and her skirt (about 180 units either side of her middle) must end left of it
    constexpr double kFeet = 125, kTop = 1200, kHalf = 194;
    // Fits the 1075 doll units from kFeet to kTop into the canvas's height, so a canvas 1075 high
    // gives a scale of 1.
    const double k = h / (kTop - kFeet);
    // Puts her middle kHalf scaled units from the left edge, but never right of the canvas's
    // centre. At scale 1 and a width of 800 this is 194, not 400.
    const double cx = std::min(w / 2.0, kHalf * k);
    cairo_save(cr);
    // The steps apply to a point in reverse order: the doll's (396, kFeet) first goes to the
    // origin, then it is scaled and y is turned up, and last it lands at (cx, h), on the bottom
    // edge.
    cairo_translate(cr, cx, h);
    cairo_scale(cr, k, -k);
    cairo_translate(cr, -396, -kFeet);
    unsigned layers = L_BODY | L_SHADOW | L_BLUSH | L_LIPS | L_HAIR | L_EARRING | L_NECKLACE |
                      L_DRESS | L_SHOES | L_BRACELET;
    // When she blinks, the white, the eyeballs and the lashes are left out, and eyes_closed in the
    // look stands for them.
    if (!blink)
        layers |= L_EYE_WHITE | L_EYE_BALL_L | L_EYE_BALL_R | L_LASH;
    draw_doll(cr, layers, look);
    // a little tiara on her hair
    const Face f = kDollFace;
    // The space is already y up, so no flip is needed. The origin lies above the face's centre and
    // scales with the face, so the tiara follows if the face is moved or resized.
    local(cr, f.x, f.y + 250 * f.s * f.sy, f.s, false, [&] {
        cairo_move_to(cr, -120, 0);
        cairo_line_to(cr, -90, 85);
        cairo_line_to(cr, -45, 25);
        cairo_line_to(cr, 0, 115);
        cairo_line_to(cr, 45, 25);
        cairo_line_to(cr, 90, 85);
        cairo_line_to(cr, 120, 0);
        cairo_close_path(cr);
        // With y up the tips are at 115 and the base at 0, so the gradient's start is given as the
        // larger number to put the pale colour on top.
        fill_vgrad(cr, hex(0xFFF3B0), pal::gold, 115, 0);
        outline(cr, 8);
        ellipse(cr, 0, 35, 16, 16);
        set(cr, hex(0xFF5C9E));
        cairo_fill(cr);
    });
    cairo_restore(cr);
}

// page runs from 1 to 4 and indexes both tables as page - 1, so the caller must not pass anything
// else. The tile, the clipped picture, the badge and the caption are painted in that order.
void draw_level_picture(cairo_t* cr, int w, int h, int page) {
    static const std::uint32_t base[4] = {0xA8E6E0, 0xFFB7D5, 0xC9B6FF, 0xFFD48A};
    static const char* label[4] = {"Spa", "Makeup", "Dress Up", "Photo"};
    Color c = hex(base[page - 1]);
    rounded_rect(cr, 10, 10, w - 20, h - 20, 48);
    fill_vgrad(cr, lighter(c, 0.6), c, 0, h);
    outline(cr, 8);
    // The inner window ends at h - 116, which leaves a strip below it for the caption centred at h
    // - 62.
    rounded_rect(cr, 34, 34, w - 68, h - 150, 34);
    fill_vgrad(cr, hex(0xFFFFFF), lighter(c, 0.3), 34, h - 116);
    outline(cr, 5);
    cairo_save(cr);
    // The window is traced again because outline cleared its path. As a clip it keeps the figure
    // from spilling over the frame.
    rounded_rect(cr, 34, 34, w - 68, h - 150, 34);
    cairo_clip(cr);
    // Moves the origin to the bottom left with y up, the space the doll and the close-ups are
    // drawn in. This is why the heights below are measured from the bottom.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    Look look;
    if (page == 1) {
        look.lens = 0;
        Face f{w / 2.0, h * 0.58, 0.85};
        draw_closeup(cr, f, L_ALL_FACE | L_TOWEL, look, Outfit::robe);
        local(cr, f.x, f.y, f.s, false, [&] {
            // One slice for each eye, 96.5 face units from the middle. At the face scale of 0.85
            // that is about 82 canvas units.
            for (double side : {-1.0, 1.0})
                local(cr, side * 96.5, 0, 1, false, [&] { draw_cucumber(cr, 66); });
        });
    } else if (page == 2) {
        look.hair = 4;
        look.lens = 3;
        look.shadow = 2;
        look.lash = 6;
        look.lips = 7;
        look.blush = 2;
        Face f{w / 2.0, h * 0.6, 0.75};
        draw_closeup(cr, f, L_ALL_FACE | L_HAIR | L_EARRING, look, Outfit::top);
    } else {
        look.hair = page == 3 ? 8 : 10;
        look.dress = page == 3 ? 1 : 8;
        look.shoes = 2;
        look.necklace = 1;
        look.earring = 1;
        look.bracelet = 4;
        look.lens = 2;
        cairo_translate(cr, w / 2.0, h * 0.17);
        // Scales 900 doll units to h - 170, so h at 620 gives 0.5. The translations around it put
        // the doll's point (396, 120) in the middle of the width, 0.17 h above the bottom.
        double k = (h - 170) / 900.0;
        cairo_scale(cr, k, k);
        cairo_translate(cr, -396, -120);
        draw_doll(cr, L_ALL_FACE | L_HAIR | L_EARRING | L_NECKLACE | L_DRESS | L_BRACELET | L_SHOES,
                  look);
    }
    // Drops both the clip and the flip, so the badge, the lipstick and the caption are drawn with
    // y down and may lie over the frame.
    cairo_restore(cr);
    if (page == 4) {
        cairo_save(cr);
        // candy_button fills a canvas that starts at the origin, so the origin is moved first. The
        // badge then covers x from w - 150 to w - 40 and y from 60 to 170.
        cairo_translate(cr, w - 150, 60);
        candy_button(cr, 110, 110, hex(0xFF8FA3),
                     [&](double x, double y, double s) { draw_icon(cr, Icon::camera, x, y, s); });
        cairo_restore(cr);
    }
    if (page == 2) {
        cairo_save(cr);
        cairo_translate(cr, 40, 50);
        draw_icon(cr, Icon::lipstick, 50, 50, 110);
        cairo_restore(cr);
    }
    text(cr, label[page - 1], w / 2.0, h - 62, 58, pal::white, 9);
}

} // namespace assetgen
