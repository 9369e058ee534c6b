#include "gles3_renderer.h"

#include "stats_overlay.h"

#include "engine/log.h"

#include <GLES3/gl3.h>
#ifdef __EMSCRIPTEN__
#include <webgl/webgl2.h> // WebGL 2's own entry points (its fences)
#endif

#include <chrono>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The attribute locations 0, 1 and 2 are fixed here and must match the glVertexAttribPointer calls
// in init().
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_scale;
uniform vec2 u_offset;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
}
)";

// Texel times vertex colour: with the white texture the quad shows its plain vertex colour.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure after logging the driver's message; link_program() tests for that.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link_program() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log("shader program does not link");
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting a shader that is still attached only marks it, so a linked program keeps working
    // and frees both with itself. Name 0, from a failed compile, is ignored by GL.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// A new texture, bound, sampled with `filter` and clamped at its edges.
GLuint new_texture(GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps. These textures have one level, so without a
    // plain filter they would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// A fence not passed in this many frames is waited for (it will pass: the GPU is only slow).
[[maybe_unused]] constexpr int kMaxFencePolls = 30;

// The statistics overlay's font: a texture of the renderer's own, never a game's handle.
constexpr std::uint32_t kFontHandle = 0xffffffffu;

class Gles3Renderer final : public Renderer {
public:
    explicit Gles3Renderer(const Platform& platform) : platform_(platform) {}
    ~Gles3Renderer() override;
    bool init();

    std::uint32_t create_texture(const Image& image) override;
    std::uint32_t create_blank_texture(int w, int h) override;
    void update_texture(std::uint32_t handle, int w, int y, int rows,
                        const std::uint8_t* rgba) override;
    void destroy_texture(std::uint32_t handle) override;
    bool needs_pixels() const override { return true; }
    void render(const DrawList& list, const RenderPass& pass) override;
    std::uint32_t create_target(int w, int h, std::uint32_t& texture) override;
    void destroy_target(std::uint32_t target) override;
    bool read_pixels(std::uint32_t target, Image& out) override;
    bool read_pixels_later(std::uint32_t target, std::function<void(Image)> done) override;
    bool restore_device() override;
    void draw_stats(const FrameStats& stats) override;
    FrameStats last_frame() const override { return last_; }

private:
    // Handles are the renderer's own, not GL names: a lost device's textures come back under
    // new names and the game's handles stay as they were.
    struct Tex {
        GLuint name;
        int width, height;
    };
    struct Target {
        int width, height;
        std::uint32_t texture; // 0 once the texture was destroyed
        GLuint framebuffer;
    };
    // A read of a target into a pixel buffer: started in the next window frame, mapped once
    // the GPU has passed its fence.
    struct PendingRead {
        std::uint32_t target;
        int width, height;
        std::function<void(Image)> done;
        GLuint buffer = 0; // 0 until started
        GLsync fence = nullptr;
        bool asked_this_frame = true; // until the end of the next window pass
        int polls = 0;                // frames its fence was asked about
    };
    bool create_objects();
    std::uint32_t new_handle();
    std::uint32_t add_texture(GLuint name, int w, int h);
    GLuint framebuffer_name(std::uint32_t target) const;
    bool target_size(std::uint32_t target, int& w, int& h) const;
    void start_read(PendingRead& read);
    bool gpu_done(PendingRead& read);
    void map_read(PendingRead& read);
    void finish_reads(bool wait);
    bool start_warm_up();
    void warm_up_step();
    void end_warm_up();
    GLuint upload(const Image& image, GLint filter);
    void window_size(int& w, int& h) const;
    void reserve_quads(std::size_t quads);
    void draw(const Vertex* vertices, std::size_t quad_count, const DrawCommand* commands,
              std::size_t command_count, Size design);
    GLuint texture_name(std::uint32_t handle) const;
    void measure_frame();

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint u_scale_ = -1, u_offset_ = -1;
    GLuint white_ = 0, font_ = 0;
    std::size_t quad_capacity_ = 0;
    std::vector<GLuint> indices_;
    std::unordered_map<std::uint32_t, Tex> textures_;
    std::unordered_map<std::uint32_t, Target> targets_;
    std::uint32_t next_handle_ = 1;
    std::vector<PendingRead> reads_;
    // The shader variants still to compile, one a window frame (see start_warm_up).
    struct WarmUp {
        bool started = false, done = false;
        std::vector<std::uint32_t> pictures; // one of each kind of side (a power of two or not)
        GLuint target_texture = 0, target = 0;
        std::size_t next = 0; // index into pictures x blends x framebuffers
    } warm_;
    FrameStats last_;
    std::vector<Vertex> overlay_;
    std::chrono::steady_clock::time_point last_window_frame_{};
    double frame_ms_ = 0.0;
    Size window_;              // the window's drawable in pixels, from the last window pass
    const Platform& platform_; // whose context this draws on
};

bool Gles3Renderer::init() {
    if (!platform_.context_current() && !glGetString(GL_VERSION))
        return false;
    if (!create_objects())
        return false;
    // The first variant (most pictures, blended over the window) is the title's own.
    warm_up_step();
    return glGetError() == GL_NO_ERROR;
}

// The program, the buffers and the renderer's own textures, on the current context.
bool Gles3Renderer::create_objects() {
    program_ = link_program();
    if (!program_)
        return false;
    u_scale_ = glGetUniformLocation(program_, "u_scale");
    u_offset_ = glGetUniformLocation(program_, "u_offset");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    reserve_quads(1024);

    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = upload(white, GL_NEAREST);
    font_ = upload(stats_overlay::font_image(), GL_NEAREST);
    overlay_.reserve(256);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    return true;
}

bool Gles3Renderer::restore_device() {
    // Nothing of the old context can be deleted any more: its names are only forgotten.
    std::vector<PendingRead> failed = std::move(reads_);
    reads_.clear();
    for (std::uint32_t picture : warm_.pictures)
        textures_.erase(picture);
    warm_ = WarmUp();
    warm_.done = true; // the variants were compiled for the old context; the new one pays once
    program_ = vao_ = vbo_ = ibo_ = white_ = font_ = 0;
    quad_capacity_ = 0;
    bool ok = create_objects();
    for (auto& [handle, tex] : textures_) {
        tex.name = new_texture(GL_LINEAR);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, tex.width, tex.height);
    }
    for (auto& [handle, target] : targets_) {
        glGenFramebuffers(1, &target.framebuffer);
        auto tex = textures_.find(target.texture);
        if (tex == textures_.end())
            continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               tex->second.name, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ok = glGetError() == GL_NO_ERROR && ok;
    for (PendingRead& read : failed)
        read.done(Image());
    return ok;
}

std::uint32_t Gles3Renderer::new_handle() {
    std::uint32_t handle = next_handle_++;
    if (handle == 0 || handle == kFontHandle) // after four billion of them
        handle = next_handle_++;
    return handle;
}

std::uint32_t Gles3Renderer::add_texture(GLuint name, int w, int h) {
    const std::uint32_t handle = new_handle();
    textures_[handle] = {name, w, h};
    return handle;
}

// A driver compiles a variant of the shaders for each combination of state it meets, at the
// first draw that uses it: a software GPU with an empty shader cache takes 15 to 35 ms for
// each (about 1 ms from its cache), keyed by the blend, the target's pixel format and whether each
// side of the picture is a power of two. Compiling all sixteen before the first frame would
// double the cold start, so the one the title's first frame needs is compiled before it and
// the others one a frame from the second window frame on, while the title stands still: one
// pixel drawn with each combination, into the window (before its clear) and into a small
// off-screen target.
bool Gles3Renderer::start_warm_up() {
    warm_.started = true;
    for (int w : {3, 4})
        for (int h : {3, 4}) {
            Image white;
            white.width = w;
            white.height = h;
            white.rgba.assign(std::size_t(w * h * 4), 255);
            warm_.pictures.push_back(add_texture(upload(white, GL_LINEAR), w, h));
        }
    warm_.target_texture = new_texture(GL_LINEAR);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 4, 4);
    glGenFramebuffers(1, &warm_.target);
    glBindFramebuffer(GL_FRAMEBUFFER, warm_.target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           warm_.target_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void Gles3Renderer::warm_up_step() {
    constexpr std::size_t kBlends = 2, kFramebuffers = 2;
    if (!warm_.started && !start_warm_up()) {
        end_warm_up();
        return;
    }
    const std::size_t total = warm_.pictures.size() * kBlends * kFramebuffers;
    if (warm_.next >= total) {
        end_warm_up();
        return;
    }
    const std::size_t k = warm_.next++;
    DrawCommand c;
    c.texture = warm_.pictures[k % warm_.pictures.size()];
    c.blend =
        (k / warm_.pictures.size()) % kBlends == 0 ? BlendFunc::normal() : BlendFunc::additive();
    c.quad_count = 1;
    // Fully transparent: where it lands, nothing changes.
    const Vertex quad[4] = {{0, 0, 0, 1, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 0, 0}, {0, 1, 0, 0, 0}};
    glBindFramebuffer(GL_FRAMEBUFFER, k < total / 2 ? 0 : warm_.target);
    glViewport(0, 0, 1, 1);
    draw(quad, 1, &c, 1, {1.0f, 1.0f});
}

void Gles3Renderer::end_warm_up() {
    if (warm_.target)
        glDeleteFramebuffers(1, &warm_.target);
    if (warm_.target_texture)
        glDeleteTextures(1, &warm_.target_texture);
    for (std::uint32_t picture : warm_.pictures)
        destroy_texture(picture);
    warm_ = WarmUp();
    warm_.done = true;
}

Gles3Renderer::~Gles3Renderer() {
    // Without a context its objects are gone already.
    if (!platform_.context_current())
        return;
    finish_reads(true);
    end_warm_up();
    for (auto& [handle, target] : targets_)
        glDeleteFramebuffers(1, &target.framebuffer);
    for (auto& [handle, tex] : textures_)
        glDeleteTextures(1, &tex.name);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &font_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

GLuint Gles3Renderer::upload(const Image& image, GLint filter) {
    GLuint name = new_texture(filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An image without pixels (an empty label) becomes one transparent texel.
    static const std::uint8_t kClear[4] = {0, 0, 0, 0};
    bool whole = !image.empty() && image.rgba.size() >= std::size_t(image.width) * image.height * 4;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole ? image.width : 1, whole ? image.height : 1, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, whole ? image.rgba.data() : kClear);
    return name;
}

std::uint32_t Gles3Renderer::create_texture(const Image& image) {
    GLuint name = upload(image, GL_LINEAR);
    const bool whole =
        !image.empty() && image.rgba.size() >= std::size_t(image.width) * image.height * 4;
    return add_texture(name, whole ? image.width : 1, whole ? image.height : 1);
}

std::uint32_t Gles3Renderer::create_blank_texture(int w, int h) {
    if (w <= 0 || h <= 0)
        return 0;
    GLuint name = new_texture(GL_LINEAR);
    // Fixed-size storage: later bands only copy rows, never reallocate.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return add_texture(name, w, h);
}

void Gles3Renderer::update_texture(std::uint32_t handle, int w, int y, int rows,
                                   const std::uint8_t* rgba) {
    auto it = textures_.find(handle);
    if (it == textures_.end() || !rgba || rows <= 0)
        return;
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Gles3Renderer::destroy_texture(std::uint32_t handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end())
        return;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
    for (auto& [fbo, target] : targets_)
        if (target.texture == handle)
            target.texture = 0;
}

GLuint Gles3Renderer::texture_name(std::uint32_t handle) const {
    // Handle 0 and any handle already destroyed draw as plain white.
    if (handle == kFontHandle)
        return font_;
    auto it = handle != 0 ? textures_.find(handle) : textures_.end();
    return it != textures_.end() ? it->second.name : white_;
}

void Gles3Renderer::window_size(int& w, int& h) const {
    w = int(window_.width);
    h = int(window_.height);
}

// Grows both buffers by doubling and never shrinks them. From a capacity of 1024, a request for
// 3000 quads goes through 2048 to 4096.
void Gles3Renderer::reserve_quads(std::size_t quads) {
    if (quads <= quad_capacity_)
        return;
    std::size_t capacity = quad_capacity_ ? quad_capacity_ : 1024;
    while (capacity < quads)
        capacity *= 2;
    indices_.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // Four corners per quad make two triangles that share the diagonal. Quad 2 starts at
        // vertex 8 and gives 8, 9, 10 and 10, 11, 8. The pattern never changes, so it is written
        // only when the capacity grows.
        GLuint base = GLuint(q * 4);
        GLuint* i = &indices_[q * 6];
        i[0] = base;
        i[1] = base + 1;
        i[2] = base + 2;
        i[3] = base + 2;
        i[4] = base + 3;
        i[5] = base;
    }
    // The index buffer binding belongs to the vertex array, so this line decides which buffer the
    // next call fills. GL_ARRAY_BUFFER does not, hence its own bind below. New storage keeps the
    // buffer names, so the attribute pointers stay valid.
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLuint)),
                 indices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    quad_capacity_ = capacity;
    indices_.clear();
    indices_.shrink_to_fit();
}

