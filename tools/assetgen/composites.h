// Screens put together from their layer images, for reviewing alignment on the contact sheet.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Composite {
    std::string title;
    std::function<void(cairo_t*)> draw; // into a 768 x 1024 canvas, y down
};
std::vector<Composite> composites();

} // namespace assetgen
