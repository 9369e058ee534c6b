// The makeup table driven through the harness: the paged tool bar, the category panels and
// their pages, picks with their pulse, burst and lock, and the ways out.
#include "app/globals.h"
#include "engine/files.h"
#include "makeup/Makeup_screen_playarea.h"
#include "makeup/makeup_tables.h"
#include "screens/level_screen.h"
#include "tests/game/panel_pages.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using velmora::test::Harness;
using Screen = Makeup_screen_playarea;
using Thumbs = engine::Sprite* [11];
using SpriteMember = engine::Sprite* Screen::*;

// A partial overlap counts as on screen, so an icon meant to be hidden has to lie wholly outside
// the 768 by 1024 view.
bool on_screen(const engine::Node* n) {
    return n->bounding_box().intersects(engine::Rect(0, 0, 768, 1024));
}

// The game's own category rows (makeup/makeup_tables.h), each named for the messages and with
// the tool-bar page its icon is on.
struct CategoryCase {
    const char* name;
    int tool_bar_page;
    SpriteMember icon;
    int Screen::*open;
    Thumbs Screen::*thumbs;
    SpriteMember layer;
    const char* sound;
    std::string worn; // item 3
    float pulse_low, pulse_high;
    velmora::Column5 opening, next, back;
    float back_park_x;
    velmora::Column5 parked_by_next; // items 1-5 after page-next
    velmora::Column5 parked_by_back; // items 6-10 after page-back
    velmora::Column10 closed;        // where the items go when another category opens
};

struct Named {
    const char* name;
    int tool_bar_page;
};
constexpr Named kNames[] = {{"lenses", 1}, {"hair", 2},    {"eyelashes", 1}, {"eye shadow", 1},
                            {"lips", 2},   {"blusher", 2}, {"earrings", 3},  {"necklaces", 3}};
static_assert(std::size(kNames) == std::size_t(makeup::kCategoryCount));

CategoryCase case_of(int i) {
    const makeup::Category& g = makeup::kCategories[i];
    return {kNames[i].name,
            kNames[i].tool_bar_page,
            g.icon,
            g.open,
            g.thumbs,
            g.layer,
            g.opening_sound,
            velmora::item_image(g.worn_image, 3),
            g.pulse_low,
            g.pulse_high,
            g.rows.opening,
            g.rows.next,
            g.rows.back,
            g.rows.parked_by_back_x,
            g.rows.parked_by_next,
            g.rows.parked_by_back,
            g.closed_y};
}

const CategoryCase kCases[] = {case_of(0), case_of(1), case_of(2), case_of(3),
                               case_of(4), case_of(5), case_of(6), case_of(7)};

// Returns a reference into the table, not a copy, so callers can compare addresses to tell which
// category they hold. An unknown name throws, which gtest reports as a failure of the running
// test.
const CategoryCase& category(const std::string& name) {
    for (const CategoryCase& c : kCases)
        if (name == c.name)
            return c;
    throw std::runtime_error(name);
}

class Makeup : public ::testing::Test {
protected:
    void open_screen() {
        s = h.open<Screen>();
        ASSERT_NE(s, nullptr);
    }
    // Turns the tool bar until it shows `page` (1 to 3).
    void turn_to(int page) {
        for (int tries = 0; tries < 4 && s->tool_bar_page < page; ++tries)
            h.tap(s->tool_bar_next_button);
        for (int tries = 0; tries < 4 && s->tool_bar_page > page; ++tries)
            h.tap(s->tool_bar_back_button);
        ASSERT_EQ(s->tool_bar_page, page);
    }
    // Opens a category and waits out its lock and slides.
    void open_category(const CategoryCase& c) {
        turn_to(c.tool_bar_page);
        h.tap(s->*c.icon);
        h.advance(0.8);
    }
    void expect_at(const engine::Node* n, float x, float y) {
        EXPECT_NEAR(n->position().x, x, 0.01f);
        EXPECT_NEAR(n->position().y, y, 0.01f);
    }
    std::map<const engine::Node*, engine::Vec2> tool_bar_positions() const {
        std::map<const engine::Node*, engine::Vec2> at;
        for (const engine::Node* n :
             {s->lence_tool, s->eye_lash_tool, s->eye_shadow_tool, s->comb_tool, s->lipstick_tool,
              s->blusher_tool, s->earing_tool, s->neckless_tool, s->tool_bar_next_button,
              s->tool_bar_back_button})
            at[n] = n->position();
        return at;
    }
    int bursts() const {
        int count = 0;
        for (const engine::Node* child : s->children())
            count += std::string(child->kind()) == "Particles";
        return count;
    }
    void expect_no_missing_asset() { EXPECT_FALSE(h.saw_missing_asset()); }

