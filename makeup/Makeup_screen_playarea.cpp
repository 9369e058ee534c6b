// Set-up, praise burst and the ways out of the makeup screen.
#include "makeup/Makeup_screen_playarea.h"

#include "app/skeleton.h"
#include "makeup/makeup_tables.h"
#include "screens/Setting_Playarea.h"

using namespace makeup;

bool Makeup_screen_playarea::init() {
    if (!engine::Layer::init())
        return false;
    // A lock left on by the previous screen ends here.
    velmora::switch_on_input(*this);
    tool_bar_page = 1;

    const velmora::Layout l = keep_layout();

    for (const SpriteRow& row : kSprites)
        this->*row.member = velmora::add_sprite(*this, row.image, l.at(row.x, row.y),
                                                scale_x * row.kx, scale_y * row.ky, row.z);

    for (const Category& c : kCategories) {
        velmora::Thumbs& thumbs = this->*c.thumbs;
        for (loop_index = 1; loop_index <= 10; ++loop_index)
            thumbs[loop_index] =
                velmora::add_sprite(*this, velmora::item_image(c.thumb_image, loop_index),
                                    kThumbBirth, scale_x * c.k, scale_y * c.k);
        velmora::place_ten(thumbs, velmora::kParkX, c.parking_y, l);
    }

    add_child(Setting_Playarea::create(), kSettingsZ);
    velmora::apply_squash(*this, kSquash, background);

    velmora::register_touch_listener(*this);
    // A keyboard listener of its own that ignores every key: the back key comes through the
    // keypad handling above.
    engine::KeyListener keys;
    keys.on_pressed = [](engine::KeyCode) {};
    keys.on_released = [](engine::KeyCode) {};
    engine::current_engine().event_dispatcher().add_key_listener(this, std::move(keys));

    const velmora::Button video = velmora::add_video_ads_button(
        *this, velmora::handler(this, &Makeup_screen_playarea::VideoADS_clicked), kVideoMenuAt, l);
    video_button = video.item;
    video_menu = video.menu;
    return true;
}

// The argument is ignored: the lock lasts kBurstLockSeconds, even though thumbnails_touched passes
// 0.1.
void Makeup_screen_playarea::finel_particle(float) {
    velmora::lock_input(*this, kBurstLockSeconds);
    celebration_particle = velmora::start_praise_burst(
        *this, layout_of(*this).at(kBurstAt.x, kBurstAt.y), scale_x, scale_y, kBurstZ);
}

void Makeup_screen_playarea::VideoADS_clicked(engine::Node*) {
    velmora::play_video_ad();
    velmora::lock_input(*this, kVideoLockSeconds);
}
