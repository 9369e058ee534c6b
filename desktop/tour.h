// The headless tour: a scripted walk through every screen that leaves one screenshot per
// screen, and the captured picture, in a folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The walk, as a script whose screenshot names are relative to the tour's folder.
const char* tour_script();

namespace engine {
class Renderer;
}

// The contact sheets: for each category of the makeup and dress-up screens, the girl on the
// real screen wearing items 1 to 10 (left to right, then the second row), cut around where the
// category's layer sits, one "sheet-NAME.png" per category in `dir`. `renderer` draws the
// window; `after_frame` runs after each frame (swapping buffers). False, with the reason, when
// the pixels cannot be read or a sheet cannot be written. Once `stop` says so (an interrupt)
// no further sheet is begun.
bool write_contact_sheets(engine::Renderer& renderer, const std::function<void()>& after_frame,
                          const std::string& dir, std::string* error,
                          const std::function<bool()>& stop = {});

// The sheets' file names, in the order they are written.
std::vector<std::string> contact_sheet_names();
