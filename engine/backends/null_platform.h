// A platform without a window, for headless runs with the null renderer.
#pragma once

#include "engine/backend.h"

#include <memory>

namespace engine {

// open() always succeeds and makes nothing; poll() gives no events; drawable_size() is the
// size asked for in open(); seconds() is a monotonic clock.
std::unique_ptr<Platform> make_null_platform();

} // namespace engine
