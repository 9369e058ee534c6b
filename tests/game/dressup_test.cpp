// The dress-up wardrobe driven through the harness: set-up, category panels and their pages,
// picks, the hand-off to the photo view, the shared advertisement pacing and the bursts.
#include "app/globals.h"
#include "dressup/Dressup_playarea.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/level_screen.h"
#include "tests/game/panel_pages.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using velmora::test::Harness;
using Screen = Dressup_playarea;
using Thumbs = engine::Sprite* [11];

// One row per wardrobe category. The pointers to members let a single loop run the same checks on
// the six categories: `s->*c.button` is that category's button on the running screen, and
// `(s->*c.thumbs)[n]` is its thumbnail n.
struct CategoryCase {
    const char* name;
    engine::Sprite* Screen::*button;
    int Screen::*open;
    Thumbs Screen::*thumbs;
    engine::Sprite* Screen::*layer;
    int Screen::*index;
    const char* worn; // item 3
    // Heights of items 1-5, top slot first, when the category opens. Their x is 715 in every
    // category, so it is not stored here.
    float opening[5];
    // Heights of items 6-10 after page-next: next[0] belongs to item 6, next[4] to item 10.
    float next[5];
    // Heights of items 1-5 after page-back. They are kept apart from `opening` because the two can
    // differ: hair 1 opens at 755 but comes back to 750.
    float back[5];
    float parked_by_next[5]; // items 1-5 after page-next
    float parked_by_back[5]; // items 6-10 after page-back
};

// Expected layout in design units, for a window where both layout factors are 1.
// EachCategoryShowsItsFiveAndParksTheRest opens the rows in this order on one screen, so each row
// after the first also closes the row before it.
const CategoryCase kCases[] = {
    {"hair",
     &Screen::hair_button,
     &Screen::hair_open,
     &Screen::hair_thumb,
     &Screen::hair_sprite,
     &Screen::hair_index,
     "Hair-3_Use.png",
     {755, 650, 530, 400, 280},
     {740, 630, 540, 400, 280},
     {750, 650, 530, 400, 280},
     {770, 605, 455, 295, 380},
     {705, 590, 483, 381, 240}},
    {"dress",
     &Screen::dress_button,
     &Screen::dress_open,
     &Screen::dress_thumb,
     &Screen::dress_sprite,
     &Screen::dress_index,
     "Dress 3_Use.png",
     {750, 620, 495, 375, 255},
     {750, 620, 495, 375, 255},
     {750, 620, 495, 375, 255},
     {800, 650, 524, 414, 265},
     {800, 650, 524, 390, 265}},
    {"earrings",
     &Screen::earing_button,
     &Screen::earing_open,
     &Screen::earing_thumb,
     &Screen::earing_sprite,
     &Screen::earing_index,
     "Earing-3_Use.png",
     {750, 630, 515, 415, 300},
     {750, 630, 515, 415, 300},
     {750, 630, 515, 415, 300},
     {780, 680, 580, 480, 380},
     {280, 780, 680, 580, 480}},
    {"necklace",
     &Screen::neckless_button,
     &Screen::neckless_open,
     &Screen::neckless_thumb,
     &Screen::neckless_sprite,
     &Screen::neckless_index,
     "Neckless-3_Use.png",
     {730, 630, 530, 420, 300},
     {730, 630, 530, 420, 300},
     {730, 630, 530, 420, 300},
     {780, 680, 580, 480, 380},
     {780, 780, 680, 580, 480}},
    {"bracelet",
     &Screen::braclate_button,
     &Screen::braclate_open,
     &Screen::braclate_thumb,
     &Screen::braclate_sprite,
     &Screen::braclate_index,
     "Braclate 3_Use.png",
     {730, 620, 500, 370, 260},
     {730, 620, 500, 370, 260},
     {730, 620, 500, 370, 260},
     {790, 650, 518, 376, 248},
     {730, 620, 500, 370, 260}},
    {"shoes",
     &Screen::shoe_button,
     &Screen::shoe_open,
     &Screen::shoe_thumb,
     &Screen::shoe_sprite,
     &Screen::shoe_index,
     "Shoe 3_use.png",
     {745, 610, 485, 365, 250},
     {725, 610, 485, 365, 260},
     {740, 610, 485, 365, 250},
     {760, 610, 500, 375, 250},
     {760, 610, 500, 375, 250}},
};

// Returns a reference into kCases, valid for the whole run. A misspelt name throws, which fails
// the test instead of quietly checking another category.
const CategoryCase& category(const char* name) {
    for (const CategoryCase& c : kCases)
        if (std::string(c.name) == name)
            return c;
    throw std::runtime_error(name);
}

