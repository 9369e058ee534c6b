/* The image reader and writer the fuzz targets go through, compiled from the stb headers Debian
   installs, with the fuzzer's coverage and the sanitizers: stb is header-only, so this is all
   it takes for its code to be fuzzed as closely as ours. Linked into the fuzz binaries, these
   definitions take the place of the prebuilt libstb's. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
