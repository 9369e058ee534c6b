// A render target captures a subtree as it stands, and its saved picture is what it drew.
#include "tests/backends/gl_fixture.h"

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/picture_writer.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "tests/support/temp_folder.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using engine::ColorLayer;
using engine::Scene;
using engine::Sprite;

class RenderTargetTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        engine::set_writable_dir(dir_.path());
    }
    void TearDown() override { GlTest::TearDown(); }
    // Runs the next three frames (the read-back waits out the frame that asked for it, starts
    // in the next and is mapped in the one after), lets the writer finish and decodes the saved
    // "Image_Save.png".
    engine::Image saved_after_three_frames() {
        for (int i = 0; i < 3; ++i)
            engine::Director::instance().main_loop(1.0f / 60.0f);
        engine::PictureWriter::instance().wait_idle();
        std::vector<std::uint8_t> bytes;
        engine::Image png;
        EXPECT_TRUE(engine::read_file((dir_ / "Image_Save.png").string(), bytes, 64u << 20) &&
                    engine::decode_image(bytes.data(), bytes.size(), png));
        return png;
    }
    velmora::test::TempFolder dir_{"velmora_target"};
};

// The picture's pixel under a design point, the picture being w x h over the design area.
Rgba in_picture(const engine::Image& image, float x, float y) {
    std::uint32_t p =
        image.pixel(int(x * image.width / 768.0f), int((1024.0f - y) * image.height / 1024.0f));
    return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST_F(RenderTargetTest, CapturesTheSubtreeAsItStoodAndSavesThosePixels) {
    auto& d = engine::Director::instance();
    auto scene = Scene::create();
    engine::Node* girl = scene->add_child(engine::Node::create());
    Sprite* face = girl->add_child(
        Sprite::create(engine::current_engine().texture_cache().from_image("q", quadrants())));
    face->set_position(300, 700);
    face->set_scale(2);
    ColorLayer* camera = girl->add_child(ColorLayer::create({0, 255, 0, 255}, 200, 200));
    camera->set_position(400, 100);
    camera->set_visible(false);
    ColorLayer* veil = girl->add_child(ColorLayer::create({255, 255, 255, 255}, 100, 100));
    veil->set_position(100, 200);
    veil->set_opacity(128);
    // Not in the captured subtree.
    ColorLayer* outside = scene->add_child(ColorLayer::create({255, 255, 255, 255}, 100, 100));
    outside->set_position(600, 800);
    auto* target = scene->add_child(engine::RenderTarget::create(kWindowW, kWindowH));
    Scene* running = scene.get();
    show(std::move(scene));

    target->begin();
    target->visit(*girl);
    target->end();
    // Changes after the capture do not reach the picture.
    camera->set_visible(true);
    face->set_visible(false);
    ASSERT_TRUE(target->save_to_file("Image_Save.png"));
    const engine::Image png = saved_after_three_frames();
    ASSERT_EQ(png.width, kWindowW);
    ASSERT_EQ(png.height, kWindowH);

    const Probe probes[] = {
        {"face top left", 268, 732, kRed},
        {"face top right", 332, 732, kGreen},
        {"face bottom left", 268, 668, kBlue},
        {"face bottom right", 332, 668, kYellow},
    };
    for (const Probe& p : probes) {
        Rgba got = in_picture(png, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, 8) && got.a == 255) << p.what;
    }
    // Half-covered over clear stays half-covered: the alpha is not squared by the blend.
    EXPECT_NEAR(in_picture(png, 150, 250).a, 128, 3);
    // Hidden at capture time, and outside the subtree: clear.
    EXPECT_EQ(in_picture(png, 500, 200).a, 0);
    EXPECT_EQ(in_picture(png, 650, 850).a, 0);

    // Shown upright through a flipped sprite stretched over the window, the picture gives the
    // same pixels the file holds.
    girl->set_visible(false);
    outside->set_visible(false);
    Sprite* shown = running->add_child(Sprite::create(target->texture()));
    shown->set_flipped_y(true);
    shown->set_position(384, 512);
    shown->set_scale(768.0f / kWindowW, 1024.0f / kWindowH);
    d.main_loop(1.0f / 60.0f);
    engine::Image window;
    ASSERT_TRUE(renderer_->read_pixels(0, window));
    int differ = 0;
    for (int y = 0; y < kWindowH; y += 5)
        for (int x = 0; x < kWindowW; x += 5) {
            std::uint32_t file = png.pixel(x, y), screen = window.pixel(x, y);
            // Clear parts of the picture show the window's black; half-covered ones blend.
            std::uint32_t alpha = file & 0xFF;
            if (alpha == 0)
                differ += screen != 0x000000FFu;
            else if (alpha == 255)
                differ += screen != file;
        }
    EXPECT_EQ(differ, 0);
}

// The read-back waits for later frames instead of stalling the one that took the picture, and
// the file holds exactly the pixels a direct read gives, even when the target is gone first.
TEST_F(RenderTargetTest, ReadBackArrivesLaterWithExactlyTheDirectReadsPixels) {
    auto scene = Scene::create();
    Sprite* face = scene->add_child(
        Sprite::create(engine::current_engine().texture_cache().from_image("q", quadrants())));
    face->set_position(300, 700);
    face->set_scale(3, 2);
    face->set_rotation(17);
    ColorLayer* veil = scene->add_child(ColorLayer::create({10, 200, 90, 255}, 300, 260));
    veil->set_position(150, 400);
    veil->set_opacity(77);
    Scene* running = scene.get();
    show(std::move(scene));

    // The capture's size, and a small one of odd sides.
    for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{37, 50}}) {
        fs::remove(dir_ / "Image_Save.png");
        auto target = engine::RenderTarget::create(w, h);
        target->begin();
        target->visit(*running);
        target->end();
        engine::Image direct_image;
        ASSERT_TRUE(
            engine::current_engine().renderer().read_pixels(target->target_handle(), direct_image));
        const std::vector<std::uint8_t>& direct = direct_image.rgba;
        ASSERT_TRUE(target->save_to_file("Image_Save.png"));
        target.reset();
        engine::PictureWriter::instance().wait_idle();
        EXPECT_FALSE(fs::exists(dir_ / "Image_Save.png")) << "handed over before the next frame";

        const engine::Image png = saved_after_three_frames();
        ASSERT_EQ(png.width, w);
        ASSERT_EQ(png.height, h);
        EXPECT_TRUE(png.rgba == direct) << w << " x " << h << ": not what a direct read gives";
    }
}

} // namespace
} // namespace velmora::test
