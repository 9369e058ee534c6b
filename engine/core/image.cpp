#include "engine/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace engine {

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    if (at + 4 > rgba.size())
        return 0;
    return std::uint32_t(rgba[at]) << 24 | std::uint32_t(rgba[at + 1]) << 16 |
           std::uint32_t(rgba[at + 2]) << 8 | std::uint32_t(rgba[at + 3]);
}

namespace {

void set_error(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

} // namespace

bool decode_image(const std::uint8_t* data, std::size_t size, Image& out, std::string* error) {
    if (!data || size == 0) {
        set_error(error, "empty image data");
        return false;
    }
    if (size > std::size_t(INT_MAX)) {
        set_error(error, "image data too large");
        return false;
    }
    // Only PNG: the game ships nothing else, and stb's other decoders are not all safe on
    // hostile input (16-bit PNM reads past its buffer when expanded to RGBA).
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
        set_error(error, "not a PNG image");
        return false;
    }
    const int len = int(size);
    int w = 0, h = 0, comp = 0;
    // The header alone tells the size: refuse a huge picture before stb allocates for it.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        set_error(error, "not a readable image");
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        std::size_t(w) * std::size_t(h) > kMaxImagePixels) {
        set_error(error, "image is " + std::to_string(w) + " x " + std::to_string(h) +
                             ", over the limit of " + std::to_string(kMaxImageSide));
        return false;
    }
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, len, &dw, &dh, &comp, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        set_error(error, std::string("corrupt image: ") + (why ? why : "unknown"));
        return false;
    }
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        set_error(error, "image size changed while decoding");
        return false;
    }
    out.width = dw;
    out.height = dh;
    out.rgba.assign(pixels, pixels + std::size_t(dw) * std::size_t(dh) * 4);
    stbi_image_free(pixels);
    return true;
}

bool read_image_size(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data || size == 0 || size > std::size_t(INT_MAX))
        return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp) || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool encode_png(const Image& image, bool with_alpha, std::vector<std::uint8_t>& out) {
    if (image.empty() || image.width > kMaxImageSide || image.height > kMaxImageSide)
        return false;
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    if (image.rgba.size() != count * 4)
        return false;
    out.clear();
    if (with_alpha)
        return stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 4,
                                      image.rgba.data(), image.width * 4) != 0;
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    return stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 3, rgb.data(),
                                  image.width * 3) != 0;
}

void flip_rows(Image& image) {
    if (image.empty())
        return;
    const std::size_t stride = std::size_t(image.width) * 4;
    if (image.rgba.size() < stride * std::size_t(image.height))
        return;
    std::vector<std::uint8_t> row(stride);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = &image.rgba[std::size_t(top) * stride];
        std::uint8_t* b = &image.rgba[std::size_t(bottom) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace engine
