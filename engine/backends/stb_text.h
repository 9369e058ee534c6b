// Labels' text through stb_truetype: for platforms without SDL_ttf (the browser page).
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A text rasterizer on stb_truetype, measured as SDL_ttf measures: the point size is the em
// in pixels, a line is as tall as the font's ascent to descent, as wide as its advances with
// kerning. Font files stay loaded for the rasterizer's lifetime. Never null.
std::unique_ptr<TextRasterizer> make_stb_text();

} // namespace engine
