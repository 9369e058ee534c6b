// The camera's picture on the off-screen GLES context: what "Image_Save.png" shows, and that
// the game loop does not wait for it to be written.
#include "app/globals.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/picture_writer.h"
#include "engine/render_target.h"
#include "photo/photo_view_playarea.h"
#include "screens/Setting_Playarea.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using velmora::test::Harness;
using velmora::test::HarnessOptions;

// Maps the content rectangle through every parent transform, so the screen's vertical squash is
// included. `bounding_box()` gives the unsquashed box instead.
engine::Rect drawn_box(const engine::Node& n) {
    const engine::Size s = n.content_size();
    return n.node_to_world().apply(engine::Rect(0, 0, s.width, s.height));
}

// Reads at most 64 MiB (64 shifted left by 20 bits). A failed read is recorded without stopping
// the caller, so code that indexes the bytes must check their size first.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(engine::read_file(path, bytes, 64u << 20)) << path;
    return bytes;
}

// A decoding error is also non-fatal here; the caller checks the width and height before relying
// on the pixels.
engine::Image decode(const std::string& path) {
    engine::Image image;
    const std::vector<std::uint8_t> bytes = file_bytes(path);
    std::string error;
    EXPECT_TRUE(engine::decode_image(bytes.data(), bytes.size(), image, &error)) << error;
    return image;
}

// The pixel under a design point (rows of the picture run from the top).
std::uint32_t at(const engine::Image& image, engine::Vec2 p) {
    // Design y grows upwards and picture rows grow downwards: y = 1000 is row 23 and y = 60 is row
    // 963. This holds only for pictures 1024 high, and the point must lie inside them.
    return image.pixel(int(p.x), 1023 - int(p.y));
}

// The largest difference in any one of the four 8-bit channels, alpha included: 0x10203040 against
// 0x10283041 gives 8, not the sum 9.
int channel_gap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return gap;
}

HarnessOptions on_gles() {
    HarnessOptions options;
    options.gl = true;
    return options;
}

class PhotoCapture : public ::testing::Test {
protected:
    // Pictures still being written belong to this test: finish them before its folder goes.
    void TearDown() override {
        // Waiting comes first and the frame second: the loop reports a finished file only in a
        // frame that runs after the write.
        engine::PictureWriter::instance().wait_idle();
        h.frame();
    }
    void open() {
        screen = h.open<photo_view_playarea>();
        ASSERT_NE(screen, nullptr);
    }
    std::string writable(const std::string& name) const { return h.writable_dir() + "/" + name; }

    // The screen as it stands now, rendered the way the camera renders it.
    engine::Image render_now(const std::string& name) {
        auto target = engine::RenderTarget::create(768, 1024);
        target->begin();
        target->visit(*screen);
        target->end();
        EXPECT_TRUE(target->save_to_file(name, true));
        // The pixels are read back in the next three frames.
        for (int i = 0; i < 3; ++i)
            h.frame();
        engine::PictureWriter::instance().wait_idle();
        return decode(writable(name));
    }
    void show(const std::vector<engine::Node*>& nodes, bool visible) {
        for (engine::Node* n : nodes)
            n->set_visible(visible);
    }
    void press_camera() {
        const engine::Rect box = screen->camera_button->bounding_box();
        const engine::Rect seen = drawn_box(*screen->camera_button);
        h.tap(box.mid_x(),
              (std::max(box.min_y(), seen.min_y()) + std::min(box.max_y(), seen.max_y())) / 2.0f);
    }

    // Presses the camera and waits for "Image_Save.png" (the tap's release starts the read-back,
    // the next frame maps it).
    engine::Image take_picture() {
        press_camera();
        EXPECT_NE(screen->capture_sprite, nullptr);
        for (int i = 0; i < 2; ++i)
            h.frame();
        engine::PictureWriter::instance().wait_idle();
        return decode(writable("Image_Save.png"));
    }

    Harness h{on_gles()};
    photo_view_playarea* screen = nullptr;
};

