#include "web_icons.h"

#include "art.h"
#include "paint.h"

namespace assetgen {

const std::vector<WebIcon>& web_icons() {
    static const std::vector<WebIcon> icons = {{"icon-512.png", 512},
                                               {"icon-192.png", 192},
                                               {"apple-touch-icon.png", 180},
                                               {"favicon-32.png", 32}};
    return icons;
}

void draw_web_icon(cairo_t* cr, int side) {
    const double s = side;
    cairo_rectangle(cr, 0, 0, s, s);
    fill_vgrad(cr, hex(0xf7b6d9), hex(0x8a3f86), 0, s);
    // A soft glow behind the face.
    cairo_arc(cr, s * 0.5, s * 0.5, s * 0.38, 0, 6.283185307);
    fill_rgrad(cr, hex(0xffffff, 0.55), hex(0xffffff, 0.0), s * 0.5, s * 0.5, s * 0.38);
    // The title girl (460 x 600 canvas), her head and shoulders inside the launchers' safe
    // circle.
    cairo_save(cr);
    const double scale = s * 0.8 / 250.0;
    cairo_translate(cr, s * 0.5 - 109.0 * scale, s * 0.52 - 180.0 * scale);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, -40, 40, 300, 290);
    cairo_clip(cr);
    draw_title_girl(cr, 460, 600, false);
    cairo_restore(cr);
}

} // namespace assetgen