    Harness h;
    Screen* s = nullptr;
};

TEST_F(Makeup, SetUpWearsTheStartLookAndParksEverything) {
    open_screen();
    EXPECT_EQ(s->tool_bar_page, 1);
    EXPECT_EQ(s->eye_ball_sprite->file(), "Eye-Ball.png");
    EXPECT_EQ(s->hair_sprite->file(), "makeupHair 4_Use.png");
    EXPECT_EQ(s->earing_sprite->local_z_order(), 10);
    // The screen has a data member of the same name that hides the inherited method; the cast to
    // the base class reaches the method.
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(s)->scale_y(), 0.85f); // the layer, not the factor
    EXPECT_FLOAT_EQ(s->background->scale_y(), 1.3f);
    EXPECT_FLOAT_EQ(s->side_panel->scale_y(), 0.8f);
    for (const CategoryCase& c : kCases)
        for (int n = 1; n <= 10; ++n) {
            const engine::Sprite* thumb = (s->*c.thumbs)[n];
            EXPECT_FLOAT_EQ(thumb->position().x, 1500) << c.name << n;
            // No layout factor is applied here because the default window is the design size,
            // where the mean factor is 1.
            EXPECT_FLOAT_EQ(thumb->scale_y(), c.pulse_high) << c.name;
        }
    EXPECT_EQ(s->lence_thumb[0], nullptr);
    EXPECT_EQ(s->loop_index, 11);
    // The threshold is 38400, fifty view widths to the right.
    EXPECT_GT(s->video_menu->position().x, 768 * 50);
    expect_no_missing_asset();
}

TEST_F(Makeup, EachToolBarPageShowsItsIcons) {
    open_screen();
    struct PageCase {
        int page;
        std::vector<SpriteMember> shown;
    };
    const std::vector<SpriteMember> icons = {&Screen::lence_tool,      &Screen::eye_lash_tool,
                                             &Screen::eye_shadow_tool, &Screen::comb_tool,
                                             &Screen::lipstick_tool,   &Screen::blusher_tool,
                                             &Screen::earing_tool,     &Screen::neckless_tool};
    // The walk goes up and back down so that page 2 is reached from both sides. The first step
    // needs no tap, which leaves four turns for its five entries.
    const PageCase walk[] = {
        {1, {&Screen::lence_tool, &Screen::eye_lash_tool, &Screen::eye_shadow_tool}},
        {2, {&Screen::comb_tool, &Screen::lipstick_tool, &Screen::blusher_tool}},
        {3, {&Screen::earing_tool, &Screen::neckless_tool}},
        {2, {&Screen::comb_tool, &Screen::lipstick_tool, &Screen::blusher_tool}},
        {1, {&Screen::lence_tool, &Screen::eye_lash_tool, &Screen::eye_shadow_tool}},
    };
    for (const PageCase& step : walk) {
        SCOPED_TRACE(step.page);
        turn_to(step.page);
        // All eight icons are checked on each page, so one left behind by the previous page fails
        // just as a missing one does.
        for (SpriteMember icon : icons) {
            const bool shown =
                std::find(step.shown.begin(), step.shown.end(), icon) != step.shown.end();
            EXPECT_EQ(on_screen(s->*icon), shown);
        }
        // Checked right after the tap with no time advanced: a turn places icons and buttons at
        // once instead of sliding them.
        EXPECT_EQ(on_screen(s->tool_bar_next_button), step.page != 3);
    }
    EXPECT_EQ(h.find("sound click.mp3").size(), 4u); // one per turn
    // Back on page 1 after a return: the lipstick came back at 370, the back button rests 10
    // higher than at set-up.
    expect_at(s->tool_bar_back_button, -30, 320.334534f);
    // The lipstick's place depends on the direction of arrival: 380 when coming from page 1, 370
    // when returning from page 3.
    turn_to(2);
    expect_at(s->lipstick_tool, 380, 230);
    turn_to(3);
    turn_to(2);
    expect_at(s->lipstick_tool, 370, 230);
    expect_at(s->tool_bar_next_button, 735.422363f, 310.334534f);
}

