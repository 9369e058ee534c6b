/*
 * Turns UTF-8 text into a white RGBA image on the CPU with stb_truetype, coverage going into
 * alpha. A render call rounds and clamps the point size, fetches the parsed font from a per-path
 * cache, decodes the text to code points and splits it at newlines. It then walks the pen twice,
 * first to measure the image and then to draw glyphs into a one-byte coverage buffer. Both walks
 * must add the same advances and kerning, or glyphs would fall outside the measured width.
 */
#include "stb_text.h"

#include "engine/files.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 512;
constexpr std::size_t kMaxFontBytes = 32u << 20;

// stb_truetype keeps a pointer into the font data instead of copying it, so bytes must stay
// unchanged for as long as info is used.
struct Font {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<int> code_points(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and the mask below keeps its
        // payload bits. For C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6 | 29 gives E9 (233). A
        // sequence cut off by the end of the text fails the length test before any read past it.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        int cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(ok ? cp : c);
        // After a malformed sequence only the lead byte is consumed, so the bytes behind it are
        // decoded afresh.
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

class StbText final : public TextRasterizer {
public:
    bool render(const std::string& font_path, float point_size, const std::string& text,
                Image& out) override;

private:
    const Font* font(const std::string& path);
    // Null entries remember files that could not be read: they are not looked for again.
    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

// One entry serves every point size, since the scale is worked out per render. Entries are never
// erased, so the returned pointer lasts as long as this object.
const Font* StbText::font(const std::string& path) {
    auto it = fonts_.find(path);
    if (it != fonts_.end())
        return it->second.get();
    auto f = std::make_unique<Font>();
    const bool ok = read_file(path, f->bytes, kMaxFontBytes) && !f->bytes.empty() &&
                    stbtt_InitFont(&f->info, f->bytes.data(),
                                   stbtt_GetFontOffsetForIndex(f->bytes.data(), 0)) != 0;
    if (!ok)
        f.reset();
    return fonts_.emplace(path, std::move(f)).first->second.get();
}

bool StbText::render(const std::string& font_path, float point_size, const std::string& text,
                     Image& out) {
    int points = std::isfinite(point_size) ? int(std::lround(point_size)) : kMinPoints;
    points = std::clamp(points, kMinPoints, kMaxPoints);
    const Font* f = font(font_path);
    if (!f)
        return false;
    const stbtt_fontinfo* info = &f->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, float(points));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // Descent is normally negative, so subtracting its floor adds rows. With scale 1/64, ascent
    // 1000, descent -250 and gap 100, top is 16, line_height 20 and line_skip 22.
    const int top = int(std::ceil(float(ascent) * scale));
    const int line_height = top - int(std::floor(float(descent) * scale));
    const int line_skip = line_height + int(std::lround(float(gap) * scale));

    // Lines and their widths first, then the pixels.
    std::vector<std::vector<int>> lines(1);
    for (int cp : code_points(text)) {
        if (cp == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    std::vector<int> widths;
    int width = 0;
    for (const std::vector<int>& line : lines) {
        float x = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(info, line[i], &advance, &bearing);
            x += float(advance) * scale;
            if (i + 1 < line.size())
                x += float(stbtt_GetCodepointKernAdvance(info, line[i], line[i + 1])) * scale;
        }
        widths.push_back(int(std::ceil(x)));
        width = std::max(width, widths.back());
    }
    out = Image{};
    // An empty label is as tall as a line, with no pixels (as SDL_ttf gives it).
    if (text.empty()) {
        out.height = line_height;
        return true;
    }
    // The last line gets no gap below it: with the numbers above, three lines take 20 + 2 * 22 =
    // 64 rows.
    const int height = line_height + line_skip * int(lines.size() - 1);
    // Text of newlines alone has zero width and succeeds with a height but no pixels; a side over
    // kMaxImageSide fails and leaves out empty.
    if (width <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return width == 0 ? (out.height = height, true) : false;

    std::vector<std::uint8_t> coverage(std::size_t(width) * height, 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<int>& line = lines[l];
        const int baseline = top + line_skip * int(l);
        float x = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(info, line[i], &advance, &bearing);
            // The fraction of the pen position goes into rasterizing and the whole part into ox:
            // at x = 10.25 the glyph is drawn shifted by 0.25 and placed from column 10.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(info, line[i], scale, scale, shift, 0, &x0, &y0,
                                                &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<std::uint8_t> glyph(std::size_t(gw) * gh);
                stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale,
                                                  shift, 0, line[i]);
                const int ox = int(std::floor(x)) + x0, oy = baseline + y0;
                for (int gy = 0; gy < gh; ++gy)
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx, py = oy + gy;
                        // A glyph may reach beyond its advance or the line's height; those pixels
                        // are cut off.
                        if (px < 0 || py < 0 || px >= width || py >= height)
                            continue;
                        std::uint8_t& c = coverage[std::size_t(py) * width + px];
                        // Neighbouring glyph boxes can overlap, so the larger coverage wins and an
                        // empty corner does not erase ink already drawn.
                        c = std::max(c, glyph[std::size_t(gy) * gw + gx]);
                    }
            }
            x += float(advance) * scale;
            if (i + 1 < line.size())
                x += float(stbtt_GetCodepointKernAdvance(info, line[i], line[i + 1])) * scale;
        }
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        out.rgba[i * 4 + 0] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
        out.rgba[i * 4 + 3] = coverage[i];
    }
    return true;
}

} // namespace

std::unique_ptr<TextRasterizer> make_stb_text() {
    return std::make_unique<StbText>();
}

} // namespace engine
