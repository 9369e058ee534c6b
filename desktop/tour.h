// The headless tour: a scripted walk through every screen that leaves one screenshot per
// screen, and the captured picture, in a folder.
#pragma once

#include <string>

// The walk, as a script whose screenshot names are relative to the tour's folder.
const char* tour_script();
