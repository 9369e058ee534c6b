// The atlas: the images each screen draws together, packed into a few pages, so that a screen
// costs a handful of draw calls. The single files stay beside the pages.
#pragma once

#include "formats/atlas_table.h"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Empty space kept around every image on a page; its edge pixels are repeated into it, so
// linear filtering at the image's border never reads a neighbour.
inline constexpr int kAtlasPadding = 2;
// The widest page (the table format's largest side); pages are only as tall as their content.
inline constexpr int kAtlasMaxSide = formats::kAtlasMaxPageSide;

struct AtlasGroup {
    std::string name;                // pages are "atlas-NAME-N.png"
    std::vector<std::string> images; // asset names, in the order the screen draws them
};

// Every group, the name patterns expanded. An image may be on the pages of several groups.
const std::vector<AtlasGroup>& atlas_groups();
// Whether an image goes on a page (a group's, or one of its own).
bool in_atlas(const std::string& name);

struct AtlasItem {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // the stored pixels on the page (padding excluded)
    // The stored pixels are the image's rectangle (ox, oy, w, h), rows from the top; an
    // image of full_w x full_h. Transparent borders are cut off, all but one pixel.
    int ox = 0, oy = 0, full_w = 0, full_h = 0;
};
struct AtlasPage {
    std::string file;
    int width = 0, height = 0;
    std::vector<AtlasItem> items;
};

// The rectangle of an image worth storing: its pixels that are not fully transparent, with one
// transparent pixel kept on each cut side so filtering at the edge sees what the single file
// shows. A wholly transparent image keeps its top-left pixel. Fills ox, oy, w, h, full_w, full_h.
AtlasItem trimmed(const std::string& name, cairo_surface_t* image);

// Packs the images (their stored sizes) of one group onto one page, as small as they allow;
// empty when they do not fit. Deterministic.
std::vector<AtlasPage> pack_group(const std::string& group, const std::vector<AtlasItem>& sizes);

// Packs every group, writes the pages (through `write_png`) and "atlas.txt" into `out`.
// `surface` gives the rendered single image of a name (owned by the caller).
bool write_atlas(const std::filesystem::path& out,
                 const std::function<cairo_surface_t*(const std::string&)>& surface,
                 const std::function<bool(cairo_surface_t*, const std::string&)>& write_png,
                 unsigned threads);

} // namespace assetgen
