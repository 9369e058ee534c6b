// Planted breaches: platform and codec headers in game code.
#include <SDL.h>
#include <GLES3/gl3.h>
#include "stb_image_write.h"
#include "app/skeleton.h"
