#include "engine/backend.h"

#include "engine/texture.h"

#include <algorithm>

namespace engine {

void DrawList::add_quad(std::uint32_t texture, BlendFunc blend, const Vertex (&corners)[4]) {
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vertex& v : corners) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (!view_.intersects(Rect(x0, y0, x1 - x0, y1 - y0)))
        return;
    const auto index = std::uint32_t(quad_count());
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.texture == texture && last.blend == blend &&
            last.first_quad + last.quad_count == index) {
            ++last.quad_count;
            vertices_.insert(vertices_.end(), corners, corners + 4);
            return;
        }
    }
    commands_.push_back({texture, blend, index, 1});
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

void DrawList::add_image(const Texture& texture, const Affine& world, Size size, std::uint32_t rgba,
                         bool flip_x, bool flip_y, BlendFunc blend) {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    const float pw = float(texture.page_width > 0 ? texture.page_width : texture.width);
    const float ph = float(texture.page_height > 0 ? texture.page_height : texture.height);
    const Rect& f = texture.frame;
    if (f.size.width > 0.0f && f.size.height > 0.0f && pw > 0.0f && ph > 0.0f) {
        u0 = f.min_x() / pw;
        u1 = f.max_x() / pw;
        v0 = f.min_y() / ph;
        v1 = f.max_y() / ph;
    }
    if (flip_x)
        std::swap(u0, u1);
    if (flip_y)
        std::swap(v0, v1);
    const Vec2 p0 = world.apply(Vec2{0, 0}), p1 = world.apply(Vec2{size.width, 0});
    const Vec2 p2 = world.apply(Vec2{size.width, size.height});
    const Vec2 p3 = world.apply(Vec2{0, size.height});
    // v = 0 is the image's top row, so the bottom corners take v1.
    const Vertex quad[4] = {{p0.x, p0.y, u0, v1, rgba},
                            {p1.x, p1.y, u1, v1, rgba},
                            {p2.x, p2.y, u1, v0, rgba},
                            {p3.x, p3.y, u0, v0, rgba}};
    add_quad(texture.handle, blend, quad);
}

void DrawList::clear() {
    vertices_.clear();
    commands_.clear();
}

} // namespace engine
