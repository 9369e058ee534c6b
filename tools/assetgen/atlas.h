// The atlas: the images each screen draws together, packed into a few pages, so that a screen
// costs a handful of draw calls. The single files stay beside the pages.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Empty space kept around every image on a page; its edge pixels are repeated into it, so
// linear filtering at the image's border never reads a neighbour.
inline constexpr int kAtlasPadding = 2;
// The widest page: 4096 is drawn by every GLES 3 device we ship to; pages are only as tall as
// their content.
inline constexpr int kAtlasMaxSide = 4096;

struct AtlasGroup {
    std::string name;                // pages are "atlas-NAME-N.png"
    std::vector<std::string> images; // asset names, in the order the screen draws them
};

// Every group, the name patterns expanded. An image may be on the pages of several groups.
const std::vector<AtlasGroup>& atlas_groups();
// Whether an image goes on a page.
bool in_atlas(const std::string& name);

struct AtlasItem {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // the image's own pixels on the page (padding excluded)
};
struct AtlasPage {
    std::string file;
    int width = 0, height = 0;
    std::vector<AtlasItem> items;
};

// Shelf-packs the images (name, width, height) of one group into pages; deterministic.
std::vector<AtlasPage> pack_group(const std::string& group,
                                  const std::vector<AtlasItem>& sizes);

// Packs every group, writes the pages (through `write_png`) and "atlas.txt" into `out`.
// `surface` gives the rendered single image of a name (owned by the caller).
bool write_atlas(const std::filesystem::path& out,
                 const std::function<cairo_surface_t*(const std::string&)>& surface,
                 const std::function<bool(cairo_surface_t*, const std::string&)>& write_png,
                 unsigned threads);

} // namespace assetgen
