// Off-screen render target: draws a subtree into a texture and saves it as a PNG.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <memory>
#include <string>

namespace engine {

// A node (drawing nothing itself) so that the tree can own it with the screen that made it.
class RenderTarget : public Node {
public:
    // A target of `width` x `height` pixels covering the design area. Never null; without a
    // GPU its picture is transparent.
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
    // Reads the pixels back on this thread and hands them to the picture writer, which saves
    // `file_name` into the writable folder (see picture_writer.h). Returns false when the
    // pixels could not be read.
    bool save_to_file(const std::string& file_name, bool with_alpha = true);

private:
    int width_ = 0, height_ = 0;
    std::uint32_t target_ = 0;
    std::shared_ptr<Texture> texture_;
    DrawList* list_ = nullptr;
};

} // namespace engine
