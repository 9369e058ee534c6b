// The state that screens share: plain globals of the process, main thread only, never saved.
#pragma once

class Setting_Playarea;

// Dress-up result carried to the photo view: the number (1 to 10) of each chosen item.
extern int pass_dress_count;
extern int pass_hair_count;
extern int pass_earing_count;
extern int pass_neckles_count;
extern int pass_braclate_count;
extern int pass_shoes_count;
// True once the dress-up finish button has written all six pass counts, as that screen showed
// the girl: the counts then name her items exactly (dress 10 included). False after launch and
// after the activity chooser's reset of the counts.
extern bool look_handed_on;

// Whether music and effects are audible (both settings panels).
extern bool is_music_on;
// Applied makeup and dress-up items; paces the full-screen advertisement.
extern int FullScreen_ad;
// Switches on the tall-screen squash (set at start-up).
extern bool isiphone5;

// The settings panel of the current spa screen and of the current photo view. The first has
// the class's own name, so the class is spelled `class Setting_Playarea` where both are seen.
extern class Setting_Playarea* Setting_Playarea;
extern class Setting_Playarea* Setting_Playarea1;

// Every applied makeup or dress-up item: at 15 the counter goes back to 0 and the full-screen
// advertisement is shown; then the counter advances by one.
void advance_FullScreen_ad();

// Back to the start values of a fresh launch (each launch of the host, each test harness).
void reset_shared_state();