// Draws into the framebuffer and viewport the caller has set. `vertices` holds four per quad, and
// the commands refer to quads by index. The design size must not be zero, since the scale divides
// by it.
void Gles3Renderer::draw(const Vertex* vertices, std::size_t quad_count,
                         const DrawCommand* commands, std::size_t command_count, Size design) {
    glUseProgram(program_);
    glBindVertexArray(vao_);
    // Maps design units to clip space with the origin at the bottom left. For a width of 768, x =
    // 0 gives -1, x = 384 gives 0 and x = 768 gives 1.
    glUniform2f(u_scale_, 2.0f / design.width, 2.0f / design.height);
    glUniform2f(u_offset_, -1.0f, -1.0f);
    if (quad_count == 0)
        return;
    reserve_quads(quad_count);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan last use's storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quad_capacity_ * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quad_count * 4 * sizeof(Vertex)), vertices);

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Other methods bind textures between draws, so nothing is assumed about the current binding
    // and the first command binds its own.
    GLuint bound = 0;
    BlendFunc blend;
    bool blend_set = false;
    for (std::size_t i = 0; i < command_count; ++i) {
        const DrawCommand& c = commands[i];
        // Skips empty commands and those reaching past the uploaded quads. The sum is taken in
        // std::size_t: with 10 quads, first 8 and count 3 gives 11 and is left out.
        if (c.quad_count == 0 || c.first_quad + std::size_t(c.quad_count) > quad_count)
            continue;
        GLuint name = texture_name(c.texture);
        if (name != bound) {
            glBindTexture(GL_TEXTURE_2D, name);
            bound = name;
        }
        if (!blend_set || !(c.blend == blend)) {
            // Colour by the command's factors; alpha accumulates as "over", so a render
            // target's picture keeps a correct coverage.
            glBlendFuncSeparate(c.blend.src, c.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            blend = c.blend;
            blend_set = true;
        }
        // The last argument is a byte offset into the index buffer: first_quad 10 starts at 10 * 6
        // * 4 = 240.
        glDrawElements(GL_TRIANGLES, GLsizei(c.quad_count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(c.first_quad) * 6 * sizeof(GLuint)));
    }
}

// The first window frame only stores its time, and the second sets the figure directly. After that
// each frame counts for a tenth: 16 ms followed by a 26 ms frame gives 14.4 + 2.6 = 17 ms.
void Gles3Renderer::measure_frame() {
    auto now = std::chrono::steady_clock::now();
    if (last_window_frame_.time_since_epoch().count() != 0) {
        double ms = std::chrono::duration<double, std::milli>(now - last_window_frame_).count();
        // Smoothed, so the figure can be read.
        frame_ms_ = frame_ms_ == 0.0 ? ms : frame_ms_ * 0.9 + ms * 0.1;
    }
    last_window_frame_ = now;
}

void Gles3Renderer::render(const DrawList& list, const RenderPass& pass) {
    int w = 0, h = 0;
    if (pass.target == 0) {
        // Before this frame's draws, so a map waits for earlier work only.
        finish_reads(false);
        if (!warm_.done && last_window_frame_.time_since_epoch().count() != 0)
            warm_up_step();
        // The window's pixels come with the pass; reads and the overlay use the last ones.
        window_ = pass.pixels;
        window_size(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        auto it = targets_.find(pass.target);
        if (it == targets_.end() || it->second.texture == 0)
            return;
        w = it->second.width;
        h = it->second.height;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    }
    if (w <= 0 || h <= 0 || pass.design.width <= 0 || pass.design.height <= 0)
        return;
    glViewport(0, 0, w, h);
    glClearColor(pass.clear[0], pass.clear[1], pass.clear[2], pass.clear[3]);
    // Depth and stencil are never tested (2D, drawn in order): clearing them would only cost
    // fill. Their contents need not survive the frame either.
    glClear(GL_COLOR_BUFFER_BIT);

    const auto& vertices = list.vertices();
    const auto& commands = list.commands();
    draw(vertices.data(), vertices.size() / 4, commands.data(), commands.size(), pass.design);

    if (pass.target == 0) {
        // Reads asked for up to now start in the next window frame.
        for (PendingRead& read : reads_)
            read.asked_this_frame = false;
        FrameStats stats;
        for (const DrawCommand& c : commands)
            if (c.quad_count > 0) {
                ++stats.draw_calls;
                stats.quads += int(c.quad_count);
            }
        last_ = stats;
        measure_frame();
    }
}

void Gles3Renderer::draw_stats(const FrameStats& stats) {
    int w = 0, h = 0;
    window_size(w, h);
    if (w <= 0 || h <= 0)
        return;
    overlay_.clear();
    stats_overlay::build(stats, frame_ms_, {float(w), float(h)}, overlay_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    std::size_t quads = overlay_.size() / 4;
    DrawCommand command;
    command.texture = kFontHandle;
    command.quad_count = std::uint32_t(quads);
    draw(overlay_.data(), quads, &command, 1, {float(w), float(h)});
}

std::uint32_t Gles3Renderer::create_target(int w, int h, std::uint32_t& texture) {
    texture = 0;
    if (w <= 0 || h <= 0)
        return 0;
    // Storage without pixels, cleared by the GPU: no blank picture made and uploaded.
    GLuint tex = new_texture(GL_LINEAR);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log("could not make a %d x %d render target", w, h);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        return 0;
    }
    texture = add_texture(tex, w, h);
    const std::uint32_t handle = new_handle();
    targets_[handle] = {w, h, texture, fbo};
    return handle;
}

void Gles3Renderer::destroy_target(std::uint32_t target) {
    // A read of the target not started yet starts now, while the target is there.
    for (PendingRead& read : reads_)
        if (read.target == target && read.buffer == 0)
            start_read(read);
    // The colour texture lives on until destroy_texture: a sprite may still show it.
    auto it = targets_.find(target);
    if (it == targets_.end())
        return;
    glDeleteFramebuffers(1, &it->second.framebuffer);
    targets_.erase(it);
}

GLuint Gles3Renderer::framebuffer_name(std::uint32_t target) const {
    auto it = targets_.find(target);
    return it != targets_.end() ? it->second.framebuffer : 0;
}

bool Gles3Renderer::target_size(std::uint32_t target, int& w, int& h) const {
    w = h = 0;
    if (target == 0) {
        window_size(w, h);
    } else {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.texture == 0)
            return false;
        w = it->second.width;
        h = it->second.height;
    }
    return w > 0 && h > 0;
}

bool Gles3Renderer::read_pixels(std::uint32_t target, Image& out) {
    int w = 0, h = 0;
    if (!target_size(target, w, h))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_name(target));
    out.width = w;
    out.height = h;
    out.rgba.resize(std::size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR)
        return false;
    flip_rows(out);
    return true;
}

