// Textures and the texture cache.
#pragma once

#include "engine/image.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Renderer;

// A picture the renderer can draw. With the null renderer only the size is kept.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint32_t handle = 0; // renderer's id; 0 is the renderer's plain white texture
    // The part of the renderer texture this picture occupies, in its pixels (an atlas frame);
    // the whole texture by default.
    Rect frame;
    int page_width = 0, page_height = 0;
    bool placeholder = false;
    Renderer* owner = nullptr; // releases `handle` when the texture dies

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Size size() const { return {float(width), float(height)}; }
};

// Loads each image once, by asset name. A missing or unreadable file (a truncated one too: every
// image is decoded in full) logs one line per name ("missing asset: NAME") and gives a visible
// placeholder (a 64 x 64 checkerboard), never null. A renderer that keeps no pixels
// (needs_pixels() false) is handed an Image with only its width and height set.
class TextureCache {
public:
    std::shared_ptr<Texture> get(const std::string& file);
    // Makes a texture from pixels (labels, render targets); not cached by name.
    std::shared_ptr<Texture> from_image(const std::string& name, const Image& image);
    // True when `file` was asked for and could not be loaded.
    bool is_missing(const std::string& file) const;
    std::size_t size() const { return textures_.size(); }
    // Drops every cached texture (those still held by sprites stay alive).
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> missing_;
    std::shared_ptr<Texture> placeholder_;
};

} // namespace engine
