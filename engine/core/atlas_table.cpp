#include "atlas_table.h"

#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"

#include "formats/atlas_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace engine {

namespace {

// Enough of a file for its picture's header.
constexpr std::size_t kImageHeaderBytes = 4096;

// Whether nothing at all stands at the file's name yet: a page still on its way (the browser
// build streams an activity's pages in after the first frame). Its decoder checks its header.
bool page_not_arrived(const std::string& file) {
    struct stat st;
    return ::lstat(asset_path(file).c_str(), &st) != 0 && errno == ENOENT;
}

// Whether the file begins as a picture of this size (its header alone is read).
bool page_header_matches(const std::string& file, int width, int height) {
    std::vector<std::uint8_t> head;
    int w = 0, h = 0;
    return read_asset_head(asset_path(file), head, kImageHeaderBytes) &&
           read_image_size(head.data(), head.size(), w, h) && w == width && h == height;
}

} // namespace

bool atlas_page_looks_whole(const AtlasPageEntry& page) {
    std::vector<std::uint8_t> bytes;
    int w = 0, h = 0;
    static const char kEnd[] = "IEND";
    return read_asset_file(asset_path(page.file), bytes, kMaxImageFileBytes) &&
           read_image_size(bytes.data(), bytes.size(), w, h) && w == page.width &&
           h == page.height && bytes.size() >= 12 &&
           std::memcmp(&bytes[bytes.size() - 8], kEnd, 4) == 0;
}

AtlasTable read_atlas_table(int max_side) {
    AtlasTable table;
    std::vector<std::uint8_t> bytes;
    if (!read_asset_file(asset_path(formats::kAtlasTableFile), bytes, kMaxImageFileBytes))
        return table;
    // Only whole lines count: a cut table must not end in a cut number.
    std::string text(bytes.begin(), bytes.end());
    const std::size_t end = text.find_last_of('\n');
    text.erase(end == std::string::npos ? 0 : end + 1);
    std::istringstream in(text);
    std::unordered_map<std::string, std::size_t> page_index;
    std::string text_line;
    while (std::getline(in, text_line)) {
        formats::AtlasLine line;
        if (!formats::parse_atlas_line(text_line, line))
            continue;
        // The page is a file of the asset folder, whatever path the table gives.
        const bool own_line = formats::is_page_line(line);
        const std::string file = untrusted_base_name(line.page);
        if (file.empty() || (own_line && (line.w > formats::kAtlasMaxPageSide ||
                                          line.h > formats::kAtlasMaxPageSide)))
            continue;
        auto [it, added] = page_index.emplace(file, table.pages.size());
        if (added) {
            table.pages.emplace_back();
            table.pages.back().file = file;
        }
        AtlasPageEntry& page = table.pages[it->second];
        const Rect rect{float(line.x), float(line.y), float(line.w), float(line.h)};
        if (own_line) {
            page.width = line.w;
            page.height = line.h;
        } else if (line.name == formats::kAtlasWhite) {
            page.has_white = true;
            page.white = rect;
            continue;
        }
        table.frames[line.name].push_back({it->second, rect, Vec2(float(line.ox), float(line.oy)),
                                           Size(float(line.full_w), float(line.full_h))});
    }
    // Frames must lie on their page; a page without its own line serves nothing.
    auto off_page = [](const Rect& r, const AtlasPageEntry& page) {
        return r.max_x() > float(page.width) || r.max_y() > float(page.height);
    };
    for (AtlasPageEntry& page : table.pages) {
        page.has_white = page.has_white && !off_page(page.white, page);
        if (page.width > max_side || page.height > max_side) {
            log("too large for the GPU: %s (%d x %d, the largest texture is %d)", page.file.c_str(),
                page.width, page.height, max_side);
            page.broken = true;
            page.width = page.height = 0;
            continue;
        }
        // A page whose file does not start as a picture of the table's size serves nothing:
        // the table alone must not make the game set aside room for a page. A page not there
        // yet is held to its table size (at most the largest page), and its decoder checks it.
        if (page.width > 0 && !page_not_arrived(page.file) &&
            !page_header_matches(page.file, page.width, page.height)) {
            log("missing asset: %s", page.file.c_str());
            page.broken = true;
            page.width = page.height = 0;
        }
    }
    std::vector<int> frames_on(table.pages.size(), 0);
    for (auto it = table.frames.begin(); it != table.frames.end();) {
        auto& on = it->second;
        std::erase_if(on,
                      [&](const AtlasFrame& f) { return off_page(f.rect, table.pages[f.page]); });
        for (const AtlasFrame& f : on)
            ++frames_on[f.page];
        it = on.empty() ? table.frames.erase(it) : std::next(it);
    }
    for (std::size_t i = 0; i < table.pages.size(); ++i) {
        AtlasPageEntry& page = table.pages[i];
        const auto own = table.frames.find(page.file);
        page.single = frames_on[i] == 1 && !page.has_white && own != table.frames.end() &&
                      std::any_of(own->second.begin(), own->second.end(),
                                  [&](const AtlasFrame& f) { return f.page == i; });
    }
    return table;
}

} // namespace engine
