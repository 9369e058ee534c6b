/*
 * Checks how textures are loaded, shared and released, using a temporary asset folder that holds
 * one good PNG and one cut short. The cache belongs to the current engine, while the recording
 * renderer is a local of each test that needs one and notes uploads and destroyed handles. Cached
 * textures must therefore be dropped before that renderer goes out of scope. The tests also cover
 * the placeholder for files that cannot be loaded, and textures made straight from an image.
 */
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

#include "tests/engine/fixtures/recording_renderer.h"
#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Director;
using velmora::test::RecordingRenderer;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        engine::set_asset_dir(assets_.path());
        engine::set_log_sink([this](const std::string& line) { lines_.push_back(line); });
        const auto png = velmora::test::png_of(velmora::test::pattern_image(30, 20));
        velmora::test::write_bytes(assets_.file("girl.png"), png.data(), png.size());
        // The last 20 bytes are missing, so the file exists and begins like a valid PNG but cannot
        // be read to its end.
        velmora::test::write_bytes(assets_.file("cut.png"), png.data(), png.size() - 20);
    }
    void TearDown() override {
        Director::instance().reset();
        engine::current_engine().set_renderer(nullptr);
        engine::set_log_sink(nullptr);
    }
    engine::TextureCache& cache() { return engine::current_engine().texture_cache(); }

    velmora::test::TempFolder assets_;
    std::vector<std::string> lines_;
};

TEST_F(TextureCacheTest, LoadsEachNameOnceWithItsSize) {
    RecordingRenderer renderer(true);
    engine::current_engine().set_renderer(&renderer);
    auto first = cache().get("girl.png");
    auto again = cache().get("girl.png");
    // Pointer equality: both callers share one texture, so the second request costs no upload.
    EXPECT_EQ(first, again);
    EXPECT_EQ(renderer.uploads.size(), 1u);
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(first->width, 30);
    EXPECT_EQ(first->height, 20);
    EXPECT_FALSE(first->placeholder);
    EXPECT_NE(first->handle, 0u);
    EXPECT_EQ(renderer.uploads[0].rgba, velmora::test::pattern_image(30, 20).rgba);
    EXPECT_TRUE(lines_.empty());
    // The cache outlives the local renderer and releasing a texture calls into it, so the cache
    // lets go here. The two local pointers were declared after the renderer and are gone before it
    // is.
    cache().clear();
}

TEST_F(TextureCacheTest, RendererWithoutPixelsStillGetsTheSize) {
    // With false the renderer takes no pixel data. The upload is still made and carries the size,
    // which layout depends on.
    RecordingRenderer renderer(false);
    engine::current_engine().set_renderer(&renderer);
    auto texture = cache().get("girl.png");
    EXPECT_EQ(texture->size(), engine::Size(30, 20));
    ASSERT_EQ(renderer.uploads.size(), 1u);
    EXPECT_EQ(renderer.uploads[0].width, 30);
    EXPECT_TRUE(renderer.uploads[0].rgba.empty());
    cache().clear();
}

TEST_F(TextureCacheTest, MissingOrTruncatedFileLogsOnceAndGivesThePlaceholder) {
    // The empty name goes the same way as a missing or damaged file: a placeholder and one log
    // line, not a null pointer.
    for (const std::string name : {"nowhere.png", "cut.png", ""}) {
        lines_.clear();
        auto texture = cache().get(name);
        // The failure is remembered, so asking again gives the same placeholder without a second
        // log line.
        auto again = cache().get(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture, again);
        EXPECT_TRUE(texture->placeholder) << name;
        EXPECT_EQ(texture->size(), engine::Size(64, 64));
        EXPECT_TRUE(cache().is_missing(name));
        EXPECT_EQ(lines_, std::vector<std::string>{"missing asset: " + name});
    }
    // This name was not requested here and its file is good, so the failures above must not spill
    // over to it.
    EXPECT_FALSE(cache().is_missing("girl.png"));
}

TEST_F(TextureCacheTest, TextureReleasesItsHandleWhenTheLastHolderLetsGo) {
    RecordingRenderer renderer(true);
    engine::current_engine().set_renderer(&renderer);
    auto held = cache().get("girl.png");
    // Copied now because the texture object is gone by the time the handle is compared.
    const std::uint32_t handle = held->handle;
    // Drops only the cache's share; held still keeps the texture, so its handle must survive this
    // call.
    cache().clear();
    EXPECT_TRUE(renderer.destroyed_textures.empty()) << "a sprite still shows it";
    held.reset();
    EXPECT_EQ(renderer.destroyed_textures, std::vector<std::uint32_t>{handle});
}

TEST_F(TextureCacheTest, FromImageIsNotCachedByName) {
    RecordingRenderer renderer(true);
    engine::current_engine().set_renderer(&renderer);
    const auto image = velmora::test::pattern_image(8, 4);
    auto a = cache().from_image("label", image);
    // The label is not a key: the same one twice gives two textures and two uploads.
    auto b = cache().from_image("label", image);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->size(), engine::Size(8, 4));
    // Nothing entered the cache, so these textures live only as long as a and b and no clear is
    // needed at the end.
    EXPECT_EQ(cache().size(), 0u);
    ASSERT_EQ(renderer.uploads.size(), 2u);
    EXPECT_EQ(renderer.uploads[0].rgba, image.rgba);
}

} // namespace