// A page button pressed on the first or the last page does nothing: no sound, no move.
TEST_F(Makeup, ToolBarPageStaysWithinItsPages) {
    open_screen();
    const auto before = tool_bar_positions();
    std::size_t mark = h.mark();
    // Parked at x -30 the back button lies wholly off the left edge, out of a finger's reach;
    // pressed where the touch handler would find it, it does nothing on page 1.
    const engine::Rect parked = s->tool_bar_back_button->bounding_box();
    ASSERT_LT(parked.max_x(), 0.0f);
    h.tap(0.5f, parked.mid_y());
    EXPECT_EQ(s->tool_bar_page, 1);
    s->tool_bar_back_touched(
        s->to_world_space(parked.origin + engine::Vec2(parked.size.width / 2, 1)));
    EXPECT_EQ(s->tool_bar_page, 1);
    EXPECT_EQ(tool_bar_positions(), before);
    EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
    h.tap(s->tool_bar_next_button);
    EXPECT_EQ(s->tool_bar_page, 2);
    expect_at(s->comb_tool, 150, 200);
    expect_at(s->tool_bar_back_button, 30, 310.334534f);
    turn_to(3);
    // The forward button leaves on the last page; brought back, it still does nothing.
    s->tool_bar_next_button->set_position(735.422363f, 310.334534f);
    const auto on_last = tool_bar_positions();
    mark = h.mark();
    h.tap(s->tool_bar_next_button);
    EXPECT_EQ(s->tool_bar_page, 3);
    EXPECT_EQ(tool_bar_positions(), on_last);
    EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
}

TEST_F(Makeup, TurnThatLandsOnAnIconOpensIt) {
    open_screen();
    // Put the forward button where the comb lands on page 2: the same touch turns and opens.
    s->tool_bar_next_button->set_position(150, 200);
    const std::size_t mark = h.mark();
    h.tap(s->tool_bar_next_button);
    EXPECT_EQ(s->tool_bar_page, 2);
    EXPECT_EQ(s->hair_open, 1);
    EXPECT_FALSE(h.find("sound tap_sound.mp3", mark).empty());
}

TEST_F(Makeup, EachCategoryShowsItsFiveAndParksTheRest) {
    open_screen();
    for (const CategoryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        turn_to(c.tool_bar_page);
        const std::size_t mark = h.mark();
        h.tap(s->*c.icon);
        EXPECT_EQ(s->*c.open, 1);
        EXPECT_EQ(s->panel_page, 0);
        EXPECT_FALSE(h.find(std::string("sound ") + c.sound, mark).empty());
        EXPECT_FALSE(h.find("dispatch off", mark).empty());
        h.advance(0.65);
        EXPECT_TRUE(h.find("dispatch on", mark).empty());
        h.advance(0.15);
        EXPECT_FALSE(h.find("dispatch on", mark).empty());
        for (int n = 1; n <= 5; ++n)
            expect_at((s->*c.thumbs)[n], 715, c.opening[n - 1]);
        for (int n = 6; n <= 10; ++n)
            EXPECT_GE((s->*c.thumbs)[n]->position().x, 1500);
        for (const CategoryCase& other : kCases) {
            if (&other == &c)
                continue;
            EXPECT_EQ(s->*other.open, 0);
            // Opening hair sets the eyelash thumbnails at once, on a row of their own.
            const bool lashes_for_hair =
                &c == &category("hair") && &other == &category("eyelashes");
            const velmora::Column10& lashes = makeup::kLashesWhenHairOpens;
            for (int n = 1; n <= 10; ++n) {
                SCOPED_TRACE(std::string(other.name) + " " + std::to_string(n));
                expect_at((s->*other.thumbs)[n], 1500,
                          lashes_for_hair ? lashes[n - 1] : other.closed[n - 1]);
            }
        }
        expect_at(s->side_panel, 700, 680);
        expect_at(s->page_next_button, 725.437134f, &c == &kCases[0] ? 370 : 375);
        expect_at(s->page_back_button, 1500, 970);
    }
    expect_no_missing_asset();
}

