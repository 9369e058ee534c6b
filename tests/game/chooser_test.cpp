// The activity chooser: page turning, taps on still and moving pictures, the burst and the
// delayed screen change, and page 4's reset of the pass counts.
#include "app/globals.h"
#include "dressup/Dressup_playarea.h"
#include "engine/engine.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cmath>

using velmora::test::Harness;

namespace {

// Where a chooser point at layer height y is touched (the 0.85 squash).
float drawn_y(float y) {
    return 512.0f + (y - 512.0f) * 0.85f;
}

constexpr float kNextX = 700.0f;
constexpr float kPictureY = 650.0f; // scene height inside every picture

struct ChooserTest : ::testing::Test {
    Harness h;
    level_screen* chooser = nullptr;

    void SetUp() override {
        h.tap(384, 247); // Play, where it is drawn
        chooser = h.running<level_screen>();
        ASSERT_NE(chooser, nullptr);
    }
    void tap_next() { h.tap(kNextX, drawn_y(220)); }
    void tap_previous() { h.tap(70, drawn_y(220)); }
    // The scene point where a point of the strip is drawn right now.
    engine::Vec2 drawn(engine::Vec2 strip_point) const {
        return chooser->level_strip->to_world_space(strip_point);
    }
};

// A launch of its own: the tap on Play is what is looked at.
TEST(ChooserLaunch, SetUpAsksTwiceForAnAdvertisementAndStartsOnPageOne) {
    Harness fresh;
    std::size_t mark = fresh.mark();
    fresh.tap(384, 247); // Play, where it is drawn
    EXPECT_EQ(fresh.find("java showFullAd", mark).size(), 2u);
    auto* c = fresh.running<level_screen>();
    EXPECT_EQ(c->level_page, 0);
    EXPECT_EQ(c->level_choice, 0);
    EXPECT_EQ(c->previous_menu->position(), engine::Vec2(-70, 220));
    EXPECT_EQ(c->next_menu->position(), engine::Vec2(700, 220));
    EXPECT_EQ(c->level_picture[4]->position(), engine::Vec2(2688, 900));
    EXPECT_EQ(c->level_picture[1]->anchor_point(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FALSE(fresh.saw_missing_asset());
}

TEST_F(ChooserTest, PageButtonsParkAtTheEnds) {
    // Off the left edge on a fresh chooser: no part of Previous is drawn.
    engine::Rect previous = chooser->previous_button->bounding_box();
    EXPECT_LT(chooser->previous_menu->position().x + previous.max_x(), 0.0f);

    tap_next();
    EXPECT_EQ(chooser->previous_menu->position(), engine::Vec2(70, 220));
    h.advance(0.6);
    tap_next();
    h.advance(0.6);
    tap_next();
    h.advance(0.6);
    EXPECT_EQ(chooser->level_page, 3);
    EXPECT_EQ(chooser->next_menu->position(), engine::Vec2(1200, 220));
    EXPECT_NEAR(chooser->level_strip->position().x, -2304.0f, 0.01f);
    // The fourth picture stands where the first stood.
    EXPECT_NEAR(drawn({2688, 900}).x, 384.0f, 0.01f);

    tap_previous();
    h.advance(0.6);
    EXPECT_EQ(chooser->level_page, 2);
    EXPECT_EQ(chooser->next_menu->position(), engine::Vec2(700, 220));
    EXPECT_EQ(h.find("sound click.mp3").size(), 4u);
}

TEST_F(ChooserTest, QuickNextsAddUpTheirSlides) {
    tap_next();
    tap_next();
    EXPECT_EQ(chooser->level_page, 2);
    h.advance(0.6);
    EXPECT_NEAR(chooser->level_strip->position().x, -1536.0f, 0.01f);
}

TEST_F(ChooserTest, PictureIsTestedWhereItIsWhileSliding) {
    tap_next();
    h.advance(0.2);
    float strip_x = chooser->level_strip->position().x;
    ASSERT_LT(strip_x, -100.0f);
    ASSERT_GT(strip_x, -668.0f);
    // Picture 2's left part is on screen; picture 1's place at rest would be empty here.
    engine::Vec2 p = drawn({872 + 20, 600});
    ASSERT_LT(p.x, 768.0f);
    h.tap(p.x, p.y);
    EXPECT_EQ(chooser->level_choice, 2);
}

TEST(ChooserLaunch, ChoiceOpensTheActivityOneSecondLater) {
    struct Case {
        int page;
        const char* scene;
    };
    const Case cases[] = {{1, "scene spa_screen_playarea"},
                          {2, "scene Makeup_screen_playarea"},
                          {3, "scene Dressup_playarea"},
                          {4, "scene photo_view_playarea"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Harness fresh;
        fresh.tap(384, 247); // Play, where it is drawn
        auto* ch = fresh.running<level_screen>();
        for (int i = 1; i < c.page; ++i) {
            fresh.tap(kNextX, drawn_y(220));
            fresh.advance(0.6);
        }
        std::size_t mark = fresh.mark();
        fresh.tap(384, kPictureY);
        EXPECT_EQ(ch->level_choice, c.page);
        EXPECT_EQ(fresh.find("sound level_viewtap.mp3", mark).size(), 1u);
        EXPECT_TRUE(engine::current_engine().event_dispatcher().is_enabled());
        fresh.advance(0.9);
        EXPECT_TRUE(fresh.find("scene ", mark).empty());
        fresh.advance(0.15);
        EXPECT_EQ(fresh.find("scene ", mark), std::vector<std::string>{c.scene});
    }
}

TEST_F(ChooserTest, PageFourResetsThePassCountsPageThreeDoesNot) {
    pass_dress_count = 2;
    pass_hair_count = 3;
    pass_earing_count = 4;
    pass_neckles_count = 5;
    pass_braclate_count = 6;
    pass_shoes_count = 7;
    for (int i = 0; i < 2; ++i) {
        tap_next();
        h.advance(0.6);
    }
    h.tap(384, kPictureY);
    EXPECT_EQ(chooser->level_choice, 3);
    EXPECT_EQ(pass_dress_count, 2);
    EXPECT_EQ(pass_shoes_count, 7);

    tap_next();
    h.advance(0.6);
    h.tap(384, kPictureY);
    EXPECT_EQ(chooser->level_choice, 4);
    for (int count : {pass_dress_count, pass_hair_count, pass_earing_count, pass_neckles_count,
                      pass_braclate_count, pass_shoes_count})
        EXPECT_EQ(count, 10);
}

// Both changes are scheduled; the first replaces the chooser and takes the other with it.
TEST_F(ChooserTest, TwoChoicesWithinASecondOpenOnlyTheFirst) {
    std::size_t mark = h.mark();
    h.tap(384, kPictureY);
    tap_next();
    h.advance(0.6);
    h.tap(384, kPictureY);
    EXPECT_EQ(chooser->level_choice, 2);
    h.advance(2.0);
    EXPECT_EQ(h.find("scene ", mark), std::vector<std::string>{"scene spa_screen_playarea"});
    EXPECT_NE(h.running<spa_screen_playarea>(), nullptr);
}

TEST_F(ChooserTest, SecondChoiceWithinATenthGivesOneBurstOfItsOwnFile) {
    h.tap(384, kPictureY);
    // Page 2's picture lies off the right edge, where no touch can begin: nothing is chosen.
    engine::Vec2 p = drawn({1000, 600});
    ASSERT_GT(p.x, 768.0f);
    h.tap(p.x, p.y);
    EXPECT_EQ(chooser->level_choice, 1);
    // The test slides the strip a page on at once, so page 2's picture stands in the view
    // before the first choice's tenth is out.
    chooser->level_strip->set_position(-768.0f, chooser->level_strip->position().y);
    p = drawn({1000, 600});
    ASSERT_LT(p.x, 768.0f);
    h.tap(p.x, p.y);
    EXPECT_EQ(chooser->level_choice, 2);
    h.advance(0.2);
    int bursts = 0;
    for (engine::Node* child : chooser->children())
        bursts += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    EXPECT_EQ(bursts, 1);
    ASSERT_NE(chooser->level_particle, nullptr);
    EXPECT_EQ(chooser->level_particle->dump_name(), "dress.plist");
    EXPECT_EQ(chooser->level_particle->local_z_order(), 5000);
    EXPECT_FALSE(h.saw_missing_asset());
}

TEST(Chooser, BurstIsDrawnAtTheTappedPointOnAnyPage) {
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        Harness h;
        h.tap(384, 247); // Play, where it is drawn
        auto* chooser = h.running<level_screen>();
        if (page == 2) {
            h.tap(kNextX, drawn_y(220));
            h.advance(0.6);
        }
        h.tap(300, 600);
        h.advance(0.15);
        ASSERT_NE(chooser->level_particle, nullptr);
        engine::Vec2 at = chooser->to_world_space(chooser->level_particle->position());
        EXPECT_NEAR(at.x, 300.0f, 0.05f);
        EXPECT_NEAR(at.y, 600.0f, 0.05f);
        EXPECT_EQ(chooser->level_particle->dump_name(),
                  page == 1 ? "ExplodingRing.plist" : "dress.plist");
    }
}

TEST_F(ChooserTest, BackKeyAfterAChoiceReturnsToTheTitleAndDropsTheChange) {
    std::size_t mark = h.mark();
    h.tap(384, kPictureY);
    h.advance(0.3);
    h.key_back();
    h.advance(1.5);
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_EQ(h.find("scene ", mark), std::vector<std::string>{"scene HelloWorld"});
    EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
}

TEST_F(ChooserTest, HomeReturnsToTheTitleWithAClick) {
    std::size_t mark = h.mark();
    h.tap(60, drawn_y(840));
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_EQ(h.find("sound", mark), std::vector<std::string>{"sound click.mp3"});
}

} // namespace
