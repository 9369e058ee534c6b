#include "engine/backend.h"

#include "engine/texture.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Whether a quad leaves its target as it was: wholly transparent, under a blend that weighs the
// picture by its opacity and keeps what is behind (a faded-out layer, a touch area without a
// colour). Such a quad would still cost the GPU every pixel it covers.
bool leaves_target_unchanged(BlendFunc blend, const Vertex (&corners)[4]) {
    constexpr std::uint32_t kSrcAlpha = 0x0302, kOne = 1, kOneMinusSrcAlpha = 0x0303;
    if (blend.src != kSrcAlpha || (blend.dst != kOneMinusSrcAlpha && blend.dst != kOne))
        return false;
    return std::all_of(std::begin(corners), std::end(corners),
                       [](const Vertex& v) { return (v.rgba >> 24) == 0; });
}

} // namespace

void DrawList::add_quad(std::uint32_t texture, BlendFunc blend, const Vertex (&corners)[4]) {
    if (leaves_target_unchanged(blend, corners))
        return;
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vertex& v : corners) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const bool has_view = view_.size.width > 0 && view_.size.height > 0;
    if (has_view && !view_.intersects(Rect(x0, y0, x1 - x0, y1 - y0)))
        return;
    const auto index = std::uint32_t(quad_count());
    const std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), corners, corners + 4);
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Plain colour after a picture of a texture with a white texel samples that texel, so
        // the run goes on.
        if (texture == 0 && last.texture != 0 && last.texture == white_.texture &&
            last.blend == blend) {
            for (std::size_t k = first; k < first + 4; ++k) {
                vertices_[k].u = white_.u;
                vertices_[k].v = white_.v;
            }
            texture = last.texture;
        }
        if (last.texture == texture && last.blend == blend &&
            last.first_quad + last.quad_count == index) {
            ++last.quad_count;
            return;
        }
    }
    commands_.push_back({texture, blend, index, 1});
}

void DrawList::add_image(const Texture& texture, const Affine& world, Size size, std::uint32_t rgba,
                         bool flip_x, bool flip_y, BlendFunc blend) {
    const Texture::Placement p = texture.placement(size, flip_x, flip_y);
    const Rect& r = p.area;
    const Vec2 p0 = world.apply(Vec2{r.min_x(), r.min_y()});
    const Vec2 p1 = world.apply(Vec2{r.max_x(), r.min_y()});
    const Vec2 p2 = world.apply(Vec2{r.max_x(), r.max_y()});
    const Vec2 p3 = world.apply(Vec2{r.min_x(), r.max_y()});
    // v = 0 is the image's top row, so the bottom corners take v1.
    const Vertex quad[4] = {{p0.x, p0.y, p.u0, p.v1, rgba},
                            {p1.x, p1.y, p.u1, p.v1, rgba},
                            {p2.x, p2.y, p.u1, p.v0, rgba},
                            {p3.x, p3.y, p.u0, p.v0, rgba}};
    // Set even if the quad is then culled; add_quad compares it with the last command's texture
    // before using it.
    if (texture.has_white && texture.handle != 0)
        white_ = {texture.handle, texture.white_uv.x, texture.white_uv.y};
    add_quad(texture.handle, blend, quad);
}

// The view rectangle stays as it was; set_view changes it.
void DrawList::clear() {
    vertices_.clear();
    commands_.clear();
    white_ = {};
}

} // namespace engine