TEST_F(Makeup, HairAndEyelashThumbnailsLeaveAtOnce) {
    open_screen();
    // Two frames after the touch a slide would have only begun; these jump.
    open_category(category("hair"));
    h.tap(s->lipstick_tool);
    const velmora::Column10& hair_parked = category("hair").closed;
    for (int n = 1; n <= 10; ++n)
        expect_at(s->hair_thumb[n], 1500, hair_parked[n - 1]);
    EXPECT_LT(s->lip_thumb[1]->position().x, 1500); // still sliding in
    h.advance(0.8);

    open_category(category("eyelashes"));
    turn_to(2);
    h.tap(s->comb_tool);
    const velmora::Column10& lashes_parked = makeup::kLashesWhenHairOpens;
    for (int n = 1; n <= 10; ++n)
        expect_at(s->eye_lash_thumb[n], 1500, lashes_parked[n - 1]);
}

TEST_F(Makeup, PageFlipsPerCategory) {
    open_screen();
    velmora::test::expect_page_flips(
        h, s, kCases, {"click.mp3", {716, 1000}, {726.437134f, 370}, {{1500, 170}}, {{1500, 970}}},
        [this](const CategoryCase& c) { open_category(c); },
        [](const CategoryCase& c) { return c.back_park_x; });
}

// A double tap on a side-panel page button turns one page: the second tap, on the page the
// first one reached, does nothing, and the panel's pages keep working.
TEST_F(Makeup, QuickSecondPageTapDoesNothing) {
    open_screen();
    open_category(category("lenses"));
    h.tap(s->page_next_button); // flips to items 6-10; the button starts to leave
    std::size_t mark = h.mark();
    h.tap_in_view(s->page_next_button); // still partly in view
    EXPECT_EQ(s->panel_page, 1);
    EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
    h.advance(0.8);
    for (int n = 6; n <= 10; ++n)
        expect_at(s->lence_thumb[n], 715, category("lenses").next[n - 6]);
    h.tap(s->page_back_button);
    mark = h.mark();
    h.tap_in_view(s->page_back_button);
    EXPECT_EQ(s->panel_page, 0);
    EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
    h.advance(0.8);
    for (int n = 1; n <= 5; ++n)
        expect_at(s->lence_thumb[n], 715, category("lenses").back[n - 1]);
    expect_at(s->page_next_button, 726.437134f, 370);
}

// Parking a category's thumbnails at once ends the slides they are still making: opened
// within a page flip's slide, lips find their slots alone.
TEST_F(Makeup, ThumbnailsParkedAtOnceStayParked) {
    open_screen();
    open_category(category("hair"));
    h.tap(s->page_next_button); // hair 6-10 start to slide in
    h.advance(0.2);
    turn_to(2);
    h.tap(s->lipstick_tool);
    h.advance(0.8);
    const float parked[] = {770, 605, 580, 480, 380, 280, 780, 680, 580, 580};
    for (int n = 1; n <= 10; ++n)
        expect_at(s->hair_thumb[n], 1500, parked[n - 1]);
    // One tap on lips 2 applies lips 2 alone.
    const std::size_t mark = h.mark();
    h.tap(s->lip_thumb[2]);
    EXPECT_EQ(h.find("sound texture_change.mp3", mark).size(), 1u);
    EXPECT_EQ(s->hair_sprite->file(), "makeupHair 4_Use.png");
    EXPECT_EQ(s->lips_sprite->file(), "Lips 2_Use.png");
}

