// Every kind of touch target answers where it is drawn, under each screen's tall-screen
// squash: a touch just inside the top or bottom edge of its drawn box presses it, one just
// outside does not. Sprite buttons, pictures, tray items, page buttons, category buttons and
// thumbnails are tested by the screens' own handlers; the menus (popup, settings gear) by the
// engine, and both must agree.
#include "app/globals.h"
#include "dressup/Dressup_playarea.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/HelloWorld.h"
#include "screens/Setting_Playarea.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using velmora::test::Harness;

struct Target {
    const char* what;
    // Brings the target's screen into the state where the target is live; returns the target.
    std::function<const engine::Node*(Harness&)> show;
    // True when the tap just made (its trace from `mark`) pressed this target and no other.
    std::function<bool(Harness&, std::size_t mark)> pressed;
};

template <class Screen> Screen* screen(Harness& h) {
    return h.running<Screen>();
}

bool heard(Harness& h, std::size_t mark, const char* sound) {
    return !h.find(std::string("sound ") + sound, mark).empty();
}

// Taps a node where it is drawn and waits out what the tap starts.
void tap_and_wait(Harness& h, const engine::Node* n, double seconds) {
    h.tap(n);
    h.advance(seconds);
}

Makeup_screen_playarea* makeup_with_lenses_open(Harness& h) {
    auto* s = h.open<Makeup_screen_playarea>();
    tap_and_wait(h, s->lence_tool, 1.0);
    return s;
}

Dressup_playarea* dressup_open(Harness& h) {
    auto* s = h.open<Dressup_playarea>();
    h.advance(0.5); // the category buttons slide in
    return s;
}

Dressup_playarea* dressup_with_hair_open(Harness& h) {
    auto* s = dressup_open(h);
    tap_and_wait(h, s->hair_button, 1.0);
    return s;
}

photo_view_playarea* photo_with_popup(Harness& h) {
    auto* s = h.open<photo_view_playarea>();
    tap_and_wait(h, s->camera_button, 0.7);
    return s;
}

const Target kTargets[] = {
    {"title: Play",
     [](Harness& h) -> const engine::Node* {
         h.advance(0.3); // part way through its pulse
         return screen<HelloWorld>(h)->play_button;
     },
     [](Harness& h, std::size_t m) { return heard(h, m, "play_btn.mp3"); }},
    {"chooser: the first page's picture",
     [](Harness& h) -> const engine::Node* { return h.open<level_screen>()->level_picture[1]; },
     [](Harness& h, std::size_t m) { return heard(h, m, "level_viewtap.mp3"); }},
    {"spa: the due tool's tray item",
     [](Harness& h) -> const engine::Node* { return h.open<spa_screen_playarea>()->tray_cream_1; },
     // The pick-up's click (the release puts the tool back at once).
     [](Harness& h, std::size_t m) { return heard(h, m, "click.mp3"); }},
    {"spa: the strip's next button",
     [](Harness& h) -> const engine::Node* {
         auto* s = h.open<spa_screen_playarea>();
         s->panel_next_button->set_position(735.422363f, 380.334534f); // where a turn puts it
         return s->panel_next_button;
     },
     [](Harness& h, std::size_t) { return screen<spa_screen_playarea>(h)->tool_panel_page == 1; }},
    {"makeup: a tool-bar icon",
     [](Harness& h) -> const engine::Node* { return h.open<Makeup_screen_playarea>()->lence_tool; },
     [](Harness& h, std::size_t) { return screen<Makeup_screen_playarea>(h)->lence_open == 1; }},
    {"makeup: the tool bar's next button",
     [](Harness& h) -> const engine::Node* {
         return h.open<Makeup_screen_playarea>()->tool_bar_next_button;
     },
     [](Harness& h, std::size_t) {
         return screen<Makeup_screen_playarea>(h)->tool_bar_page == 2; // it opens on page 1
     }},
    {"makeup: a panel slot's thumbnail",
     [](Harness& h) -> const engine::Node* { return makeup_with_lenses_open(h)->lence_thumb[3]; },
     [](Harness& h, std::size_t) {
         // Only the pressed thumbnail pulses.
         return screen<Makeup_screen_playarea>(h)->lence_thumb[3]->number_of_running_actions() > 0;
     }},
    {"makeup: the panel's next page button",
     [](Harness& h) -> const engine::Node* { return makeup_with_lenses_open(h)->page_next_button; },
     [](Harness& h, std::size_t) { return screen<Makeup_screen_playarea>(h)->panel_page == 1; }},
    {"dress-up: a category button",
     [](Harness& h) -> const engine::Node* { return dressup_open(h)->dress_button; },
     [](Harness& h, std::size_t) { return screen<Dressup_playarea>(h)->dress_open == 1; }},
    {"dress-up: a panel slot's thumbnail",
     [](Harness& h) -> const engine::Node* { return dressup_with_hair_open(h)->hair_thumb[3]; },
     [](Harness& h, std::size_t) { return screen<Dressup_playarea>(h)->hair_index == 3; }},
    {"dress-up: the finish button",
     [](Harness& h) -> const engine::Node* { return dressup_open(h)->finish_button; },
     [](Harness& h, std::size_t m) { return heard(h, m, "well_done.mp3"); }},
    {"photo view: the camera",
     [](Harness& h) -> const engine::Node* { return h.open<photo_view_playarea>()->camera_button; },
     [](Harness& h, std::size_t m) { return heard(h, m, "camera_Click.wav"); }},
    {"photo view: the background button",
     [](Harness& h) -> const engine::Node* {
         return h.open<photo_view_playarea>()->background_button;
     },
     [](Harness& h, std::size_t) { return screen<photo_view_playarea>(h)->background_index == 1; }},
    {"photo view: the popup's Facebook button (a menu)",
     [](Harness& h) -> const engine::Node* { return photo_with_popup(h)->facebook_button; },
     [](Harness& h, std::size_t m) { return !h.find("java ", m).empty(); }},
    {"photo view: the settings gear (a menu)",
     [](Harness& h) -> const engine::Node* {
         h.open<photo_view_playarea>();
         return Setting_Playarea1->settings_button;
     },
     [](Harness&, std::size_t) { return Setting_Playarea1->panel_open; }},
};

TEST(TouchTargets, EachAnswersJustInsideItsDrawnEdgesAndNotJustOutside) {
    struct Touch {
        const char* where;
        bool top;    // the top edge of the drawn box, else the bottom
        float inset; // towards the middle, in design units
        bool presses;
    };
    const Touch touches[] = {
        {"just inside the bottom edge", false, 0.5f, true},
        {"just below it", false, -1.5f, false},
        {"just inside the top edge", true, 0.5f, true},
        {"just above it", true, -1.5f, false},
    };
    for (const Target& target : kTargets) {
        for (const Touch& t : touches) {
            SCOPED_TRACE(std::string(target.what) + ", " + t.where);
            Harness h;
            const engine::Node* node = target.show(h);
            ASSERT_NE(node, nullptr);
            const engine::Rect box = velmora::test::drawn_box(*node);
            const float y = t.top ? box.max_y() - t.inset : box.min_y() + t.inset;
            ASSERT_GT(y, 0.0f);
            ASSERT_LT(y, 1024.0f);
            const std::size_t mark = h.mark();
            h.tap(box.mid_x(), y);
            h.frame();
            EXPECT_EQ(target.pressed(h, mark), t.presses);
        }
    }
}

} // namespace
