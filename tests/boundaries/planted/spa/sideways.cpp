// Planted breaches: an activity including another, and a screen above the menus.
#include "makeup/Makeup_screen_playarea.h"
#include "game/navigation.h"
#include "spa/tools.h"
#include "screens/Setting_Playarea.h"
