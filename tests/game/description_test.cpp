// The description screen: its nine lines, Home and the back key, and a lock left by the
// screen before it.
#include "app/skeleton.h"
#include "screens/Description_screen.h"
#include "screens/HelloWorld.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using velmora::test::Harness;

namespace {

// The title's description button lies off-screen: reach the page through its handler.
Description_screen* open_description(Harness& h) {
    h.running<HelloWorld>()->Desc_clicked(nullptr);
    // The scene change takes effect at the next frame; without this step the title would still be
    // running and the lookup below would give null.
    h.frame();
    return h.running<Description_screen>();
}

// Entry i of the table is checked against description_line[i], so the rows must stay in the
// screen's order. The heights fall by 70 a line, from 750 to 190, and only the seventh line has
// size 44.
TEST(Description, NineWhiteLinesTopToBottom) {
    Harness h;
    Description_screen* d = open_description(h);
    ASSERT_NE(d, nullptr);
    struct Line {
        const char* text;
        float size;
        float y;
    };
    const Line lines[9] = {
        {"Princess Is Waiting For you", 45, 750},
        {"Dear Girls are you waiting for Velmora", 45, 680},
        {"Everyone likes to dress,dressup,makeup", 45, 610},
        {"Every girl like spa makeup and Dressup", 45, 540},
        {"And Enjoy this Velmora", 45, 470},
        {"Like Velmora and Dressupup", 45, 400},
        {"With Amazing Christmas Accessories And", 44, 330},
        {"Costumes And Ready to look like a", 45, 260},
        {"Velmora", 45, 190},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(lines[i].text);
        engine::Label* label = d->description_line[i];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), lines[i].text);
        EXPECT_EQ(label->font_file(), "fonts/Marker Felt.ttf");
        EXPECT_EQ(label->font_size(), lines[i].size);
        EXPECT_EQ(label->color(), (engine::Color3{255, 255, 255}));
        EXPECT_EQ(label->position(), engine::Vec2(375.014343f, lines[i].y));
        EXPECT_GT(label->content_size().width, 0.0f);
    }
    // Longer text, wider label: the sizes are the rendered text's.
    EXPECT_GT(d->description_line[1]->content_size().width,
              d->description_line[8]->content_size().width);
    EXPECT_FALSE(h.saw_missing_asset());
}

// Every line, at its own size in the game's font, lies wholly inside the screen's width and
// clear of the lines above and below it.
TEST(Description, EveryLineFitsTheScreen) {
    Harness h;
    Description_screen* d = open_description(h);
    for (int i = 0; i < 9; ++i) {
        const engine::Label* label = d->description_line[i];
        SCOPED_TRACE(label->string());
        const engine::Rect box = label->bounding_box();
        EXPECT_GE(box.min_x(), 0.0f);
        EXPECT_LE(box.max_x(), 768.0f);
        if (i > 0) {
            EXPECT_LT(box.max_y(), d->description_line[i - 1]->bounding_box().min_y());
        }
    }
}

// Through the 0.8 squash a line keeps its width and is drawn at 0.8 of its height.
TEST(Description, SquashFlattensLinesButKeepsTheirWidth) {
    Harness h;
    Description_screen* d = open_description(h);
    engine::Label* label = d->description_line[0];
    engine::Rect in_screen = label->bounding_box();
    // The label's box is in the screen's coordinates; the screen's own transform then carries it
    // to the parent, where the squash shows. A box 50 high comes out 40 high.
    engine::Rect drawn = d->node_to_parent().apply(in_screen);
    EXPECT_NEAR(drawn.size.width, in_screen.size.width, 0.01f);
    EXPECT_NEAR(drawn.size.height, in_screen.size.height * 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(d->background->scale_y(), 1.3f);
}

TEST(Description, HomeAndBackKeyBothReturnToANewTitle) {
    Harness h;
    Description_screen* d = open_description(h);
    std::size_t mark = h.mark();
    d->Home_clicked(d->home_button);
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_EQ(h.find("sound", mark), std::vector<std::string>{"sound play_btn.mp3"});

    // This is a second visit with a new screen, so d, which belongs to the first, must not be used
    // from here on.
    open_description(h);
    // The mark is taken again once the screen is open, so sounds made on the way in cannot spoil
    // the check that the back key is silent.
    mark = h.mark();
    h.key_back();
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
    EXPECT_TRUE(h.find("sound", mark).empty());
    EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
}

TEST(Description, AsksForAFullScreenAdvertisementOnEveryVisit) {
    Harness h;
    // The mark precedes the visit because the request is made while the page opens. With no JVM
    // behind the bridge, the call is logged as "missing".
    std::size_t mark = h.mark();
    open_description(h);
    EXPECT_EQ(h.find("java showFullAd", mark),
              std::vector<std::string>{"java showFullAd ()V missing"});
    EXPECT_EQ(h.find("Android full screen called", mark).size(), 1u);
}

TEST(Description, ArrivingUnderALockGivesAResponsiveScreen) {
    Harness h;
    // The lock would last 5 s, but calling the handler directly gets past it and the page is up a
    // frame later. The back key can then work only if the title's lock does not carry over.
    velmora::lock_input(*h.running<HelloWorld>(), 5.0f);
    Description_screen* d = open_description(h);
    ASSERT_NE(d, nullptr);
    h.key_back();
    h.frame();
    EXPECT_NE(h.running<HelloWorld>(), nullptr);
}

} // namespace
