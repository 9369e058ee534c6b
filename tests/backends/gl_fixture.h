// One hidden 300 x 500 GLES window for the whole test binary, and a fresh director on the real
// renderer for every test. 300 x 500 is not the design's aspect ratio, so every check also
// shows the exact-fit stretch.
#pragma once

#include "engine/backends/gles3_renderer.h"
#include "engine/backends/sdl2_platform.h"
#include "engine/backends/sdl_ttf_text.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace velmora::test {

inline constexpr int kWindowW = 300;
inline constexpr int kWindowH = 500;

struct Rgba {
    int r, g, b, a;
};

// A point to look at and the colour it should have.
struct Probe {
    const char* what;
    float x, y;
    Rgba expected;
};

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_ = engine::make_sdl2_platform().release();
        engine::EngineDef def;
        def.width = kWindowW;
        def.height = kWindowH;
        def.offscreen = true;
        def.vsync = false;
        ASSERT_TRUE(platform_->open(def));
        renderer_ = engine::make_gles3_renderer(*platform_).release();
        ASSERT_NE(renderer_, nullptr);
        text_ = engine::make_sdl_ttf_text().release();
    }

    static void TearDownTestSuite() {
        // The director's textures go first, then the renderer, then its context.
        engine::Director::instance().reset();
        delete renderer_;
        delete text_;
        delete platform_;
        renderer_ = nullptr;
        text_ = nullptr;
        platform_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        auto& d = engine::Director::instance();
        d.reset();
        engine::current_engine().set_renderer(renderer_);
        engine::current_engine().set_text_rasterizer(text_);
        // The renderer learns the window's pixels from the view, frame by frame.
        d.set_view(std::make_unique<engine::View>("test"));
        d.view()->set_design_resolution(768, 1024, engine::ResolutionPolicy::exact_fit);
        d.view()->set_frame_size({float(kWindowW), float(kWindowH)});
        engine::set_asset_dir("/usr/share/fonts/truetype/dejavu");
    }
    void TearDown() override { engine::Director::instance().reset(); }

    // Runs `scene` for one frame and reads the window back.
    engine::Image show(std::unique_ptr<engine::Scene> scene) {
        auto& d = engine::Director::instance();
        d.run_with_scene(std::move(scene));
        d.main_loop(1.0f / 60.0f);
        engine::Image image;
        EXPECT_TRUE(renderer_->read_pixels(0, image));
        return image;
    }

    // The colour of the window pixel under the design point (x, y) (origin bottom left).
    static Rgba at(const engine::Image& image, float x, float y) {
        int px = int(x * image.width / 768.0f);
        int py = int((1024.0f - y) * image.height / 1024.0f);
        std::uint32_t p = image.pixel(px, py);
        return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    static bool near(Rgba a, Rgba b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // A 64 x 64 picture of four colours: red top left, green top right, blue bottom left,
    // yellow bottom right.
    static engine::Image quadrants() {
        engine::Image image;
        image.width = image.height = 64;
        image.rgba.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &image.rgba[(y * 64 + x) * 4];
                bool right = x >= 32, bottom = y >= 32;
                p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
                p[1] = right ? 255 : 0;
                p[2] = !right && bottom ? 255 : 0;
                p[3] = 255;
            }
        return image;
    }

    static inline engine::Platform* platform_ = nullptr;
    static inline engine::Renderer* renderer_ = nullptr;
    static inline engine::TextRasterizer* text_ = nullptr;
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kYellow{255, 255, 0, 255};
inline constexpr Rgba kGrey{40, 40, 40, 255};

} // namespace velmora::test
