// The browser build's icons (home screen, tab, install prompt): the title girl's face on the
// game's plum, at each size a browser asks for. Not game assets: the page's own files.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct WebIcon {
    std::string file;
    int side;
};

const std::vector<WebIcon>& web_icons();
// Draws the icon into a side x side canvas (y down). Opaque, with room around the face for
// the masks some launchers cut (a circle inside the square).
void draw_web_icon(cairo_t* cr, int side);

} // namespace assetgen
