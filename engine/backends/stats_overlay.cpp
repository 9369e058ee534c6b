#include "stats_overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::stats_overlay {
namespace {

constexpr char kGlyphs[] = "0123456789.DQMS ";
constexpr int kGlyphCount = sizeof(kGlyphs) - 1;
constexpr int kCell = 4; // glyph 3 wide plus a column of spacing
constexpr int kRows = 5;

// Each glyph as five rows of three bits, the top row first.
constexpr unsigned char kBits[kGlyphCount][kRows] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2}, {6, 5, 5, 5, 6},
    {7, 5, 5, 7, 1}, {5, 7, 7, 5, 5}, {7, 4, 7, 1, 7}, {0, 0, 0, 0, 0},
};

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kShadow = 0xB0000000u; // black, mostly opaque

int glyph_index(char c) {
    const char* at = std::strchr(kGlyphs, c);
    return at && *at ? int(at - kGlyphs) : kGlyphCount - 1;
}

void add_rect(std::vector<Vertex>& out, float x, float y, float w, float h, float u0, float u1,
              std::uint32_t rgba) {
    // v = 0 is the top row of the font image.
    out.push_back({x, y, u0, 1.0f, rgba});
    out.push_back({x + w, y, u1, 1.0f, rgba});
    out.push_back({x + w, y + h, u1, 0.0f, rgba});
    out.push_back({x, y + h, u0, 0.0f, rgba});
}

void add_line(std::vector<Vertex>& out, const char* text, float x, float y, float px) {
    const float image_w = float(kGlyphCount * kCell);
    for (const char* c = text; *c; ++c, x += kCell * px) {
        int g = glyph_index(*c);
        float u0 = float(g * kCell) / image_w;
        float u1 = float(g * kCell + kCell) / image_w;
        add_rect(out, x, y, kCell * px, kRows * px, u0, u1, kWhite);
    }
}

} // namespace

Image font_image() {
    Image image;
    image.width = kGlyphCount * kCell;
    image.height = kRows;
    image.rgba.assign(std::size_t(image.width) * image.height * 4, 0);
    for (int g = 0; g < kGlyphCount; ++g)
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!(kBits[g][row] & (4 >> col)))
                    continue;
                std::size_t at = std::size_t(row) * image.width + g * kCell + col;
                std::uint8_t* p = &image.rgba[at * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    // The blank glyph's top-left pixel stays opaque so the shadow box can use it.
    std::uint8_t* solid = &image.rgba[std::size_t(kGlyphCount - 1) * kCell * 4 + 3 * 4];
    solid[0] = solid[1] = solid[2] = solid[3] = 255;
    return image;
}

void build(const FrameStats& stats, double frame_ms, Size pixels, std::vector<Vertex>& out) {
    char lines[3][24];
    std::snprintf(lines[0], sizeof lines[0], "D %d", stats.draw_calls);
    std::snprintf(lines[1], sizeof lines[1], "Q %d", stats.quads);
    std::snprintf(lines[2], sizeof lines[2], "MS %.1f", std::clamp(frame_ms, 0.0, 9999.0));

    const float px = std::max(2.0f, float(int(pixels.height / 256.0f)));
    const float line_h = (kRows + 2) * px;
    const float margin = 2 * px;
    std::size_t longest = 0;
    for (auto& l : lines)
        longest = std::max(longest, std::strlen(l));

    // A dark box behind the text keeps it readable on any screen; it samples the one opaque
    // texel of the blank glyph.
    const float image_w = float(kGlyphCount * kCell);
    const float solid_u = (float((kGlyphCount - 1) * kCell) + 3.5f) / image_w;
    const float box_w = float(longest) * kCell * px + 2 * margin;
    const float box_h = 3 * line_h + margin;
    out.push_back({0, 0, solid_u, 0.1f, kShadow});
    out.push_back({box_w, 0, solid_u, 0.1f, kShadow});
    out.push_back({box_w, box_h, solid_u, 0.1f, kShadow});
    out.push_back({0, box_h, solid_u, 0.1f, kShadow});

    for (int i = 0; i < 3; ++i)
        add_line(out, lines[i], margin, margin + float(2 - i) * line_h, px);
}

} // namespace engine::stats_overlay
