// The strip of tray items at the bottom of the spa, its slide, the tray pulse and the two
// page buttons.
#include "spa/spa_screen_playarea.h"

#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "spa/tools.h"

using namespace velmora;
using namespace spa;

void spa_screen_playarea::TOOL_PANEL(float) {
    auto strip = engine::ColorLayer::create({0, 0, 0, 0}, 5 * scale_x, win_size.height / 300.0f);
    strip->set_position(kStripAt);
    tool_panel = add_child(std::move(strip), 100);
    for (const SpaTool& tool : kTools) {
        engine::Sprite* item = add_sprite(*tool_panel, tool.tray_image, tray_position(tool),
                                          scale_x * tool.tray_scale, scale_y * tool.tray_scale);
        this->*tool.tray_item = item;
        if (tool.number == kPlateAfterTool)
            tray_plate = add_sprite(*tool_panel, kPlateImage,
                                    at(kPlatePosition.x, kPlatePosition.y), scale_x, scale_y);
    }
}

engine::Vec2 spa_screen_playarea::tray_position(const SpaTool& tool) const {
    if (tool.past_first_page)
        return {768 * scale_x + tool.tray_x, tool.tray_y * scale_y};
    return at(tool.tray_x, tool.tray_y);
}

void spa_screen_playarea::put_back_on_tray(const SpaTool& tool) {
    (this->*tool.tray_item)->set_position(tray_position(tool));
}

void spa_screen_playarea::strip_slide() {
    tool_panel->run_action(
        engine::sequence(engine::delay(0.5f),
                         engine::ease_back_in_out(engine::move_by(1.0f, {-kStripPageWidth, 0}))));
}

void spa_screen_playarea::tray_pulse(engine::Sprite* tray_item) {
    tray_item->run_action(
        pulse_forever(engine::scale_to(0.5f, 0.9f), engine::scale_to(0.5f, 1.0f)));
}

namespace {

// Tray pulses marking the due tool when a page is reached by hand.
struct PagePulse {
    int page;
    int due;
    SpriteRef tray_item;
};
constexpr PagePulse kPagePulses[] = {
    {1, 3, &Screen::tray_cream_2},           {2, 6, &Screen::tray_cucumber_1},
    {2, 6, &Screen::tray_cucumber_2},        {3, 9, &Screen::tray_pimple_remover},
    {4, 12, &Screen::tray_eye_dark_remover},
};

// Page turns that show a full-screen advertisement.
struct PageAd {
    int page;
    int due;
};
constexpr PageAd kPageAds[] = {{2, 6}, {4, 12}};

} // namespace

void spa_screen_playarea::touch_next_button(engine::Vec2 p) {
    if (!panel_next_button->bounding_box().contains(p))
        return;
    engine::audio().play_effect("click.mp3");
    tool_panel_page += 1;
    panel_back_button->set_position(at(kBackButtonAfterNext.x, kBackButtonAfterNext.y));
    strip_slide();
    lock_for(0.8f);
    if (tool_panel_page == 5) {
        panel_next_button->set_position(at(kNextButtonOnLastPage.x, kNextButtonOnLastPage.y));
        panel_back_button->set_position(at(kBackButtonAfterNext.x, kBackButtonAfterNext.y));
    }
    for (const PagePulse& pulse : kPagePulses)
        if (tool_panel_page == pulse.page && tool_needto_use == pulse.due)
            tray_pulse(this->*pulse.tray_item);
    for (const PageAd& ad : kPageAds)
        if (tool_panel_page == ad.page && tool_needto_use == ad.due)
            AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
}

void spa_screen_playarea::touch_back_button(engine::Vec2 p) {
    if (!panel_back_button->bounding_box().contains(p))
        return;
    engine::audio().play_effect("click.mp3");
    tool_panel_page -= 1;
    panel_next_button->set_position(at(kNextButtonAfterBack.x, kNextButtonAfterBack.y));
    tool_panel->run_action(engine::ease_back_in_out(engine::move_by(1.0f, {kStripPageWidth, 0})));
    lock_for(1.0f);
    if (tool_panel_page == 0) {
        panel_back_button->set_position(at(kBackButtonOnFirstPage.x, kBackButtonOnFirstPage.y));
        panel_next_button->set_position(at(kNextButtonAfterBack.x, kNextButtonAfterBack.y));
    }
}
