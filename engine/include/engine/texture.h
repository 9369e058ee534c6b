// Textures and the texture cache.
#pragma once

#include "engine/image.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Renderer;

// A picture the renderer can draw. With the null renderer only the size is kept.
struct Texture {
    std::string name;
    int width = 0; // the picture's size, whatever part of it is stored
    int height = 0;
    std::uint32_t handle = 0; // renderer's id; 0 is the renderer's plain white texture
    // The part of the renderer texture this picture's stored pixels occupy, in its pixels (an
    // atlas frame); the whole texture by default.
    Rect frame;
    int page_width = 0, page_height = 0;
    // Where the stored pixels start in the picture (rows from the top): an atlas keeps only
    // the part inside the transparent borders. The rest of the picture is transparent.
    Vec2 offset;
    // Texture coordinates of a plain white texel on the same renderer texture, if there is
    // one: plain colour drawn between pictures of the page can use it and stay in the batch.
    bool has_white = false;
    Vec2 white_uv;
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

    // What drawing the picture over the rectangle (0, 0, size) of a node covers: the area of
    // its stored pixels (y up) and their texture coordinates (v = 0 at the top row), mirrored
    // as asked.
    struct Placement {
        Rect area;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    Placement placement(Size size, bool flip_x = false, bool flip_y = false) const;
};

// Loads each image once, by asset name. A missing or unreadable file (a truncated one too: every
// image is decoded in full) logs one line per name ("missing asset: NAME") and gives a visible
// placeholder (a 64 x 64 checkerboard), never null. A renderer that keeps no pixels
// (needs_pixels() false) is handed an Image with only its width and height set.
//
// When the asset folder holds an atlas table ("atlas.txt", tab separated: NAME, PAGE, X, Y, W, H
// and optionally OX, OY, FULL_W, FULL_H a line; a page's own line frames it whole), a name in it
// is served from its page: the page is uploaded once and every picture on it shares its handle,
// with `frame` set to the stored rectangle (X, Y, W, H), which lies at (OX, OY) in a picture of
// FULL_W x FULL_H (W x H when absent). The line named "(white)" marks a page's white square. A
// name on several pages comes from the page of the screen being built (the page last asked for
// by a name on it alone). Names not in the table, and names on a page that is missing or damaged
// (logged once, as a missing asset), come from their single files. Page names are base names in
// the asset folder; a page serves only when it is at most 4096 x 4096 and its file's header
// gives the table's size.
//
// Pages live while a picture uses them, and after that among the kept pages (the most recently
// used first, up to 24 MB unless set); pages over 10 MB (unless set) take turns in one shared
// texture, where the last one stays until another takes its turn. A picture listed as a page
// of its own (the table frames it whole and nothing else) is readied like a page but kept only
// while it is shown or awaited. prefetch() readies a page before a screen asks for it: a loader
// thread decodes it and pump(), called once a frame, uploads it a band of rows at a time, so
// neither a screen change nor any single frame pays for a whole page.
class TextureCache {
public:
    // Every texture of the cache is made by `renderer`.
    explicit TextureCache(Renderer& renderer);
    // Stops the loader thread (waiting for it) and lets go of every texture it still holds.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an asset name, loaded at the first call; shared, alive while held.
    std::shared_ptr<Texture> get(const std::string& file);
    // Makes a texture from pixels (labels, render targets); not cached by name.
    std::shared_ptr<Texture> from_image(const std::string& name, const Image& image);
    // True when `file` was asked for and could not be loaded.
    bool is_missing(const std::string& file) const;
    // Cached single files and pictures of atlas pages still in use.
    std::size_t size() const;
    // The renderer that makes the textures from now on; a new one drops every cached texture
    // first (see clear()): they belong to the renderer that made them.
    void set_renderer(Renderer& renderer);
    // Drops every cached texture (those still held by sprites stay alive), forgets the atlas
    // table (it is read again from the asset folder at the next get) and restores the budgets.
    void clear();
    // The page `file` would be served from now ("" when it comes from its single file).
    std::string atlas_page(const std::string& file);
    // Starts readying the page `file` is on (nothing when it is on none, already there, or the
    // renderer needs no pixels).
    void prefetch(const std::string& file);
    // Uploads up to `bytes` of prefetched pages (whole rows; at least one row when any is
    // waiting); without `bytes`, a frame's share (3 MB). The director calls it after each frame.
    void pump();
    void pump(std::size_t bytes);
    // How many bytes of unused pages stay on the GPU (24 MB unless set).
    void set_kept_bytes(std::size_t bytes);
    // Pages over this many bytes share one texture (10 MB unless set); takes effect when the
    // table is next read.
    void set_shared_slot_bytes(std::size_t bytes);
    // Pages on the GPU (in use or kept) and their bytes.
    std::size_t resident_pages() const;
    std::size_t resident_bytes() const;

    // Keeps a copy of the pixels of every texture made from_image() while it lives (labels,
    // particles' own pictures), so restore() can upload them again: for a renderer whose device
    // can be lost (a browser's WebGL context). Off unless set.
    void set_restorable(bool on);
    bool restorable() const;
    // When restorable: keeps `pixels` (rows in the texture's own order) to upload into
    // `texture` at restore(), while it lives; a render target's picture once read back.
    void keep_for_restore(const std::shared_ptr<Texture>& texture, Image pixels);
    // After Renderer::restore_device(): uploads again the pixels of every texture the cache
    // made that is still alive: single files and atlas pages decoded again from their files,
    // the placeholder drawn again, from_image() textures from their copies (when restorable).
    void restore();

private:
    struct State; // the cached textures, the atlas and its page loader (engine/core)
    std::unique_ptr<State> state_;
};

} // namespace engine
