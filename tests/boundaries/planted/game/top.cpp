// The top may include every layer below it.
#include "app/navigation.h"
#include "dressup/Dressup_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/HelloWorld.h"
