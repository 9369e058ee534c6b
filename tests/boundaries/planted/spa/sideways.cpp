// Planted breaches: an activity including another, and a screen above the menus.
#include "game/navigation.h"
#include "makeup/Makeup_screen_playarea.h"
#include "screens/Setting_Playarea.h"
#include "spa/tools.h"
