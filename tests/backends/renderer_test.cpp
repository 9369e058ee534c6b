// The GLES renderer draws what the director's tree describes, where its boxes say.
#include "tests/backends/gl_fixture.h"

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::ColorLayer;
using engine::Scene;
using engine::Sprite;

// Offers two ways to get a frame. Scenes from backdrop() go through show(), so the director builds
// the draw list; draw_over_window() hands the renderer a list of its own, which lets a test draw a
// bare texture handle without a node or the cache. Both end by reading the window back.
class RendererTest : public GlTest {
protected:
    std::shared_ptr<engine::Texture> picture() {
        return engine::current_engine().texture_cache().from_image("quadrants", quadrants());
    }
    // A scene with a grey backdrop over the whole design area.
    std::unique_ptr<Scene> backdrop() {
        auto scene = Scene::create();
        // Order -1 keeps the backdrop beneath the nodes that tests add later without an order.
        scene->add_child(ColorLayer::create({40, 40, 40, 255}, 768, 1024), -1);
        return scene;
    }
    // Texture `handle` drawn straight over the whole window; the frame read back.
    engine::Image draw_over_window(std::uint32_t handle) {
        engine::DrawList list;
        // Corners run from bottom left, anticlockwise. The design's y points up while the
        // picture's first row is its top, so y = 0 pairs with v = 1 and the picture stands
        // upright. The all-ones colour is opaque white and leaves the texels as they are.
        const engine::Vertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu},
                                        {768, 0, 1, 1, 0xFFFFFFFFu},
                                        {768, 1024, 1, 0, 0xFFFFFFFFu},
                                        {0, 1024, 0, 0, 0xFFFFFFFFu}};
        list.add_quad(handle, engine::BlendFunc::normal(), quad);
        engine::RenderPass pass;
        // No view takes part here, so the pass itself must carry both sizes for the stretch from
        // design units to window pixels.
        pass.design = {768, 1024};
        pass.pixels = {float(kWindowW), float(kWindowH)};
        renderer_->render(list, pass);
        engine::Image shot;
        EXPECT_TRUE(renderer_->read_pixels(0, shot));
        return shot;
    }
};

