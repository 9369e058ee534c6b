// What a backend must provide: the renderer, the platform (window, input, lifecycle) and the
// text rasterizer. The core produces draw data; a renderer consumes it.
#pragma once

#include "engine/events.h"
#include "engine/image.h"
#include "engine/math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Texture;

// GL blend factors, stored as their GL enum values (particle files name them that way).
struct BlendFunc {
    std::uint32_t src = 0x0302; // GL_SRC_ALPHA
    std::uint32_t dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc&) const = default;
    static BlendFunc normal() { return {}; }
    static BlendFunc additive() { return {0x0302, 1}; } // GL_SRC_ALPHA, GL_ONE
};

// Packs a colour and an opacity into Vertex::rgba.
constexpr std::uint32_t pack_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
           std::uint32_t(a) << 24;
}

struct Vertex {
    float x, y;         // scene (design) coordinates
    float u, v;         // texture coordinates, v = 0 at the top row of the image
    std::uint32_t rgba; // colour and opacity, 0xAABBGGRR in memory order r, g, b, a
};

// Consecutive quads with the same texture and blend share one command (one draw call).
struct DrawCommand {
    std::uint32_t texture = 0;
    BlendFunc blend;
    std::uint32_t first_quad = 0;
    std::uint32_t quad_count = 0;
};

class DrawList {
public:
    // Appends a quad (corners in order bottom-left, bottom-right, top-right, top-left). Quads
    // whose box lies wholly outside the view rectangle are dropped, and so are wholly
    // transparent quads under a blend that weighs them by their opacity (they change no
    // pixel). A plain-colour quad
    // (texture 0) right after a picture whose texture has a white texel takes that texel and
    // joins the picture's draw call.
    void add_quad(std::uint32_t texture, BlendFunc blend, const Vertex (&corners)[4]);
    // Appends `texture` stretched over the rectangle (0, 0, size) of a node whose
    // content-to-scene transform is `world` (only the part its stored pixels cover).
    void add_image(const Texture& texture, const Affine& world, Size size, std::uint32_t rgba,
                   bool flip_x = false, bool flip_y = false, BlendFunc blend = BlendFunc::normal());
    // Empties the list for the next frame.
    void clear();
    // The design rectangle being drawn; quads outside it are dropped (none before it is set).
    void set_view(Rect view) { view_ = view; }
    Rect view() const { return view_; }
    // Four vertices a quad, in the order added.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // The draw calls: runs of quads sharing texture and blend.
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t quad_count() const { return vertices_.size() / 4; }

private:
    std::vector<Vertex> vertices_;
    std::vector<DrawCommand> commands_;
    Rect view_; // empty: no view set, nothing dropped
    struct White {
        std::uint32_t texture = 0;
        float u = 0, v = 0;
    } white_; // the white texel of the last picture's texture
};

struct FrameStats {
    int draw_calls = 0;
    int quads = 0;
};

