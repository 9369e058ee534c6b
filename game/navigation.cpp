// The top of the game: the one file that includes every screen, so that the screens themselves
// need only app/navigation.h to lead from one to the next.
#include "app/navigation.h"

#include "app/skeleton.h"
#include "dressup/Dressup_playarea.h"
#include "engine/director.h"
#include "engine/files.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/Description_screen.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"

namespace velmora {

namespace {

// In the order of Screen.
enum class Screen { title, description, chooser, spa, makeup, dressup, photo_view };

constexpr ScreenEntry kScreens[] = {
    {"HelloWorld", &HelloWorld::createScene},
    {"Description_screen", &Description_screen::createScene},
    {"level_screen", &level_screen::createScene},
    {"spa_screen_playarea", &spa_screen_playarea::createScene},
    {"Makeup_screen_playarea", &Makeup_screen_playarea::createScene},
    {"Dressup_playarea", &Dressup_playarea::createScene},
    {"photo_view_playarea", &photo_view_playarea::createScene},
};

// A screen opens once its pictures are in (in a browser they may still be arriving: the page
// shows its loading bar meanwhile).
void go_to(Screen screen) {
    engine::when_assets_arrived(
        [screen] { engine::Director::instance().replace_scene(kScreens[int(screen)].factory()); },
        true);
}

} // namespace

std::span<const ScreenEntry> all_screens() {
    return kScreens;
}

void go_to_title() {
    go_to(Screen::title);
}

void go_to_description() {
    go_to(Screen::description);
}

void go_to_chooser() {
    go_to(Screen::chooser);
}

void go_to_activity(Activity activity) {
    // The chooser's pages stand in the order of the activities' screens.
    go_to(Screen(int(Screen::spa) + int(activity)));
}

void go_to_photo_view() {
    go_to(Screen::photo_view);
}

std::unique_ptr<engine::Scene> create_title_scene() {
    return kScreens[int(Screen::title)].factory();
}

} // namespace velmora
