// The one way between screens. Screens never include each other: a screen that leads to
// another calls one of these. Declared here, under every screen; defined once, in
// game/navigation.cpp, the only game file that knows all the screens.
#pragma once

#include "engine/layer.h"

#include <memory>
#include <span>

namespace velmora {

// The four pictures of the activity chooser, in page order.
enum class Activity { spa, makeup, dressup, photo_view };

// Each replaces the running scene with a new scene of that screen; it takes effect at the start
// of the next frame, so the calling handler still runs to its end.
void go_to_title();
void go_to_description();
void go_to_chooser();
void go_to_activity(Activity activity);
// The photo view, as the dress-up finish button hands the girl on.
void go_to_photo_view();

// A new scene of the title screen: the first scene a launch runs.
std::unique_ptr<engine::Scene> create_title_scene();

// One screen of the game: its name (its kind) and a new scene of it.
struct ScreenEntry {
    const char* name;
    std::unique_ptr<engine::Scene> (*factory)();
};
// Every screen of the game, the title first: the one list that navigation, the monkey and the
// tests open screens from.
std::span<const ScreenEntry> all_screens();

} // namespace velmora
