// The pictures the writer child saves: each one says which it is, so a reader can tell a whole
// picture from a mix of two and an old one from a new one.
#pragma once

#include "engine/image.h"

#include <cstdint>

namespace velmora::test {

inline constexpr int kPatternSide = 256;

// Noise does not compress, so the file is large and its write takes a while to kill.
inline std::uint32_t pattern_pixel(std::uint32_t serial, int x, int y) {
    if (x == 0 && y == 0)
        return (serial & 0xffffffu) << 8 | 0xffu;
    std::uint64_t z = (std::uint64_t(serial) << 32 | std::uint32_t(y) << 16 | std::uint32_t(x)) +
                      0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return std::uint32_t(z ^ (z >> 31)) | 0xffu; // opaque: alpha is the low byte
}

inline engine::Image pattern_image(std::uint32_t serial) {
    engine::Image image;
    image.width = kPatternSide;
    image.height = kPatternSide;
    image.rgba.resize(std::size_t(kPatternSide) * kPatternSide * 4);
    for (int y = 0; y < kPatternSide; ++y)
        for (int x = 0; x < kPatternSide; ++x) {
            const std::uint32_t p = pattern_pixel(serial, x, y);
            std::uint8_t* at = &image.rgba[(std::size_t(y) * kPatternSide + x) * 4];
            at[0] = std::uint8_t(p >> 24);
            at[1] = std::uint8_t(p >> 16);
            at[2] = std::uint8_t(p >> 8);
            at[3] = std::uint8_t(p);
        }
    return image;
}

// The serial of a picture made by pattern_image, read from its first pixel.
inline std::uint32_t pattern_serial(const engine::Image& image) {
    return image.pixel(0, 0) >> 8;
}

} // namespace velmora::test
