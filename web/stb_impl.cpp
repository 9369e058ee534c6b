// The stb image reader and the font rasterizer, compiled in: the desktop links Debian's libstb,
// which the browser build cannot.
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
