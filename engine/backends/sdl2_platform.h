// The desktop (and Android) platform: an SDL2 window with an OpenGL ES 3.0 context, input
// turned into one touch in design units, the back key and the app's lifecycle.
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A platform on SDL2. open() makes the window (or, with EngineDef::offscreen, a hidden
// off-screen context) and makes its GL context current; false when that fails.
//
// Input: the mouse and the first finger are one touch (id 0); points are design units with
// the origin at the top left, the design area stretched over the whole window (exact fit).
// Escape and the Android back button are KeyCode::back. Minimising and the app's
// background/foreground moments are did_enter_background / will_enter_foreground.
std::unique_ptr<Platform> make_sdl2_platform();

// How many rasterizer threads to ask of llvmpipe (Mesa's software GL, what a machine without a
// GPU draws with) through LP_NUM_THREADS, given the value set now (null when unset) and the
// cores the process may run on; 0 to leave it as it is. llvmpipe starts one rasterizer a core,
// and on a few cores, which the game's own thread shares with them, some frames then took
// twice as long (a still photo view on two cores: 6.5 or 12.4 ms, a frame in five); one
// rasterizer more keeps them even. A value the user set stays. open() applies it before the
// driver starts.
int software_rasterizer_threads(const char* current, int usable_cores);

} // namespace engine
