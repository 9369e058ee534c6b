// Pictures served from atlas pages: frames, sizes, shared handles, fall-backs to single files,
// page lifetime; and the generated pages against the single files they were cut from.
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/null_backends.h"
#include "engine/sprite.h"
#include "engine/texture.h"

#include "tests/engine/fixtures/recording_renderer.h"
#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace {

using engine::Director;
using velmora::test::RecordingRenderer;

// A 64 x 40 page holding "a.png" (20 x 10 at 2, 2) and "b.png" (30 x 16 at 26, 2), each also
// written as a single file, and "c.png" only as a single file.
constexpr int kPageW = 64, kPageH = 40;
// In page pixels, with y counted down from the first stored row. Frame a ends at column 22 and b
// begins at 26, so four empty columns lie between them.
const engine::Rect kFrameA(2, 2, 20, 10), kFrameB(26, 2, 30, 16);

// Builds a transparent page and copies both pictures in row by row, because the strides differ: a
// row of a is 80 bytes, a row of the page 256. The first row of a lands at byte 2 x 256 + 2 x 4 =
// 520. Only the corner of each rectangle is used; the extent comes from the picture, so a caller
// passing other pictures must make sure they fit on the page from there.
engine::Image page_with(const engine::Image& a, const engine::Image& b) {
    engine::Image page;
    page.width = kPageW;
    page.height = kPageH;
    page.rgba.assign(std::size_t(kPageW) * kPageH * 4, 0);
    auto put = [&](const engine::Image& img, const engine::Rect& at) {
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.rgba[std::size_t(y) * img.width * 4], img.width * 4,
                        &page.rgba[(std::size_t(at.min_y()) + y) * kPageW * 4 +
                                   std::size_t(at.min_x()) * 4]);
    };
    put(a, kFrameA);
    put(b, kFrameB);
    return page;
}

// Tab-separated columns: name, page file, x, y, width, height. A line whose name equals its page
// gives the page's own size. Every line ends in a newline, so tests can append lines of their own.
const char kTable[] = "page.png\tpage.png\t0\t0\t64\t40\n"
                      "a.png\tpage.png\t2\t2\t20\t10\n"
                      "b.png\tpage.png\t26\t2\t30\t16\n";

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        engine::set_asset_dir(assets_.path());
        engine::set_log_sink([this](const std::string& line) { lines_.push_back(line); });
        a_ = velmora::test::pattern_image(20, 10, 7);
        b_ = velmora::test::pattern_image(30, 16, 8);
        write_png("a.png", a_);
        write_png("b.png", b_);
        write_png("c.png", velmora::test::pattern_image(12, 12, 9));
        write_png("page.png", page_with(a_, b_));
        velmora::test::write_text(assets_.file("atlas.txt"), kTable);
    }
    void TearDown() override {
        Director::instance().reset();
        engine::current_engine().set_renderer(nullptr);
        engine::set_log_sink(nullptr);
    }
    void write_png(const std::string& name, const engine::Image& image) {
        const auto png = velmora::test::png_of(image);
        velmora::test::write_bytes(assets_.file(name), png.data(), png.size());
    }
    engine::TextureCache& cache() { return engine::current_engine().texture_cache(); }
    // A fresh director on a fresh recording renderer, which outlives every texture it made.
    RecordingRenderer& use_renderer(bool pixels) {
        Director::instance().reset();
        renderer_ = std::make_unique<RecordingRenderer>(pixels);
        engine::current_engine().set_renderer(renderer_.get());
        return *renderer_;
    }
    int missing_lines(const std::string& name) const {
        return int(std::count(lines_.begin(), lines_.end(), "missing asset: " + name));
    }

    velmora::test::TempFolder assets_;
    std::vector<std::string> lines_;
    engine::Image a_, b_;
    std::unique_ptr<RecordingRenderer> renderer_;
};

TEST_F(AtlasTest, NamesShareOneUploadOfTheirPageAndKeepTheirOwnSize) {
    // Both kinds of renderer must give the same sizes, frames and sharing; only the uploaded bytes
    // may differ.
    for (bool pixels : {true, false}) {
        SCOPED_TRACE(pixels ? "renderer with pixels" : "renderer without pixels");
        RecordingRenderer& renderer = use_renderer(pixels);
        auto a = cache().get("a.png");
        auto b = cache().get("b.png");
        // Asking again for a name still in use gives the same texture object, not just an equal
        // one.
        EXPECT_EQ(cache().get("a.png"), a);
        // Two names were asked for, yet one texture was made, with the size of the page and not of
        // a picture.
        ASSERT_EQ(renderer.uploads.size(), 1u);
        EXPECT_EQ(renderer.uploads[0].width, kPageW);
        EXPECT_EQ(renderer.uploads[0].height, kPageH);
        // Without pixels the page is never decoded: the table gives the sizes.
        if (pixels)
            EXPECT_EQ(renderer.uploads[0].rgba, page_with(a_, b_).rgba);
        else
            EXPECT_TRUE(renderer.uploads[0].rgba.empty());
        EXPECT_EQ(a->size(), engine::Size(20, 10));
        EXPECT_EQ(b->size(), engine::Size(30, 16));
        EXPECT_EQ(a->frame, kFrameA);
        EXPECT_EQ(b->frame, kFrameB);
        EXPECT_EQ(a->page_width, kPageW);
        EXPECT_EQ(a->page_height, kPageH);
        EXPECT_EQ(a->handle, b->handle);
        EXPECT_NE(a->handle, 0u);
        EXPECT_EQ(a->page, b->page);
        EXPECT_EQ(cache().atlas_page("a.png"), "page.png");

        // A name the table does not hold comes from its file.
        auto c = cache().get("c.png");
        // A null page marks a texture that comes from its own file.
        EXPECT_EQ(c->page, nullptr);
        EXPECT_EQ(c->size(), engine::Size(12, 12));
        EXPECT_EQ(cache().atlas_page("c.png"), "");
        EXPECT_TRUE(lines_.empty());
    }
}

