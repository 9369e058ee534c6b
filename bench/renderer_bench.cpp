// Frame time of 300 sprites of 20 textures with running actions, through the director and the
// GLES renderer, against the same quads drawn by a minimal hand-written GLES loop: the limit
// for this context. Run with SDL_VIDEODRIVER=offscreen; the ratio is printed at the end.
#include "engine/action.h"
#include "engine/backends/gles3_renderer.h"
#include "engine/backends/sdl2_platform.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "gl_loop.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The sprite count must stay a multiple of the texture count, because the hand-written loop gives
// each texture 300 / 20 = 15 quads by integer division.
constexpr int kSprites = 300;
constexpr int kTextures = 20;
constexpr int kSide = 64;
constexpr float kStep = 1.0f / 60.0f;

engine::Image solid_image(int i) {
    engine::Image image;
    image.width = image.height = kSide;
    image.rgba.resize(kSide * kSide * 4);
    for (int p = 0; p < kSide * kSide; ++p) {
        // The factors keep the colours within a byte for textures 0 to 19: red ends at 40 + 190 =
        // 230 and green at 200 - 133 = 67. More textures need smaller factors.
        image.rgba[p * 4 + 0] = std::uint8_t(40 + 10 * i);
        image.rgba[p * 4 + 1] = std::uint8_t(200 - 7 * i);
        image.rgba[p * 4 + 2] = std::uint8_t((p % kSide) * 4);
        // Every seventh pixel is half transparent, so the pictures have partial alpha to blend.
        image.rgba[p * 4 + 3] = std::uint8_t(p % 7 == 0 ? 128 : 255);
    }
    return image;
}

// Where sprite i starts: a grid over the design area.
engine::Vec2 home(int i) {
    // Fifteen columns by twenty rows: sprite 299 starts at x = 40 + 14 * 48 = 712, y = 60 + 19 *
    // 46 = 934.
    return {40.0f + float(i % 15) * 48.0f, 60.0f + float(i / 15) * 46.0f};
}

struct Context {
    engine::Backends backends; // the platform and the renderer
    bool ok = false;
};

// Built on the first call and shared by both benchmarks, so they draw on one platform and one GL
// context. The platform has to open before the renderer is made from it. A failure of either
// leaves `ok` false, and the benchmarks then skip themselves.
Context& context() {
    static Context made = [] {
        Context c;
        c.backends.platform = engine::make_sdl2_platform();
        engine::EngineDef def;
        def.width = 768;
        def.height = 1024;
        def.offscreen = true;
        // With vsync on, a frame would wait for the display and the times would show its refresh
        // rate.
        def.vsync = false;
        c.ok = c.backends.platform->open(def);
        if (c.ok)
            c.backends.renderer = engine::make_gles3_renderer(*c.backends.platform);
        c.ok = c.ok && c.backends.renderer;
        return c;
    }();
    return made;
}

// Results handed from the benchmarks to main. The library may call a benchmark several times while
// it settles the iteration count, and the last call's mean stays. Zero means that no result was
// recorded.
double g_director_ms = 0, g_limit_ms = 0;

double mean_ms(std::chrono::steady_clock::duration total, benchmark::IterationCount n) {
    return std::chrono::duration<double, std::milli>(total).count() / double(n ? n : 1);
}

void BM_DirectorFrame(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GLES context");
        return;
    }
    auto& d = engine::Director::instance();
    d.reset();
    d.set_view(std::make_unique<engine::View>("bench"));
    d.view()->set_design_resolution(768, 1024, engine::ResolutionPolicy::exact_fit);
    c.backends.attach();
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int t = 0; t < kTextures; ++t)
        textures.push_back(engine::current_engine().texture_cache().from_image(
            "t" + std::to_string(t), solid_image(t)));
    auto scene = engine::Scene::create();
    // Integer division groups the sprites by texture: 0 to 14 take texture 0, 15 to 29 take
    // texture 1, and 299 takes texture 19.
    for (int i = 0; i < kSprites; ++i) {
        // Sprites of one texture next to each other, as a screen's items are.
        auto* s = scene->add_child(engine::Sprite::create(textures[i * kTextures / kSprites]));
        s->set_position(home(i));
        // A full turn in 2 s is 180 degrees a second, the rate the hand-written loop computes for
        // itself. The moves below repeat each second, as its phase does.
        s->run_action(engine::repeat_forever(engine::rotate_by(2.0f, 360.0f)));
        s->run_action(engine::repeat_forever(
            engine::sequence(engine::move_by(0.5f, {20, 10}), engine::move_by(0.5f, {-20, -10}))));
    }
    d.run_with_scene(std::move(scene));
    // One frame outside the timing, so the work of a first frame doesn't count.
    d.main_loop(kStep);

    auto total = std::chrono::steady_clock::duration::zero();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        d.main_loop(kStep);
        // GL calls may return before the GPU has done the work. Waiting here puts that work inside
        // the measured time.
        glFinish();
        total += std::chrono::steady_clock::now() - start;
    }
    g_director_ms = mean_ms(total, state.iterations());
    state.counters["draw_calls"] = d.last_frame_stats().draw_calls;
    state.counters["quads"] = d.last_frame_stats().quads;
    d.reset();
}

