// The ten items of every category and the face details, drawn in y-up space. Close-up pieces
// use face units (origin between the eyes); the doll's dress, shoes and bracelets use design
// coordinates.
#pragma once

#include "figure.h"
#include "paint.h"

#include <cairo.h>

namespace assetgen {

void draw_closeup_head_only(cairo_t* cr, const Face& f, const Look& look, bool whole);

void draw_eye_ball(cairo_t* cr, double x, double y, double r, int lens, double lw);
void draw_eye_shadow(cairo_t* cr, int n, double eye_x, double eye_rx, double eye_ry, double lw);
void draw_lashes(cairo_t* cr, int n, double eye_x, double eye_rx, double eye_ry, double lw);
// `smile` turns the corners up whatever the item's own shape (hearts stay hearts).
void draw_lips(cairo_t* cr, int n, double x, double y, double scale, double lw, bool smile = false);
void draw_blush(cairo_t* cr, int n, double cheek_x, double cheek_y, double lw);
void draw_hair(cairo_t* cr, int n, double lw);
void draw_earring(cairo_t* cr, int n, double x, double y, double scale, double lw);
void draw_necklace(cairo_t* cr, int n, double x, double y, double scale, double lw);
void draw_dark_circle(cairo_t* cr, double eye_x);
void draw_head_towel(cairo_t* cr, double lw);
void draw_dirt(cairo_t* cr);
void draw_face_mask(cairo_t* cr, Color light, Color deep, double lw, int seed);

void draw_dress(cairo_t* cr, int n);
void draw_shoes(cairo_t* cr, int n);
void draw_bracelet(cairo_t* cr, int n, double x, double y);

// Main colour of item n of a category, for thumbnails and tool icons.
Color hair_color(int n);
Color lens_color(int n);

} // namespace assetgen