TEST_F(AtlasTest, SpritesOfOnePageBatchAndSwapLikeSingleFiles) {
    use_renderer(true);
    auto scene = engine::Scene::create();
    auto* first = scene->add_child(engine::Sprite::create("a.png"));
    auto* second = scene->add_child(engine::Sprite::create("b.png"));
    first->set_position({100, 100});
    second->set_position({300, 300});
    second->set_scale(2.0f);
    EXPECT_EQ(first->content_size(), engine::Size(20, 10));
    // The sprite is centred on its position: 30 x 16 scaled by 2 is 60 x 32, so the left edge is
    // 300 - 30 = 270 and the bottom 300 - 16 = 284.
    EXPECT_EQ(second->bounding_box(), engine::Rect(270, 284, 60, 32));

    engine::DrawList list;
    engine::visit_tree(*scene, list);
    // Both quads use the page's texture, so they merge into one draw command although the pictures
    // differ.
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].quad_count, 2u);
    // The first quad samples a's frame: corners bottom-left, bottom-right, top-right, top-left.
    const engine::Vertex* v = list.vertices().data();
    // The frame covers columns 2 to 22 and rows 2 to 12 of a 64 x 40 page. Scene y goes up while v
    // goes down the page, so the bottom corners take the larger v, 12/40, and the top ones 2/40.
    EXPECT_FLOAT_EQ(v[0].u, 2.0f / kPageW);
    EXPECT_FLOAT_EQ(v[1].u, 22.0f / kPageW);
    EXPECT_FLOAT_EQ(v[0].v, 12.0f / kPageH);
    EXPECT_FLOAT_EQ(v[2].v, 2.0f / kPageH);

    first->set_texture("b.png");
    EXPECT_EQ(first->content_size(), engine::Size(30, 16));
    first->set_texture("c.png");
    EXPECT_EQ(first->content_size(), engine::Size(12, 12));
    list.clear();
    engine::visit_tree(*scene, list);
    // c.png has a texture of its own, so the two sprites can no longer share a command.
    EXPECT_EQ(list.commands().size(), 2u);
}

TEST_F(AtlasTest, UnusedPageIsKeptWithinItsBudgetAndGoesPastIt) {
    RecordingRenderer& renderer = use_renderer(true);
    auto a = cache().get("a.png");
    auto b = cache().get("b.png");
    // The number is kept aside because both handles are about to be released; either one alone
    // would keep the page in use.
    const std::uint32_t page = a->handle;
    a.reset();
    b.reset();
    // Nothing uses it, but it fits the budget: going back to its screen costs nothing.
    cache().pump();
    EXPECT_TRUE(renderer.destroyed_textures.empty());
    EXPECT_EQ(cache().resident_pages(), 1u);
    EXPECT_EQ(cache().get("b.png")->handle, page);
    EXPECT_EQ(renderer.uploads.size(), 1u);

    // In use, a page stays whatever the budget; unused past it, it goes at the next pump.
    cache().set_kept_bytes(0);
    // Asked for before the next pump, the page is in use again by the time the zero budget is
    // applied.
    auto held = cache().get("a.png");
    cache().pump();
    EXPECT_TRUE(renderer.destroyed_textures.empty());
    held.reset();
    cache().pump();
    EXPECT_EQ(renderer.destroyed_textures, std::vector<std::uint32_t>{page});
    EXPECT_EQ(cache().resident_pages(), 0u);

    auto again = cache().get("b.png");
    // The page was dropped, so asking again makes a second texture, and the whole page must be in
    // it once more.
    EXPECT_EQ(renderer.uploads.size(), 2u);
    EXPECT_EQ(again->frame, kFrameB);
    EXPECT_EQ(renderer.uploads[1].rgba, page_with(a_, b_).rgba);
}