// The same 300 quads, rotating and moving as the actions move them, with nothing between the
// numbers and GL: one buffer upload and one draw call per texture a frame.
void BM_HandWrittenLimit(benchmark::State& state) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError("no GLES context");
        return;
    }
    bench::GlLoop loop;
    if (!loop.init(kSprites)) {
        state.SkipWithError("hand-written loop does not start");
        return;
    }
    GLuint textures[kTextures];
    glGenTextures(kTextures, textures);
    for (int t = 0; t < kTextures; ++t) {
        engine::Image image = solid_image(t);
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // the texture would be incomplete and would not sample its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    }
    constexpr int kPerTexture = kSprites / kTextures;
    engine::DrawCommand commands[kTextures];
    // Each command covers one texture's run of 15 quads: texture 2 starts at quad 30. The vertices
    // below must stay in sprite order to match.
    for (int tex = 0; tex < kTextures; ++tex)
        commands[tex] = {textures[tex], engine::BlendFunc::normal(),
                         std::uint32_t(tex * kPerTexture), std::uint32_t(kPerTexture)};

    std::vector<engine::Vertex> vertices(kSprites * 4);
    double time = 0;
    auto total = std::chrono::steady_clock::duration::zero();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        time += double(kStep);
        // 180 degrees a second in radians: after 0.5 s the angle is pi / 2.
        float angle = float(time * 180.0 * M_PI / 180.0);
        float phase = float(std::fmod(time, 1.0));
        // Goes from 0 to 1 and back within a second, like the paired moves: phase 0.25 gives 0.5,
        // an offset of (10, 5), and phase 0.75 gives the same on the way back.
        float t = phase < 0.5f ? phase * 2 : 2 - phase * 2;
        // 32 is half of kSide, so the rotated corners lie around the sprite's centre.
        float cs = std::cos(angle) * 32, sn = std::sin(angle) * 32;
        for (int i = 0; i < kSprites; ++i) {
            engine::Vec2 p = home(i) + engine::Vec2{20 * t, 10 * t};
            engine::Vertex* v = &vertices[i * 4];
            // Corners run from bottom left counter-clockwise. At angle 0 this one is (p.x - 32,
            // p.y - 32). The v coordinate is 1 at the bottom because the image's first row is its
            // top while y grows upwards. The all-ones colour leaves the texture unchanged.
            v[0] = {p.x - cs + sn, p.y - sn - cs, 0, 1, 0xFFFFFFFFu};
            v[1] = {p.x + cs + sn, p.y + sn - cs, 1, 1, 0xFFFFFFFFu};
            v[2] = {p.x + cs - sn, p.y + sn + cs, 1, 0, 0xFFFFFFFFu};
            v[3] = {p.x - cs - sn, p.y - sn + cs, 0, 0, 0xFFFFFFFFu};
        }
        loop.draw(vertices.data(), kSprites, commands, kTextures, 768, 1024);
        glFinish();
        total += std::chrono::steady_clock::now() - start;
    }
    g_limit_ms = mean_ms(total, state.iterations());
    state.counters["draw_calls"] = kTextures;
    state.counters["quads"] = kSprites;
    glDeleteTextures(kTextures, textures);
}

// At least two seconds of measuring for each, so that single slow frames weigh little in the
// means.
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HandWrittenLimit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Held by pointer so that main can end it at a chosen point, ahead of the renderer, and not at
    // the end of the scope.
    auto engine_context = std::make_unique<engine::Engine>();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter that picks one benchmark, or a skipped one, leaves a zero, and then there is no
    // ratio to print.
    if (g_director_ms > 0 && g_limit_ms > 0)
        std::printf("director frame %.3f ms, hand-written limit %.3f ms: ratio %.2f\n",
                    g_director_ms, g_limit_ms, g_director_ms / g_limit_ms);
    // The engine context and its textures go before the renderer that made them, and the
    // renderer before its GL context.
    engine_context.reset();
    context().backends.reset();
    return 0;
}
