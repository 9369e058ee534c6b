// The video-advertisement buttons of the title, the chooser and the photo view lie far off the
// screen, so no finger reaches them: a touch where they are parked is dropped. Their handlers
// are wired all the same: brought on screen, each press clicks, asks Java for the video and
// locks input for 0.8 s.
#include "photo/photo_view_playarea.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using velmora::test::Harness;

namespace {

// The game time of the first trace line from `mark` whose body is `body`; -1 when none.
double time_of(const Harness& h, const std::string& body, std::size_t mark) {
    for (const std::string& line : h.since(mark)) {
        const std::size_t space = line.find(' ');
        if (line.substr(space + 1) == body)
            return std::atof(line.substr(0, space).c_str());
    }
    return -1.0;
}

TEST(VideoButtons, ParkedVideoButtonsTakeNoTouchButOnScreenClickCallJavaAndLockEightTenths) {
    // Brought on screen at this x, clear of every other button on the three screens.
    constexpr float kOnScreenX = 620.0f;
    // Sprite buttons tested by the screens' touch handlers, and a menu, which tests its own.
    for (const char* kind : {"HelloWorld", "level_screen", "photo_view_playarea"}) {
        SCOPED_TRACE(kind);
        Harness h;
        const std::string screen = kind;
        engine::Node* button = nullptr;        // the node whose position places the button
        const engine::Node* picture = nullptr; // the node whose picture the finger presses
        if (screen == "HelloWorld") {
            ASSERT_NE(h.running<HelloWorld>(), nullptr);
            button = h.running<HelloWorld>()->video_button;
            picture = button;
        } else if (screen == "level_screen") {
            auto* chooser = h.open<level_screen>();
            ASSERT_NE(chooser, nullptr);
            button = chooser->video_button;
            picture = button;
        } else {
            auto* photo = h.open<photo_view_playarea>();
            ASSERT_NE(photo, nullptr);
            button = photo->video_menu;
            picture = photo->video_button;
        }
        ASSERT_NE(button, nullptr);
        h.advance(1.1);

        // Where it is parked no touch can begin: nothing clicks and nothing locks.
        const engine::Vec2 parked = button->position();
        ASSERT_GT(parked.x, 10000.0f);
        const float y = velmora::test::drawn_box(*picture).mid_y();
        std::size_t mark = h.mark();
        h.tap(parked.x, y);
        EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
        EXPECT_TRUE(h.find("log showVideo", mark).empty());
        EXPECT_TRUE(h.find("dispatch off", mark).empty());

        // Moved into the view by the test, the same press works.
        button->set_position(kOnScreenX, parked.y);
        const engine::Rect drawn = velmora::test::drawn_box(*picture);
        ASSERT_NEAR(drawn.mid_y(), y, 0.01f);
        mark = h.mark();
        h.tap(drawn.mid_x(), y);
        EXPECT_EQ(h.find("sound click.mp3", mark).size(), 1u);
        EXPECT_EQ(h.find("java displayVideoAds ()V missing", mark).size(), 1u);
        EXPECT_EQ(h.find("log showVideo", mark).size(), 1u);

        // The back key is dropped while the lock holds, and the screen stays.
        h.advance(0.5);
        h.key_back();
        EXPECT_TRUE(h.find("You pressed back button", mark).empty());
        h.advance(0.5);

        const double off = time_of(h, "dispatch off", mark);
        const double on = time_of(h, "dispatch on", mark);
        ASSERT_GE(off, 0.0);
        ASSERT_GE(on, 0.0);
        EXPECT_NEAR(on - off, 0.8, 1.0 / 60.0 + 1e-3);
        EXPECT_EQ(std::string(engine::Director::instance().running_screen()->kind()), screen);
        h.key_back();
        EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
    }
}

} // namespace
