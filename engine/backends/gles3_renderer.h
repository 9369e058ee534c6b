// The OpenGL ES 3.0 renderer: draws the core's draw lists, batched as they come.
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// A renderer on `platform`'s OpenGL ES 3.0 context (opened and current: its open() does that).
// Null when the context is missing or its shaders do not build. It asks the platform whether
// the context is current, so the platform must outlive it; destroy it while the context still
// exists, after the director has released its textures.
std::unique_ptr<Renderer> make_gles3_renderer(const Platform& platform);

} // namespace engine