// The fixture does not open the screen by itself. Several tests must first set the window size,
// the pass counts or the advertisement counter, and then call open_screen.
class Dressup : public ::testing::Test {
protected:
    // The default argument gives gtest the default constructor it needs, and DressupBurst passes
    // its own seed through the same constructor. A fixed seed makes the random bursts repeat from
    // run to run.
    explicit Dressup(std::uint64_t seed = 1) : h(options(seed)) {}
    static velmora::test::HarnessOptions options(std::uint64_t seed) {
        velmora::test::HarnessOptions o;
        o.seed = seed;
        return o;
    }

    void open_screen() {
        s = h.open<Screen>();
        ASSERT_NE(s, nullptr);
        h.advance(0.5); // the category buttons slide in
    }
    // Opens a category and waits out its lock and slides.
    void open_category(const CategoryCase& c) {
        // The lock of a category button is still on after 0.87 s and gone by 1.02 s, so a shorter
        // wait here would let the next tap be dropped.
        h.tap(s->*c.button);
        h.advance(1.0);
    }
    // Picks item n of the open category and waits out the burst's lock.
    void pick(const CategoryCase& c, int n) {
        // Item n must be on the page now showing, since nothing is flipped here: items 6-10 need a
        // tap on page-next first. Items count from 1.
        h.tap((s->*c.thumbs)[n]);
        h.advance(1.0);
    }
    // Position of the first log line containing the text, counted from `from`, or -1 if there is
    // none. Two results can be compared for order when both calls used the same `from`; as -1
    // sorts before every real position, check for it before an order test.
    int first(const std::string& needle, std::size_t from = 0) const {
        const auto b = h.bodies(from);
        const auto it = std::find_if(b.begin(), b.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        });
        return it == b.end() ? -1 : int(it - b.begin());
    }
    // Compares the position in the parent's coordinates, not the drawn point, with a little room
    // for float rounding.
    void expect_at(const engine::Node* n, float x, float y) {
        EXPECT_NEAR(n->position().x, x, 0.01f);
        EXPECT_NEAR(n->position().y, y, 0.01f);
    }
    void expect_no_missing_asset() { EXPECT_FALSE(h.saw_missing_asset()); }

    Harness h;
    // Points at the running dress-up screen. Once a test has left the screen and run a frame it
    // must not read through this pointer again.
    Screen* s = nullptr;
};

TEST_F(Dressup, SetUpDressesTheGirlAndParksThePanel) {
    open_screen();
    struct Worn {
        engine::Sprite* Screen::*layer;
        const char* file;
        int z;
    };
    // The item numbers here, shoes 3, dress 4, necklace 8, hair 8, earrings 4 and bracelet 10, are
    // the same ones FinishBeforeAnyPickHandsOnTheStartLook expects in the pass counts. Change both
    // together.
    const Worn start_look[] = {
        {&Screen::shoe_sprite, "Shoe 3_use.png", 0},
        {&Screen::dress_sprite, "Dress 4_Use.png", 5},
        {&Screen::neckless_sprite, "Neckless-8_Use.png", 5},
        {&Screen::hair_sprite, "Hair-8_Use.png", 6},
        {&Screen::earing_sprite, "Earing-4_Use.png", 10},
        {&Screen::braclate_sprite, "Braclate 10_Use.png", 500},
    };
    for (const Worn& w : start_look) {
        EXPECT_EQ((s->*w.layer)->file(), w.file);
        EXPECT_EQ((s->*w.layer)->local_z_order(), w.z) << w.file;
    }
    // The screen has a field of its own called scale_y, which hides the Node method of that name.
    // The cast is what makes the method reachable.
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(s)->scale_y(), 0.88f); // the layer, not the factor
    EXPECT_FLOAT_EQ(s->background->scale_y(), 1.3f);
    EXPECT_FLOAT_EQ(s->side_panel->scale_y(), 0.9f);

    // The buttons have slid in from x -1500 to their column.
    const float button_y[] = {820, 690, 560, 430, 300, 170};
    engine::Sprite* buttons[] = {s->dress_button,    s->earing_button,   s->hair_button,
                                 s->neckless_button, s->braclate_button, s->shoe_button};
    for (int i = 0; i < 6; ++i)
        expect_at(buttons[i], 70, button_y[i]);

    for (const CategoryCase& c : kCases)
        for (int n = 1; n <= 10; ++n) {
            // With no category open, all sixty thumbnails wait at x 1500, well past the 768-wide
            // view, where a tap cannot reach them.
            EXPECT_FLOAT_EQ((s->*c.thumbs)[n]->position().x, 1500) << c.name << n;
            EXPECT_FLOAT_EQ((s->*c.thumbs)[n]->scale_y(), 0.6f);
        }
    // Slot 0 stays empty so that the array index equals the item number; this is why the arrays
    // hold 11 pointers for ten items.
    EXPECT_EQ(s->hair_thumb[0], nullptr);
    EXPECT_EQ(s->loop_index, 11);
    // The video button's menu lies far off the right edge, so no touch reaches it.
    // VideoHandlerPlaysLocksAndCallsTheBridge therefore calls the handler directly.
    EXPECT_GT(s->video_menu->position().x, 768 * 100);
    EXPECT_EQ(s->video_button->tag(), 1);
    expect_no_missing_asset();
}

