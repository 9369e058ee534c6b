// SDL_ttf labels render white text into straight RGBA, with no window and no GPU.
#include "engine/backends/sdl_ttf_text.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// An absolute path, since these tests set no asset directory.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Coverage {
    int opaque = 0;
    bool all_white = true;
};

// Clear pixels are skipped because their colour is never seen. Partly covered ones must still be
// pure white, since in straight alpha the coverage lives in the alpha alone; premultiplied text
// would show 128, 128, 128 at half coverage and fail. Only full coverage counts as opaque.
Coverage coverage(const engine::Image& image) {
    Coverage c;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        if (image.rgba[i + 3] == 0)
            continue;
        c.all_white = c.all_white && image.rgba[i] == 255 && image.rgba[i + 1] == 255 &&
                      image.rgba[i + 2] == 255;
        c.opaque += image.rgba[i + 3] == 255;
    }
    return c;
}

TEST(SdlTtfText, RendersWhiteStraightAlphaTextWithoutVideo) {
    // Checked again at the end, so the test shows both that it starts without SDL's video
    // subsystem and that rendering does not bring it up.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto text = engine::make_sdl_ttf_text();
    ASSERT_NE(text, nullptr);
    engine::Image small, big;
    ASSERT_TRUE(text->render(kFont, 20, "Hello", small));
    ASSERT_TRUE(text->render(kFont, 40, "Hello", big));
    ASSERT_EQ(small.rgba.size(), std::size_t(small.width) * small.height * 4);
    EXPECT_GT(small.width, 30);
    EXPECT_GT(small.height, 15);
    // Twice the points, about twice the size: the cache keys on the size too.
    EXPECT_NEAR(double(big.width) / small.width, 2.0, 0.25);
    EXPECT_NEAR(double(big.height) / small.height, 2.0, 0.25);
    Coverage c = coverage(big);
    EXPECT_TRUE(c.all_white);
    EXPECT_GT(c.opaque, 100);
    // Glyph strokes, not a filled box: the corner is clear.
    EXPECT_EQ(big.pixel(0, 0) & 0xFF, 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlTtfText, EmptyTextIsOneLineTallAndZeroWide) {
    auto text = engine::make_sdl_ttf_text();
    engine::Image line, empty;
    ASSERT_TRUE(text->render(kFont, 30, "Ag", line));
    ASSERT_TRUE(text->render(kFont, 30, "", empty));
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, line.height);
}

// Two lines must be about twice as tall, give or take 2 pixels. The width follows the longest
// line, so "line" alone comes out narrower than "one line".
TEST(SdlTtfText, NewlinesMakeLines) {
    auto text = engine::make_sdl_ttf_text();
    engine::Image one, two;
    ASSERT_TRUE(text->render(kFont, 30, "one line", one));
    ASSERT_TRUE(text->render(kFont, 30, "one\nline", two));
    EXPECT_GE(two.height, 2 * one.height - 2);
    EXPECT_LT(two.width, one.width);
}

TEST(SdlTtfText, MissingOrBrokenFontFails) {
    auto text = engine::make_sdl_ttf_text();
    engine::Image out;
    // The first path cannot be opened at all, while the second names a text file, which is no
    // font.
    EXPECT_FALSE(text->render("/nonexistent/font.ttf", 20, "Hi", out));
    EXPECT_FALSE(text->render("/etc/hostname", 20, "Hi", out));
    // A silly size is clamped, not fatal.
    EXPECT_TRUE(text->render(kFont, -5.0f, "Hi", out));
    EXPECT_FALSE(out.empty());
}

} // namespace
