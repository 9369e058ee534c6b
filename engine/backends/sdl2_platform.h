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
// Escape, Backspace and the Android back button are KeyCode::back. Minimising and the app's
// background/foreground moments are did_enter_background / will_enter_foreground.
std::unique_ptr<Platform> make_sdl2_platform();

} // namespace engine
