// The browser build's label text (stb_truetype) measures as SDL_ttf does, on the game's own font
// and its description lines, so a label's box (and every hit test near it) is the same there.
#include "engine/backends/sdl_ttf_text.h"
#include "engine/backends/stb_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFont = std::string(VELMORA_ASSET_DIR) + "/fonts/Marker Felt.ttf";

int opaque_pixels(const engine::Image& image) {
    int n = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        n += image.rgba[i] > 128 && image.rgba[i - 1] == 255 && image.rgba[i - 2] == 255 &&
             image.rgba[i - 3] == 255;
    return n;
}

TEST(StbText, MeasuresLikeSdlTtf) {
    auto stb = engine::make_stb_text();
    auto ttf = engine::make_sdl_ttf_text();
    ASSERT_NE(ttf, nullptr);
    struct Case {
        const char* text;
        float points;
    };
    const Case cases[] = {
        {"Princess Is Waiting For you", 45},
        {"With Amazing Christmas Accessories And", 44},
        {"Everyone likes to dress,dressup,makeup", 45},
        {"Hi", 12},
        {"two\nlines", 30},
    };
    for (const Case& c : cases) {
        engine::Image a, b;
        ASSERT_TRUE(stb->render(kFont, c.points, c.text, a)) << c.text;
        ASSERT_TRUE(ttf->render(kFont, c.points, c.text, b)) << c.text;
        // SDL_ttf hints the condensed face and rounds each advance to a pixel; stb_truetype
        // keeps fractional advances: a few pixels over a long line.
        EXPECT_NEAR(a.width, b.width, 2 + b.width * 3 / 100) << c.text;
        EXPECT_NEAR(a.height, b.height, 2) << c.text;
        ASSERT_EQ(a.rgba.size(), std::size_t(a.width) * a.height * 4) << c.text;
        // Much the same ink, white in straight alpha.
        const int ink_a = opaque_pixels(a), ink_b = opaque_pixels(b);
        EXPECT_GT(ink_a, 0) << c.text;
        EXPECT_NEAR(double(ink_a) / ink_b, 1.0, 0.2) << c.text;
    }
}

TEST(StbText, EmptyTextIsALineTallAndAMissingFontFails) {
    auto stb = engine::make_stb_text();
    auto ttf = engine::make_sdl_ttf_text();
    engine::Image a, b;
    ASSERT_TRUE(stb->render(kFont, 45, "", a));
    ASSERT_TRUE(ttf->render(kFont, 45, "", b));
    EXPECT_EQ(a.width, 0);
    EXPECT_TRUE(a.rgba.empty());
    EXPECT_NEAR(a.height, b.height, 2);
    EXPECT_FALSE(stb->render("/nonexistent/font.ttf", 20, "x", a));
    EXPECT_FALSE(stb->render("/nonexistent/font.ttf", 20, "x", a)) << "asked again";
}

} // namespace