TEST_F(Dressup, EachCategoryShowsItsFiveAndParksTheRest) {
    open_screen();
    // The screen is not reopened between rows, so from the second row on a category opens while
    // another is showing, and the checks below also cover how the old one is closed.
    for (const CategoryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = h.mark();
        h.tap(s->*c.button);
        EXPECT_EQ(s->*c.open, 1);
        EXPECT_FALSE(h.find("sound tap_sound.mp3", mark).empty());
        EXPECT_FALSE(h.find("dispatch off", mark).empty());
        // The button's pulse: 0.5 s steps for hair, 0.2 s for the others.
        h.advance(0.2 - 2.0 / 60);
        const bool hair = std::string(c.name) == "hair";
        // Both pulses head for 0.9 and are read about 0.2 s in. The 0.2 s step has arrived there,
        // while hair is 0.2 / 0.5 = 0.4 of the way: 1 - 0.4 * 0.1 = 0.96.
        EXPECT_NEAR((s->*c.button)->scale(), hair ? 0.96f : 0.9f, 0.01f);
        // Brackets the end of the lock: 0.167 + 0.7 = 0.867 s is still locked, and 0.15 s later,
        // at 1.017 s, the unlock must be in the log. By then hair's two steps of 0.5 s are over as
        // well, so the scale is back at 1.
        h.advance(0.7);
        EXPECT_TRUE(h.find("dispatch on", mark).empty());
        h.advance(0.15);
        EXPECT_FALSE(h.find("dispatch on", mark).empty());
        EXPECT_FLOAT_EQ((s->*c.button)->scale(), 1.0f);
        for (int n = 1; n <= 5; ++n)
            expect_at((s->*c.thumbs)[n], 715, c.opening[n - 1]);
        for (int n = 6; n <= 10; ++n)
            EXPECT_FLOAT_EQ((s->*c.thumbs)[n]->position().x, 1500);
        for (const CategoryCase& other : kCases) {
            // `c` refers to an element of the same array, so comparing addresses is enough to
            // leave out the open category.
            if (&other == &c)
                continue;
            EXPECT_EQ(s->*other.open, 0);
            // Closing puts a category's ten items in one fixed column, the same for all six: items
            // 1-6 from 810 down to 310 in steps of 100, then items 7-10 from 810 again.
            const float closed[10] = {810, 710, 610, 510, 410, 310, 810, 710, 610, 510};
            for (int n = 1; n <= 10; ++n) {
                SCOPED_TRACE(std::string(other.name) + " " + std::to_string(n));
                expect_at((s->*other.thumbs)[n], 1500, closed[n - 1]);
            }
        }
        expect_at(s->side_panel, 700, 500);
        // The page-next button stands one unit lower for dress than for the other five categories.
        const float next_y = std::string(c.name) == "dress" ? 170.559189f : 171.559189f;
        expect_at(s->page_next_button, 726.437134f, next_y);
        // A category opens on its first page, so page-back stays parked off-screen.
        expect_at(s->page_back_button, 1500, 820);
    }
    expect_no_missing_asset();
}

TEST_F(Dressup, OpenCategoryButtonDoesNothing) {
    open_screen();
    const CategoryCase& hair = category("hair");
    open_category(hair);
    const std::size_t mark = h.mark();
    // open_category has already waited out the first lock, so the silence checked below comes from
    // the category being open and not from input being off.
    h.tap(s->hair_button);
    h.advance(0.1);
    EXPECT_TRUE(h.find("sound", mark).empty());
    EXPECT_TRUE(h.find("dispatch off", mark).empty());
    EXPECT_EQ(s->hair_open, 1);
}

TEST_F(Dressup, PageFlipsPerCategory) {
    open_screen();
    // The helper is given the six rows, a way to open a category with its lock and slides waited
    // out, and 1500, the x at which this screen parks thumbnails whichever category is asked for.
    velmora::test::expect_page_flips(
        h, s, kCases, {"tap_sound.mp3", {716, 839.46051f}, {726.437134f, 171.559189f}, {}, {}},
        [this](const CategoryCase& c) { open_category(c); },
        [](const CategoryCase&) { return 1500.0f; });
}