// At a window other than the design size the layout factors show: positions and sprite scales
// take scale_x and scale_y, buttons and pulses their mean m, raw points neither.
TEST_F(Makeup, OtherWindowSizesFollowTheLayoutRule) {
    engine::Director::instance().view()->set_design_resolution(
        1536, 1024, engine::ResolutionPolicy::exact_fit); // scale_x 2, scale_y 1, m 1.5
    open_screen();
    ASSERT_FLOAT_EQ(s->scale_x, 2);
    ASSERT_FLOAT_EQ(s->scale_y, 1);
    expect_at(s->eye_white_sprite, 720.07788f, 674.726135f);
    EXPECT_EQ(s->eye_white_sprite->scale_x(), 2);
    EXPECT_EQ(s->eye_white_sprite->scale_y(), 1);
    EXPECT_FLOAT_EQ(s->background->scale_y(), 1.5f * 1.3f);
    EXPECT_FLOAT_EQ(s->side_panel->scale_x(), 2);
    EXPECT_FLOAT_EQ(s->side_panel->scale_y(), 0.8f);
    expect_at(s->hair_thumb[1], 3000, 770);
    EXPECT_FLOAT_EQ(s->hair_thumb[1]->scale_x(), 1.2f);
    EXPECT_FLOAT_EQ(s->hair_thumb[1]->scale_y(), 0.6f);
    expect_at(s->video_menu, 121998.86f, 850.25061f);

    turn_to(2);
    expect_at(s->comb_tool, 300, 200);
    turn_to(1);
    open_category(category("lenses"));
    expect_at(s->side_panel, 1400, 680);
    expect_at(s->page_next_button, 1450.874268f, 370);
    expect_at(s->lence_thumb[1], 1430, 925);

    h.tap(s->lence_thumb[2]);
    h.advance(0.8);
    EXPECT_FLOAT_EQ(s->lence_thumb[2]->scale_x(), 1.5f);
    EXPECT_FLOAT_EQ(s->lence_thumb[2]->scale_y(), 1.5f);
    ASSERT_NE(s->celebration_particle, nullptr);
    EXPECT_EQ(s->celebration_particle->position(), engine::Vec2(716, 560));
    EXPECT_EQ(s->celebration_particle->scale_x(), 2);
    EXPECT_EQ(s->celebration_particle->scale_y(), 1);
}

TEST_F(Makeup, PickPutsTheItemOnItsLayerWithPulseBurstAndLock) {
    open_screen();
    const float m = (s->scale_x + s->scale_y) / 2;
    for (const CategoryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        open_category(c);
        engine::Sprite* thumb = (s->*c.thumbs)[3];
        FullScreen_ad = 0; // far from the advertisement's turn
        const int ads = FullScreen_ad;
        const std::size_t mark = h.mark();
        h.tap(thumb);
        EXPECT_EQ((s->*c.layer)->file(), c.worn);
        EXPECT_EQ(FullScreen_ad, ads + 1);
        EXPECT_EQ(s->loop_index, 11);
        EXPECT_FALSE(h.find("sound texture_change.mp3", mark).empty());
        EXPECT_FALSE(h.find("dispatch off", mark).empty());
        ASSERT_NE(s->celebration_particle, nullptr);
        EXPECT_EQ(s->celebration_particle->position(), engine::Vec2(358, 560));
        EXPECT_EQ(s->celebration_particle->local_z_order(), 5);
        EXPECT_EQ(s->celebration_particle->parent(), s);
        EXPECT_TRUE(s->celebration_particle->is_active());

        h.advance(0.2 - 2.0 / 60); // the tap itself took two frames
        EXPECT_NEAR(thumb->scale_x(), c.pulse_low * m, 0.02f);
        EXPECT_NEAR(thumb->scale_y(), c.pulse_low * m, 0.02f);
        // Still locked: this pick of item 4 is dropped.
        h.tap((s->*c.thumbs)[4]);
        EXPECT_EQ(FullScreen_ad, ads + 1);
        h.advance(0.5);
        EXPECT_FLOAT_EQ(thumb->scale_x(), c.pulse_high * m);
        EXPECT_FLOAT_EQ(thumb->scale_y(), c.pulse_high * m);
        EXPECT_FALSE(h.find("dispatch on", mark).empty());
        h.tap((s->*c.thumbs)[4]);
        EXPECT_EQ(FullScreen_ad, ads + 2);
        h.advance(0.8);
    }
    expect_no_missing_asset();
}