// The read starts in the next window frame, not now: the target was drawn in this frame, and a
// driver that copies into the buffer at once would wait here for that drawing to finish.
bool Gles3Renderer::read_pixels_later(std::uint32_t target, std::function<void(Image)> done) {
    int w = 0, h = 0;
    if (!done || !target_size(target, w, h))
        return false;
    reads_.push_back({target, w, h, std::move(done)});
    return true;
}

void Gles3Renderer::start_read(PendingRead& read) {
    // Errors left by earlier calls must not fail this read.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glGenBuffers(1, &read.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(std::size_t(read.width) * read.height * 4),
                 nullptr, GL_STREAM_READ);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_name(read.target));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the buffer: the GPU copies when it gets there.
    glReadPixels(0, 0, read.width, read.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (glGetError() == GL_NO_ERROR)
        read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Whether a started read's pixels can be copied out without waiting. The desktop maps in the
// frame after the start whatever the fence says (a driver that copies at once is done by then);
// WebGL 2 waits for the fence, polled once a frame, as a read before it would stall the page.
bool Gles3Renderer::gpu_done(PendingRead& read) {
#ifdef __EMSCRIPTEN__
    if (!read.fence || ++read.polls > kMaxFencePolls)
        return true;
    GLint status = GL_UNSIGNALED;
    glGetSynciv(read.fence, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
#else
    (void)read;
    return true;
#endif
}

// Hands the pixels over (an empty image when the read failed) and frees the buffer.
void Gles3Renderer::map_read(PendingRead& read) {
    Image image;
    const std::size_t row = std::size_t(read.width) * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
#ifdef __EMSCRIPTEN__
    // WebGL 2 cannot map a buffer: it copies out of it, once the fence says the GPU is done.
    std::vector<std::uint8_t> copied;
    if (read.fence) {
        copied.resize(row * read.height);
        emscripten_glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(copied.size()),
                                      copied.data());
    }
    const std::uint8_t* pixels = copied.empty() ? nullptr : copied.data();
#else
    const auto* pixels =
        read.fence ? static_cast<const std::uint8_t*>(glMapBufferRange(
                         GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(row * read.height), GL_MAP_READ_BIT))
                   : nullptr;
#endif
    if (pixels) {
        // GL rows run from the bottom: copied upside down into rows from the top.
        image.width = read.width;
        image.height = read.height;
        image.rgba.resize(row * read.height);
        for (int y = 0; y < read.height; ++y)
            std::memcpy(&image.rgba[std::size_t(y) * row],
                        pixels + std::size_t(read.height - 1 - y) * row, row);
#ifndef __EMSCRIPTEN__
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
#endif
    } else {
        log("could not read back a %d x %d picture", read.width, read.height);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &read.buffer);
    if (read.fence)
        glDeleteSync(read.fence);
    read.done(std::move(image));
}

// At the start of a window frame: reads started in an earlier frame are mapped (waiting, if
// the GPU is still behind) and those asked for before the last window frame are started, to be
// mapped in the next frame; one asked for in this frame waits for the next, so the frame that
// drew the target does not wait for that drawing. A driver that copies at once (llvmpipe) thus
// spends one frame on the copy into the buffer and the next on the copy out of it, not both in
// one. With `wait`, every read is finished now.
void Gles3Renderer::finish_reads(bool wait) {
    std::vector<PendingRead> ready;
    for (auto it = reads_.begin(); it != reads_.end();) {
        if (!wait && it->asked_this_frame) {
            ++it;
            continue;
        }
        bool now = wait || (it->buffer != 0 && gpu_done(*it));
        if (it->buffer == 0) {
            start_read(*it);
            now = now || !it->fence; // a read that could not start is reported at once
        }
        if (now) {
            ready.push_back(std::move(*it));
            it = reads_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingRead& read : ready)
        map_read(read);
}

} // namespace

std::unique_ptr<Renderer> make_gles3_renderer(const Platform& platform) {
    auto renderer = std::make_unique<Gles3Renderer>(platform);
    if (!renderer->init())
        return nullptr;
    return renderer;
}

} // namespace engine
