#include "atlas.h"

#include "manifest.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

namespace assetgen {

namespace {

// Which images each screen draws together. "%d" stands for the items 1 to 10; names the
// manifest does not hold are skipped. A small image several screens draw (the settings
// buttons, the panel arrows) is on each of their pages, so no screen breaks its batch for it.
// Images are stored without their transparent borders, so the worn layers (drawn at the size
// of the figure, most of it empty) cost little. The photo view's full-screen backgrounds stay
// single files: one is shown at a time, and on a page they would cost more memory than the
// draw call they save; each is listed as a page of its own instead, so the game can ready the
// next one ahead of the tap that shows it.
struct GroupRule {
    const char* group;
    std::vector<const char*> patterns;
};

// The buttons of the settings panels, the Home button and the video button, added to the
// patterns of a screen that shows them.
std::vector<const char*> with_panel(std::vector<const char*> patterns) {
    for (const char* name : {"Setting-Button.png", "Sound-On.png", "Sound-Off.png", "Rate-Us.png",
                             "More.png", "Home-Button.png", "Menu-Button.png",
                             "main_Share-Button.png", "video_ads_button.png", "Setting_close.png"})
        patterns.push_back(name);
    return patterns;
}

const std::vector<GroupRule>& rules() {
    static const std::vector<GroupRule> kRules = {
        {"menus", with_panel({"main_bg.png", "Velmora.png", "Play-Button.png", "Description.png",
                              "Character-%d.png"})},
        {"chooser", with_panel({"level_Background.png", "Level-%d.png", "Level-Next.png",
                                "Level-Previous.png"})},
        {"spa", with_panel({"spa_I Pad Size.png",
                            "spa_character.png",
                            "Eye White part.png",
                            "Left Eye Balla.png",
                            "Right Eye Ball.png",
                            "Lips.png",
                            "Face-Dirty-Mask.png",
                            "Left Eye Dark part.png",
                            "Right Eye Dark Part.png",
                            "Pimple.png",
                            "Pimple-Dots'.png",
                            "Hair-1_Left-Eye-Brow'.png",
                            "Hair-1_Right-Wyw-Brow.png",
                            "Hair-2_Left-Eye-Brow.png",
                            "Hair-2_Right-Eye-Brow.png",
                            "Hair-3_Right-Eye-Brow.png",
                            "hair-3_Left-Eye-Brow.png",
                            "Face Mask.png",
                            "Cream 2 Face mask.png",
                            "Towel.png",
                            "Towel Use.png",
                            "LEft Cuce Use.png",
                            "Right Cuce Use.png",
                            "Penal.png",
                            "down_panal_back_button.png",
                            "down_panal_next_button.png",
                            "Face Mask Cream .png",
                            "Cream 2.png",
                            "Applier.png",
                            "Cream Applier.png",
                            "Cream 2 Applier.png",
                            "Shower.png",
                            "Water_Drop.png",
                            "Towle penal.png",
                            "Plate.png",
                            "Cuce 1 Plate.png",
                            "Cuce 2 Plate.png",
                            "Pimple Remover Penal.png",
                            "Pimple Remover_Use.png",
                            "Pimple Dot remover.png",
                            "Twizzer.png",
                            "Twizzer_use.png",
                            "Eye Dark Part Remover.png",
                            "Face Lotion Penal.png",
                            "Stemer.png",
                            "1471709227_Star Red.png"})},
        {"makeup", with_panel({"makeup_I-Pad-Size.png",      "makeup_Character.png",
                               "Eye-White-Part.png",         "Eye-Ball.png",
                               "Lence %d_Use.png",           "Eye Lash %d_Use.png",
                               "Eye Shadow %d_Use.png",      "Lips %d_Use.png",
                               "Blusher %d_Use.png",         "Earing %d_Use.png",
                               "Neckless %d_Use.png",        "makeupHair %d_Use.png",
                               "Bottom-Penall.png",          "Lence-Tool-Penal.png",
                               "Comb-Tool-penal.png",        "Eye-Lash-Tool-Penal.png",
                               "Eye-Shadow-Tool.png",        "Lipstick-Penal.png",
                               "Blusher-Tool-Penal.png",     "Earing-Tool-Penal.png",
                               "Neckless-Tool-Penal.png",    "Side-Penal.png",
                               "dress_up_back_button.png",   "dress_up_next_button.png",
                               "down_panal_back_button.png", "down_panal_next_button.png",
                               "Lence %d_Penal.png",         "Hair %d_Penal.png",
                               "Eye Lash %d_Penal.png",      "Eye Shadow %d_Penal.png",
                               "Lip %d_Penal.png",           "Blusher %d_Penal.png",
                               "Earing %d_Penal.png",        "neckless_panel_%d.png"})},
        // The photo view wears the dress-up layers, so its buttons join these pages too.
        {"dressup", with_panel({"Dress_I Pad Size.png",     "dress_Character.png",
                                "dress_Eye-White-Part.png", "Left-Eye-Ball.png",
                                "Right-Eye-Ball.png",       "Eye-Lash-1_Use.png",
                                "Eye-Shadow-8_Use.png",     "Lips-1_Use.png",
                                "Blusher-1_Use.png",        "Shoe %d_use.png",
                                "Dress %d_Use.png",         "Braclate %d_Use.png",
                                "Neckless-%d_Use.png",      "Hair-%d_Use.png",
                                "Earing-%d_Use.png",        "Next.png",
                                "Hair Button.png",          "Earing Button.png",
                                "Neckless button.png",      "Dress button.png",
                                "Braclate Button.png",      "Shoe_Buttoon.png",
                                "Side-Penal.png",           "dress_up_back_button.png",
                                "dress_up_next_button.png", "Hair %d_Penal.png",
                                "Earing %d_Penal.png",      "neckless_panel_%d.png",
                                "Dress %d_Penal.png",       "Braclate %d_Penal.png",
                                "Shoe_panel_%d.png",        "Camera-Button.png",
                                "Bg-Change-Button.png",     "FaceBook_sharing.png",
                                "Twitter_sharing.png",      "black_bg.png"})},
        {"photo",
         with_panel({"IPhone_6S_Rose_Gold.png", "Camera-Button.png", "Bg-Change-Button.png",
                     "FaceBook_sharing.png", "Twitter_sharing.png", "black_bg.png"})},
        {"particles",
         {"particle_drop.png", "particle_heart.png", "particle_puff.png", "particle_ring.png",
          "particle_sparkle.png", "particle_star.png"}},
    };
    return kRules;
}

// Single files listed as pages of their own (one picture a page, no white square).
constexpr const char* kOwnPages[] = {"Background-%d.png"};

std::vector<std::string> expand(const char* pattern) {
    std::vector<std::string> out;
    if (!std::strstr(pattern, "%d")) {
        out.emplace_back(pattern);
        return out;
    }
    for (int n = 1; n <= 10; ++n) {
        char buf[128];
        std::snprintf(buf, sizeof buf, pattern, n);
        out.emplace_back(buf);
    }
    return out;
}

// Packs `items` (tallest first) onto one page `width` wide, each at the lowest place its
// padded box fits on the skyline (the top edge of what is placed so far), leftmost on ties.
// Empty when they do not fit under kAtlasMaxSide.
std::vector<AtlasPage> skyline(const std::string& group, std::vector<AtlasItem> items, int width) {
    std::stable_sort(items.begin(), items.end(), [](const AtlasItem& a, const AtlasItem& b) {
        return a.h != b.h ? a.h > b.h : a.w > b.w;
    });
    struct Span {
        int x, y, w;
    };
    std::vector<Span> sky{{0, 0, width}};
    AtlasPage page;
    page.file = "atlas-" + group + "-1.png";
    page.width = width;
    for (AtlasItem item : items) {
        const int cw = item.w + 2 * kAtlasPadding, ch = item.h + 2 * kAtlasPadding;
        int best = -1, best_x = 0, best_top = 0;
        for (std::size_t i = 0; i < sky.size(); ++i) {
            const int x = sky[i].x;
            if (x + cw > width)
                break;
            int y = 0;
            for (std::size_t j = i; j < sky.size() && sky[j].x < x + cw; ++j)
                y = std::max(y, sky[j].y);
            if (best < 0 || y + ch < best_top) {
                best = int(i);
                best_x = x;
                best_top = y + ch;
            }
        }
        if (best < 0 || best_top > kAtlasMaxSide)
            return {};
        item.x = best_x + kAtlasPadding;
        item.y = best_top - ch + kAtlasPadding;
        page.items.push_back(item);
        page.height = std::max(page.height, best_top);
        // The new span covers [x, x + cw); spans under it shrink or go.
        std::vector<Span> next;
        for (const Span& s : sky) {
            const int end = s.x + s.w;
            if (end <= best_x || s.x >= best_x + cw) {
                next.push_back(s);
                continue;
            }
            if (s.x < best_x)
                next.push_back({s.x, s.y, best_x - s.x});
            if (s.x <= best_x)
                next.push_back({best_x, best_top, cw});
            if (end > best_x + cw)
                next.push_back({best_x + cw, s.y, end - best_x - cw});
        }
        // Neighbours at one height merge, so wide items find room.
        sky.clear();
        for (const Span& s : next)
            if (!sky.empty() && sky.back().y == s.y)
                sky.back().w += s.w;
            else
                sky.push_back(s);
    }
    return {page};
}

// Copies the item's part of the premultiplied image onto the page and repeats its edge pixels
// into the padding. A null image is the white square.
void blit(cairo_surface_t* page, cairo_surface_t* image, const AtlasItem& item) {
    const int ps = cairo_image_surface_get_stride(page);
    unsigned char* pd = cairo_image_surface_get_data(page);
    const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
    const int is = image ? cairo_image_surface_get_stride(image) : 0;
    const unsigned char* id = image ? cairo_image_surface_get_data(image) : nullptr;
    for (int dy = -kAtlasPadding; dy < item.h + kAtlasPadding; ++dy) {
        const int py = item.y + dy;
        if (py < 0 || py >= ph)
            continue;
        const int sy = item.oy + std::clamp(dy, 0, item.h - 1);
        auto* dst = reinterpret_cast<std::uint32_t*>(pd + std::ptrdiff_t(py) * ps);
        const auto* src =
            id ? reinterpret_cast<const std::uint32_t*>(id + std::ptrdiff_t(sy) * is) : nullptr;
        for (int dx = -kAtlasPadding; dx < item.w + kAtlasPadding; ++dx) {
            const int px = item.x + dx;
            if (px >= 0 && px < pw)
                dst[px] = src ? src[item.ox + std::clamp(dx, 0, item.w - 1)] : 0xffffffffu;
        }
    }
}

} // namespace

const std::vector<AtlasGroup>& atlas_groups() {
    static const std::vector<AtlasGroup> kGroups = [] {
        std::vector<AtlasGroup> groups;
        for (const GroupRule& rule : rules()) {
            AtlasGroup g{rule.group, {}};
            std::set<std::string> taken;
            for (const char* pattern : rule.patterns)
                for (std::string& name : expand(pattern)) {
                    const Asset* a = find_asset(name);
                    if (a && a->kind == Kind::image && taken.insert(name).second)
                        g.images.push_back(std::move(name));
                }
            groups.push_back(std::move(g));
        }
        return groups;
    }();
    return kGroups;
}

AtlasItem trimmed(const std::string& name, cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0)
        return {name, 0, 0, 1, 1, 0, 0, w, h};
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1);
    y1 = std::min(h - 1, y1 + 1);
    return {name, 0, 0, x1 - x0 + 1, y1 - y0 + 1, x0, y0, w, h};
}