TEST_F(RendererTest, NodesLandInTheirBoxes) {
    auto scene = backdrop();
    auto tex = picture();
    // Each sprite is the 64 x 64 picture at scale 2, a 128 x 128 box around its position.
    Sprite* plain = scene->add_child(Sprite::create(tex));
    plain->set_position(200, 850);
    plain->set_scale(2);
    Sprite* flipped = scene->add_child(Sprite::create(tex));
    flipped->set_position(550, 850);
    flipped->set_scale(2);
    flipped->set_flipped_y(true);
    // 128 wide and 64 tall, then turned a quarter clockwise: 64 wide and 128 tall.
    Sprite* turned = scene->add_child(Sprite::create(tex));
    turned->set_position(200, 550);
    turned->set_scale(2, 1);
    turned->set_rotation(90);
    Sprite* faint = scene->add_child(Sprite::create(tex));
    faint->set_position(550, 550);
    faint->set_scale(2);
    // Over the grey 40, a full channel gives 255 * 128 / 255 + 40 * 127 / 255, about 148, and an
    // empty one about 20. Those are the colours the faint probes expect.
    faint->set_opacity(128);
    ColorLayer* layer = scene->add_child(ColorLayer::create({0, 0, 255, 255}, 200, 100));
    // A layer's position is its bottom left corner, not its middle as with the sprites, so this
    // one covers 100 to 300 across and 100 to 200 up.
    layer->set_position(100, 100);

    engine::Image shot = show(std::move(scene));
    ASSERT_EQ(shot.width, kWindowW);
    ASSERT_EQ(shot.height, kWindowH);

    // Sprite probes sit 32 units from the centre each way, the middle of a 64-unit quarter, so
    // rounding to a window pixel cannot reach the next colour: for the plain sprite 200 - 32 = 168
    // and 850 + 32 = 882.
    const Probe probes[] = {
        {"plain top left", 168, 882, kRed},
        {"plain top right", 232, 882, kGreen},
        {"plain bottom left", 168, 818, kBlue},
        {"plain bottom right", 232, 818, kYellow},
        {"left of plain", 125, 850, kGrey},
        {"above plain", 200, 925, kGrey},
        {"flipped top left", 518, 882, kBlue},
        {"flipped bottom left", 518, 818, kRed},
        {"flipped bottom right", 582, 818, kGreen},
        // The picture's top left corner has turned to the top right, and so on round.
        {"turned top right", 216, 582, kRed},
        {"turned bottom right", 216, 518, kGreen},
        {"turned top left", 184, 582, kBlue},
        {"turned bottom left", 184, 518, kYellow},
        {"where turned was wide", 250, 550, kGrey},
        {"faint top left", 518, 582, {148, 20, 20, 255}},
        {"faint bottom left", 518, 518, {20, 20, 148, 255}},
        {"layer middle", 200, 150, kBlue},
        {"layer near corner", 105, 105, kBlue},
        {"right of layer", 310, 150, kGrey},
        {"above layer", 200, 210, kGrey},
        {"design corner bottom left", 1, 1, kGrey},
        {"design corner top right", 767, 1023, kGrey},
    };
    // The two design corner probes land on the window's outermost pixels: (1, 1) reads column 0,
    // row 499, and (767, 1023) reads column 299, row 0. A stretch that fell short of an edge would
    // show there.
    for (const Probe& p : probes) {
        Rgba got = at(shot, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, 8))
            << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

TEST_F(RendererTest, LabelDrawsWhiteTextInsideItsBox) {
    auto scene = backdrop();
    auto* label = scene->add_child(engine::Label::create_with_ttf("Velmora", "DejaVuSans.ttf", 60));
    label->set_position(384, 512);
    engine::Rect box = label->bounding_box();
    // Makes sure the text was really measured; an empty box would leave nothing to look for.
    ASSERT_GT(box.size.width, 150);
    engine::Image shot = show(std::move(scene));

    int inside_white = 0, outside_not_grey = 0;
    for (float y = box.min_y() - 30; y <= box.max_y() + 30; y += 2)
        for (float x = box.min_x() - 30; x <= box.max_x() + 30; x += 2) {
            Rgba c = at(shot, x, y);
            // The margin of 3 units allows for one window pixel, which covers 768 / 300 = 2.56
            // units across and about 2.05 up.
            bool in = x > box.min_x() - 3 && x < box.max_x() + 3 && y > box.min_y() - 3 &&
                      y < box.max_y() + 3;
            if (in)
                inside_white += c.r > 230 && c.g > 230 && c.b > 230;
            else
                outside_not_grey += !near(c, kGrey, 2);
        }
    EXPECT_GT(inside_white, 50);
    EXPECT_EQ(outside_not_grey, 0);
}

TEST_F(RendererTest, QuadsOfOneTextureAreOneDrawCall) {
    struct Case {
        const char* what;
        std::function<int(int)> texture_of; // sprite index -> 0 or 1
        int draw_calls;
    };
    const Case cases[] = {
        {"one texture", [](int) { return 0; }, 1},
        {"two in runs", [](int i) { return i < 25 ? 0 : 1; }, 2},
        {"alternating", [](int i) { return i % 2; }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest runs SetUp once per test, not per case, so it is called again to give each case a
        // fresh director and view.
        SetUp();
        // Both textures hold the same pixels, so only their being separate textures can split a
        // batch.
        std::shared_ptr<engine::Texture> tex[2] = {
            engine::current_engine().texture_cache().from_image("a", quadrants()),
            engine::current_engine().texture_cache().from_image("b", quadrants())};
        auto scene = Scene::create();
        for (int i = 0; i < 50; ++i) {
            Sprite* s = scene->add_child(Sprite::create(tex[c.texture_of(i)]));
            // The last sprite is centred on 40 + 13 * 49 = 677, 300 + 7 * 49 = 643, so all fifty
            // stay inside the design area. With no backdrop in the scene, the quad count is
            // exactly 50.
            s->set_position(40.0f + 13.0f * i, 300.0f + 7.0f * i);
        }
        show(std::move(scene));
        engine::FrameStats stats = renderer_->last_frame();
        EXPECT_EQ(stats.draw_calls, c.draw_calls);
        EXPECT_EQ(stats.quads, 50);
        EXPECT_EQ(engine::Director::instance().last_frame_stats().draw_calls, c.draw_calls);
    }
}

TEST_F(RendererTest, StatsOverlayShowsInTheBottomLeftCorner) {
    // Samples every second unit of the corner, 99 * 59 = 5841 points, and counts those that are no
    // longer the backdrop's grey.
    auto count_changed = [](const engine::Image& shot) {
        int changed = 0;
        for (float y = 2; y < 120; y += 2)
            for (float x = 2; x < 200; x += 2)
                changed += !near(at(shot, x, y), kGrey, 2);
        return changed;
    };
    engine::Image without = show(backdrop());
    EXPECT_EQ(count_changed(without), 0);
    engine::Director::instance().set_display_stats(true);
    // The same scene is still running, so this second frame differs from the first by the overlay.
    engine::Director::instance().main_loop(1.0f / 60.0f);
    engine::Image with;
    ASSERT_TRUE(renderer_->read_pixels(0, with));
    EXPECT_GT(count_changed(with), 100);
    // The overlay is not part of the frame's own counts.
    EXPECT_EQ(renderer_->last_frame().quads, 1);
}

TEST_F(RendererTest, DestroyedTexturesDrawAsWhiteAndUnknownTargetsAreRefused) {
    std::uint32_t handle = renderer_->create_texture(quadrants());
    renderer_->destroy_texture(handle);
    renderer_->destroy_texture(handle); // twice is harmless
    const engine::Image shot = draw_over_window(handle);
    ASSERT_EQ(shot.width, kWindowW);
    EXPECT_EQ(shot.pixel(kWindowW / 2, kWindowH / 2), 0xFFFFFFFFu);

    engine::Image none;
    EXPECT_FALSE(renderer_->read_pixels(12345, none));
    // Starts at a value other than 0, so the check below proves that a refused target clears the
    // output handle.
    std::uint32_t texture = 99;
    EXPECT_EQ(renderer_->create_target(0, 10, texture), 0u);
    EXPECT_EQ(texture, 0u);
}

TEST_F(RendererTest, TextureFilledInBandsDrawsLikeOneUploadedWhole) {
    const engine::Image image = quadrants();
    const std::uint32_t whole = renderer_->create_texture(image);
    const std::uint32_t banded = renderer_->create_blank_texture(image.width, image.height);
    ASSERT_NE(banded, 0u);
    // Three bands of uneven height, top rows first.
    const int cuts[] = {0, 5, 40, image.height};
    // The bands are 5, 35 and 24 rows high. The middle one crosses the colour change at row 32, so
    // a band written at the wrong row would show. Each pointer skips the rows already sent: 5 * 64
    // * 4 = 1280 bytes for the second.
    for (int i = 0; i < 3; ++i)
        renderer_->update_texture(banded, image.width, cuts[i], cuts[i + 1] - cuts[i],
                                  &image.rgba[std::size_t(cuts[i]) * image.width * 4]);
    const engine::Image expected = draw_over_window(whole);
    const engine::Image got = draw_over_window(banded);
    // Compares every byte without tolerance, which is fair because both textures are drawn through
    // the same quad and pass.
    EXPECT_EQ(got.rgba, expected.rgba);
    EXPECT_EQ(got.pixel(kWindowW / 4, kWindowH / 4), expected.pixel(kWindowW / 4, kWindowH / 4));
    EXPECT_EQ(renderer_->create_blank_texture(0, 10), 0u);
    // These handles came straight from the renderer and no cache or Texture object owns them, so
    // the test has to free them itself.
    renderer_->destroy_texture(whole);
    renderer_->destroy_texture(banded);
}

} // namespace
} // namespace velmora::test
