// A lost device comes back: after Renderer::restore_device() and TextureCache::restore() every
// picture still shown draws as before, under the handles the game already holds.
#include "tests/backends/gl_fixture.h"
#include "tests/engine/fixtures/temp_folder.h"
#include "tests/support/temp_folder.h"

#include "engine/engine.h"
#include "engine/picture_writer.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "engine/texture.h"

#include <string>

namespace velmora::test {
namespace {

using engine::Scene;
using engine::Sprite;

class DeviceRestoreTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        engine::set_asset_dir(assets_.path());
        write_png("single.png", quadrants());
        // A page holding a 40 x 30 picture at (8, 4), and the page's own line.
        engine::Image page = pattern_image(64, 48, 3);
        write_png("page.png", page);
        write_text(assets_.file("atlas.txt"), "page.png\tpage.png\t0\t0\t64\t48\n"
                                              "framed.png\tpage.png\t8\t4\t40\t30\n");
        engine::current_engine().texture_cache().set_restorable(true);
    }
    void write_png(const std::string& name, const engine::Image& image) {
        const auto png = png_of(image);
        write_bytes(assets_.file(name), png.data(), png.size());
    }
    velmora::test::TempFolder assets_{"velmora_restore"};
    velmora::test::TempFolder writable_{"velmora_restore_out"};
};

TEST_F(DeviceRestoreTest, EveryKindOfPictureDrawsAgainAfterTheDeviceComesBack) {
    auto& d = engine::Director::instance();
    auto& cache = engine::current_engine().texture_cache();
    auto scene = Scene::create();
    struct Shown {
        std::shared_ptr<engine::Texture> texture;
        float x, y;
    };
    const Shown shown[] = {
        {cache.get("single.png"), 150, 850}, // a file of its own
        {cache.get("framed.png"), 550, 850}, // a picture on an atlas page
        {cache.from_image("made", pattern_image(50, 50, 5)), 150, 350}, // pixels (a label's way)
        {cache.get("missing.png"), 550, 350},                           // the placeholder
    };
    for (const Shown& s : shown) {
        Sprite* sprite = scene->add_child(Sprite::create(s.texture));
        sprite->set_position(s.x, s.y);
        sprite->set_scale(4);
    }
    auto target = engine::RenderTarget::create(64, 64);
    const std::uint32_t target_texture = target->texture()->handle;
    engine::Scene* running = scene.get();
    const engine::Image before = show(std::move(scene));
    // A captured picture, saved (its read-back is what comes back with the device).
    engine::set_writable_dir(writable_.path());
    target->begin();
    target->visit(*running);
    target->end();
    ASSERT_TRUE(target->save_to_file("capture.png"));
    for (int i = 0; i < 3; ++i)
        d.main_loop(1.0f / 60.0f);
    engine::Image captured;
    ASSERT_TRUE(renderer_->read_pixels(target->target_handle(), captured));

    // A read in flight when the device goes ends, empty.
    bool read_ended = false, read_empty = false;
    ASSERT_TRUE(renderer_->read_pixels_later(target->target_handle(), [&](engine::Image image) {
        read_ended = true;
        read_empty = image.empty();
    }));
    ASSERT_TRUE(renderer_->restore_device());
    EXPECT_TRUE(read_ended && read_empty);
    d.main_loop(1.0f / 60.0f);
    engine::Image blank;
    ASSERT_TRUE(renderer_->read_pixels(0, blank));
    EXPECT_NE(blank.rgba, before.rgba) << "the textures' pixels must be gone until restored";

    cache.restore();
    d.main_loop(1.0f / 60.0f);
    engine::Image after;
    ASSERT_TRUE(renderer_->read_pixels(0, after));
    EXPECT_EQ(after.rgba, before.rgba);
    for (const Shown& s : shown)
        EXPECT_NE(s.texture->handle, 0u);
    // The target keeps its handles, its saved picture, and draws again.
    EXPECT_EQ(target->texture()->handle, target_texture);
    engine::Image recaptured;
    ASSERT_TRUE(renderer_->read_pixels(target->target_handle(), recaptured));
    EXPECT_EQ(recaptured.rgba, captured.rgba);
    target->begin();
    target->end();
    engine::Image cleared;
    EXPECT_TRUE(renderer_->read_pixels(target->target_handle(), cleared));
    EXPECT_EQ(cleared.width, 64);
    engine::PictureWriter::instance().wait_idle();
}

} // namespace
} // namespace velmora::test
