// The statistics overlay's text: a tiny built-in pixel font and the quads of its three lines
// (draw calls, quads, frame time), drawn by the renderer with its own pipeline.
#pragma once

#include "engine/backend.h"

#include <vector>

namespace engine::stats_overlay {

// The font as an image: one row of 3 x 5 glyphs, each in a 4 x 5 cell.
Image font_image();
// Appends the quads of the overlay for a drawable of `pixels`, in pixel coordinates with the
// origin at the bottom left, textured with font_image().
void build(const FrameStats& stats, double frame_ms, Size pixels, std::vector<Vertex>& out);

} // namespace engine::stats_overlay