TEST_F(Makeup, OneTouchOnTwoThumbnailsAppliesBoth) {
    open_screen();
    open_category(category("lenses"));
    // A hair thumbnail lying over lens 1: lenses are tested first, hair after.
    s->hair_thumb[2]->set_position(s->lence_thumb[1]->position());
    h.tap(s->lence_thumb[1]);
    EXPECT_EQ(s->eye_ball_sprite->file(), "Lence 1_Use.png");
    EXPECT_EQ(s->hair_sprite->file(), "makeupHair 2_Use.png");
    EXPECT_EQ(FullScreen_ad, 2);
    EXPECT_EQ(bursts(), 2);
}

TEST_F(Makeup, ReapplyingTheWornItemRepeatsEverything) {
    open_screen();
    open_category(category("blusher"));
    for (int round = 1; round <= 2; ++round) {
        const std::size_t mark = h.mark();
        h.tap(s->blusher_thumb[1]); // blusher 1 is worn from the start
        EXPECT_EQ(s->blusher_sprite->file(), "Blusher 1_Use.png");
        EXPECT_EQ(FullScreen_ad, round);
        EXPECT_EQ(h.find("sound texture_change.mp3", mark).size(), 1u);
        EXPECT_FALSE(h.find("dispatch off", mark).empty());
        EXPECT_EQ(bursts(), round);
        h.advance(0.1);
        EXPECT_LT(s->blusher_thumb[1]->scale(), 1.0f);
        h.advance(0.7);
    }
}

TEST_F(Makeup, FailedBurstLoadStillSoundsAndLocks) {
    open_screen();
    const std::string assets = engine::asset_dir();
    const std::filesystem::path empty = std::filesystem::path(h.writable_dir()) / "no_assets";
    std::filesystem::create_directories(empty);
    // With the asset directory pointing at an empty folder, the burst cannot be loaded. The real
    // directory is put back straight after the call so that later loads work.
    engine::set_asset_dir(empty.string());
    const std::size_t mark = h.mark();
    // Called directly, without a touch, so the lock starts here and no tap frames have to be
    // counted: still held at 0.65 seconds, released by 0.75.
    s->finel_particle(0.1f);
    engine::set_asset_dir(assets);

    EXPECT_EQ(s->celebration_particle, nullptr);
    EXPECT_EQ(bursts(), 0);
    const auto body = h.bodies(mark);
    // Any one of the three cheers is accepted, since the test does not fix which of them plays.
    const bool sound = std::any_of(body.begin(), body.end(), [](const std::string& line) {
        return line == "sound pretty.mp3" || line == "sound ohwow.mp3" ||
               line == "sound Perfect.mp3";
    });
    EXPECT_TRUE(sound);
    EXPECT_FALSE(h.find("dispatch off", mark).empty());
    h.advance(0.65);
    EXPECT_TRUE(h.find("dispatch on", mark).empty());
    h.advance(0.1);
    EXPECT_FALSE(h.find("dispatch on", mark).empty());
}

TEST_F(Makeup, BackKeyReturnsToTheChooserOnceUnlessLocked) {
    open_screen();
    s->VideoADS_clicked(s->video_button);
    EXPECT_FALSE(h.find("java displayVideoAds").empty());
    // Dropped by the lock, so the screen must still be the running one a frame later.
    h.key_back(); // during the video lock
    h.frame();
    EXPECT_NE(h.running<Screen>(), nullptr);
    h.advance(0.8);
    // Marks the log after the dropped press, so the count below covers the second press alone. If
    // the listener acted as well, it would be 2.
    const std::size_t mark = h.mark();
    h.key_back();
    h.frame();
    // The screen's own keyboard listener ignores keys: the back key acts once.
    EXPECT_EQ(h.find("You pressed back button", mark).size(), 1u);
    EXPECT_NE(h.running<level_screen>(), nullptr);
}

TEST_F(Makeup, TouchEndLogsTheScenePoint) {
    open_screen();
    const std::size_t mark = h.mark();
    // At this height the touch point used for hits would be 644; the log is expected to show the
    // unraised 600.
    h.tap(100, 600);
    EXPECT_FALSE(h.find("x= 100.000000  y = 600.000000", mark).empty());
}

} // namespace
