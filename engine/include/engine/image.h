// Images in memory and the PNG codec (stb underneath).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoding refuses images larger than this on either side, before allocating any pixels.
inline constexpr int kMaxImageSide = 8192;
// ... and images of more pixels than this in all (a small file can name a huge picture).
inline constexpr std::size_t kMaxImagePixels = std::size_t(4096) * 4096;
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const; // 0xRRGGBBAA; x, y from the top left
};

// Decodes a PNG from memory. Returns false, with a reason, for anything else, corrupt data, or
// an image over kMaxImageSide or kMaxImagePixels.
bool decode_image(const std::uint8_t* data, std::size_t size, Image& out, std::string* error = nullptr);
// Reads only the width and height from the file's header.
bool read_image_size(const std::uint8_t* data, std::size_t size, int& width, int& height);
// Encodes RGBA (or RGB when !with_alpha) PNG bytes.
bool encode_png(const Image& image, bool with_alpha, std::vector<std::uint8_t>& out);
// Flips the rows in place (GL read-backs are bottom-up).
void flip_rows(Image& image);

} // namespace engine
