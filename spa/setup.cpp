// The spa's set-up: the face, the backdrops, the parked working sprites, the strip, the
// settings panel, the squash, the listener and the video button.
#include "spa/spa_screen_playarea.h"

#include "app/globals.h"
#include "app/skeleton.h"
#include "screens/Setting_Playarea.h"
#include "spa/tools.h"

using namespace velmora;
using namespace spa;

// Builds the spa scene and leaves it ready for the first tool. The constructor only arms the sound
// flag; init then sets the tool state, creates the sprites from kSetUpRows, and adds the strip,
// the settings panel, the listener and the video button. The sprites and the panel are kept as raw
// pointers, in members and in one global, which the drag and release code uses later.
spa_screen_playarea::spa_screen_playarea() {
    // Picking up tool 1 does not rearm this flag, so the value set here is what lets the first
    // cream's loop sound start.
    loop_sound_flag = 1;
}

// The parent test spares a panel that a newer spa screen has already put in the global.
spa_screen_playarea::~spa_screen_playarea() {
    // The panel dies with this screen: leave no dangling pointer in the shared global.
    if (::Setting_Playarea && ::Setting_Playarea->parent() == this)
        ::Setting_Playarea = nullptr;
}

bool spa_screen_playarea::init() {
    if (!engine::Layer::init())
        return false;
    switch_on_input(*this);
    unlock_delay = 1.0f;
    // Must be set before mark_due_tool below, which goes by the due tool.
    tool_needto_use = 1;
    keep_layout();
    add_set_up_rows();
    TOOL_PANEL(1.0f);
    add_settings_panel();
    apply_squash(*this, kSquash, background);
    register_touch_listener(*this);
    add_video_button();
    // The first tool shows itself from the start; the per-tick step finishes tools at rest.
    mark_due_tool();
    schedule_update();
    return true;
}

// Rows run in table order, so the steamer's row must come before any row placed below it. A
// particle system that fails to load leaves its member null, which is why followers are tested
// before use.
void spa_screen_playarea::add_set_up_rows() {
    for (const SetUpRow& row : kSetUpRows) {
        if (row.group == Group::pimples) {
            add_pimples();
            continue;
        }
        if (row.group == Group::water_drops) {
            add_water_drops();
            continue;
        }
        engine::Node* node = nullptr;
        if (row.sprite) {
            auto sprite = engine::Sprite::create(row.file);
            this->*row.sprite = sprite.get();
            node = add_child(std::move(sprite), row.z);
        } else {
            auto particles = engine::ParticleSystem::create(row.file);
            this->*row.particle = particles.get();
            node = add_child(std::move(particles), row.z);
        }
        if (!node)
            continue;
        // The last case parks the node off screen: in a 1024 by 768 window it lands at (2000,
        // 2000).
        if (row.placing == Placing::design)
            node->set_position(at(row.x, row.y));
        else if (row.placing == Placing::below_steamer)
            node->set_position(steamer->position() - engine::Vec2{0, 200});
        else
            node->set_position(win_size.width / 1024.0f * 2000.0f,
                               win_size.height / 768.0f * 2000.0f);
        node->set_scale(scale_x * row.scale, scale_y * row.scale);
        if (row.at_start == AtStart::hidden)
            node->set_visible(false);
        else if (row.at_start == AtStart::transparent)
            node->set_opacity(0);
        else if (row.at_start == AtStart::upside_down)
            node->set_rotation(180.0f);
    }
}

// Slots run from 1 to 6 and slot 0 stays null, while the points count from 0. Dot n and pimple n
// share a point.
void spa_screen_playarea::add_pimples() {
    for (engine::Sprite** group : {pimple_dots, pimples}) {
        const char* file = group == pimples ? "Pimple.png" : "Pimple-Dots'.png";
        for (int n = 1; n <= 6; ++n)
            group[n] = add_sprite(*this, file, {200000, 20000}, scale_x, scale_y);
        for (int n = 1; n <= 6; ++n)
            group[n]->set_position(at(kPimplePoints[n - 1].x, kPimplePoints[n - 1].y));
    }
}

void spa_screen_playarea::add_water_drops() {
    // The drops stay invisible at scale 0 until a shower grows them.
    for (int n = 1; n <= 10; ++n)
        water_drops[n] = add_sprite(*this, "Water_Drop.png", {2000, 2000}, 0.0f, 0.0f);
    for (int n = 1; n <= 10; ++n)
        water_drops[n]->set_position(at(kWaterDropPoints[n - 1].x, kWaterDropPoints[n - 1].y));
}

void spa_screen_playarea::add_settings_panel() {
    // The keyword `class` is needed because the global pointer of the same name hides the type.
    class Setting_Playarea* panel = add_child(Setting_Playarea::create(), 5);
    ::Setting_Playarea = panel;
}

void spa_screen_playarea::add_video_button() {
    // The mean of two ratios: a 1024 by 768 window gives (1.333 + 0.75) / 2, about 1.04.
    float m = (win_size.width / 768.0f + win_size.height / 1024.0f) / 2.0f;
    Button b = add_button(*this, "video_ads_button.png",
                          handler(this, &spa_screen_playarea::VideoADS_clicked),
                          at(700999.430603f, 948.25061f), m, 100, 1);
    video_button = b.item;
    video_menu = b.menu;
    video_button->run_action(
        pulse_forever(engine::scale_to(0.8f, 0.9f), engine::scale_to(0.8f, 1.0f)));
}
