// The renderer comparison of bench_walk: the busiest screen's quads drawn three ways in one
// process (the engine's renderer, a minimal hand-written GLES loop, SDL_Renderer), in
// alternating rounds, and the ratios printed.
#pragma once

#include "engine/backend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace bench {

// The GLES renderer, with a copy of a window frame's draw data on request and the size of
// every texture it made (so its pixels can be read back for SDL_Renderer).
class TapRenderer final : public engine::Renderer {
public:
    explicit TapRenderer(std::unique_ptr<engine::Renderer> inner) : inner_(std::move(inner)) {}
    std::uint32_t create_texture(const engine::Image& image) override {
        const std::uint32_t h = inner_->create_texture(image);
        sizes[h] = {image.width, image.height};
        return h;
    }
    std::uint32_t create_blank_texture(int w, int h) override {
        const std::uint32_t t = inner_->create_blank_texture(w, h);
        sizes[t] = {w, h};
        return t;
    }
    void update_texture(std::uint32_t handle, int w, int y, int rows,
                        const std::uint8_t* rgba) override {
        inner_->update_texture(handle, w, y, rows, rgba);
    }
    void destroy_texture(std::uint32_t handle) override {
        sizes.erase(handle);
        inner_->destroy_texture(handle);
    }
    bool needs_pixels() const override { return true; }
    int max_texture_size() const override { return inner_->max_texture_size(); }
    void render(const engine::DrawList& list, const engine::RenderPass& pass) override {
        if (pass.target == 0 && keep_next) {
            kept = list;
            keep_next = false;
        }
        inner_->render(list, pass);
    }
    std::uint32_t create_target(int w, int h, std::uint32_t& texture) override {
        const std::uint32_t t = inner_->create_target(w, h, texture);
        if (t)
            sizes[texture] = {w, h};
        return t;
    }
    void destroy_target(std::uint32_t target) override { inner_->destroy_target(target); }
    bool read_pixels(std::uint32_t target, engine::Image& out) override {
        return inner_->read_pixels(target, out);
    }
    bool read_pixels_later(std::uint32_t target, std::function<void(engine::Image)> done) override {
        return inner_->read_pixels_later(target, std::move(done));
    }
    void draw_stats(const engine::FrameStats& stats) override { inner_->draw_stats(stats); }
    engine::FrameStats last_frame() const override { return inner_->last_frame(); }
    engine::Renderer& inner() { return *inner_; }

    bool keep_next = false;
    engine::DrawList kept;
    std::map<std::uint32_t, std::pair<int, int>> sizes;

private:
    std::unique_ptr<engine::Renderer> inner_;
};

struct SideBySide {
    double engine_ms = 0, loop_ms = 0, sdl_ms = 0;
    int commands = 0, quads = 0;
};

// The window frame's quads in `list` (kept by `tap`) drawn by each of the three.
SideBySide side_by_side(TapRenderer& tap, const engine::DrawList& list);

// The three times, their ratios, and the walk's median on that screen against the loop.
void print_side_by_side(const std::string& screen, const SideBySide& r, double walk_median);

} // namespace bench
