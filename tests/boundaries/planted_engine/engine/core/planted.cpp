// Planted: an engine core file that asks SDL and the web platform directly.
#include "web_platform.h"
#include <SDL2/SDL.h>
