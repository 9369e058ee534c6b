// The top of the game: the one file that includes every screen, so that the screens themselves
// need only app/navigation.h to lead from one to the next.
#include "app/navigation.h"

#include "app/skeleton.h"
#include "dressup/Dressup_playarea.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/Description_screen.h"
#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"

namespace velmora {

void go_to_title() {
    go_to<HelloWorld>();
}

void go_to_description() {
    go_to<Description_screen>();
}

void go_to_chooser() {
    go_to<level_screen>();
}

void go_to_activity(Activity activity) {
    switch (activity) {
    case Activity::spa:
        go_to<spa_screen_playarea>();
        break;
    case Activity::makeup:
        go_to<Makeup_screen_playarea>();
        break;
    case Activity::dressup:
        go_to<Dressup_playarea>();
        break;
    case Activity::photo_view:
        go_to<photo_view_playarea>();
        break;
    }
}

void go_to_photo_view() {
    go_to<photo_view_playarea>();
}

std::unique_ptr<engine::Scene> create_title_scene() {
    return HelloWorld::createScene();
}

} // namespace velmora
