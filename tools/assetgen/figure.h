// The girl: one close-up face (spa, makeup, title) and one standing doll (dress-up, photo view),
// drawn in design coordinates (768 x 1024, y up) so that every layer cut from them lines up.
#pragma once

#include "paint.h"

#include <cairo.h>

#include <functional>

namespace assetgen {

// Where the face stands: the midpoint between the eyes, in design coordinates, and its scale
// (1 = the spa close-up, whose eyes are 193 units apart); `sy` shortens it for a rounder face.
struct Face {
    double x, y, s;
    double sy = 1.0;
};

inline constexpr Face kSpaFace{370.5, 705.0, 1.0};
inline constexpr Face kMakeupFace{362.0, 675.0, 1.0};
// The doll's head is about a quarter of her height, its face a little rounder than close up.
inline constexpr Face kDollFace{396.0, 918.0, 0.44, 0.86};

// The face's outline in face units (y up, origin between the eyes), as a new sub-path.
void face_path(cairo_t* cr);

// The layers a figure can be drawn with; a layer image draws exactly one of them.
enum Layer : unsigned {
    L_BODY = 1u << 0, // skin, face, clothes underneath; eye openings left empty
    L_EYE_WHITE = 1u << 1,
    L_EYE_BALL_L = 1u << 2, // the eye on the viewer's left
    L_EYE_BALL_R = 1u << 3,
    L_LASH = 1u << 4,
    L_SHADOW = 1u << 5,
    L_BLUSH = 1u << 6,
    L_LIPS = 1u << 7,
    L_HAIR = 1u << 8,
    L_EARRING = 1u << 9,
    L_NECKLACE = 1u << 10,
    L_DRESS = 1u << 11,
    L_BRACELET = 1u << 12,
    L_SHOES = 1u << 13,
    L_TOWEL = 1u << 14,
    L_DIRT = 1u << 15,
    L_MASK1 = 1u << 16,
    L_MASK2 = 1u << 17,
    L_DARK_L = 1u << 18,
    L_DARK_R = 1u << 19,
    L_ALL_FACE =
        L_BODY | L_EYE_WHITE | L_EYE_BALL_L | L_EYE_BALL_R | L_LASH | L_SHADOW | L_BLUSH | L_LIPS,
};

// Which item of each category is worn (1 to 10; lens 0 is the natural eye).
struct Look {
    int hair = 4, lens = 0, lash = 4, shadow = 1, lips = 1, blush = 1, earring = 10, necklace = 3;
    int dress = 4, bracelet = 10, shoes = 3;
    bool eyes_closed = false;
};

enum class Outfit { robe, top, crown_top };

// The close-up figure (head, neck and shoulders) with the face at `f`.
void draw_closeup(cairo_t* cr, const Face& f, unsigned layers, const Look& look, Outfit outfit);
// The standing doll of the dress-up and photo screens (its face is kDollFace).
void draw_doll(cairo_t* cr, unsigned layers, const Look& look);

// Where the doll's wrist is (design coordinates), for bracelets and long sleeves.
struct DollPoint {
    double x, y;
};
DollPoint doll_wrist(double side);
// A long sleeve along the doll's arm on `side` (-1 the viewer's left), in `cloth`.
void doll_sleeve(cairo_t* cr, double side, Color cloth);

// Small spa pieces drawn centred at the origin, y up, unit = design unit.
void draw_pimple(cairo_t* cr);
void draw_pimple_dot(cairo_t* cr);
void draw_brow_hair(cairo_t* cr, int which);
void draw_water_drop(cairo_t* cr);
void draw_cucumber(cairo_t* cr, double r);

// Draws `body` (design coordinates, y up) so that the design rectangle [x0, x1] x [y0, y1]
// fits a w x h canvas with a margin, keeping the aspect.
void draw_zoomed(cairo_t* cr, int w, int h, double margin, double x0, double y0, double x1,
                 double y1, const std::function<void()>& body);
// Sets the transform of a w x h layer canvas whose centre stands at design point (cx, cy).
void layer_transform(cairo_t* cr, int w, int h, double cx, double cy);

} // namespace assetgen
