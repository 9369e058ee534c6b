// Applying a makeup item: every thumbnail is tested, wherever it stands.
#include "makeup/Makeup_screen_playarea.h"

#include "app/globals.h"
#include "engine/audio.h"
#include "makeup/makeup_tables.h"

using namespace makeup;

// Applies the items under a touch: each thumbnail hit pulses, gives its category's worn sprite the
// image of the same number and sets off the praise burst.
void Makeup_screen_playarea::thumbnails_touched(engine::Vec2 p) {
    const float m = layout_of(*this).m();
    for (const Category& c : kCategories) {
        velmora::Thumbs& thumbs = this->*c.thumbs;
        for (loop_index = 1; loop_index <= 10; ++loop_index) {
            // The search goes on after a hit, so overlapping thumbnails are each applied in table
            // order.
            if (!velmora::touched(thumbs[loop_index], p))
                continue;
            advance_FullScreen_ad();
            velmora::run_item_pulse(thumbs[loop_index], c.pulse_low, c.pulse_high, m);
            engine::audio().play_effect("texture_change.mp3");
            (this->*c.layer)->set_texture(velmora::item_image(c.worn_image, loop_index));
            finel_particle(0.1f);
        }
    }
}
