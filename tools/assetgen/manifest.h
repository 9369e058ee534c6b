// Every file the game names, with its kind, its pixel size and how it is made.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

enum class Kind { image, sound, music, plist, font, licence };
const char* kind_name(Kind k);

struct Asset {
    Kind kind;
    std::string name; // path relative to the asset folder, exactly as the game spells it
    int width = 0, height = 0;
    // images: draws into a width x height ARGB canvas (y down, origin top left)
    std::function<void(cairo_t*)> draw;
    // other files: writes the file at `path`; false on failure
    std::function<bool(const std::string& path)> write;
    // in-hand tools: where the working end is drawn, from the image's centre in design units
    // (y up)
    bool has_working_end = false;
    double end_x = 0, end_y = 0;
};

const std::vector<Asset>& manifest();
// `pattern` with its one %d filled by n: the numbered families' names.
std::string fmt(const char* pattern, int n);
const Asset* find_asset(const std::string& name);

// Renders an image asset into a new surface (caller destroys it).
cairo_surface_t* render(const Asset& a);

} // namespace assetgen
