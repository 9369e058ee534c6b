#include "engine/image.h"

#include <png.h>
#include <stb/stb_image.h>

#include <climits>
#include <csetjmp>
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

namespace {

// libpng reads the file from memory and reports errors by jumping back to decode_image.
struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    std::string message;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (n > in->size - in->at)
        png_error(png, "file ends early");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

void on_png_error(png_structp png, png_const_charp message) {
    static_cast<PngInput*>(png_get_error_ptr(png))->message = message ? message : "unknown";
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

bool size_allowed(std::size_t w, std::size_t h, std::string* error) {
    if (w > 0 && h > 0 && w <= std::size_t(kMaxImageSide) && h <= std::size_t(kMaxImageSide) &&
        w * h <= kMaxImagePixels)
        return true;
    set_error(error, "image is " + std::to_string(w) + " x " + std::to_string(h) +
                         ", over the limit of " + std::to_string(kMaxImageSide));
    return false;
}

// The steps between setjmp and the end of the read. An error jumps out of this frame, so it
// holds nothing that needs destroying: the pixels and the row table belong to the caller.
bool read_png(png_structp png, png_infop info, RowSink& sink, std::vector<png_bytep>& rows,
              std::string* error) {
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!size_allowed(w, h, error))
        return false;
    // Whatever the file holds becomes 8-bit RGBA: palettes and small grey depths expanded,
    // transparency keys made alpha, 16-bit samples cut to their high byte, grey copied to
    // red, green and blue, opaque alpha added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) {
        set_error(error, "unexpected pixel layout");
        return false;
    }
    if (!sink.start(int(w), int(h))) {
        set_error(error, "picture refused");
        return false;
    }
    const int height = int(h);
    if (interlaced || sink.band_rows <= 0) {
        rows.resize(h);
        for (int y = 0; y < height; ++y)
            rows[std::size_t(y)] = sink.row(y);
        png_read_image(png, rows.data());
        if (!sink.rows_done(height))
            png_error(png, "stopped");
    } else {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, sink.row(y), nullptr);
            if (((y + 1) % sink.band_rows == 0 || y + 1 == height) && !sink.rows_done(y + 1))
                png_error(png, "stopped");
        }
    }
    // Reading to the end chunk is what catches a file cut after its pixels.
    png_read_end(png, nullptr);
    return true;
}

// libpng reports a corrupt file by jumping back here; this frame holds no locals the jump
// could leave stale.
bool read_png_guarded(png_structp png, png_infop info, RowSink& sink, std::vector<png_bytep>& rows,
                      const std::string& message, std::string* error) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        set_error(error, "corrupt image: " + message);
        return false;
    }
    return read_png(png, info, sink, rows, error);
}

// A whole picture in one buffer.
class WholeImage final : public RowSink {
public:
    explicit WholeImage(Image& image) : image_(image) {}
    bool start(int w, int h) override {
        image_.width = w;
        image_.height = h;
        image_.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
        return true;
    }
    std::uint8_t* row(int y) override {
        return &image_.rgba[std::size_t(y) * std::size_t(image_.width) * 4];
    }
    bool rows_done(int) override { return true; }

private:
    Image& image_;
};

} // namespace

// Decoded with libpng straight into the sink's rows: a picture costs its size once while
// decoding, and a sink taking bands need not hold it whole at all.
bool decode_image_into(const std::uint8_t* data, std::size_t size, RowSink& sink,
                       std::string* error) {
    if (!data || size == 0) {
        set_error(error, "empty image data");
        return false;
    }
    if (size > std::size_t(INT_MAX)) {
        set_error(error, "image data too large");
        return false;
    }
    // Only PNG: the game ships nothing else.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        set_error(error, "not a PNG image");
        return false;
    }
    // The header alone tells the size: refuse a huge picture before anything is allocated.
    int w = 0, h = 0;
    if (!read_image_size(data, size, w, h)) {
        set_error(error, "not a readable image");
        return false;
    }
    if (!size_allowed(std::size_t(w), std::size_t(h), error))
        return false;
    PngInput in{data, size, 0, {}};
    std::vector<png_bytep> rows;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        set_error(error, "out of memory");
        return false;
    }
    png_set_read_fn(png, &in, read_png_bytes);
    const bool ok = read_png_guarded(png, info, sink, rows, in.message, error);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

bool decode_image(const std::uint8_t* data, std::size_t size, Image& out, std::string* error) {
    Image image;
    WholeImage sink(image);
    if (!decode_image_into(data, size, sink, error))
        return false;
    out = std::move(image);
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

void append_png_bytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void flush_png_bytes(png_structp) {}

void on_png_write_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// The steps between setjmp and the end of the write. An error jumps out of this frame, so it
// holds nothing that needs destroying.
void write_png(png_structp png, png_infop info, const Image& image, bool with_alpha) {
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 with_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: a 768 x 1024 capture takes a fifth of the time of the best compression
    // (about 15 ms of a core instead of 60 to 80), and its file is only about 2 % larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    if (!with_alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the fourth byte of each pixel is dropped
    const std::size_t stride = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, &image.rgba[std::size_t(y) * stride]);
    png_write_end(png, info);
}

bool write_png_guarded(png_structp png, png_infop info, const Image& image, bool with_alpha) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    write_png(png, info, image, with_alpha);
    return true;
}

} // namespace

// Encoded with libpng straight from the RGBA rows: no copy of the picture is made.
bool encode_png(const Image& image, bool with_alpha, std::vector<std::uint8_t>& out) {
    if (image.empty() || image.width > kMaxImageSide || image.height > kMaxImageSide)
        return false;
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    if (image.rgba.size() != count * 4)
        return false;
    out.clear();
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_write_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, &out, append_png_bytes, flush_png_bytes);
    const bool ok = write_png_guarded(png, info, image, with_alpha);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        out.clear();
    return ok;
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
