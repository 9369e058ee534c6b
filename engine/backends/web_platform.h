// The browser page as the platform: a WebGL 2 canvas, touch and mouse as the finger, Escape
// (and the browser's back gesture) as the back key, a hidden tab as the background
// (emscripten's html5.h).
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A platform on the page's canvas (CSS selector `canvas`). open() makes a WebGL 2 context
// current on it; EngineDef's window size is ignored: the page sizes the canvas (CSS pixels times
// the device pixel ratio). Null where emscripten is not the target.
std::unique_ptr<Platform> make_web_platform(const char* canvas = "#canvas");

} // namespace engine