// Where a render goes: the window (target 0) or an off-screen target. The renderer learns the
// window's size from here (and only from here): it knows no window of its own.
struct RenderPass {
    std::uint32_t target = 0;
    Size design; // the design area that maps onto the target
    Size pixels; // the window's drawable in pixels (target 0 only)
    float clear[4] = {0, 0, 0, 1};
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Uploads pixels; returns a non-zero handle. The null renderer keeps nothing.
    virtual std::uint32_t create_texture(const Image& image) = 0;
    // Makes a w x h texture whose pixels come later, a band of rows at a time, through
    // update_texture(); 0 when it cannot.
    virtual std::uint32_t create_blank_texture(int w, int h) = 0;
    // Replaces rows [y, y + rows) of a texture from create_blank_texture() (w pixels wide)
    // with `rgba`, rows * w * 4 bytes, rows from the top.
    virtual void update_texture(std::uint32_t handle, int w, int y, int rows,
                                const std::uint8_t* rgba) = 0;
    // Frees a texture made by create_texture() or create_blank_texture().
    virtual void destroy_texture(std::uint32_t handle) = 0;
    // Whether textures need their pixels (false for the null renderer: sizes are enough).
    virtual bool needs_pixels() const = 0;
    // The largest texture side the GPU takes (GL_MAX_TEXTURE_SIZE): a larger picture would draw
    // as nothing, so the texture cache refuses it.
    virtual int max_texture_size() const = 0;
    // Draws `list` into the pass's target, clearing it first.
    virtual void render(const DrawList& list, const RenderPass& pass) = 0;
    // An off-screen target of w x h pixels; `texture` receives the handle of its colour texture.
    virtual std::uint32_t create_target(int w, int h, std::uint32_t& texture) = 0;
    // Frees an off-screen target, leaving its colour texture to whoever holds it.
    virtual void destroy_target(std::uint32_t target) = 0;
    // Reads a target's pixels (0: the window), rows from the top. False when not possible.
    virtual bool read_pixels(std::uint32_t target, Image& out) = 0;
    // Starts reading a target's pixels without waiting for the GPU; `done` receives them (rows
    // from the top; an empty image when the read failed) on this thread once they are there:
    // at the start of a later window frame, or at once for a renderer that cannot wait. Every
    // read started gets its `done` call, at the latest when the renderer is destroyed. False
    // when the read cannot start (`done` is then never called).
    virtual bool read_pixels_later(std::uint32_t target, std::function<void(Image)> done) {
        Image image;
        if (!read_pixels(target, image))
            return false;
        done(std::move(image));
        return true;
    }
    // After the device was lost and came back (a browser drops a WebGL context when a tab
    // sleeps or the GPU resets), with the new context current: every object of the old one is
    // gone. Makes the renderer's own objects again and, under every live handle (textures and
    // targets), a transparent texture of the same size, so the handles stay valid; their
    // pixels are uploaded again by whoever made them (TextureCache::restore). Reads in flight
    // end with an empty image. False when the new context cannot be used.
    virtual bool restore_device() { return true; }
    // Draws the statistics overlay into the window (after the frame).
    virtual void draw_stats(const FrameStats& stats) {}
    // Counters of the last render into the window.
    virtual FrameStats last_frame() const = 0;
};

// Renders one line of text. Backends use SDL_ttf; it needs no window or GPU.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Renders `text` in white; false when the font cannot be opened.
    virtual bool render(const std::string& font_path, float point_size, const std::string& text,
                        Image& out) = 0;
};

// One event from the platform.
struct PlatformEvent {
    enum class Type {
        touch_began,
        touch_moved,
        touch_ended,
        touch_cancelled,
        key_pressed,
        key_released,
        did_enter_background,
        will_enter_foreground,
        quit,
    };
    Type type = Type::quit;
    int touch_id = 0;
    Vec2 view; // design units, origin top left
    KeyCode key = KeyCode::none;

    // A touch of the one finger at `view`.
    static PlatformEvent touch(Type type, Vec2 view) {
        PlatformEvent pe;
        pe.type = type;
        pe.view = view;
        return pe;
    }
};

// What the game hands the engine once, before the window opens (Director::define): the design
// size it lays out in, the window's title and default size, and the GL surface it asks for.
// The engine knows no game: the design size and title have no useful default and the window
// size 0 x 0 means "the design size".
struct EngineDef {
    Size design;               // the design area, in points
    std::string title;         // the window's title
    int width = 0, height = 0; // the window's size in screen pixels; 0: the design size
    bool offscreen = false;    // no window: an off-screen GL context
    bool vsync = true;
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    // The folders the engine context starts with (the host's; see files.h).
    std::string asset_dir = "assets";
    std::string writable_dir = ".";
    // The seed of the context's random streams (the host's --seed, a test's).
    std::uint64_t seed = 1;
    // The window's size once the zeros are filled in from the design size.
    int window_width() const { return width > 0 ? width : int(design.width); }
    int window_height() const { return height > 0 ? height : int(design.height); }
};

class Platform {
public:
    virtual ~Platform() = default;
    // Opens the window (or the off-screen context) and makes its GL context current; window
    // pixels are stretched to def.design (exact fit) until set_design_size() says otherwise.
    virtual bool open(const EngineDef& def) = 0;
    // The design size that window pixels are stretched to (exact fit).
    virtual void set_design_size(Size design) = 0;
    // Appends the events that arrived since the last call.
    virtual void poll(std::vector<PlatformEvent>& out) = 0;
    // Shows the frame just drawn.
    virtual void swap_buffers() = 0;
    // Drawable size in pixels (HiDPI aware).
    virtual Size drawable_size() const = 0;
    // Monotonic seconds.
    virtual double seconds() const = 0;
    // Whether this platform's GL context is current on the calling thread (false with none):
    // the renderer asks before it touches GL.
    virtual bool context_current() const { return false; }
};

} // namespace engine
