/*
 * Small drawing tools on top of cairo: colour arithmetic, shapes, fills, and the candy buttons,
 * tiles and lettering made from them. The shape functions add a closed outline to the current path
 * and paint nothing. The gradient fills keep that path, so outline can follow them; outline and
 * gloss use it up. Finished pieces are layered from back to front, so the order of calls decides
 * what covers what.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Takes 0xRRGGBB: 0xFFB36B gives 255, 179 and 107, or about 1.0, 0.70 and 0.42.
Color hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, alpha included; t is not clamped.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color lighter(Color c, double t) {
    // White takes the colour's own alpha, so only the brightness changes: a channel of 0.4 at t =
    // 0.35 becomes 0.61.
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darker(Color c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

void set(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The floor keeps a zero radius from giving a matrix that can't be inverted, which would put
    // the context in an error state.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring keeps the path but drops the scale, so a later stroke has an even width.
    cairo_restore(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side: a 10 x 4 box with r = 5 gets 2 and becomes a
    // capsule.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
               double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? r_out : r_in;
        // Starts at the top and alternates outer and inner corners; five points make ten corners
        // 36 degrees apart.
        double a = rot - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heart_path(cairo_t* cr, double cx, double cy, double size, bool flip) {
    // flip mirrors the heart for drawing where y points up. Unflipped at size 20 the tip is 9.5
    // below the centre and the notch 4.5 above.
    double s = size / 2, d = flip ? -1 : 1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + d * s * 0.95);
    cairo_curve_to(cr, cx - s * 1.3, cy + d * s * 0.1, cx - s * 0.9, cy - d * s * 1.0, cx,
                   cy - d * s * 0.45);
    cairo_curve_to(cr, cx + s * 0.9, cy - d * s * 1.0, cx + s * 1.3, cy + d * s * 0.1, cx,
                   cy + d * s * 0.95);
    cairo_close_path(cr);
}

void fill_vgrad(cairo_t* cr, Color top, Color bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

void fill_rgrad(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 1e-3));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void outline(cairo_t* cr, double width) {
    set(cr, pal::plum);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Whatever body changes in transform, clip or source ends with the restore. s must not be 0.
void local(cairo_t* cr, double cx, double cy, double s, bool flip,
           const std::function<void()>& body) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, flip ? -s : s);
    body();
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// A circle when the canvas is square, otherwise a capsule as long as the canvas is wide (or
// high), so the button fills its whole box (its box is what a touch is tested against).
void button_shape(cairo_t* cr, double cx, double cy, double half_w, double half_h, double r) {
    if (half_w <= r && half_h <= r) {
        ellipse(cr, cx, cy, r, r);
        return;
    }
    // Keeps each half at least as long as the radius, so the corners always fit.
    half_w = std::max(half_w, r);
    half_h = std::max(half_h, r);
    rounded_rect(cr, cx - half_w, cy - half_h, 2 * half_w, 2 * half_h, r);
}

} // namespace

void candy_button(cairo_t* cr, int w, int h, Color base,
                  const std::function<void(double, double, double)>& icon) {
    double cx = w / 2.0, cy = h / 2.0;
    // The margin also holds the shadow, whose drop of 0.06 r is less than 0.03 of the shorter
    // side.
    const double inset = std::max(3.0, std::min(w, h) * 0.04);
    double r = std::min(w, h) / 2.0 - inset;
    const double half_w = w / 2.0 - inset, half_h = h / 2.0 - inset;
    double lw = std::max(2.5, r * 0.07);
    // soft drop shadow
    button_shape(cr, cx, cy + r * 0.06, half_w, half_h, r);
    cairo_set_source_rgba(cr, pal::plum.r, pal::plum.g, pal::plum.b, 0.25);
    cairo_fill(cr);
    button_shape(cr, cx, cy, half_w, half_h, r);
    fill_rgrad(cr, lighter(base, 0.35), darker(base, 0.12), cx - r * 0.3, cy - r * 0.35,
               std::max({half_w, half_h, r}) * 1.4);
    outline(cr, lw);
    button_shape(cr, cx, cy, half_w - r * 0.18, half_h - r * 0.18, r * 0.82);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // a capsule has room for a larger icon than its height alone gives
    if (icon)
        icon(cx, cy + r * 0.02, r * (half_w > r ? 1.7 : 1.05));
    gloss(cr, cx - r * 0.12, cy - std::max(r, half_h) * 0.55, std::max(r, half_w * 0.8) * 0.55,
          r * 0.25);
}

namespace {

// Shared by the tile and its clip, so the two always agree.
double tile_margin(int w, int h) {
    return std::max(3.0, std::min(w, h) * 0.05);
}
double tile_line(int w, int h) {
    return std::max(2.5, std::min(w, h) * 0.03);
}

} // namespace

void candy_tile_inside(cairo_t* cr, int w, int h, double radius) {
    double m = tile_margin(w, h) + tile_line(w, h) / 2;
    rounded_rect(cr, m, m, w - 2 * m, h - 2 * m - 2, std::max(0.0, radius - tile_line(w, h) / 2));
}

void candy_tile(cairo_t* cr, int w, int h, Color base, double radius) {
    double m = tile_margin(w, h);
    // The shadow ends 2 past the margin, still on the canvas because the margin is at least 3.
    rounded_rect(cr, m, m + 2, w - 2 * m, h - 2 * m, radius);
    cairo_set_source_rgba(cr, pal::plum.r, pal::plum.g, pal::plum.b, 0.22);
    cairo_fill(cr);
    rounded_rect(cr, m, m, w - 2 * m, h - 2 * m - 2, radius);
    fill_vgrad(cr, lighter(base, 0.55), base, m, h - m);
    outline(cr, tile_line(w, h));
    rounded_rect(cr, m * 2.2, m * 2.0, w - 4.4 * m, (h - 4 * m) * 0.35, radius * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Color fill,
          double outline_width) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the inked box, not the advance width, by taking off the bearings.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (outline_width > 0) {
        set(cr, pal::plum);
        cairo_set_line_width(cr, outline_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill, which then covers the line's inner half and keeps the letters'
        // full weight.
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An xorshift step: the same starting state repeats the same sequence, and a state of 0 would stay
// 0.
std::uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 16);
}

double Rng::uniform() {
    // Dividing by 2 to the 32nd gives 0 up to, but not including, 1.
    return next() / 4294967296.0;
}

} // namespace assetgen