// A double tap on a page button turns one page: the second tap, on the page the first one
// reached, does nothing (no sound, no move), and the counter stays 0 or 1.
TEST_F(Dressup, SecondQuickPageTapDoesNothing) {
    open_screen();
    const CategoryCase& dress = category("dress");
    open_category(dress);
    // `first_in_slot` is the item in the top slot, 1 or 6; the other half must be parked. For page
    // 1 it is 6: items 6-10 stand at x 715 at the given heights, and items 1-5 at x 1500.
    const auto expect_page = [&](int page, const float* slots, int first_in_slot) {
        EXPECT_EQ(s->panel_page, page);
        for (int i = 0; i < 5; ++i)
            expect_at(s->dress_thumb[first_in_slot + i], 715, slots[i]);
        const int parked_first = first_in_slot == 1 ? 6 : 1;
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(s->dress_thumb[parked_first + i]->position().x, 1500);
    };

    h.tap(s->page_next_button); // flips to items 6-10; the button starts to leave
    // Marked after the first tap, so whatever that tap logged cannot be taken for an effect of the
    // second.
    std::size_t mark = h.mark();
    h.tap_in_view(s->page_next_button); // still partly in view
    EXPECT_TRUE(h.find("sound click.mp3", mark).empty());
    h.advance(0.8);
    expect_page(1, dress.next, 6);

    h.tap(s->page_back_button); // items 1-5 come back
    mark = h.mark();
    h.tap_in_view(s->page_back_button);
    EXPECT_TRUE(h.find("sound tap_sound.mp3", mark).empty());
    h.advance(0.8);
    expect_page(0, dress.back, 1);

    // Turning the page once more shows that the ignored taps left no trace in the counter: had
    // page-back counted twice, this tap would not lead to page 1.
    h.tap(s->page_next_button);
    h.advance(0.8);
    expect_page(1, dress.next, 6);

    // A category button starts the pages again at 0.
    open_category(category("hair"));
    // Dress was left on its second page, so both the counter and the five items then showing,
    // 6-10, have to be put back by the change of category.
    EXPECT_EQ(s->panel_page, 0);
    for (int n = 1; n <= 10; ++n)
        EXPECT_FLOAT_EQ(s->dress_thumb[n]->position().x, 1500);
}

TEST_F(Dressup, OpeningAnotherCategoryFromPageOneParksAllOldItems) {
    open_screen();
    open_category(category("shoes"));
    // Shoes 6-10 now fill the panel and 1-5 are parked, the reverse of a freshly opened category.
    // Closing has to clear both halves, not just the items that opening shows.
    h.tap(s->page_next_button);
    h.advance(0.8);
    open_category(category("bracelet"));
    EXPECT_EQ(s->panel_page, 0);
    for (int n = 1; n <= 10; ++n)
        EXPECT_FLOAT_EQ(s->shoe_thumb[n]->position().x, 1500) << n;
    for (int n = 1; n <= 5; ++n)
        expect_at(s->braclate_thumb[n], 715, category("bracelet").opening[n - 1]);
}

TEST_F(Dressup, PickDressesTheGirlWithSoundPulseBurstAndLock) {
    open_screen();
    for (const CategoryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        open_category(c);
        engine::Sprite* thumb = (s->*c.thumbs)[3];
        engine::Sprite* layer = s->*c.layer;
        const std::size_t mark = h.mark();
        h.tap(thumb);
        // Read right after the tap, with no time advanced: the new picture, the index and the
        // burst are set while the touch is handled, not at the end of the pulse.
        EXPECT_EQ(layer->file(), c.worn);
        EXPECT_EQ(s->*c.index, 3);
        // The burst point is the layer's position cut to whole numbers, not rounded.
        EXPECT_EQ(s->particle_x, int(layer->position().x));
        EXPECT_EQ(s->particle_y, int(layer->position().y));
        ASSERT_NE(s->celebration_particle, nullptr);
        EXPECT_EQ(s->celebration_particle->position(),
                  engine::Vec2(float(s->particle_x), float(s->particle_y)));
        EXPECT_EQ(s->celebration_particle->local_z_order(), 25);
        EXPECT_FALSE(h.find("sound texture_change.mp3", mark).empty());

        // Locked for 1.0 s: a pick of item 4 at 0.5 s is dropped.
        h.advance(0.5);
        h.tap((s->*c.thumbs)[4]);
        EXPECT_EQ(s->*c.index, 3);
        h.advance(0.5);
        EXPECT_FLOAT_EQ(thumb->scale_x(), 0.6f);
        EXPECT_FLOAT_EQ(thumb->scale_y(), 0.6f);
        // The same tap that was dropped at 0.5 s now works, which shows that the lock was the
        // cause and not the thumbnail.
        h.tap((s->*c.thumbs)[4]);
        EXPECT_EQ(s->*c.index, 4);
        h.advance(1.0);
    }
    EXPECT_EQ(s->loop_index, 11);
    expect_no_missing_asset();
}

