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
    // At scale_x 2, tool 4 lands at 768 x 2 + 154 = 1690, whereas scaling the whole sum would give
    // 1844.
    if (tool.past_first_page)
        return {768 * scale_x + tool.tray_x, tool.tray_y * scale_y};
    return at(tool.tray_x, tool.tray_y);
}

// The place is relative to the strip, so it holds whichever page is showing.
void spa_screen_playarea::put_back_on_tray(const SpaTool& tool) {
    (this->*tool.tray_item)->set_position(tray_position(tool));
}

void spa_screen_playarea::strip_slide() {
    slide_strip_by(1);
}

// tool_panel_page follows every slide, so it always names the page shown (or slid to), and
// the page buttons stand as a turn by hand leaves them.
void spa_screen_playarea::slide_strip_by(int pages) {
    tool_panel->run_action(engine::sequence(
        engine::delay(0.5f),
        engine::ease_back_in_out(engine::move_by(1.0f, {-kStripPageWidth * float(pages), 0}))));
    tool_panel_page += pages;
    place_page_buttons(tool_panel_page);
}

void spa_screen_playarea::show_due_tool() {
    mark_due_tool();
    if (tool_needto_use < 1 || tool_needto_use > kToolCount)
        return;
    const int pages = tool(tool_needto_use).page - tool_panel_page;
    if (pages == 0)
        return;
    slide_strip_by(pages);
    relock_for(unlock_delay);
}

// Where the page buttons stand after a turn by hand to `page`.
void spa_screen_playarea::place_page_buttons(int page) {
    panel_back_button->set_position(page == 0
                                        ? at(kBackButtonOnFirstPage.x, kBackButtonOnFirstPage.y)
                                        : at(kBackButtonAfterNext.x, kBackButtonAfterNext.y));
    panel_next_button->set_position(page == kLastStripPage
                                        ? at(kNextButtonOnLastPage.x, kNextButtonOnLastPage.y)
                                        : at(kNextButtonAfterBack.x, kNextButtonAfterBack.y));
}

bool spa_screen_playarea::due_tool_on_shown_page() const {
    if (tool_needto_use < 1 || tool_needto_use > kToolCount)
        return true;
    const float x = tool_panel->position().x + tray_position(tool(tool_needto_use)).x;
    return x >= 0.0f && x <= kStripPageWidth * scale_x;
}

bool spa_screen_playarea::due_tool_taken() const {
    if (tool_needto_use < 1 || tool_needto_use > kToolCount)
        return false;
    const SpaTool& due = tool(tool_needto_use);
    // A slice on its eye waits for its timer, whatever its release did with the plate.
    if (due.kind == Kind::cucumber && (this->*due.target)->is_visible())
        return true;
    return (this->*due.tray_item)->position() == kTrayItemTaken;
}

bool spa_screen_playarea::due_tool_pulsing() const {
    if (tool_needto_use < 1 || tool_needto_use > kToolCount)
        return false;
    return (this->*tool(tool_needto_use).tray_item)->number_of_running_actions() > 0;
}

// Tray items run no other action than the pulse.
void spa_screen_playarea::tray_pulse(engine::Sprite* tray_item) {
    if (tray_item->number_of_running_actions() > 0)
        return;
    tray_item->run_action(
        pulse_forever(engine::scale_to(0.5f, 0.9f), engine::scale_to(0.5f, 1.0f)));
}

// Ending the pulse mid-way leaves the item at its tray scale, not where the pulse was.
void spa_screen_playarea::end_tray_pulse(const SpaTool& tool) {
    engine::Sprite* item = this->*tool.tray_item;
    item->stop_all_actions();
    item->set_scale(scale_x * tool.tray_scale, scale_y * tool.tray_scale);
}

// Wherever the strip stands: a page turned by hand shows it pulsing when it comes back.
void spa_screen_playarea::mark_due_tool() {
    for (const SpaTool& t : kTools)
        if (t.number < tool_needto_use && (this->*t.tray_item)->number_of_running_actions() > 0)
            end_tray_pulse(t);
    if (tool_needto_use >= 1 && tool_needto_use <= kToolCount && !due_tool_taken())
        tray_pulse(this->*tool(tool_needto_use).tray_item);
}

namespace {

// Tray pulses marking the due tool when a page is reached by hand: each item pulses while
// its own tool is due.
struct PagePulse {
    int page;
    int due;
    SpriteRef tray_item;
};
constexpr PagePulse kPagePulses[] = {
    {1, 4, &Screen::tray_cream_2},           {2, 7, &Screen::tray_cucumber_1},
    {2, 8, &Screen::tray_cucumber_2},        {3, 11, &Screen::tray_pimple_remover},
    {4, 14, &Screen::tray_eye_dark_remover},
};

// Page turns that show a full-screen advertisement.
struct PageAd {
    int page;
    int due;
};
constexpr PageAd kPageAds[] = {{2, 6}, {4, 12}};

} // namespace

void spa_screen_playarea::touch_next_button(engine::Vec2 p) {
    if (!touched(panel_next_button, p))
        return;
    if (tool_panel_page >= kLastStripPage)
        return;
    engine::audio().play_effect("click.mp3");
    // Moves tool_panel_page on; the back button comes in, the next one leaves on page 5.
    strip_slide();
    lock_for(0.8f);
    for (const PagePulse& pulse : kPagePulses)
        if (tool_panel_page == pulse.page && tool_needto_use == pulse.due)
            tray_pulse(this->*pulse.tray_item);
    for (const PageAd& ad : kPageAds)
        if (tool_panel_page == ad.page && tool_needto_use == ad.due)
            AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
}

void spa_screen_playarea::touch_back_button(engine::Vec2 p) {
    if (!touched(panel_back_button, p))
        return;
    if (tool_panel_page <= 0)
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
