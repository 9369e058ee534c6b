// Images in memory and the PNG codec (libpng underneath).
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
bool decode_image(const std::uint8_t* data, std::size_t size, Image& out,
                  std::string* error = nullptr);
// Where decode_image_into() puts the rows: told the size once, asked where each row goes
// (width * 4 bytes, RGBA), and told as each run of `band_rows` rows is final, so a caller can
// hand them on and let them go while the rest is still being decoded.
class RowSink {
public:
    virtual ~RowSink() = default;
    // False refuses the picture (decoding fails).
    virtual bool start(int width, int height) = 0;
    virtual std::uint8_t* row(int y) = 0;
    // Rows above `end` are final. False stops decoding (it then fails).
    virtual bool rows_done(int end) = 0;
    // Rows a band; 0 gives every row at once. Interlaced files are always given whole.
    int band_rows = 0;
};
// decode_image(), into a sink.
bool decode_image_into(const std::uint8_t* data, std::size_t size, RowSink& sink,
                       std::string* error = nullptr);
// Reads only the width and height from the file's header.
bool read_image_size(const std::uint8_t* data, std::size_t size, int& width, int& height);
// Encodes RGBA (or RGB when !with_alpha) PNG bytes.
bool encode_png(const Image& image, bool with_alpha, std::vector<std::uint8_t>& out);
// Flips the rows in place (GL read-backs are bottom-up).
void flip_rows(Image& image);

} // namespace engine