// At a window other than the design size the layout factors show: positions and sprite scales
// take scale_x and scale_y, the pulse their mean m, and the burst stands at the raw layer point.
TEST_F(Dressup, OtherWindowSizesFollowTheLayoutRule) {
    // Has to come before open_screen, because the screen takes its layout factors when it is set
    // up: 1536 / 768 = 2 and 1024 / 1024 = 1.
    engine::Director::instance().view()->set_design_resolution(
        1536, 1024, engine::ResolutionPolicy::exact_fit); // scale_x 2, scale_y 1, m 1.5
    open_screen();
    ASSERT_FLOAT_EQ(s->scale_x, 2);
    ASSERT_FLOAT_EQ(s->scale_y, 1);
    expect_at(s->hair_sprite, 799.946656f, 875.403137f);
    EXPECT_EQ(s->hair_sprite->scale_x(), 2);
    EXPECT_EQ(s->hair_sprite->scale_y(), 1);
    // The background takes the mean, 1.5 * 1.3 = 1.95, while the side panel and thumbnails below
    // take each axis's own factor, as in 0.6 * 2 = 1.2 across and 0.6 * 1 = 0.6 up.
    EXPECT_FLOAT_EQ(s->background->scale_y(), 1.5f * 1.3f);
    expect_at(s->hair_button, 140, 560);
    expect_at(s->finish_button, 1420, 960);
    EXPECT_FLOAT_EQ(s->side_panel->scale_x(), 2);
    EXPECT_FLOAT_EQ(s->side_panel->scale_y(), 0.9f);
    EXPECT_FLOAT_EQ(s->hair_thumb[1]->scale_x(), 1.2f);
    EXPECT_FLOAT_EQ(s->hair_thumb[1]->scale_y(), 0.6f);
    expect_at(s->video_menu, 401998, 820);

    open_category(category("hair"));
    expect_at(s->side_panel, 1400, 500);
    // Positions are the design values times the factors: 726.437134 * 2 = 1452.874268 across, and
    // the height is unchanged.
    expect_at(s->page_next_button, 1452.874268f, 171.559189f);
    expect_at(s->hair_thumb[1], 1430, 755);

    h.tap(s->hair_thumb[2]);
    // The hair layer stands at (799.946656, 875.403137); cutting the fractions gives 799 and 875,
    // where rounding would have given 800.
    EXPECT_EQ(s->particle_x, 799);
    EXPECT_EQ(s->particle_y, 875);
    ASSERT_NE(s->celebration_particle, nullptr);
    EXPECT_EQ(s->celebration_particle->position(), engine::Vec2(799, 875));
    EXPECT_EQ(s->celebration_particle->scale_x(), 2);
    EXPECT_EQ(s->celebration_particle->scale_y(), 1);
    h.advance(1.0);
    // The pulse ends at 0.6 * 1.5 = 0.9 on both axes, so a picked thumbnail does not return to the
    // 1.2 by 0.6 it was laid out with.
    EXPECT_FLOAT_EQ(s->hair_thumb[2]->scale_x(), 0.9f);
    EXPECT_FLOAT_EQ(s->hair_thumb[2]->scale_y(), 0.9f);
}

TEST_F(Dressup, PulseGoesDownToHalfAndBack) {
    open_screen();
    open_category(category("necklace"));
    engine::Sprite* thumb = s->neckless_thumb[2];
    h.tap(thumb);
    // The way down from 0.6 to 0.5 takes 0.2 s, or 12 frames, so one frame is worth about 0.008
    // and the tolerance of 0.02 covers being a frame or two off the lowest point.
    h.advance(0.2 - 1.0 / 60);
    EXPECT_NEAR(thumb->scale_x(), 0.5f, 0.02f);
    EXPECT_NEAR(thumb->scale_y(), 0.5f, 0.02f);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(thumb->scale_x(), 0.6f);
}

TEST_F(Dressup, OneTouchOnTwoThumbnailsAppliesBothInTableOrder) {
    open_screen();
    open_category(category("dress"));
    // A hair thumbnail lying over dress 1: hair is tested first, so dress is applied last.
    s->hair_thumb[2]->set_position(s->dress_thumb[1]->position());
    const std::size_t mark = h.mark();
    h.tap(s->dress_thumb[1]);
    EXPECT_EQ(s->hair_index, 2);
    EXPECT_EQ(s->dress_index, 1);
    EXPECT_EQ(s->hair_sprite->file(), "Hair-2_Use.png");
    EXPECT_EQ(s->dress_sprite->file(), "Dress 1_Use.png");
    // The advertisement counter goes up per item applied, not per touch, so this single tap counts
    // twice.
    EXPECT_EQ(FullScreen_ad, 2);
    EXPECT_EQ(h.find("sound texture_change.mp3", mark).size(), 2u);
    // The burst sits on the layer applied last.
    EXPECT_EQ(s->particle_y, int(s->dress_sprite->position().y));
    // Two picks in one touch do not add up their locks: input is still off after about 0.917 s and
    // must be back 0.1 s later, not after two seconds.
    h.advance(1.0 - 2.0 / 60 - 0.05);
    EXPECT_TRUE(h.find("dispatch on", mark).empty());
    h.advance(0.1);
    EXPECT_FALSE(h.find("dispatch on", mark).empty());
}

