#include "app/globals.h"

#include "bridge/AdmobHelper.h"

int pass_dress_count = 10;
int pass_hair_count = 10;
int pass_earing_count = 10;
int pass_neckles_count = 10;
int pass_braclate_count = 10;
int pass_shoes_count = 10;
bool look_handed_on = false;
bool is_music_on = true;
int FullScreen_ad = 0;
bool isiphone5 = false;
class Setting_Playarea* Setting_Playarea = nullptr;
class Setting_Playarea* Setting_Playarea1 = nullptr;

void advance_FullScreen_ad() {
    if (FullScreen_ad == 15) {
        FullScreen_ad = 0;
        AdmobHelper::AppLovin_FullAd();
    }
    FullScreen_ad = FullScreen_ad + 1;
}

void reset_shared_state() {
    pass_dress_count = pass_hair_count = pass_earing_count = 10;
    pass_neckles_count = pass_braclate_count = pass_shoes_count = 10;
    look_handed_on = false;
    is_music_on = true;
    FullScreen_ad = 0;
    isiphone5 = false;
    Setting_Playarea = nullptr;
    Setting_Playarea1 = nullptr;
}