TEST_F(PhotoCapture, PictureShowsTheGirlAndBackgroundWithoutTheControls) {
    open();
    const std::vector<engine::Node*> controls = {screen->camera_button, screen->background_button,
                                                 Setting_Playarea1};
    const std::vector<engine::Node*> girl = {
        screen->character_sprite, screen->dress_sprite,  screen->hair_sprite,
        screen->neckless_sprite,  screen->earing_sprite, screen->shoe_sprite,
        screen->braclate_sprite,  screen->lips_sprite,   screen->eye_white_sprite};

    const engine::Image with_controls = render_now("with_controls.png");
    show(controls, false);
    const engine::Image without_controls = render_now("without_controls.png");
    show(girl, false);
    const engine::Image bare = render_now("bare.png");
    show(girl, true);
    show(controls, true);

    const engine::Image picture = take_picture();
    const std::vector<std::uint8_t> png = file_bytes(writable("Image_Save.png"));
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 6) << "colour type: RGBA";
    ASSERT_EQ(picture.width, 768);
    ASSERT_EQ(picture.height, 1024);

    const engine::Rect gear = drawn_box(*Setting_Playarea1->settings_button);
    const engine::Vec2 control_places[] = {
        {drawn_box(*screen->camera_button).mid_x(), drawn_box(*screen->camera_button).mid_y()},
        {drawn_box(*screen->background_button).mid_x(),
         drawn_box(*screen->background_button).mid_y()},
        {gear.mid_x(), gear.mid_y()},
    };
    for (const engine::Vec2& p : control_places) {
        ASSERT_GT(channel_gap(at(with_controls, p), at(without_controls, p)), 24)
            << "no control drawn at " << p.x << "," << p.y;
        EXPECT_LE(channel_gap(at(picture, p), at(without_controls, p)), 2)
            << "control in the picture at " << p.x << "," << p.y;
    }

    const engine::Rect dress = drawn_box(*screen->dress_sprite);
    const engine::Rect face = drawn_box(*screen->eye_white_sprite);
    const engine::Vec2 girl_places[] = {{dress.mid_x(), dress.mid_y()},
                                        {face.mid_x(), face.mid_y()}};
    for (const engine::Vec2& p : girl_places) {
        ASSERT_GT(channel_gap(at(bare, p), at(without_controls, p)), 24);
        EXPECT_LE(channel_gap(at(picture, p), at(without_controls, p)), 2)
            << "girl missing at " << p.x << "," << p.y;
    }

    // The background fills the corners, opaque.
    for (const engine::Vec2& p : {engine::Vec2(700, 60), engine::Vec2(700, 1000)}) {
        EXPECT_EQ(at(picture, p) & 0xff, 0xffu);
        EXPECT_LE(channel_gap(at(picture, p), at(bare, p)), 2);
    }
    EXPECT_TRUE(h.find("missing asset").empty());
}

// The target made ahead while the screen stands is used once: the second picture, after the
// popup closed and the background changed, shows the new background, not the first picture.
TEST_F(PhotoCapture, EachPictureIsTakenAfreshIntoATargetMadeAhead) {
    open();
    const std::vector<engine::Node*> controls = {screen->camera_button, screen->background_button,
                                                 Setting_Playarea1};
    h.advance(1.0);
    const engine::Image first = take_picture();

    screen->Cancle_popup(nullptr);
    h.advance(1.0);
    h.tap(screen->background_button);
    h.advance(1.0);
    show(controls, false);
    const engine::Image expected = render_now("expected.png");
    show(controls, true);
    const engine::Image second = take_picture();

    const engine::Vec2 corner(700, 60); // background only, above the girl
    ASSERT_GT(channel_gap(at(first, corner), at(expected, corner)), 24) << "same background";
    for (const engine::Vec2& p : {corner, engine::Vec2(700, 1000), engine::Vec2(60, 500)})
        EXPECT_LE(channel_gap(at(second, p), at(expected, p)), 2) << p.x << "," << p.y;
}

// The writer is kept busy with a large picture first: a capture frame that waited for its own
// file could only return after that one was written too.
TEST_F(PhotoCapture, CaptureFrameReturnsBeforeThePictureIsWritten) {
    open();
    engine::Image busy;
    busy.width = 2048;
    busy.height = 2048;
    busy.rgba.resize(std::size_t(busy.width) * busy.height * 4);
    std::uint32_t noise = 12345;
    for (auto& byte : busy.rgba) {
        noise = noise * 1664525u + 1013904223u;
        byte = std::uint8_t(noise >> 24);
    }
    engine::PictureWriter::instance().submit(writable("busy.png"), std::move(busy), true);

    const std::size_t mark = h.mark();
    press_camera();
    ASSERT_NE(screen->capture_sprite, nullptr);
    EXPECT_FALSE(engine::file_exists(writable("Image_Save.png")));
    EXPECT_TRUE(h.find("file Image_Save.png", mark).empty());

    h.frame();
    h.frame();
    engine::PictureWriter::instance().wait_idle();
    EXPECT_TRUE(engine::file_exists(writable("Image_Save.png")));
    h.frame();
    EXPECT_EQ(h.find("file Image_Save.png", mark).size(), 1u);
}

} // namespace