// The finish hands on the girl as shown: the last pick of each changed category and the
// start items of the others; only the changed ones write their line.
TEST_F(Dressup, FinishHandsOnTheGirlAsShown) {
    pass_earing_count = 3; // from an earlier visit: the earrings shown now are the start ones
    open_screen();
    open_category(category("dress"));
    pick(category("dress"), 2);
    // Dress 7 is on the second page. It replaces dress 2 picked above, so the finish must hand on
    // 7 and write a single dress line.
    h.tap(s->page_next_button);
    h.advance(0.8);
    pick(category("dress"), 7);
    open_category(category("shoes"));
    pick(category("shoes"), 4);
    open_category(category("hair"));
    pick(category("hair"), 1);

    const std::size_t mark = h.mark();
    h.tap(s->finish_button);
    EXPECT_EQ(pass_dress_count, 7);
    EXPECT_EQ(pass_hair_count, 1);
    EXPECT_EQ(pass_shoes_count, 4);
    EXPECT_EQ(pass_earing_count, 4);
    EXPECT_EQ(pass_neckles_count, 8);
    EXPECT_EQ(pass_braclate_count, 10);
    EXPECT_TRUE(look_handed_on);
    const std::vector<std::string> lines = h.find("for photoview", mark);
    // Stops the test here if the count is wrong, since the next lines index the vector. The order
    // is dress, hair, shoes, although the shoes were picked before the hair.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("dress for photoview=7"), std::string::npos);
    EXPECT_NE(lines[1].find("hair for photoview=1"), std::string::npos);
    EXPECT_NE(lines[2].find("shoes for photoview=4"), std::string::npos);
    // Both searches start at the same mark, so the positions can be compared. The size check above
    // rules out -1 for the first.
    EXPECT_LT(first("for photoview", mark), first("sound well_done.mp3", mark));
    h.frame();
    EXPECT_NE(h.running<photo_view_playarea>(), nullptr);
}

