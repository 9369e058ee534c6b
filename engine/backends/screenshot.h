// Screenshots of the window or the off-screen context.
#pragma once

#include "engine/backend.h"

#include <string>

namespace engine {

// Reads the window's pixels (Renderer::read_pixels(0)) and writes them to `path` as an RGB
// PNG. False, with a log line, when the pixels cannot be read or the file cannot be written.
bool save_screenshot(Renderer& renderer, const std::string& path);

} // namespace engine
