/*
 * Checks off-screen capture from drawing to the saved PNG. Nodes are visited between begin and
 * end, the recording renderer keeps the resulting passes and quads, and save_to_file reads the
 * pixels back and hands them to the shared picture writer. A save is therefore finished only after
 * wait_idle, and the tests wait before they open a file or inspect the folder. The tests also
 * cover running with no renderer, the lifetime of a target against that of its texture, and which
 * file names are accepted.
 */
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_writer.h"
#include "engine/render_target.h"

#include "tests/engine/fixture.h"
#include "tests/engine/fixtures/recording_renderer.h"
#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Director;
using engine::RenderTarget;
using velmora::test::RecordingRenderer;

// Draws one white quad over its content rectangle.
class Block : public engine::Node {
public:
    // The corners run round the rectangle starting at the node's own origin, so vertex 0 of the
    // quad is that origin in world space. The capture test reads its position from there.
    void draw(engine::DrawList& list, const engine::Affine& world) const override {
        const engine::Size s = content_size();
        const engine::Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
        engine::Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 p = world.apply(corners[i]);
            quad[i] = {p.x, p.y, 0, 0, 0xffffffffu};
        }
        list.add_quad(0, engine::BlendFunc::normal(), quad);
    }
};

class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::test::define_test_design();
        Director::instance().reset();
        engine::set_writable_dir(writable_.path());
        engine::set_log_sink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        // Saves run in the background, so they must end before the writable folder is deleted and
        // the sink, which captures this fixture, is removed. The records are drained because the
        // writer is shared with later tests.
        engine::PictureWriter::instance().wait_idle();
        engine::PictureWriter::instance().drain_finished([](const std::string&, std::uint64_t) {});
        Director::instance().reset();
        engine::current_engine().set_renderer(nullptr);
        engine::set_log_sink(nullptr);
    }

    velmora::test::TempFolder writable_;
    std::vector<std::string> lines_;
};

TEST_F(RenderTargetTest, NullRendererSavesATransparentPictureOfTheFullSize) {
    auto target = RenderTarget::create(768, 1024);
    EXPECT_EQ(target->texture()->size(), engine::Size(768, 1024));
    auto scene = engine::Scene::create();
    target->begin();
    target->visit(*scene);
    target->end();
    // A true result means that the save was accepted; the file can be relied on only after the
    // wait below.
    ASSERT_TRUE(target->save_to_file("Image_Save.png"));
    engine::PictureWriter::instance().wait_idle();

    const auto bytes = velmora::test::read_bytes(writable_.file("Image_Save.png"));
    engine::Image picture;
    ASSERT_TRUE(engine::decode_image(bytes.data(), bytes.size(), picture));
    EXPECT_EQ(picture.width, 768);
    EXPECT_EQ(picture.height, 1024);
    // All four channels are zero, alpha included, so the empty capture is transparent and not
    // black.
    EXPECT_EQ(picture.pixel(400, 500), 0u);
}

TEST_F(RenderTargetTest, CapturesTheSubtreeWhereItStandsIntoItsOwnTarget) {
    // Declared outside the inner block so that it outlives the target, which reports its
    // destruction to it.
    RecordingRenderer renderer(true);
    engine::current_engine().set_renderer(&renderer);
    {
        auto target = RenderTarget::create(384, 512);
        ASSERT_EQ(renderer.targets.size(), 1u);
        const std::uint32_t target_id = renderer.targets.begin()->first;
        EXPECT_EQ(renderer.targets.begin()->second, std::make_pair(384, 512));

        auto parent = engine::Node::create();
        // Only the child is visited later, yet the parent's offset must count: 100 + 5 = 105 and
        // 50 + 5 = 55. The zero anchor below makes the child's position that of its own origin,
        // with no shift by its size.
        parent->set_position(100, 50);
        auto* shown = parent->add_child(std::make_unique<Block>());
        shown->set_content_size({10, 10});
        shown->set_anchor_point({0, 0});
        shown->set_position(5, 5);
        auto* hidden = shown->add_child(std::make_unique<Block>());
        hidden->set_content_size({10, 10});
        hidden->set_visible(false);

        target->visit(*shown); // before begin: ignored
        target->begin();
        target->visit(*shown);
        target->end();
        // One pass in total, so the visit made before begin left nothing behind.
        ASSERT_EQ(renderer.passes.size(), 1u);
        EXPECT_EQ(renderer.passes[0].target, target_id);
        // The pass keeps the 768 by 1024 design space although the target has 384 by 512 pixels,
        // so the vertex positions below are in design units and not halved.
        EXPECT_EQ(renderer.passes[0].design, engine::Size(768, 1024));
        EXPECT_EQ(renderer.passes[0].clear[3], 0.0f) << "cleared to transparent";
        const auto& list = renderer.lists[0];
        ASSERT_EQ(list.quad_count(), 1u) << "the hidden child is not drawn";
        EXPECT_FLOAT_EQ(list.vertices()[0].x, 105);
        EXPECT_FLOAT_EQ(list.vertices()[0].y, 55);

        // Passing false asks for an opaque picture, which shows as 0xff in the low byte of the
        // pixel read back.
        ASSERT_TRUE(target->save_to_file("capture.png", false));
        engine::PictureWriter::instance().wait_idle();
        const auto bytes = velmora::test::read_bytes(writable_.file("capture.png"));
        engine::Image picture;
        ASSERT_TRUE(engine::decode_image(bytes.data(), bytes.size(), picture));
        EXPECT_EQ(picture.width, 384);
        EXPECT_EQ(picture.pixel(0, 0), 0x7f7f7fffu) << "the pixels read back, opaque";

        // With read-back refused there are no pixels to save, and the caller learns of it from the
        // return value straight away, not later from the writer.
        renderer.readable = false;
        EXPECT_FALSE(target->save_to_file("capture.png"));

        // A second holder of the texture. The target goes as soon as its owner drops it, while the
        // texture handle stays until this pointer is released too.
        auto picture_texture = target->texture();
        target.reset();
        EXPECT_EQ(renderer.destroyed_targets, std::vector<std::uint32_t>{target_id});
        EXPECT_TRUE(renderer.destroyed_textures.empty()) << "a sprite may still show it";
        picture_texture.reset();
        EXPECT_EQ(renderer.destroyed_textures.size(), 1u);
    }
    // Counts the whole test, so the early visit and the refused save together may log just one
    // line.
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(RenderTargetTest, RefusesNamesThatLeaveTheWritableFolder) {
    auto target = RenderTarget::create(8, 8);
    // The list covers an empty name, a climb to the parent, a subfolder, the parent itself and a
    // backslash. The backslash is an ordinary file name character on POSIX systems but has to be
    // refused there too.
    for (const char* name : {"", "../Image_Save.png", "sub/x.png", "..", "a\\b.png"}) {
        lines_.clear();
        EXPECT_FALSE(target->save_to_file(name)) << name;
        EXPECT_EQ(lines_.size(), 1u) << name;
    }
    // A save that was wrongly accepted could still be queued, so the folder is inspected only once
    // the writer is idle.
    engine::PictureWriter::instance().wait_idle();
    EXPECT_TRUE(std::filesystem::is_empty(writable_.path()));
}

} // namespace
