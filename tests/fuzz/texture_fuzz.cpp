// Image loading through the texture cache on arbitrary file contents: the cache must never
// crash or hand out null, must agree with the decoder about what is a picture, and must turn
// everything else into the logged placeholder.
#include "engine/director.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kFileName[] = "fuzz.png";

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "texture fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::quiet_log();
    velmora::fuzz::fuzz_engine();
    const std::string& dir = velmora::fuzz::scratch_asset_dir();
    velmora::fuzz::write_whole_file(dir + "/" + kFileName, data, size);

    engine::Image image;
    const bool decodes = engine::decode_image(data, size, image);
    if (decodes) {
        if (image.width <= 0 || image.height <= 0 || image.width > engine::kMaxImageSide ||
            image.height > engine::kMaxImageSide)
            fault("the decoder accepted a picture outside the size limits");
        if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            fault("the decoded pixels do not match the picture's size");
        int w = 0, h = 0;
        if (!engine::read_image_size(data, size, w, h) || w != image.width || h != image.height)
            fault("the header's size differs from the decoded picture's");
    }

    engine::TextureCache& cache = velmora::fuzz::fuzz_engine().texture_cache();
    const auto texture = cache.get(kFileName);
    if (!texture)
        fault("the cache handed out null");
    if (decodes) {
        if (texture->placeholder || cache.is_missing(kFileName))
            fault("a picture the decoder reads became the placeholder");
        if (texture->width != image.width || texture->height != image.height)
            fault("the texture's size differs from the picture's");
    } else if (!texture->placeholder || !cache.is_missing(kFileName)) {
        fault("bytes the decoder refuses became a texture");
    }
    if (cache.get(kFileName) != texture)
        fault("a second request for the same name loaded it again");

    // Each input stands alone: the next one is read from the file afresh.
    cache.clear();
    return 0;
}
