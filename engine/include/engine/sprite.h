// Sprites: one textured quad. Images come from the texture cache by file name.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Node {
public:
    // A sprite showing `file` (through the texture cache); its content size is the image's
    // size. A missing file gives the cache's placeholder, never null.
    static std::unique_ptr<Sprite> create(const std::string& file);
    // A sprite showing an existing texture (a render target's, for instance).
    static std::unique_ptr<Sprite> create(std::shared_ptr<Texture> texture);

    const char* kind() const override { return "Sprite"; }
    std::string dump_name() const override;

    // Swaps the image; the content size becomes the new image's size.
    void set_texture(const std::string& file);
    void set_texture(std::shared_ptr<Texture> texture);
    // The picture shown (the cache's placeholder for a missing file).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The file name the sprite was last given ("" for a texture made in memory).
    const std::string& file() const { return file_; }

    // Draws the image upside down (render-target pictures are stored bottom-up).
    void set_flipped_y(bool f) { flipped_y_ = f; }
    bool is_flipped_y() const { return flipped_y_; }
    // Draws the image mirrored left to right.
    void set_flipped_x(bool f) { flipped_x_ = f; }
    bool is_flipped_x() const { return flipped_x_; }

    void draw(DrawList& list, const Affine& world) const override;

private:
    std::shared_ptr<Texture> texture_;
    std::string file_;
    bool flipped_y_ = false;
    bool flipped_x_ = false;
};

} // namespace engine