// Pumps until the prefetched page is on the GPU (the loader decodes it meanwhile).
bool pump_until_resident(engine::TextureCache& cache, std::size_t bytes) {
    // The loader works on its own thread, so the number of pumps needed is not known. At most 2000
    // tries, with a sleep of at least a millisecond after each failed one, keep a page that never
    // arrives from hanging the test. The bytes argument is the upload allowance of a single pump.
    for (int i = 0; i < 2000 && cache.resident_pages() == 0; ++i) {
        cache.pump(bytes);
        if (cache.resident_pages() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // False after a timeout, and also if more than one page became resident.
    return cache.resident_pages() == 1;
}

TEST_F(AtlasTest, PrefetchedPageGoesUpInBandsAndIsThereWhenAskedFor) {
    RecordingRenderer& renderer = use_renderer(true);
    // No budget for unused pages: a prefetched one stays all the same until its screen comes.
    cache().set_kept_bytes(0);
    // The prefetch only asks for the page; its rows go up in later pumps, as the allowance
    // permits.
    cache().prefetch("a.png");
    cache().prefetch("b.png"); // the same page: asked once
    // Ten rows a frame: the 40-row page takes four frames.
    ASSERT_TRUE(pump_until_resident(cache(), std::size_t(kPageW) * 4 * 10));
    // One texture is made and then filled in bands. A row takes 64 x 4 = 256 bytes, so the
    // allowance of 2560 bytes carries ten rows and the bands start at rows 0, 10, 20 and 30.
    ASSERT_EQ(renderer.uploads.size(), 1u);
    ASSERT_EQ(renderer.bands.size(), 4u);
    for (std::size_t i = 0; i < renderer.bands.size(); ++i) {
        EXPECT_EQ(renderer.bands[i].y, int(i) * 10);
        EXPECT_EQ(renderer.bands[i].rows, 10);
    }
    EXPECT_EQ(renderer.uploads[0].rgba, page_with(a_, b_).rgba);
    cache().pump();
    EXPECT_TRUE(renderer.destroyed_textures.empty());

    auto a = cache().get("a.png");
    // The picture uses the texture the bands filled; a different handle would mean the page had
    // been uploaded a second time.
    EXPECT_EQ(a->handle, renderer.bands[0].handle);
    EXPECT_EQ(a->frame, kFrameA);
    EXPECT_EQ(renderer.uploads.size(), 1u);
    EXPECT_TRUE(lines_.empty());
    // Used once, it is an ordinary page.
    a.reset();
    // The protection of a prefetched page ends with its first use: with nobody holding it and a
    // budget of zero, this pump removes it.
    cache().pump();
    EXPECT_EQ(renderer.destroyed_textures, std::vector<std::uint32_t>{renderer.bands[0].handle});
}

TEST_F(AtlasTest, PictureAskedForHalfWayUpFinishesItsPageAtOnce) {
    RecordingRenderer& renderer = use_renderer(true);
    cache().prefetch("b.png");
    // One row a pump, until the first band is in.
    for (int i = 0; i < 2000 && renderer.bands.empty(); ++i) {
        // One byte is less than a row of 256, yet a row still goes up. Without that minimum a tiny
        // allowance would never finish a page.
        cache().pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(renderer.bands.size(), 1u);
    auto b = cache().get("b.png");
    // get() cannot return a page that is partly filled, so it sends the remaining 39 rows, from
    // row 1 on, in one band without waiting for further pumps.
    ASSERT_EQ(renderer.bands.size(), 2u);
    EXPECT_EQ(renderer.bands[1].y, 1);
    EXPECT_EQ(renderer.bands[1].rows, kPageH - 1);
    EXPECT_EQ(renderer.uploads.size(), 1u);
    EXPECT_EQ(renderer.uploads[0].rgba, page_with(a_, b_).rgba);
    EXPECT_EQ(b->handle, renderer.bands[0].handle);
    cache().pump();
    // The page was complete, so a later pump has nothing left to send.
    EXPECT_EQ(renderer.bands.size(), 2u);
}

TEST_F(AtlasTest, BigPagesTakeTurnsInOneSharedTexture) {
    RecordingRenderer& renderer = use_renderer(true);
    // A second page, 80 x 30, holding c.png at (2, 2); the shared texture is then 80 x 40.
    engine::Image other;
    other.width = 80;
    other.height = 30;
    other.rgba.assign(std::size_t(80) * 30 * 4, 0);
    const engine::Image c = velmora::test::pattern_image(12, 12, 9);
    for (int y = 0; y < 12; ++y)
        std::copy_n(&c.rgba[std::size_t(y) * 12 * 4], 12 * 4,
                    &other.rgba[(std::size_t(2 + y) * 80 + 2) * 4]);
    write_png("other.png", other);
    velmora::test::write_text(assets_.file("atlas.txt"), std::string(kTable) +
                                                             "other.png\tother.png\t0\t0\t80\t30\n"
                                                             "c.png\tother.png\t2\t2\t12\t12\n");
    cache().set_shared_slot_bytes(0); // every page shares
    auto b = cache().get("b.png");
    // The shared texture is made with the table; the page goes into it.
    ASSERT_EQ(renderer.uploads.size(), 1u);
    EXPECT_EQ(renderer.uploads[0].width, 80);
    EXPECT_EQ(renderer.uploads[0].height, 40);
    const std::uint32_t shared = b->handle;
    EXPECT_EQ(b->page_width, 80);
    EXPECT_EQ(b->page_height, 40);
    EXPECT_EQ(b->frame, kFrameB);

    // While b is shown (its screen still stands while the next is built), the other page gets
    // a new shared texture, which serves the big pages from then on.
    auto c_pic = cache().get("c.png");
    ASSERT_EQ(renderer.uploads.size(), 2u);
    const std::uint32_t second = c_pic->handle;
    EXPECT_NE(second, shared);
    EXPECT_EQ(renderer.uploads[1].width, 80);
    EXPECT_EQ(renderer.uploads[1].height, 40);
    EXPECT_EQ(c_pic->page_height, 40);
    EXPECT_FLOAT_EQ(c_pic->placement({12, 12}).v1, 14.0f / 40.0f);
    cache().set_kept_bytes(0);
    c_pic.reset();
    cache().pump();
    EXPECT_TRUE(renderer.destroyed_textures.empty()) << "b still shows its page";

    // Unused, the page in the shared texture stays there whatever the budget (letting it go
    // would free nothing): asked for again, it is not uploaded again. b's page, replaced, goes
    // with its last picture; its texture is kept for the next turn.
    b.reset();
    cache().pump();
    const std::size_t bands = renderer.bands.size();
    c_pic = cache().get("c.png");
    EXPECT_EQ(c_pic->handle, second);
    EXPECT_EQ(renderer.bands.size(), bands);

    // While c is shown, b's page goes into the first texture again: two big textures at most,
    // each made once.
    b = cache().get("b.png");
    EXPECT_EQ(b->handle, shared);
    EXPECT_EQ(renderer.uploads.size(), 2u);
    EXPECT_GT(renderer.bands.size(), bands);
    EXPECT_EQ(b->frame, kFrameB);
    const engine::Image page = page_with(a_, b_), &first = renderer.uploads[0];
    for (int y = 0; y < kPageH; ++y)
        EXPECT_TRUE(std::equal(&page.rgba[std::size_t(y) * kPageW * 4],
                               &page.rgba[std::size_t(y + 1) * kPageW * 4],
                               &first.rgba[std::size_t(y) * 80 * 4]))
            << "row " << y;

    // With both unused, the next page takes the texture in turn now (b's): nothing new is made.
    c_pic.reset();
    b.reset();
    cache().pump();
    c_pic = cache().get("c.png");
    EXPECT_EQ(c_pic->handle, shared);
    EXPECT_EQ(renderer.uploads.size(), 2u);
    EXPECT_TRUE(renderer.destroyed_textures.empty());
}

TEST_F(AtlasTest, PrefetchDoesNothingWithoutPixelsOrForNamesOffThePages) {
    RecordingRenderer& renderer = use_renderer(false);
    cache().prefetch("a.png");
    cache().pump();
    // Without pixels there is nothing to decode ahead, so a prefetch makes no texture.
    EXPECT_TRUE(renderer.uploads.empty());
    // This replaces the recorder, so the check below goes through renderer_ and not through the
    // reference taken above. c.png exists but is on no page, while nowhere.png does not exist at
    // all; neither may start a load.
    use_renderer(true);
    cache().prefetch("c.png");
    cache().prefetch("nowhere.png");
    cache().pump();
    EXPECT_EQ(cache().resident_pages(), 0u);
    EXPECT_TRUE(renderer_->uploads.empty());
}

TEST_F(AtlasTest, MissingOrDamagedPageIsReportedOnceAndNamesUseTheirFiles) {
    struct Case {
        const char* what;
        bool pixels;
        bool cut; // else removed
    };
    // The rounds without pixels count as much as the others: there a sound page is never decoded,
    // yet a damaged one must still be noticed.
    const Case cases[] = {{"removed, with pixels", true, false},
                          {"cut short, with pixels", true, true},
                          {"removed, without pixels", false, false},
                          {"cut short, without pixels", false, true}};
    // Cutting 30 bytes goes past the 12-byte end chunk of a PNG into what comes before it, so the
    // file still starts like a picture but is incomplete.
    const auto whole = velmora::test::png_of(page_with(a_, b_));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in every round, because the round before may have left a cut file behind.
        std::filesystem::remove(assets_.file("page.png"));
        if (c.cut)
            velmora::test::write_bytes(assets_.file("page.png"), whole.data(), whole.size() - 30);
        lines_.clear();
        RecordingRenderer& renderer = use_renderer(c.pixels);
        // A prefetch of the page fails quietly; the screen asking for it reports it.
        cache().prefetch("a.png");
        // Gives the loader time to try the page and fail before the screen asks for it.
        for (int i = 0; i < 20; ++i) {
            cache().pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto a = cache().get("a.png");
        auto b = cache().get("b.png");
        // One line for two names: the failure is remembered for the page, so b does not report it
        // again, and the earlier prefetch added nothing either.
        EXPECT_EQ(missing_lines("page.png"), 1);
        EXPECT_EQ(lines_.size(), 1u);
        EXPECT_EQ(a->page, nullptr);
        EXPECT_FALSE(a->placeholder);
        EXPECT_EQ(a->size(), engine::Size(20, 10));
        EXPECT_EQ(b->size(), engine::Size(30, 16));
        // A picture from its own file may leave the frame empty or let it cover the whole picture;
        // both draw the same.
        EXPECT_TRUE(a->frame.size.width == 0.0f || a->frame == engine::Rect(0, 0, 20, 10));
        EXPECT_EQ(cache().atlas_page("a.png"), "");
        if (c.pixels) {
            // a's own file went up; a page texture begun before the damage showed is gone.
            EXPECT_TRUE(std::any_of(renderer.uploads.begin(), renderer.uploads.end(),
                                    [&](const engine::Image& up) { return up.rgba == a_.rgba; }));
            // A texture made for the page before its damage was known must be destroyed exactly
            // once, neither leaked nor released twice.
            for (const auto& [handle, index] : renderer.blank_handles)
                EXPECT_EQ(std::count(renderer.destroyed_textures.begin(),
                                     renderer.destroyed_textures.end(), handle),
                          1);
        }
    }
}

// A GPU whose largest texture is smaller than a page or a picture would draw them as nothing:
// the page is refused once and its names come from their own files, and a picture over the
// limit is missing. At the limit everything serves.
TEST_F(AtlasTest, PagesAndPicturesOverTheGpusLargestTextureAreRefused) {
    write_png("wide.png", velmora::test::pattern_image(40, 8, 3));
    struct Case {
        int largest;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {32,
         {"too large for the GPU: page.png (64 x 40, the largest texture is 32)",
          "too large for the GPU: wide.png (40 x 8, the largest texture is 32)"}},
        {64, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        lines_.clear();
        engine::NullRenderer renderer;
        renderer.set_max_texture_size(c.largest);
        Director::instance().reset();
        engine::current_engine().set_renderer(&renderer);
        const bool small = c.largest < kPageW;
        auto a = cache().get("a.png");
        auto b = cache().get("b.png");
        auto wide = cache().get("wide.png");
        EXPECT_EQ(cache().get("wide.png"), wide);
        EXPECT_EQ(a->page == nullptr, small);
        EXPECT_FALSE(a->placeholder || b->placeholder);
        EXPECT_EQ(a->size(), engine::Size(20, 10));
        EXPECT_EQ(b->size(), engine::Size(30, 16));
        EXPECT_EQ(wide->placeholder, small);
        EXPECT_EQ(cache().is_missing("wide.png"), small);
        EXPECT_EQ(lines_, c.lines);
        Director::instance().reset();
        engine::current_engine().set_renderer(nullptr);
    }
}

// A page not there yet when the table is read (the browser build streams pages in after the
// first frame) is not reported: arrived by the time a screen asks, it serves its pictures.
TEST_F(AtlasTest, PageThatArrivesAfterTheTableServesItsPictures) {
    for (bool pixels : {true, false}) {
        SCOPED_TRACE(pixels ? "renderer with pixels" : "renderer without pixels");
        std::filesystem::remove(assets_.file("page.png"));
        lines_.clear();
        RecordingRenderer& renderer = use_renderer(pixels);
        EXPECT_EQ(cache().get("c.png")->size(), engine::Size(12, 12)); // the table is read
        write_png("page.png", page_with(a_, b_));
        auto a = cache().get("a.png");
        EXPECT_TRUE(lines_.empty());
        EXPECT_NE(a->page, nullptr);
        EXPECT_EQ(a->frame, kFrameA);
        if (pixels) {
            EXPECT_TRUE(std::any_of(
                renderer.uploads.begin(), renderer.uploads.end(),
                [&](const engine::Image& up) { return up.rgba == page_with(a_, b_).rgba; }));
        }
    }
}

// In a browser a screen's page may still be on its way when the screen before readies it: the
// early prefetch must not keep it as broken, so the screen finds it whole once it is in.
TEST_F(AtlasTest, PagePrefetchedBeforeItArrivesServesOnceItIsIn) {
    std::filesystem::remove(assets_.file("page.png"));
    lines_.clear();
    use_renderer(true);
    cache().prefetch("a.png");
    for (int i = 0; i < 20; ++i) {
        cache().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    write_png("page.png", page_with(a_, b_));
    auto a = cache().get("a.png");
    EXPECT_TRUE(lines_.empty());
    EXPECT_NE(a->page, nullptr);
    EXPECT_EQ(a->frame, kFrameA);
}

// What waits for assets on their way runs once they are in, in the order asked, and only then;
// with nothing on its way it runs at once. Work that asks again as it runs waits for the next
// arrival when more is on its way by then.
TEST_F(AtlasTest, WorkWaitingForAssetsRunsInOrderOnceTheyAreIn) {
    std::vector<int> ran;
    engine::when_assets_arrived([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0});
    engine::set_assets_arriving(true);
    engine::when_assets_arrived([&] { ran.push_back(1); });
    // Only a waiting child makes the host show that the game loads.
    EXPECT_FALSE(engine::child_awaits_assets());
    engine::when_assets_arrived(
        [&] {
            ran.push_back(2);
            engine::set_assets_arriving(true);
            engine::when_assets_arrived([&] { ran.push_back(3); });
        },
        true);
    EXPECT_TRUE(engine::child_awaits_assets());
    EXPECT_EQ(ran.size(), 1u);
    engine::set_assets_arriving(false);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(engine::assets_arriving());
    EXPECT_FALSE(engine::child_awaits_assets());
    engine::set_assets_arriving(false);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AtlasTest, TrimmedPictureKeepsItsSizeAndDrawsOnlyItsStoredPart) {
    use_renderer(true);
    // "t.png" is 20 x 10; only its part (8, 2, 6, 4) is stored, at (40, 20) on the page.
    velmora::test::write_text(assets_.file("atlas.txt"),
                              std::string(kTable) +
                                  "t.png\tpage.png\t40\t20\t6\t4\t8\t2\t20\t10\n");
    struct Case {
        const char* what;
        bool flip_x, flip_y;
        float scale;
        engine::Rect drawn; // in the scene
    };
    const Case cases[] = {{"plain", false, false, 1, {98, 99, 6, 4}},
                          {"mirrored", true, false, 1, {96, 99, 6, 4}},
                          {"upside down", false, true, 1, {98, 97, 6, 4}},
                          {"scaled twice", false, false, 2, {96, 98, 12, 8}}};
    const float u0 = 40.0f / kPageW, u1 = 46.0f / kPageW, v0 = 20.0f / kPageH, v1 = 24.0f / kPageH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = engine::Scene::create();
        auto* t = scene->add_child(engine::Sprite::create("t.png"));
        t->set_position({100, 100});
        t->set_scale(c.scale);
        t->set_flipped_x(c.flip_x);
        t->set_flipped_y(c.flip_y);
        EXPECT_EQ(t->content_size(), engine::Size(20, 10));
        EXPECT_EQ(t->bounding_box(),
                  engine::Rect(100 - 10 * c.scale, 100 - 5 * c.scale, 20 * c.scale, 10 * c.scale));
        engine::DrawList list;
        engine::visit_tree(*scene, list);
        ASSERT_EQ(list.quad_count(), 1u);
        const engine::Vertex* v = list.vertices().data();
        // Corners bottom-left, bottom-right, top-right, top-left.
        EXPECT_FLOAT_EQ(v[0].x, c.drawn.min_x());
        EXPECT_FLOAT_EQ(v[0].y, c.drawn.min_y());
        EXPECT_FLOAT_EQ(v[2].x, c.drawn.max_x());
        EXPECT_FLOAT_EQ(v[2].y, c.drawn.max_y());
        EXPECT_FLOAT_EQ(v[0].u, c.flip_x ? u1 : u0);
        EXPECT_FLOAT_EQ(v[1].u, c.flip_x ? u0 : u1);
        EXPECT_FLOAT_EQ(v[0].v, c.flip_y ? v0 : v1);
        EXPECT_FLOAT_EQ(v[2].v, c.flip_y ? v1 : v0);
    }
    // A stored part that runs past the picture's size is no frame: the single file serves.
    velmora::test::write_text(assets_.file("atlas.txt"),
                              std::string(kTable) +
                                  "c.png\tpage.png\t40\t20\t6\t4\t8\t9\t12\t12\n");
    use_renderer(true);
    EXPECT_EQ(cache().atlas_page("c.png"), "");
    EXPECT_EQ(cache().get("c.png")->size(), engine::Size(12, 12));
}

TEST_F(AtlasTest, PlainColourBetweenPicturesOfAPageStaysInItsDrawCall) {
    for (bool white : {true, false}) {
        SCOPED_TRACE(white ? "page with a white square" : "page without one");
        velmora::test::write_text(assets_.file("atlas.txt"),
                                  std::string(kTable) +
                                      (white ? "(white)\tpage.png\t2\t30\t4\t4\n" : ""));
        use_renderer(true);
        auto scene = engine::Scene::create();
        scene->add_child(engine::ColorLayer::create({255, 0, 0, 255}, 10, 10));
        scene->add_child(engine::Sprite::create("a.png"))->set_position({100, 100});
        scene->add_child(engine::ColorLayer::create({0, 0, 255, 128}, 10, 10));
        scene->add_child(engine::Sprite::create("b.png"))->set_position({200, 200});
        engine::DrawList list;
        engine::visit_tree(*scene, list);
        ASSERT_EQ(list.quad_count(), 4u);
        // The first layer has no picture before it: it draws with the plain white texture.
        ASSERT_EQ(list.commands().size(), white ? 2u : 4u);
        EXPECT_EQ(list.commands()[0].texture, 0u);
        // The square serves plain colour only and cannot be looked up as a picture.
        EXPECT_EQ(cache().atlas_page("(white)"), "");
        if (!white)
            continue;
        EXPECT_EQ(list.commands()[1].quad_count, 3u);
        // Four vertices a quad: the second layer is the third quad, so it starts at vertex 8.
        const engine::Vertex* layer = &list.vertices()[8];
        for (int k = 0; k < 4; ++k) {
            // The square covers (2, 30) to (6, 34), and all four corners sample its middle, (4,
            // 32). With no spread across the square, filtering cannot pull in neighbouring pixels.
            EXPECT_FLOAT_EQ(layer[k].u, 4.0f / kPageW);
            EXPECT_FLOAT_EQ(layer[k].v, 32.0f / kPageH);
        }
        // The texture supplies white, so the layer's colour and alpha come from the vertices
        // alone.
        EXPECT_EQ(layer[0].rgba, engine::pack_rgba(0, 0, 255, 128));
    }
}

TEST_F(AtlasTest, UnreadableTableLinesFallBackToSingleFiles) {
    use_renderer(true);
    // b's line is cut short (no newline: a cut file); a's frame runs off the page.
    velmora::test::write_text(assets_.file("atlas.txt"), "page.png\tpage.png\t0\t0\t64\t40\n"
                                                         "a.png\tpage.png\t50\t2\t20\t10\n"
                                                         "c.png\tpage.png\tx\t2\t12\t12\n"
                                                         "b.png\tpage.png\t26\t2\t30\t1");
    // The cut line still reads as six numbers, with a height of 1 where 16 was meant. Only the
    // missing newline gives it away; a height of 16 here shows the line was not used.
    EXPECT_EQ(cache().get("b.png")->size(), engine::Size(30, 16));
    // The frame would end at column 50 + 20 = 70 on a page 64 wide.
    EXPECT_EQ(cache().get("a.png")->size(), engine::Size(20, 10));
    EXPECT_EQ(cache().get("c.png")->size(), engine::Size(12, 12));
    EXPECT_EQ(cache().atlas_page("a.png"), "");
    EXPECT_EQ(cache().atlas_page("b.png"), "");
    EXPECT_EQ(cache().atlas_page("c.png"), "");
    EXPECT_TRUE(lines_.empty());
}

// The table is a file like any other: its page names cannot leave the asset folder, and its
// numbers alone cannot make the game set aside room for a page.
TEST_F(AtlasTest, TableCannotReachOutOfTheFolderOrClaimHugePages) {
    RecordingRenderer& renderer = use_renderer(true);
    velmora::test::TempFolder outside;
    const engine::Image planted = velmora::test::pattern_image(kPageW, kPageH, 99);
    const auto planted_png = velmora::test::png_of(planted);
    velmora::test::write_bytes(outside.file("evil.png"), planted_png.data(), planted_png.size());
    const std::string climb = "../" + std::filesystem::path(outside.path()).filename().string();
    velmora::test::write_text(
        assets_.file("atlas.txt"),
        // a.png on a page outside the folder (served from the page, never from outside)
        climb + "/evil.png\t" + climb + "/evil.png\t0\t0\t64\t40\n" + "a.png\t" + climb +
            "/evil.png\t2\t2\t20\t10\n" +
            // a six-digit page and one bigger than its file: neither serves, neither is made
            "huge.png\thuge.png\t0\t0\t999999\t999999\n"
            "b.png\thuge.png\t26\t2\t30\t16\n"
            "page.png\tpage.png\t0\t0\t4000\t4000\n"
            "c.png\tpage.png\t2\t2\t12\t12\n");
    cache().set_shared_slot_bytes(0); // every page would share one texture
    EXPECT_EQ(cache().get("a.png")->size(), engine::Size(20, 10));
    EXPECT_EQ(cache().get("b.png")->size(), engine::Size(30, 16));
    EXPECT_EQ(cache().get("c.png")->size(), engine::Size(12, 12));
    for (const char* name : {"a.png", "b.png", "c.png"})
        EXPECT_EQ(cache().atlas_page(name), "") << name;
    for (const engine::Image& up : renderer.uploads) {
        EXPECT_LE(up.width, kPageW);
        EXPECT_LE(up.height, kPageH);
        EXPECT_NE(up.rgba, planted.rgba) << "a picture from outside the folder went up";
    }
    EXPECT_EQ(missing_lines("evil.png"), 1);
    EXPECT_EQ(missing_lines("page.png"), 1);
    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(AtlasTest, NameOnSeveralPagesComesFromThePageOfTheScreenBeingBuilt) {
    use_renderer(false);
    write_png("other.png", page_with(b_, a_));
    // "a.png" is on both pages; "b.png" only on page.png, "c.png" only on other.png.
    velmora::test::write_text(assets_.file("atlas.txt"), std::string(kTable) +
                                                             "other.png\tother.png\t0\t0\t64\t40\n"
                                                             "a.png\tother.png\t26\t2\t20\t10\n"
                                                             "c.png\tother.png\t2\t2\t12\t12\n");
    auto c = cache().get("c.png");
    auto a_on_other = cache().get("a.png");
    EXPECT_EQ(a_on_other->page, c->page);
    EXPECT_EQ(a_on_other->frame, engine::Rect(26, 2, 20, 10));
    auto b = cache().get("b.png");
    auto a_on_page = cache().get("a.png");
    EXPECT_EQ(a_on_page->page, b->page);
    EXPECT_EQ(a_on_page->frame, kFrameA);
}

// A full-screen picture listed as a page of its own is readied ahead like a screen's page, but
// it is not the screen's page and is not kept once nothing shows it.
TEST_F(AtlasTest, PictureThatIsAPageOfItsOwnIsReadiedAheadAndLetGoOnceUnused) {
    RecordingRenderer& renderer = use_renderer(true);
    const engine::Image solo = velmora::test::pattern_image(12, 12, 5);
    write_png("solo.png", solo);
    write_png("other.png", page_with(b_, a_));
    // "a.png" is on other.png (listed first) and on page.png.
    velmora::test::write_text(assets_.file("atlas.txt"), "other.png\tother.png\t0\t0\t64\t40\n"
                                                         "a.png\tother.png\t26\t2\t20\t10\n"
                                                         "c.png\tother.png\t2\t2\t12\t12\n" +
                                                             std::string(kTable) +
                                                             "solo.png\tsolo.png\t0\t0\t12\t12\n");
    auto c = cache().get("c.png");
    auto b = cache().get("b.png"); // the screen being built is on page.png
    cache().prefetch("solo.png");
    for (int i = 0; i < 2000 && cache().resident_pages() < 3; ++i) {
        cache().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(cache().resident_pages(), 3u);
    ASSERT_FALSE(renderer.bands.empty());
    const std::uint32_t solo_handle = renderer.bands.back().handle;
    const std::size_t uploads = renderer.uploads.size();

    auto shown = cache().get("solo.png");
    EXPECT_EQ(shown->handle, solo_handle);
    EXPECT_EQ(shown->frame, engine::Rect(0, 0, 12, 12));
    EXPECT_EQ(renderer.uploads.size(), uploads);
    EXPECT_EQ(renderer.uploads.at(renderer.blank_handles.at(solo_handle)).rgba, solo.rgba);
    // The screen's page is still page.png.
    EXPECT_EQ(cache().get("a.png")->page, b->page);

    // Unused, the budget would keep it; it goes all the same. An unused screen page stays.
    shown.reset();
    c.reset();
    cache().pump();
    EXPECT_EQ(renderer.destroyed_textures, std::vector<std::uint32_t>{solo_handle});
    EXPECT_EQ(cache().resident_pages(), 2u);

    // With no budget, a screen's page readied ahead still waits for its screen while a picture
    // of its own is readied after it (the photo view readies its frame's page, then its next
    // background).
    cache().set_kept_bytes(0);
    cache().pump();
    ASSERT_EQ(cache().resident_pages(), 1u); // page.png, which "b.png" holds
    cache().prefetch("c.png");
    cache().prefetch("solo.png");
    for (int i = 0; i < 2000 && cache().resident_pages() < 3; ++i) {
        cache().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    cache().pump();
    EXPECT_EQ(cache().resident_pages(), 3u);
    EXPECT_EQ(cache().get("c.png")->frame, engine::Rect(2, 2, 12, 12));
    EXPECT_TRUE(lines_.empty());
}

// The generated pages: every frame lies on its page inside its padding, frames of one page do
// not overlap, each frame holds exactly its single file's pixels at its offset, and what was
// cut off the single file is fully transparent. Each page has its white square.
TEST(GeneratedAtlas, PagesHoldTheSingleFilesPixelForPixel) {
    engine::set_asset_dir(VELMORA_ASSET_DIR);
    std::ifstream table(engine::asset_path("atlas.txt"));
    if (!table)
        GTEST_SKIP() << "this build makes no atlas (configure with -DVELMORA_ATLAS=ON)";
    struct Line {
        std::string name;
        int x, y, w, h, ox, oy, full_w, full_h;
    };
    std::map<std::string, std::vector<Line>> pages;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream cols(line);
        std::vector<std::string> f;
        for (std::string col; std::getline(cols, col, '\t');)
            f.push_back(col);
        ASSERT_TRUE(f.size() == 6 || f.size() == 10) << line;
        if (f[0] == f[1])
            continue;
        Line l{f[0], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), 0, 0, 0,
               0};
        l.full_w = l.w;
        l.full_h = l.h;
        if (f.size() == 10) {
            l.ox = std::stoi(f[6]);
            l.oy = std::stoi(f[7]);
            l.full_w = std::stoi(f[8]);
            l.full_h = std::stoi(f[9]);
        }
        pages[f[1]].push_back(l);
    }
    ASSERT_FALSE(pages.empty());
    auto decode = [](const std::string& name, engine::Image& out) {
        std::vector<std::uint8_t> bytes;
        return engine::read_file(engine::asset_path(name), bytes, engine::kMaxImageFileBytes) &&
               engine::decode_image(bytes.data(), bytes.size(), out);
    };
    for (const auto& [file, lines] : pages) {
        SCOPED_TRACE(file);
        engine::Image page;
        ASSERT_TRUE(decode(file, page));
        int whites = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            SCOPED_TRACE(l.name);
            ASSERT_TRUE(l.x >= 2 && l.y >= 2 && l.x + l.w + 2 <= page.width &&
                        l.y + l.h + 2 <= page.height);
            for (std::size_t j = 0; j < i; ++j) {
                const Line& o = lines[j];
                EXPECT_TRUE(l.x + l.w + 2 <= o.x - 2 || o.x + o.w + 2 <= l.x - 2 ||
                            l.y + l.h + 2 <= o.y - 2 || o.y + o.h + 2 <= l.y - 2)
                    << "overlaps " << o.name;
            }
            int wrong = 0;
            if (l.name == "(white)") {
                ++whites;
                for (int y = 0; y < l.h; ++y)
                    for (int x = 0; x < l.w; ++x)
                        wrong += page.pixel(l.x + x, l.y + y) != 0xffffffffu;
                EXPECT_EQ(wrong, 0);
                continue;
            }
            engine::Image single;
            ASSERT_TRUE(decode(l.name, single));
            ASSERT_EQ(single.width, l.full_w);
            ASSERT_EQ(single.height, l.full_h);
            ASSERT_TRUE(l.ox + l.w <= l.full_w && l.oy + l.h <= l.full_h);
            for (int y = -2; y < l.h + 2; ++y)
                for (int x = -2; x < l.w + 2; ++x) {
                    // The padding repeats the nearest edge pixel.
                    const int sx = std::clamp(x, 0, l.w - 1), sy = std::clamp(y, 0, l.h - 1);
                    wrong += page.pixel(l.x + x, l.y + y) != single.pixel(l.ox + sx, l.oy + sy);
                }
            EXPECT_EQ(wrong, 0);
            int cut_visible = 0;
            for (int y = 0; y < single.height; ++y)
                for (int x = 0; x < single.width; ++x)
                    if (x < l.ox || x >= l.ox + l.w || y < l.oy || y >= l.oy + l.h)
                        cut_visible += (single.pixel(x, y) & 0xffu) != 0;
            EXPECT_EQ(cut_visible, 0);
        }
        EXPECT_EQ(whites, 1);
    }
}

// What the generator writes, the cache reads: every picture of the generated table is served
// from a page that lists it, with no page reported missing, and the white square is no picture.
TEST(GeneratedAtlas, CacheServesEveryTabledNameFromItsPage) {
    engine::set_asset_dir(VELMORA_ASSET_DIR);
    std::ifstream table(engine::asset_path("atlas.txt"));
    if (!table)
        GTEST_SKIP() << "this build makes no atlas (configure with -DVELMORA_ATLAS=ON)";
    std::map<std::string, std::set<std::string>> pages_of;
    std::string line;
    while (std::getline(table, line)) {
        const std::string name = line.substr(0, line.find('\t'));
        const std::size_t page_at = name.size() + 1;
        const std::string page = line.substr(page_at, line.find('\t', page_at) - page_at);
        if (name != page && name != "(white)")
            pages_of[name].insert(page);
    }
    ASSERT_GT(pages_of.size(), 100u);
    std::vector<std::string> logged;
    engine::set_log_sink([&](const std::string& l) { logged.push_back(l); });
    engine::TextureCache cache(engine::current_engine().renderer());
    for (const auto& [name, pages] : pages_of)
        EXPECT_EQ(pages.count(cache.atlas_page(name)), 1u) << name;
    EXPECT_EQ(cache.atlas_page("(white)"), "");
    engine::set_log_sink(nullptr);
    EXPECT_EQ(logged, std::vector<std::string>{});
}

} // namespace