TEST_F(Dressup, FinishBeforeAnyPickHandsOnTheStartLook) {
    // A leftover value that differs from the start hair, 8: the finish has to overwrite it even
    // though nothing was picked.
    pass_hair_count = 6;
    open_screen();
    const std::size_t mark = h.mark();
    h.tap(s->finish_button);
    EXPECT_TRUE(h.find("for photoview", mark).empty());
    EXPECT_FALSE(h.find("sound well_done.mp3", mark).empty());
    // The finish itself takes no lock. The next test relies on this: a lock seen there must come
    // from the pick.
    EXPECT_TRUE(h.find("dispatch off", mark).empty());
    const int handed[] = {pass_hair_count,    pass_dress_count,    pass_earing_count,
                          pass_neckles_count, pass_braclate_count, pass_shoes_count};
    // Same order as `handed`: hair, dress, earrings, necklace, bracelet, shoes.
    const int start[] = {8, 4, 4, 8, 10, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(handed[i], start[i]) << i;
    h.frame();
    EXPECT_NE(h.running<photo_view_playarea>(), nullptr);
}

// One touch on the finish button and on a thumbnail lying over it changes the screen and
// then takes the pick's lock: the lock ends with the dress-up screen, whose unlock went with
// it, and the photo view takes taps and the back key.
TEST_F(Dressup, ALockTakenAfterTheFinishDoesNotOutliveTheScreen) {
    open_screen();
    open_category(category("hair"));
    // Laying the thumbnail over the finish button makes one touch hit both. The two log checks
    // after the tap prove that both handlers ran; without them the test could pass with no lock
    // taken.
    s->hair_thumb[3]->set_position(s->finish_button->position());
    const std::size_t mark = h.mark();
    h.tap(s->finish_button);
    EXPECT_FALSE(h.find("sound well_done.mp3", mark).empty());
    EXPECT_FALSE(h.find("dispatch off", mark).empty()) << "the pick locked after the finish";
    h.frame();
    auto* photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    // The flag alone would not show that touches arrive, so the camera tap and the back key below
    // are tried as well.
    EXPECT_TRUE(engine::current_engine().event_dispatcher().is_enabled());
    const engine::Vec2 camera = velmora::test::drawn_middle(*photo->camera_button);
    h.tap(camera.x, camera.y);
    EXPECT_FALSE(h.find("sound camera_Click.wav", mark).empty());
    h.advance(1.0);
    h.key_back();
    h.frame();
    EXPECT_NE(h.running<level_screen>(), nullptr);
}

// The photo view shows the six items the dress-up screen showed at the finish, dress 10
// included; from the chooser's fourth page it keeps the counts-10 look with dress 4.
TEST_F(Dressup, PhotoShowsWhatTheDressUpShowed) {
    open_screen();
    open_category(category("dress"));
    h.tap(s->page_next_button);
    h.advance(0.8);
    pick(category("dress"), 10);
    open_category(category("hair"));
    h.tap(s->page_next_button);
    h.advance(0.8);
    pick(category("hair"), 10);
    // The names are copied into strings before the finish, because the sprites go with the screen
    // once the next frame changes it.
    const std::string shown[] = {s->hair_sprite->file(),     s->dress_sprite->file(),
                                 s->earing_sprite->file(),   s->neckless_sprite->file(),
                                 s->braclate_sprite->file(), s->shoe_sprite->file()};
    EXPECT_EQ(shown[1], "Dress 10_Use.png");
    h.tap(s->finish_button);
    h.frame();
    auto* photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    const std::string seen[] = {photo->hair_sprite->file(),     photo->dress_sprite->file(),
                                photo->earing_sprite->file(),   photo->neckless_sprite->file(),
                                photo->braclate_sprite->file(), photo->shoe_sprite->file()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(seen[i], shown[i]) << i;

    // Through the chooser's fourth page: the counts are reset, and 10 shows dress 4 again.
    auto* chooser = h.open<level_screen>();
    ASSERT_NE(chooser, nullptr);
    // Three turns lead from the first page to the fourth. Each slide is waited out so that the
    // picture is at rest when its place is worked out below.
    for (int page = 1; page <= 3; ++page) {
        chooser->next_clicked(nullptr);
        h.advance(0.6);
    }
    // The picture sits on a strip that has slid by three pages, so its rectangle is carried
    // through the node's world transform to find where to tap.
    const engine::Rect picture = chooser->level_picture[4]->node_to_world().apply(
        engine::Rect(0, 0, chooser->level_picture[4]->content_size().width,
                     chooser->level_picture[4]->content_size().height));
    h.tap(picture.mid_x(), picture.mid_y());
    // A dress count of 10 has two readings: after a finish it is dress 10, after the chooser's
    // reset it shows dress 4. The flag is true on the first route and must be false on this one.
    EXPECT_FALSE(look_handed_on);
    // The chooser changes screens one second after the tap, so a wait of 1.0 s or less could still
    // find the chooser running.
    h.advance(1.1);
    photo = h.running<photo_view_playarea>();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->dress_sprite->file(), "Dress 4_Use.png");
    EXPECT_EQ(photo->hair_sprite->file(), "Hair-10_Use.png");
    expect_no_missing_asset();
}

TEST_F(Dressup, BackKeyReturnsToTheChooserUnlessLocked) {
    open_screen();
    open_category(category("dress"));
    h.tap(s->dress_thumb[1]);
    // The lock holds back the back key as well as touches, so the screen must still be running a
    // frame later. The same key works once the second is over.
    h.key_back(); // during the burst's lock
    h.frame();
    EXPECT_NE(h.running<Screen>(), nullptr);
    h.advance(1.0);
    const std::size_t mark = h.mark();
    h.key_back();
    h.frame();
    EXPECT_FALSE(h.find("You pressed back button", mark).empty());
    EXPECT_NE(h.running<level_screen>(), nullptr);
    // Leaving with the back key hands nothing on: dress 1 was picked, but the count does not
    // become 1.
    EXPECT_EQ(pass_dress_count, 10);
}

TEST_F(Dressup, VideoHandlerPlaysLocksAndCallsTheBridge) {
    open_screen();
    const std::size_t mark = h.mark();
    s->VideoADS_clicked(s->video_button);
    EXPECT_FALSE(h.find("sound click.mp3", mark).empty());
    EXPECT_FALSE(h.find("java displayVideoAds", mark).empty());
    EXPECT_FALSE(h.find("dispatch off", mark).empty());
    // This lock is shorter than that of a pick: still on at 0.75 s, gone by 0.85 s.
    h.advance(0.75);
    EXPECT_TRUE(h.find("dispatch on", mark).empty());
    h.advance(0.1);
    EXPECT_FALSE(h.find("dispatch on", mark).empty());
}

// Picks items on the makeup screen until `count` have been applied there.
void pick_makeup_items(Harness& h, int count) {
    Makeup_screen_playarea* m = h.open<Makeup_screen_playarea>();
    ASSERT_NE(m, nullptr);
    engine::Vec2 p = velmora::test::drawn_middle(*m->lence_tool);
    h.tap(p.x, p.y);
    h.advance(1.0);
    for (int i = 0; i < count; ++i) {
        // Goes round thumbnails 1-5, so nine picks take 1, 2, 3, 4, 5, 1, 2, 3, 4. The wait after
        // each lets the next one count; the caller checks that all nine did.
        p = velmora::test::drawn_middle(*m->lence_thumb[1 + i % 5]);
        h.tap(p.x, p.y);
        h.advance(0.8);
    }
}

TEST_F(Dressup, FullScreenAdComesWithThe16thAnd31stItemAcrossBothScreens) {
    pick_makeup_items(h, 9);
    EXPECT_EQ(FullScreen_ad, 9);
    open_screen();
    open_category(category("earrings"));
    // `i` is the running number of the item over both screens, starting at 10 after the nine
    // makeup picks. The sixteenth finds the counter at 15, brings the advertisement and sets it to
    // 1; fifteen items later, at 31, the same happens again.
    for (int i = 10; i <= 31; ++i) {
        const std::size_t mark = h.mark();
        h.tap(s->earing_thumb[1 + i % 5]);
        const int ad = first("java AppLovin_FullAd ()V", mark);
        if (i == 16 || i == 31) {
            // Needed before the order check: a missing advertisement gives -1, which would pass as
            // earlier than the sound.
            ASSERT_GE(ad, 0) << "item " << i;
            EXPECT_LT(ad, first("sound texture_change.mp3", mark));
            EXPECT_EQ(FullScreen_ad, 1);
        } else {
            EXPECT_LT(ad, 0) << "item " << i;
        }
        h.advance(1.0);
    }
    // Searches the log from its beginning, so an advertisement during the makeup picks would be
    // counted too.
    EXPECT_EQ(h.find("java AppLovin_FullAd").size(), 2u);
}

// Each pick draws one of three bursts from the seeded random source.
class DressupBurst : public Dressup, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    DressupBurst() : Dressup(GetParam()) {}
};

