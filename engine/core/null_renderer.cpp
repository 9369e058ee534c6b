/*
 * Hands out texture and target numbers and keeps the counts of the last window frame. For targets
 * it remembers only sizes, enough to answer read_pixels() with a blank image.
 */
#include "null_renderer.h"

#include "engine/image.h"

#include <algorithm>

namespace engine {

// Numbers start at 1 and are not reused, which leaves 0 for plain white.
std::uint32_t NullRenderer::create_texture(const Image&) {
    return next_texture_++;
}

std::uint32_t NullRenderer::create_blank_texture(int, int) {
    return next_texture_++;
}

void NullRenderer::render(const DrawList& list, const RenderPass& pass) {
    // Passes to other targets leave the window's counts alone.
    if (pass.target != 0)
        return;
    window_ = pass.design;
    last_.quads = int(list.quad_count());
    last_.draw_calls = int(list.commands().size());
}

std::uint32_t NullRenderer::create_target(int w, int h, std::uint32_t& texture) {
    texture = next_texture_++;
    const std::uint32_t id = next_target_++;
    // A negative size becomes 0, which read_pixels() refuses.
    targets_[id] = {std::max(0, w), std::max(0, h)};
    return id;
}

void NullRenderer::destroy_target(std::uint32_t target) {
    targets_.erase(target);
}

bool NullRenderer::read_pixels(std::uint32_t target, Image& out) {
    int w = int(window_.width), h = int(window_.height);
    if (target != 0) {
        auto it = targets_.find(target);
        if (it == targets_.end())
            return false;
        w = it->second.first;
        h = it->second.second;
    }
    if (w <= 0 || h <= 0)
        return false;
    out.width = w;
    out.height = h;
    // Four zero bytes per pixel: 768x1024 takes 3,145,728.
    out.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    return true;
}

} // namespace engine
