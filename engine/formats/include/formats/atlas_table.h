// The atlas table, "atlas.txt": where each picture lies on which page. One line a picture, tab
// separated: NAME, PAGE, X, Y, W, H (the stored pixels on the page) and, for a picture stored
// without its transparent borders, OX, OY, FULL_W, FULL_H (where the stored pixels lie in the
// picture, rows from the top, and the picture's size). A page's own line names the page twice
// and frames it whole; it comes before the page's pictures.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace formats {

inline constexpr char kAtlasTableFile[] = "atlas.txt";
// The largest page side: 4096 is drawn by every GLES 3 device we ship to. A reader skips a
// page's own line beyond it.
inline constexpr int kAtlasMaxPageSide = 4096;
// The small white square on every page, named as a picture: colour layers drawn between
// pictures of a page sample it, so they do not break the page's batch.
inline constexpr char kAtlasWhite[] = "(white)";
inline constexpr int kAtlasWhiteSide = 4;

struct AtlasLine {
    std::string name;
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
    int ox = 0, oy = 0, full_w = 0, full_h = 0;
};

// Whether the line is its page's own: the page named twice, framed from the corner.
inline bool is_page_line(const AtlasLine& line) {
    return line.name == line.page && line.x == 0 && line.y == 0;
}

// The page's own line, with its newline.
inline std::string atlas_page_line(const std::string& page, int width, int height) {
    return page + '\t' + page + "\t0\t0\t" + std::to_string(width) + '\t' + std::to_string(height) +
           '\n';
}

// A picture's line (all ten columns), with its newline.
inline std::string atlas_item_line(const AtlasLine& l) {
    std::string s = l.name + '\t' + l.page;
    for (const int v : {l.x, l.y, l.w, l.h, l.ox, l.oy, l.full_w, l.full_h})
        s += '\t' + std::to_string(v);
    return s + '\n';
}

namespace detail {

// A column's number: decimal digits only, at most six of them.
inline bool parse_column(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6)
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0)
        return false;
    out = int(v);
    return true;
}

} // namespace detail

// Reads one line (without its newline). False when it does not read whole: six or ten columns,
// both names given, every number read, a stored rectangle that is not empty and lies inside
// its picture. Six columns store the whole picture (OX = OY = 0, FULL = W x H).
inline bool parse_atlas_line(const std::string& text, AtlasLine& out) {
    std::string field[11];
    std::istringstream cols(text);
    int n = 0;
    while (n < 11 && std::getline(cols, field[n], '\t'))
        ++n;
    int v[8] = {};
    bool numbers = n == 6 || n == 10;
    for (int i = 2; numbers && i < n; ++i)
        numbers = detail::parse_column(field[i], v[i - 2]);
    AtlasLine l;
    l.name = field[0];
    l.page = field[1];
    l.x = v[0];
    l.y = v[1];
    l.w = v[2];
    l.h = v[3];
    l.ox = n == 10 ? v[4] : 0;
    l.oy = n == 10 ? v[5] : 0;
    l.full_w = n == 10 ? v[6] : l.w;
    l.full_h = n == 10 ? v[7] : l.h;
    if (!numbers || l.name.empty() || l.page.empty() || l.w == 0 || l.h == 0 ||
        l.ox + l.w > l.full_w || l.oy + l.h > l.full_h)
        return false;
    out = std::move(l);
    return true;
}

} // namespace formats
