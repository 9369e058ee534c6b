// Points, sizes, rectangles and 2D affine transforms.
//
// The design space is the game's (EngineDef::design) with the origin at the bottom left; angles are
// degrees, positive clockwise (as seen on screen).
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};
using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle given by its bottom-left corner and size. Edges are inclusive:
// a point on the border is inside, and rectangles that only touch intersect.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float min_x() const { return origin.x; }
    float min_y() const { return origin.y; }
    float max_x() const { return origin.x + size.width; }
    float max_y() const { return origin.y + size.height; }
    float mid_x() const { return origin.x + size.width * 0.5f; }
    float mid_y() const { return origin.y + size.height * 0.5f; }
    // True when `p` lies inside or on the border. NaN coordinates are never inside.
    bool contains(Vec2 p) const;
    // True when the two rectangles overlap or touch.
    bool intersects(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by `degrees` (y points up, so this is a negative mathematical angle).
    static Affine rotation(float degrees);

    // The transform that applies `inner` first, then this one.
    Affine operator*(const Affine& inner) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }
    // True when the transform collapses the plane (a zero scale somewhere): it has no inverse.
    bool is_singular() const;
    // The inverse; only meaningful when !is_singular().
    Affine inverse() const;
    // Axis-aligned box of `r` after this transform.
    Rect apply(const Rect& r) const;
};

// True when both coordinates are finite numbers.
inline bool is_finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace engine
