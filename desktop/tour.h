// The headless tour: a scripted walk through every screen that leaves one screenshot per
// screen, and the captured picture, in a folder.
#pragma once

#include <string>

// The walk, as a script whose screenshot names are relative to the tour's folder.
const char* tour_script();

struct Host;

// The contact sheets: for each category of the makeup and dress-up screens, the girl on the
// real screen wearing items 1 to 10 (left to right, then the second row), cut around where the
// category's layer sits, one "sheet-NAME.png" per category in `dir`. False, with the reason,
// when the pixels cannot be read or a sheet cannot be written.
bool write_contact_sheets(Host& host, const std::string& dir, std::string* error);
