// The state that screens share: one value of the process (main thread only, never saved),
// every part still reached by its own name. A fresh launch makes a new value.
#pragma once

class Setting_Playarea;

struct SharedState {
    // Dress-up result carried to the photo view: the number (1 to 10) of each chosen item.
    int pass_dress_count = 10;
    int pass_hair_count = 10;
    int pass_earing_count = 10;
    int pass_neckles_count = 10;
    int pass_braclate_count = 10;
    int pass_shoes_count = 10;
    // True once the dress-up finish button has written all six pass counts, as that screen
    // showed the girl: the counts then name her items exactly (dress 10 included). False after
    // launch and after the activity chooser's reset of the counts.
    bool look_handed_on = false;

    // Whether music and effects are audible (both settings panels).
    bool is_music_on = true;
    // Applied makeup and dress-up items; paces the full-screen advertisement.
    int FullScreen_ad = 0;
    // Switches on the tall-screen squash (set at start-up).
    bool isiphone5 = false;

    // The settings panel of the current spa screen and of the current photo view (each screen
    // clears its own when it goes). The first has the class's own name, so the class is
    // spelled `class Setting_Playarea` where both are seen.
    class Setting_Playarea* Setting_Playarea = nullptr;
    class Setting_Playarea* Setting_Playarea1 = nullptr;
};

// The one value.
extern SharedState shared_state;

// Its parts by the names the screens use (and the layout tables take the address of).
inline constexpr int& pass_dress_count = shared_state.pass_dress_count;
inline constexpr int& pass_hair_count = shared_state.pass_hair_count;
inline constexpr int& pass_earing_count = shared_state.pass_earing_count;
inline constexpr int& pass_neckles_count = shared_state.pass_neckles_count;
inline constexpr int& pass_braclate_count = shared_state.pass_braclate_count;
inline constexpr int& pass_shoes_count = shared_state.pass_shoes_count;
inline constexpr bool& look_handed_on = shared_state.look_handed_on;
inline constexpr bool& is_music_on = shared_state.is_music_on;
inline constexpr int& FullScreen_ad = shared_state.FullScreen_ad;
inline constexpr bool& isiphone5 = shared_state.isiphone5;
inline constexpr class Setting_Playarea*& Setting_Playarea = shared_state.Setting_Playarea;
inline constexpr class Setting_Playarea*& Setting_Playarea1 = shared_state.Setting_Playarea1;

// Every applied makeup or dress-up item: at 15 the counter goes back to 0 and the full-screen
// advertisement is shown; then the counter advances by one.
void advance_FullScreen_ad();

// Back to the start values of a fresh launch (each launch of the host, each test harness): a
// new value in place of the old.
void reset_shared_state();
