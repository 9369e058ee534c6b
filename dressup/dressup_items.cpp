// Applying a dress-up item, and the finish button that hands the look to the photo view.
#include "dressup/Dressup_playarea.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "app/skeleton.h"
#include "dressup/dressup_tables.h"
#include "engine/audio.h"
#include "engine/log.h"

using namespace dressup;

void Dressup_playarea::finish_touched(engine::Vec2 p) {
    if (!velmora::touched(finish_button, p))
        return;
    // Every category hands on what the girl wears now: the item chosen on this visit, else
    // her start item. Only the chosen ones write their log line.
    for (int c : kHandOffOrder) {
        const Category& row = kCategories[c];
        const bool chosen = this->*row.chosen == 1;
        *row.pass_count = chosen ? this->*row.index : row.start_item;
        if (chosen)
            engine::log(row.handoff_line, *row.pass_count);
    }
    look_handed_on = true;
    engine::audio().play_effect("well_done.mp3");
    // Takes effect when the director next swaps scenes: this handler still runs to its end.
    velmora::go_to_photo_view();
}

// Tests the thumbnails of all categories and does not stop at a hit. The loop counts on the member
// loop_index, so apply_item must leave that field alone.
void Dressup_playarea::thumbnails_touched(engine::Vec2 p) {
    for (int c = 0; c < kCategoryCount; ++c) {
        velmora::Thumbs& thumbs = this->*kCategories[c].thumbs;
        for (loop_index = 1; loop_index <= 10; ++loop_index)
            if (velmora::touched(thumbs[loop_index], p))
                apply_item(c, loop_index);
    }
}

// Works through the category row alone: c = 0 and n = 3 set hair_index to 3 and hair_chosen to 1,
// and put Hair-3_Use.png on hair_sprite.
void Dressup_playarea::apply_item(int c, int n) {
    const Category& row = kCategories[c];
    this->*row.index = n;
    this->*row.chosen = 1;
    const engine::Sprite* worn = this->*row.layer;
    // Reads the sprite's laid-out position, so the burst appears over the item; the cast drops the
    // fraction.
    particle_x = int(worn->position().x);
    particle_y = int(worn->position().y);
    advance_FullScreen_ad();
    engine::audio().play_effect("texture_change.mp3");
    velmora::run_item_pulse((this->*row.thumbs)[n], kPulseLow, kPulseHigh, layout_of(*this).m());
    (this->*row.layer)->set_texture(velmora::item_image(row.worn_image, n));
    finel_particle(0.1f);
}