TEST_P(DressupBurst, BurstFollowsTheRandomSource) {
    struct Burst {
        const char* line;
        const char* sound;
        const char* plist;
    };
    const Burst bursts[3] = {{"log case1", "sound pretty.mp3", "like.plist"},
                             {"log case2", "sound ohwow.mp3", "ToolCompleteParticle.plist"},
                             {"log case3", "sound Perfect.mp3", "dress.plist"}};
    open_screen();
    open_category(category("bracelet"));
    // Reseeded just before the pick, so the pick draws the seed's first number.
    engine::seed_random(GetParam());
    const Burst& expected = bursts[engine::random_u32() % 3];
    // Working out the expected burst used up the seed's first number. Seeding again rewinds the
    // source, and nothing that draws a number may be put between here and the tap.
    engine::seed_random(GetParam());

    const std::size_t mark = h.mark();
    h.tap(s->braclate_thumb[5]);
    const std::vector<std::string> body = h.bodies(mark);
    const auto has = [&](const char* text) {
        return std::find(body.begin(), body.end(), std::string(text)) != body.end();
    };
    EXPECT_TRUE(has(expected.line));
    EXPECT_TRUE(has(expected.sound));
    for (const Burst& b : bursts) {
        // `expected` refers into `bursts`, so the address tells the drawn burst from the two that
        // must leave no line.
        if (&b != &expected) {
            EXPECT_FALSE(has(b.line)) << b.line;
        }
    }
    ASSERT_NE(s->celebration_particle, nullptr);
    EXPECT_EQ(s->celebration_particle->dump_name(), expected.plist);
    EXPECT_EQ(s->celebration_particle->parent(), s);
}

// Seeds chosen so that the three bursts all come up (checked by the test itself).
INSTANTIATE_TEST_SUITE_P(Seeds, DressupBurst, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST(DressupBurstSeeds, TheSeedsCoverAllThreeBursts) {
    bool seen[3] = {};
    // These bounds repeat the seed list given to DressupBurst above; a change to one needs the
    // same change to the other.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        engine::EngineDef def;
        def.seed = seed;
        // The engine seeds the source that random_u32 draws from, so it has to stay alive through
        // the draw. Each pass makes a new one, and the number drawn is therefore that seed's
        // first.
        const engine::Engine context(def);
        seen[engine::random_u32() % 3] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(Dressup, FinishedBurstsGo) {
    open_screen();
    open_category(category("hair"));
    auto bursts = [&] {
        int n = 0;
        for (const engine::Node* child : s->children())
            n += std::string(child->kind()) == "Particles";
        return n;
    };
    // A burst plays for under two seconds, the picks come a second apart.
    for (int n = 1; n <= 3; ++n) {
        // pick lets a second pass, so by the third round the first burst is about three seconds
        // old. Bursts that were never removed would then number three and break the limit of two.
        pick(category("hair"), n);
        EXPECT_GE(bursts(), 1);
        EXPECT_LE(bursts(), 2) << "after pick " << n;
    }
    // The last burst is now about three seconds old, past its playing time, so none may be left
    // among the screen's children.
    h.advance(2.0);
    EXPECT_EQ(bursts(), 0);
}

} // namespace
