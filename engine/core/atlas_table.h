// The asset folder's atlas table, read and checked against the page files (texture cache
// internals). The format itself is defined in formats/atlas_table.h, shared with the generator.
#pragma once

#include "engine/math.h"

#include "formats/atlas_table.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Where a picture lies on a page.
struct AtlasFrame {
    std::size_t page = 0; // index into AtlasTable::pages
    Rect rect;            // the stored pixels on the page
    Vec2 offset;          // where they lie in the picture (rows from the top)
    Size full;            // the picture's size
};

struct AtlasPageEntry {
    std::string file;          // a base name in the asset folder
    int width = 0, height = 0; // 0 when the page serves nothing
    bool has_white = false;
    Rect white;          // the white square, when there is one
    bool broken = false; // missing or damaged, logged once
    // One picture of its own (its own line is its only frame): a full-screen picture listed
    // as a page so that it can be readied ahead of need, not a screen's page.
    bool single = false;
    std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
};

struct AtlasTable {
    std::vector<AtlasPageEntry> pages;
    // Every name's frames, one a page it is on; a frame lies on its page.
    std::unordered_map<std::string, std::vector<AtlasFrame>> frames;
};

// Reads the current asset folder's table: empty when there is none. Lines that do not read
// whole are skipped (their names come from their single files); page names are base names in
// the asset folder; a page's own line over the largest page side is skipped; a page without
// its own line serves nothing. A page whose file does not begin as a picture of the table's
// size is logged as a missing asset and marked broken, so the table alone allocates nothing.
// A page with a side over `max_side` (the GPU's largest texture) is logged once and marked
// broken: its names come from their single files.
AtlasTable read_atlas_table(int max_side = formats::kAtlasMaxPageSide);

// Whether the page's file is there, is a PNG of the table's size and ends with its closing
// chunk (a cut file does not): the check for a renderer that takes no pixels.
bool atlas_page_looks_whole(const AtlasPageEntry& page);

} // namespace engine
