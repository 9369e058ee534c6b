// Off-screen render target: draws a subtree into a texture and saves it as a PNG.
#pragma once

#include "engine/backend.h"
#include "engine/node.h"
#include "engine/texture.h"

#include <memory>
#include <string>

namespace engine {

// A node (drawing nothing itself) so that the tree can own it with the screen that made it.
// The renderer's target is destroyed with the node; its texture lives on while anything holds
// it (a sprite showing the picture), so destroy_target must leave the colour texture alone.
class RenderTarget : public Node {
public:
    // A target of `width` x `height` pixels (each side clamped to 1..kMaxImageSide) covering
    // the design area. Never null; without a GPU its picture is transparent.
    static std::unique_ptr<RenderTarget> create(int width, int height);
    ~RenderTarget() override;

    // Starts a capture (clears to transparent).
    void begin();
    // Draws `node` and its subtree as they stand now (invisible nodes are skipped).
    void visit(const Node& node);
    // Renders what was visited into the texture.
    void end();

    // The picture, usable by a sprite (draw it with set_flipped_y(true) to show it upright).
    std::shared_ptr<Texture> texture() const { return texture_; }
    // Starts reading the pixels back and hands them to the picture writer when they arrive
    // (two frames later on a GPU, see Renderer::read_pixels_later), which saves
    // `file_name` into the writable folder (see picture_writer.h). With a renderer that keeps
    // no pixels (the null renderer) the saved picture is a transparent width x height image,
    // so the file still appears in headless runs. Returns false when the read cannot start or
    // `file_name` is not a plain file name (empty, or with '/', '\\' or "..").
    bool save_to_file(const std::string& file_name, bool with_alpha = true);
    int width() const { return width_; }
    int height() const { return height_; }
    // The renderer's handle of the target (for Renderer::read_pixels); 0 without a GPU.
    std::uint32_t target_handle() const { return target_; }

private:
    int width_ = 0, height_ = 0;
    std::uint32_t target_ = 0;
    std::shared_ptr<Texture> texture_;
    Renderer* renderer_ = nullptr; // the renderer that made the target
    DrawList list_;
    bool capturing_ = false;
};

} // namespace engine
