// The makeup screen's touch order, its paged tool bar and the side panel.
#include "makeup/Makeup_screen_playarea.h"

#include "app/skeleton.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "makeup/makeup_tables.h"

using namespace makeup;

namespace {

// Tool-bar turns are instant: the page's nodes jump to their places.
void set_tool_bar(Screen& s, const ToolBarPage* pages, int count, int page) {
    const velmora::Layout l = layout_of(s);
    for (int i = 0; i < count; ++i) {
        // Rows are keyed by the page being entered. Page 2 has one row in each direction's table,
        // because going forward sends the page 1 icons away and going back sends the page 3 icons
        // away.
        if (pages[i].page != page)
            continue;
        // Stops at the row's own count: a row of six moves leaves the seventh entry
        // value-initialised, and its null node pointer must not be followed.
        for (int m = 0; m < pages[i].count; ++m) {
            const ToolBarMove& move = pages[i].moves[m];
            (s.*move.node)->set_position(l.at(move.x, move.y));
        }
    }
}

void slide(engine::Sprite* node, engine::Vec2 to, const velmora::Layout& l) {
    node->run_action(engine::move_to(kPanelSlideSeconds, l.at(to.x, to.y)));
}

} // namespace

// Runs all six steps for the same point, and each sees what the earlier ones changed: a tool-bar
// turn has moved its icons before they are tested, and an opening has set its flag before the
// thumbnails are.
bool Makeup_screen_playarea::touch_began(engine::Touch& touch) {
    const engine::Vec2 p = velmora::scene_point(touch);
    tool_bar_forward_touched(p);
    tool_bar_back_touched(p);
    page_next_touched(p);
    page_back_touched(p);
    category_icons_touched(p);
    thumbnails_touched(p);
    return true;
}

void Makeup_screen_playarea::tool_bar_forward_touched(engine::Vec2 p) {
    if (!velmora::touched(tool_bar_next_button, p))
        return;
    // On page 3 the press ends before the sound and before the counter can leave the tables'
    // range.
    if (tool_bar_page >= kLastToolBarPage)
        return;
    engine::audio().play_effect("click.mp3");
    tool_bar_page = tool_bar_page + 1;
    set_tool_bar(*this, kForwardPages, int(std::size(kForwardPages)), tool_bar_page);
}

void Makeup_screen_playarea::tool_bar_back_touched(engine::Vec2 p) {
    if (!velmora::touched(tool_bar_back_button, p))
        return;
    if (tool_bar_page <= kFirstToolBarPage)
        return;
    engine::audio().play_effect("click.mp3");
    tool_bar_page = tool_bar_page - 1;
    set_tool_bar(*this, kBackPages, int(std::size(kBackPages)), tool_bar_page);
}

void Makeup_screen_playarea::page_next_touched(engine::Vec2 p) {
    if (!velmora::touched(page_next_button, p))
        return;
    velmora::turn_panel_page(*this, page_next_button, page_back_button, kPageNextTurn, kCategories,
                             layout_of(*this));
}

void Makeup_screen_playarea::page_back_touched(engine::Vec2 p) {
    if (!velmora::touched(page_back_button, p))
        return;
    velmora::turn_panel_page(*this, page_back_button, page_next_button, kPageBackTurn, kCategories,
                             layout_of(*this));
}

void Makeup_screen_playarea::category_icons_touched(engine::Vec2 p) {
    // An open category is skipped, so pressing its icon again does not replay the sound or throw
    // the panel back to page 0.
    for (int c = 0; c < kCategoryCount; ++c)
        if (this->*kCategories[c].open == 0 && velmora::touched(this->*kCategories[c].icon, p))
            open_category(c);
}

void Makeup_screen_playarea::open_category(int c) {
    const Category& row = kCategories[c];
    for (const Category& other : kCategories)
        this->*other.open = 0;
    this->*row.open = 1;
    panel_page = 0;
    // The 0.7 s lock outlasts the 0.5 s slide of the panel and its page buttons.
    velmora::lock_input(*this, kOpeningLockSeconds);
    engine::audio().play_effect(row.opening_sound);

    const velmora::Layout l = layout_of(*this);
    slide(side_panel, kPanelOpenAt, l);
    slide(page_next_button, {kPageNextOpenX, row.page_next_y}, l);
    slide(page_back_button, kPageBackOnOpen, l);
    velmora::show_first_page(this->*row.thumbs, row.rows, l);

    for (int o = 0; o < kCategoryCount; ++o) {
        if (o == c)
            continue;
        const Category& other = kCategories[o];
        velmora::Thumbs& thumbs = this->*other.thumbs;
        // Opening lipstick, for example, places hair at once and slides the other six; opening
        // hair places the eyelashes at once and slides the other six.
        if (other.closed_at_once)
            velmora::place_ten(thumbs, velmora::kParkX, other.closed_y, l);
        else if (c == kHair && o == kEyeLashes)
            velmora::place_ten(thumbs, velmora::kParkX, kLashesWhenHairOpens, l);
        else
            velmora::slide_ten(thumbs, velmora::kParkX, other.closed_y, velmora::kThumbSlideSeconds,
                               l);
    }
}
