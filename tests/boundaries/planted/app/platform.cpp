// Planted breaches: platform and codec headers in game code.
#include "app/skeleton.h"
#include "stb_image_write.h"
#include <GLES3/gl3.h>
#include <SDL.h>
