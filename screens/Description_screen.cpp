/*
 * Shows a page of nine text lines over a background, with a pulsing Home button as the one control
 * that acts. init() builds the page from back to front and keeps the created nodes in the class's
 * fields. The Home handler and the back key both end in go_to_title(), the button with a sound
 * first, while a touch elsewhere changes nothing.
 */
#include "screens/Description_screen.h"

#include "app/navigation.h"
#include "app/skeleton.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"

using namespace velmora;

namespace {

struct DescriptionLine {
    const char* text;
    float font_size;
    // Design height, multiplied by scale_y on placing; neighbouring lines stand 70 apart, from 750
    // down to 190.
    float y;
};

// Top to bottom; the seventh line is the only one a point smaller.
constexpr DescriptionLine kLines[9] = {
    {"Princess Is Waiting For you", 45, 750},
    {"Dear Girls are you waiting for Velmora", 45, 680},
    {"Everyone likes to dress,dressup,makeup", 45, 610},
    {"Every girl like spa makeup and Dressup", 45, 540},
    {"And Enjoy this Velmora", 45, 470},
    {"Like Velmora and Dressupup", 45, 400},
    {"With Amazing Christmas Accessories And", 44, 330},
    {"Costumes And Ready to look like a", 45, 260},
    {"Velmora", 45, 190},
};

constexpr float kLineX = 375.014343f;

} // namespace

bool Description_screen::init() {
    if (!engine::Layer::init())
        return false;
    switch_on_input(*this);
    // Needed before anything is placed: the positions below come from l, and add_lines() reads
    // scale_x and scale_y.
    const Layout l = keep_layout();
    AdmobHelper::showAdFullScreen();
    background = add_sprite(*this, "main_bg.png", l.at(384, 512), scale_x, scale_y, 0);
    add_lines();

    Button home =
        add_button(*this, "Description.png", handler(this, &Description_screen::Home_clicked),
                   l.at(75.506287f, 940.273621f), l.m(), 100, 1);
    home_button = home.item;
    home_menu = home.menu;
    home_button->run_action(
        pulse_forever(engine::scale_to(0.7f, 1.0f), engine::scale_to(0.7f, 1.1f)));

    apply_squash(*this, 0.8f, background);
    register_touch_listener(*this);
    return true;
}

void Description_screen::add_lines() {
    // The 9 must match the sizes of both kLines and description_line.
    for (int i = 0; i < 9; ++i) {
        auto label = engine::Label::create_with_ttf(kLines[i].text, "fonts/Marker Felt.ttf",
                                                    kLines[i].font_size);
        // A label that fails to load leaves its slot null and a gap on the page; the other lines
        // keep their places because each has its own y.
        if (!label)
            continue;
        label->set_text_color({255, 255, 255});
        label->set_position(kLineX * scale_x, kLines[i].y * scale_y);
        description_line[i] = add_child(std::move(label), 0);
    }
}

// Only the Home button answers on this page; the touch is claimed for the end's log line.
bool Description_screen::touch_began(engine::Touch&) {
    return true;
}

void Description_screen::go_back() {
    go_to_title();
}

void Description_screen::Home_clicked(engine::Node*) {
    engine::audio().play_effect("play_btn.mp3");
    go_to_title();
}
