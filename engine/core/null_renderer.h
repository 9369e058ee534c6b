// The renderer used when there is no GPU: keeps no pixels, counts what it is asked to draw.
#pragma once

#include "engine/backend.h"

#include <map>
#include <utility>

namespace engine {

class NullRenderer : public Renderer {
public:
    std::uint32_t create_texture(const Image& image) override;
    std::uint32_t create_blank_texture(int w, int h) override;
    void update_texture(std::uint32_t, int, int, int, const std::uint8_t*) override {}
    void destroy_texture(std::uint32_t handle) override {}
    bool needs_pixels() const override { return false; }
    void render(const DrawList& list, const RenderPass& pass) override;
    std::uint32_t create_target(int w, int h, std::uint32_t& texture) override;
    void destroy_target(std::uint32_t target) override;
    // A transparent picture of the target's size, so that captures still produce files.
    bool read_pixels(std::uint32_t target, Image& out) override;
    FrameStats last_frame() const override { return last_; }

private:
    std::uint32_t next_texture_ = 1;
    std::uint32_t next_target_ = 1;
    std::map<std::uint32_t, std::pair<int, int>> targets_;
    Size window_{768, 1024};
    FrameStats last_;
};

} // namespace engine
