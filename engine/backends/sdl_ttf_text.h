// Labels' text through SDL_ttf: needs no window and no GPU.
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A text rasterizer on SDL_ttf. Fonts stay open, one per file and point size, for the
// rasterizer's lifetime. Null when SDL_ttf cannot start.
std::unique_ptr<TextRasterizer> make_sdl_ttf_text();

} // namespace engine
