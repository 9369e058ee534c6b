/*
 * Replays one draw list through three renderers and reports the mean milliseconds a frame for
 * each. The engine's GL context must be current on entry: its textures are read back there, so
 * that SDL_Renderer can hold copies in a context of its own. Both contexts share one window, so
 * the engine and hand-written paths switch back to the first before they draw. A path that can't
 * start is left out of the rounds and keeps a time of 0, which the printing checks before it
 * divides.
 */
#include "side_by_side.h"

#include "gl_loop.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The pixels of a GL texture of the current context, rows from the top as uploaded.
bool read_texture(GLuint texture, int w, int h, std::vector<std::uint8_t>& out) {
    // GLES has no call that reads a texture directly, so it is attached to a temporary framebuffer
    // and read from there. If that is incomplete, `out` stays as it was. Afterwards framebuffer 0
    // is bound, whatever was bound before.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        out.resize(std::size_t(w) * std::size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

// Must divide evenly by kRounds: 15 rounds of 20 frames make 300, and the totals are divided by
// this number.
constexpr int kReplayFrames = 300;

} // namespace

// The same quads drawn by the engine's renderer, by the hand-written loop and by SDL_Renderer,
// in alternating rounds (so a slow spell of the machine falls on all three alike).
SideBySide side_by_side(TapRenderer& tap, const engine::DrawList& list) {
    SideBySide out;
    out.commands = int(list.commands().size());
    out.quads = int(list.quad_count());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    engine::RenderPass pass;
    pass.design = {768, 1024};
    pass.pixels = {float(w), float(h)};

    // Handle 0 is the renderer's plain white picture.
    GLuint white = 0;
    const std::uint8_t kWhite[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
    // A copy, because the engine's renderer still draws from `list` with its own handles. The
    // other two paths use handles as GL texture names, so handle 0 and those without a recorded
    // size are pointed at the white texture.
    std::vector<engine::DrawCommand> commands = list.commands();
    for (engine::DrawCommand& c : commands)
        if (c.texture == 0 || !tap.sizes.count(c.texture))
            c.texture = white;
    bench::GlLoop loop;
    const bool loop_ok = loop.init(list.quad_count());

    // SDL_Renderer gets its own context on the same window and copies of the same pictures.
    std::map<GLuint, std::vector<std::uint8_t>> pixels;
    std::map<GLuint, std::pair<int, int>> sizes;
    for (const engine::DrawCommand& c : commands) {
        if (pixels.count(c.texture))
            continue;
        const auto size = c.texture == white ? std::pair<int, int>{1, 1} : tap.sizes[c.texture];
        // The lookup in `pixels` adds an entry even when the read fails. Only a name that is also
        // in `sizes` has usable bytes, which is what the upload loop checks.
        if (read_texture(c.texture, size.first, size.second, pixels[c.texture]))
            sizes[c.texture] = size;
    }
    // Both hints have to be set before the renderer and its textures are created, as SDL reads
    // them at that time.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl)
        std::printf("SDL_Renderer: %s\n", SDL_GetError());
    std::map<GLuint, SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    if (sdl) {
        for (auto& [name, bytes] : pixels) {
            if (!sizes.count(name))
                continue;
            // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order
            // that glReadPixels delivered.
            SDL_Texture* t =
                SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                  sizes[name].first, sizes[name].second);
            if (!t)
                continue;
            SDL_UpdateTexture(t, nullptr, bytes.data(), sizes[name].first * 4);
            textures[name] = t;
        }
        // Design points (origin bottom left) to window pixels (origin top left).
        const float sx = float(w) / 768.0f, sy = float(h) / 1024.0f;
        for (const engine::Vertex& v : list.vertices()) {
            SDL_Vertex s;
            // In a 768 x 1024 window the design point (384, 256) becomes (384, 768).
            s.position = {v.x * sx, (1024.0f - v.y) * sy};
            // Red is in the lowest byte: 0xFF3264C8 gives 200, 100, 50 and alpha 255.
            s.color = {std::uint8_t(v.rgba), std::uint8_t(v.rgba >> 8), std::uint8_t(v.rgba >> 16),
                       std::uint8_t(v.rgba >> 24)};
            s.tex_coord = {v.u, v.v};
            vertices.push_back(s);
        }
        // Two triangles a quad: quad 2 gives 8, 9, 10, 10, 11, 8. Quad q's indices start at q * 6,
        // which sdl_frame relies on.
        for (int q = 0; q < int(list.quad_count()); ++q)
            for (int k : {0, 1, 2, 2, 3, 0})
                indices.push_back(q * 4 + k);
    }

    auto engine_frame = [&] {
        SDL_GL_MakeCurrent(window, context);
        // Goes to the wrapped renderer directly, so the tap's own bookkeeping is not timed.
        tap.inner().render(list, pass);
        glFinish();
    };
    auto loop_frame = [&] {
        SDL_GL_MakeCurrent(window, context);
        loop.draw(list.vertices().data(), list.quad_count(), commands.data(), commands.size(), w,
                  h);
        glFinish();
    };
    auto sdl_frame = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const engine::DrawCommand& c : commands) {
            // A texture without an SDL copy gives null, and its quads are then drawn in their
            // vertex colours alone.
            SDL_Texture* t = textures.count(c.texture) ? textures[c.texture] : nullptr;
            if (t)
                SDL_SetTextureBlendMode(t, c.blend == engine::BlendFunc::additive()
                                               ? SDL_BLENDMODE_ADD
                                               : SDL_BLENDMODE_BLEND);
            // The whole vertex array is passed and the index range picks the command's quads:
            // first_quad 3 with quad_count 2 uses indices 18 to 29.
            SDL_RenderGeometry(sdl, t, vertices.data(), int(vertices.size()),
                               indices.data() + c.first_quad * 6, int(c.quad_count * 6));
        }
        // SDL queues its draw calls. Without the flush, glFinish could return before they had been
        // handed to GL.
        SDL_RenderFlush(sdl);
        glFinish();
    };
    // Each path warmed once, then kRounds rounds of kReplayFrames / kRounds frames each.
    constexpr int kRounds = 15;
    auto timed = [&](const std::function<void()>& frame, double& total) {
        const auto start = Clock::now();
        for (int i = 0; i < kReplayFrames / kRounds; ++i)
            frame();
        total += ms_since(start);
    };
    // The first frame of each path may include one-time setup, so it runs before the clock starts.
    engine_frame();
    if (loop_ok)
        loop_frame();
    if (sdl)
        sdl_frame();
    for (int round = 0; round < kRounds; ++round) {
        timed(engine_frame, out.engine_ms);
        if (loop_ok)
            timed(loop_frame, out.loop_ms);
        if (sdl)
            timed(sdl_frame, out.sdl_ms);
    }
    out.engine_ms /= kReplayFrames;
    out.loop_ms /= kReplayFrames;
    out.sdl_ms /= kReplayFrames;

    // The textures belong to the SDL renderer, so they go before it.
    for (auto& [name, t] : textures)
        SDL_DestroyTexture(t);
    if (sdl)
        SDL_DestroyRenderer(sdl);
    // The white texture lives in the engine's context, which must be current for the delete to
    // reach it. The loop's destructor runs after this, on return.
    SDL_GL_MakeCurrent(window, context);
    glDeleteTextures(1, &white);
    return out;
}

void print_side_by_side(const std::string& screen, const SideBySide& r, double walk_median) {
    std::printf("\nside by side, %s: %d draw calls, %d quads, %d frames each\n", screen.c_str(),
                r.commands, r.quads, kReplayFrames);
    std::printf("  engine renderer      %.3f ms\n", r.engine_ms);
    std::printf("  hand-written GLES    %.3f ms\n", r.loop_ms);
    std::printf("  SDL_Renderer (GLES2) %.3f ms\n", r.sdl_ms);
    if (r.loop_ms > 0 && r.sdl_ms > 0)
        std::printf("  engine / hand-written = %.2f, engine / SDL_Renderer = %.2f\n",
                    r.engine_ms / r.loop_ms, r.engine_ms / r.sdl_ms);
    // Without a loop time the divisor is 1, and the line shows the walk median itself in
    // milliseconds.
    std::printf("  busiest screen's walk median / hand-written = %.2f\n",
                walk_median / (r.loop_ms > 0 ? r.loop_ms : 1));
}

} // namespace bench
