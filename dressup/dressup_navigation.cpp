// The dress-up screen's touch order, its category buttons and the side panel's pages.
#include "dressup/Dressup_playarea.h"

#include "app/skeleton.h"
#include "dressup/dressup_tables.h"
#include "engine/action.h"
#include "engine/audio.h"

using namespace dressup;

namespace {

void slide(engine::Sprite* node, engine::Vec2 to, const velmora::Layout& l) {
    node->run_action(engine::move_to(kPanelSlideSeconds, l.at(to.x, to.y)));
}

} // namespace

// The same point goes through all five handlers. None of them reports the touch as used, so
// opening a category does not stop thumbnails_touched from testing that point as well.
bool Dressup_playarea::touch_began(engine::Touch& touch) {
    const engine::Vec2 p = velmora::scene_point(touch);
    finish_touched(p);
    page_next_touched(p);
    page_back_touched(p);
    category_buttons_touched(p);
    thumbnails_touched(p);
    return true;
}

void Dressup_playarea::page_next_touched(engine::Vec2 p) {
    if (!velmora::touched(page_next_button, p))
        return;
    // The tapped button is passed first and its partner second, matching the order of the two
    // positions in kPageNextTurn: away, then in.
    velmora::turn_panel_page(*this, page_next_button, page_back_button, kPageNextTurn, kCategories,
                             layout_of(*this));
}

void Dressup_playarea::page_back_touched(engine::Vec2 p) {
    if (!velmora::touched(page_back_button, p))
        return;
    velmora::turn_panel_page(*this, page_back_button, page_next_button, kPageBackTurn, kCategories,
                             layout_of(*this));
}

// A button whose category is already open is ignored, so tapping it again does not throw the panel
// back to page 0.
void Dressup_playarea::category_buttons_touched(engine::Vec2 p) {
    for (int c = 0; c < kCategoryCount; ++c)
        if (this->*kCategories[c].open == 0 && velmora::touched(this->*kCategories[c].button, p))
            open_category(c);
}

void Dressup_playarea::open_category(int c) {
    const Category& row = kCategories[c];
    // Clears this category's flag too, so the new flag has to be set after the loop; that leaves
    // exactly one at 1.
    for (const Category& other : kCategories)
        this->*other.open = 0;
    this->*row.open = 1;
    // One second spans the 0.5 s slides and the longest pulse, hair's two steps of 0.5 s.
    velmora::lock_input(*this, kOpeningLockSeconds);
    engine::audio().play_effect("tap_sound.mp3");
    (this->*row.button)
        ->run_action(engine::sequence(engine::scale_to(row.pulse_step, 0.9f),
                                      engine::scale_to(row.pulse_step, 1.0f)));
    panel_page = 0;

    const velmora::Layout l = layout_of(*this);
    slide(side_panel, kPanelOpenAt, l);
    slide(page_next_button, {kPageNextOpenX, row.page_next_y}, l);
    slide(page_back_button, kPageBackOnOpen, l);
    velmora::show_first_page(this->*row.thumbs, row.rows, l);

    // The opened category is skipped because parking its thumbnails would work against
    // show_first_page.
    for (int o = 0; o < kCategoryCount; ++o)
        if (o != c)
            velmora::slide_ten(this->*kCategories[o].thumbs, velmora::kParkX, kClosed,
                               velmora::kThumbSlideSeconds, l);
}
