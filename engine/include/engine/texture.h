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
    // The atlas page this picture is cut from (it owns `handle`); kept alive by every picture
    // on it, so the page goes when the last of them does. Null for a single file.
    std::shared_ptr<const Texture> page;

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
//
// When the asset folder holds an atlas table ("atlas.txt": NAME, PAGE, X, Y, W, H a line, tab
// separated; a page's own line frames it whole), a name in it is served from its page: the page
// is uploaded once and every picture on it shares its handle, with `frame` set to the picture's
// rectangle. A name on several pages comes from the page of the screen being built (the page
// last asked for by a name on it alone). The cache holds these pictures weakly, so a page is
// released with the last picture using it. Pages not on the GPU are decoded ahead on a loader
// thread, within a memory budget, so a screen's first frame does not wait for them. Names not
// in the table, and names on a page that is missing or damaged (logged once, as a missing
// asset), come from their single files.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    std::shared_ptr<Texture> get(const std::string& file);
    // Makes a texture from pixels (labels, render targets); not cached by name.
    std::shared_ptr<Texture> from_image(const std::string& name, const Image& image);
    // True when `file` was asked for and could not be loaded.
    bool is_missing(const std::string& file) const;
    // Cached single files and pictures of atlas pages still in use.
    std::size_t size() const;
    // Drops every cached texture (those still held by sprites stay alive) and forgets the
    // atlas table (it is read again from the asset folder at the next get).
    void clear();
    // Reads the asset folder's atlas table and, when the renderer needs pixels, starts the
    // loader thread; the first get() does it, so call it earlier only to start sooner.
    void preload_atlas();
    // The page `file` would be served from now ("" when it comes from its single file).
    std::string atlas_page(const std::string& file);

    // Decoded pages waiting for their upload and pages on the GPU stay under this many bytes
    // together, where they can (a page the screen asks for is always loaded).
    static constexpr std::size_t kAtlasBudget = std::size_t(144) << 20;

private:
    struct Atlas;
    Atlas& atlas();
    std::shared_ptr<Texture> from_atlas(const std::string& file);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::weak_ptr<Texture>> framed_; // by "PAGE/NAME"
    std::unordered_map<std::string, bool> missing_;
    std::shared_ptr<Texture> placeholder_;
    std::shared_ptr<Atlas> atlas_;
};

} // namespace engine
