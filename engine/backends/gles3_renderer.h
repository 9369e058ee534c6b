// The OpenGL ES 3.0 renderer: draws the core's draw lists, batched as they come.
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A renderer on the current OpenGL ES 3.0 context (make it current first, e.g. with the SDL2
// platform's open()). Null when the context is missing or its shaders do not build. Destroy it
// while the context still exists, after the director has released its textures.
std::unique_ptr<Renderer> make_gles3_renderer();

} // namespace engine
