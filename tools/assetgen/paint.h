// Drawing helpers shared by every image family: the palette, paths and the candy look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour.
Color hex(std::uint32_t rgb, double alpha = 1.0);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double t); // towards white
Color darker(Color c, double t);  // towards black

namespace pal {
inline const Color plum = {0.290, 0.145, 0.271, 1};
inline const Color white = {1, 1, 1, 1};
inline const Color skin = {1.0, 0.886, 0.820, 1};
inline const Color skin_shade = {0.973, 0.765, 0.690, 1};
inline const Color pink = {1.0, 0.718, 0.835, 1};
inline const Color hot_pink = {1.0, 0.420, 0.659, 1};
inline const Color lilac = {0.788, 0.714, 1.0, 1};
inline const Color mint = {0.659, 0.902, 0.812, 1};
inline const Color sky = {0.627, 0.847, 1.0, 1};
inline const Color lemon = {1.0, 0.945, 0.659, 1};
inline const Color peach = {1.0, 0.796, 0.643, 1};
inline const Color coral = {1.0, 0.561, 0.639, 1};
inline const Color aqua = {0.557, 0.890, 0.937, 1};
inline const Color gold = {1.0, 0.831, 0.361, 1};
} // namespace pal

void set(cairo_t* cr, Color c);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A star with `points` tips; `rot` in radians, 0 = a tip straight up in y-down space.
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
               double rot = 0);
// A heart of width about `size`; point downwards in y-down space (pass flip for y-up space).
void heart_path(cairo_t* cr, double cx, double cy, double size, bool flip = false);

// Fills the current path with a vertical gradient between y0 and y1, keeping the path.
void fill_vgrad(cairo_t* cr, Color top, Color bottom, double y0, double y1);
// Fills the current path with a radial gradient (light centre at (cx, cy)), keeping the path.
void fill_rgrad(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r);
// Strokes the current path in plum and clears it.
void outline(cairo_t* cr, double width);

// Runs `body` with the origin moved to (cx, cy), scaled by s, y mirrored when `flip`.
void local(cairo_t* cr, double cx, double cy, double s, bool flip,
           const std::function<void()>& body);

// A round candy button filling a w x h canvas, with an icon drawn by `icon` in a box of side
// `size` centred at (cx, cy) (y-down canvas space).
void candy_button(cairo_t* cr, int w, int h, Color base,
                  const std::function<void(double cx, double cy, double size)>& icon);
// A rounded candy tile (thumbnails, tool icons).
void candy_tile(cairo_t* cr, int w, int h, Color base, double radius);
// The path of the inside of that tile's frame.
void candy_tile_inside(cairo_t* cr, int w, int h, double radius);
// Gloss highlight over a round shape.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry);

// Centred text in the bundled font, y-down space.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Color fill,
          double outline_width);

// A small deterministic random generator (xorshift) so that art is the same on every run.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
};

} // namespace assetgen
