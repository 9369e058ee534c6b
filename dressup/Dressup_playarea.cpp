// Set-up, praise burst and the ways out of the dress-up screen.
#include "dressup/Dressup_playarea.h"

#include "app/skeleton.h"
#include "dressup/dressup_tables.h"
#include "screens/Setting_Playarea.h"

using namespace dressup;

bool Dressup_playarea::init() {
    if (!engine::Layer::init())
        return false;
    // A lock left on by the previous screen ends here.
    velmora::switch_on_input(*this);

    // Comes before any sprite is placed, since every position below goes through this layout.
    const velmora::Layout l = keep_layout();

    // Each row names the field that receives its sprite through a pointer to member.
    for (const SpriteRow& row : kSprites)
        this->*row.member =
            velmora::add_sprite(*this, row.image, l.at(row.x, row.y), scale_x, scale_y, row.z);

    for (const ButtonRow& row : kButtons) {
        engine::Sprite* button =
            velmora::add_sprite(*this, row.image, l.at(row.from.x, row.from.y), scale_x, scale_y);
        // The button is created at its `from` point and is still on its way to `to` when init
        // returns.
        button->run_action(engine::move_to(kButtonSlideSeconds, l.at(row.to.x, row.to.y)));
        this->*row.member = button;
    }

    side_panel =
        velmora::add_sprite(*this, kSidePanelImage, l.at(kSidePanelParked.x, kSidePanelParked.y),
                            scale_x, scale_y * kSidePanelScaleY);
    page_next_button = velmora::add_sprite(
        *this, kPageNextImage, l.at(kPageNextParked.x, kPageNextParked.y), scale_x, scale_y);
    page_back_button = velmora::add_sprite(
        *this, kPageBackImage, l.at(kPageBackParked.x, kPageBackParked.y), scale_x, scale_y);

    for (const Category& c : kCategories) {
        // A reference to the category's own array, so the loop fills the screen's fields directly.
        velmora::Thumbs& thumbs = this->*c.thumbs;
        // The counter is a field, not a local, and stands at 11 after each pass. The sprites get
        // an empty position here because place_ten sets the parked ones right afterwards.
        for (loop_index = 1; loop_index <= 10; ++loop_index)
            thumbs[loop_index] =
                velmora::add_sprite(*this, velmora::item_image(c.thumb_image, loop_index), {},
                                    scale_x * kThumbScale, scale_y * kThumbScale);
        velmora::place_ten(thumbs, velmora::kParkX, c.parking_y, l);
    }

    finish_button =
        velmora::add_sprite(*this, kFinishImage, l.at(kFinishAt.x, kFinishAt.y), scale_x, scale_y);
    add_child(Setting_Playarea::create(), kSettingsZ);
    velmora::apply_squash(*this, kSquash, background);

    velmora::register_touch_listener(*this);

    const velmora::Button video = velmora::add_video_ads_button(
        *this, velmora::handler(this, &Dressup_playarea::VideoADS_clicked), kVideoMenuAt, l);
    video_button = video.item;
    video_menu = video.menu;
    return true;
}

// The float argument is ignored. The burst point is read when this runs, so particle_x and
// particle_y must be set before then; both start at 0.
void Dressup_playarea::finel_particle(float) {
    velmora::lock_input(*this, kBurstLockSeconds);
    // particle_x and particle_y already are screen coordinates: no layout rule.
    celebration_particle = velmora::start_praise_burst(
        *this, {float(particle_x), float(particle_y)}, scale_x, scale_y, kBurstZ);
}

// Nothing is learned from play_video_ad about how it went, so the lock follows every click.
void Dressup_playarea::VideoADS_clicked(engine::Node*) {
    velmora::play_video_ad();
    velmora::lock_input(*this, kVideoLockSeconds);
}
