// Screens' own art: backgrounds, buttons and icons, spa tools, panels and the title pieces.
// Everything here draws into a w x h canvas in its own (y-down) pixel space.
#pragma once

#include "paint.h"

#include <cairo.h>

namespace assetgen {

enum class Icon {
    play,
    home,
    next,
    prev,
    up,
    down,
    gear,
    menu,
    sound_on,
    sound_off,
    share,
    more,
    rate,
    camera,
    picture,
    close,
    video,
    book,
    check,
    letter_f,
    bird,
    // category icons
    lens,
    lash,
    shadow,
    comb,
    lipstick,
    blusher,
    earring,
    necklace,
    dress,
    bracelet,
    shoe,
};

void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double size);

enum class Scene { title, chooser, spa, makeup, dress, garden, beach, night, ballroom, candy };
void draw_background(cairo_t* cr, int w, int h, Scene scene);

enum class Tool {
    cream_jar_1,
    cream_jar_2,
    cream_applier_1,
    cream_applier_2,
    shower,
    towel_stack,
    towel_in_hand,
    plate,
    cucumber_small,
    pimple_remover_tray,
    pimple_remover,
    dot_remover,
    tweezer_tray,
    tweezer,
    dark_remover,
    lotion_bottle,
    lotion_applier,
    steamer,
    tip_star,
};
void draw_tool(cairo_t* cr, int w, int h, Tool tool);
// Where an in-hand tool's working end (the part that touches the face) is drawn on its w x h
// canvas (y down); false for the tools that work with their whole picture or touch nothing.
bool working_end(Tool tool, int w, int h, double& x, double& y);

void draw_shelf(cairo_t* cr, int w, int h, Color wood);
void draw_side_panel(cairo_t* cr, int w, int h);
void draw_phone_frame(cairo_t* cr, int w, int h, double win_w, double win_h, double win_cy);
void draw_logo(cairo_t* cr, int w, int h);
void draw_title_girl(cairo_t* cr, int w, int h, bool blink);
void draw_level_picture(cairo_t* cr, int w, int h, int page);

} // namespace assetgen