bool in_atlas(const std::string& name) {
    for (const AtlasGroup& g : atlas_groups())
        if (std::find(g.images.begin(), g.images.end(), name) != g.images.end())
            return true;
    for (const char* pattern : kOwnPages) {
        const std::vector<std::string> names = expand(pattern);
        if (std::find(names.begin(), names.end(), name) != names.end())
            return true;
    }
    return false;
}

std::vector<AtlasPage> pack_group(const std::string& group, const std::vector<AtlasItem>& sizes) {
    // The page width that holds the group in the least area.
    std::vector<AtlasPage> best;
    for (int width = 512; width <= kAtlasMaxSide; width += 128) {
        std::vector<AtlasPage> pages = skyline(group, sizes, width);
        if (pages.empty())
            continue;
        if (best.empty() || std::int64_t(pages[0].width) * pages[0].height <
                                std::int64_t(best[0].width) * best[0].height)
            best = std::move(pages);
    }
    return best;
}

bool write_atlas(const std::filesystem::path& out,
                 const std::function<cairo_surface_t*(const std::string&)>& surface,
                 const std::function<bool(cairo_surface_t*, const std::string&)>& write_png,
                 unsigned threads) {
    // Pages of an earlier run would linger beside the new table.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("atlas-", 0) == 0 && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ec);
    }

    std::vector<AtlasPage> pages;
    for (const AtlasGroup& g : atlas_groups()) {
        std::vector<AtlasItem> sizes;
        for (const std::string& name : g.images)
            sizes.push_back(trimmed(name, surface(name)));
        if (sizes.empty())
            continue;
        sizes.push_back({formats::kAtlasWhite, 0, 0, formats::kAtlasWhiteSide,
                         formats::kAtlasWhiteSide, 0, 0, formats::kAtlasWhiteSide,
                         formats::kAtlasWhiteSide});
        // One page a group: a screen's pictures then share one texture, the white square is
        // on it, and asking for any of its names readies the whole screen.
        std::vector<AtlasPage> packed = pack_group(g.name, sizes);
        if (packed.empty()) {
            std::cerr << "assetgen: atlas group " << g.name << " does not fit on one page\n";
            return false;
        }
        pages.insert(pages.end(), packed.begin(), packed.end());
    }

    std::atomic<bool> ok{true};
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < pages.size();) {
                const AtlasPage& p = pages[i];
                cairo_surface_t* page =
                    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
                cairo_surface_flush(page);
                for (const AtlasItem& item : p.items)
                    blit(page, item.name == formats::kAtlasWhite ? nullptr : surface(item.name),
                         item);
                cairo_surface_mark_dirty(page);
                if (!write_png(page, (out / p.file).string()))
                    ok = false;
                cairo_surface_destroy(page);
            }
        });
    for (auto& th : pool)
        th.join();

    // A page names itself first, framed whole, so a reader learns its size from the table.
    // Each image: its page, where its stored pixels lie there, and where they lie in the image
    // and the image's size.
    std::ofstream table(out / formats::kAtlasTableFile, std::ios::binary);
    for (const AtlasPage& p : pages) {
        table << formats::atlas_page_line(p.file, p.width, p.height);
        for (const AtlasItem& item : p.items)
            table << formats::atlas_item_line({item.name, p.file, item.x, item.y, item.w, item.h,
                                               item.ox, item.oy, item.full_w, item.full_h});
    }
    for (const char* pattern : kOwnPages)
        for (const std::string& name : expand(pattern)) {
            const Asset* a = find_asset(name);
            if (!a || a->kind != Kind::image)
                continue;
            cairo_surface_t* image = surface(name);
            table << formats::atlas_page_line(name, cairo_image_surface_get_width(image),
                                              cairo_image_surface_get_height(image));
        }
    if (!table) {
        std::cerr << "assetgen: failed to write " << formats::kAtlasTableFile << "\n";
        ok = false;
    }
    return ok;
}

} // namespace assetgen
