// The side panel's page turn as the makeup and dress-up screens share it: the page buttons
// show the open category's items 6-10 and then 1-5 again, with a click, no lock, the other
// five parked and the page buttons where each screen puts them.
#pragma once

#include "engine/node.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace velmora::test {

// Where one screen's page buttons stand and what its back button sounds like.
struct PanelPageFacts {
    const char* back_sound;
    engine::Vec2 back_button_after_next;
    engine::Vec2 next_button_after_back;
    std::optional<engine::Vec2> next_button_after_next;
    std::optional<engine::Vec2> back_button_after_back;
};

inline void expect_near(const engine::Node* n, engine::Vec2 at) {
    EXPECT_NEAR(n->position().x, at.x, 0.01f);
    EXPECT_NEAR(n->position().y, at.y, 0.01f);
}

// For every row of `cases`: opens the category, turns to items 6-10 and back to 1-5. A row
// names its thumbnails and where they stand after each turn; `back_park_x(row)` is where
// items 6-10 wait after the turn back.
template <class Screen, class Case, std::size_t N, class Open, class BackParkX>
void expect_page_flips(Harness& h, Screen*& s, const Case (&cases)[N], const PanelPageFacts& f,
                       Open open_category, BackParkX back_park_x) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_category(c);
        std::size_t mark = h.mark();
        h.tap(s->page_next_button);
        h.advance(0.8);
        EXPECT_EQ(s->panel_page, 1);
        EXPECT_FALSE(h.find("sound click.mp3", mark).empty());
        EXPECT_TRUE(h.find("dispatch off", mark).empty());
        for (int n = 6; n <= 10; ++n)
            expect_near((s->*c.thumbs)[n], {715, c.next[n - 6]});
        for (int n = 1; n <= 5; ++n)
            expect_near((s->*c.thumbs)[n], {1500, c.parked_by_next[n - 1]});
        expect_near(s->page_back_button, f.back_button_after_next);
        if (f.next_button_after_next)
            expect_near(s->page_next_button, *f.next_button_after_next);

        mark = h.mark();
        h.tap(s->page_back_button);
        h.advance(0.8);
        EXPECT_EQ(s->panel_page, 0);
        EXPECT_FALSE(h.find(std::string("sound ") + f.back_sound, mark).empty());
        for (int n = 1; n <= 5; ++n)
            expect_near((s->*c.thumbs)[n], {715, c.back[n - 1]});
        for (int n = 6; n <= 10; ++n)
            expect_near((s->*c.thumbs)[n], {back_park_x(c), c.parked_by_back[n - 6]});
        expect_near(s->page_next_button, f.next_button_after_back);
        if (f.back_button_after_back)
            expect_near(s->page_back_button, *f.back_button_after_back);
    }
}

} // namespace velmora::test
