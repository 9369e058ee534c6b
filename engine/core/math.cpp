/*
 * Rectangle tests and 2D affine transforms, where a point maps to x' = a*x + c*y + tx and y' = b*x
 * + d*y + ty.
 */
#include "engine/math.h"

#include <algorithm>

namespace engine {

bool Rect::contains(Vec2 p) const {
    // Written so that NaN compares false and falls outside.
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
}

// Edges count: spans 0..10 and 10..20 meet.
bool Rect::intersects(const Rect& o) const {
    return o.min_x() <= max_x() && o.max_x() >= min_x() && o.min_y() <= max_y() &&
           o.max_y() >= min_y();
}

Affine Affine::rotation(float degrees) {
    const double r = double(degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(r));
    const float s = float(std::sin(r));
    // Clockwise on screen with y up: (1, 0) turns towards (0, -1).
    return {c, -s, s, c, 0.0f, 0.0f};
}

// The right-hand transform acts first: scaling by 2 times a translation by 3 gives tx = 6.
Affine Affine::operator*(const Affine& i) const {
    return {a * i.a + c * i.b, b * i.a + d * i.b,        a * i.c + c * i.d,
            b * i.c + d * i.d, a * i.tx + c * i.ty + tx, b * i.tx + d * i.ty + ty};
}

bool Affine::is_singular() const {
    const float det = determinant();
    return det == 0.0f || !std::isfinite(det);
}

// Divides by the determinant, so callers rule out is_singular() first.
Affine Affine::inverse() const {
    const float det = determinant();
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Boxes the four moved corners, so turning can enlarge the result: a unit square at 45 degrees
// needs a box about 1.41 wide.
Rect Affine::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2{r.min_x(), r.min_y()}), apply(Vec2{r.max_x(), r.min_y()}),
                       apply(Vec2{r.max_x(), r.max_y()}), apply(Vec2{r.min_x(), r.max_y()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
