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
// The full-screen pictures of the photo view and the makeup table's hair layers (720 x 1040
// each, one worn at a time) stay single files: on a page they would cost far more memory than
// the draw call they save.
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
        {"menus",
         with_panel({"main_bg.png", "Velmora.png", "Play-Button.png", "Description.png",
                     "Character-%d.png"})},
        {"chooser",
         with_panel({"level_Background.png", "Level-%d.png", "Level-Next.png",
                     "Level-Previous.png"})},
        {"spa",
         with_panel({"spa_I Pad Size.png", "spa_character.png", "Eye White part.png",
                     "Left Eye Balla.png", "Right Eye Ball.png", "Lips.png",
                     "Face-Dirty-Mask.png", "Left Eye Dark part.png", "Right Eye Dark Part.png",
                     "Pimple.png", "Pimple-Dots'.png", "Hair-1_Left-Eye-Brow'.png",
                     "Hair-1_Right-Wyw-Brow.png", "Hair-2_Left-Eye-Brow.png",
                     "Hair-2_Right-Eye-Brow.png", "Hair-3_Right-Eye-Brow.png",
                     "hair-3_Left-Eye-Brow.png", "Face Mask.png", "Cream 2 Face mask.png",
                     "Towel.png", "Towel Use.png", "LEft Cuce Use.png", "Right Cuce Use.png",
                     "Penal.png", "down_panal_back_button.png", "down_panal_next_button.png",
                     "Face Mask Cream .png", "Cream 2.png", "Applier.png", "Cream Applier.png",
                     "Cream 2 Applier.png", "Shower.png", "Water_Drop.png", "Towle penal.png",
                     "Plate.png", "Cuce 1 Plate.png", "Cuce 2 Plate.png",
                     "Pimple Remover Penal.png", "Pimple Remover_Use.png",
                     "Pimple Dot remover.png", "Twizzer.png", "Twizzer_use.png",
                     "Eye Dark Part Remover.png", "Face Lotion Penal.png", "Stemer.png",
                     "1471709227_Star Red.png"})},
        {"makeup",
         with_panel({"makeup_I-Pad-Size.png", "makeup_Character.png", "Eye-White-Part.png",
                     "Eye-Ball.png", "Lence %d_Use.png", "Eye Lash %d_Use.png",
                     "Eye Shadow %d_Use.png", "Lips %d_Use.png", "Blusher %d_Use.png",
                     "Earing %d_Use.png", "Neckless %d_Use.png", "Bottom-Penall.png",
                     "Lence-Tool-Penal.png", "Comb-Tool-penal.png", "Eye-Lash-Tool-Penal.png",
                     "Eye-Shadow-Tool.png", "Lipstick-Penal.png", "Blusher-Tool-Penal.png",
                     "Earing-Tool-Penal.png", "Neckless-Tool-Penal.png", "Side-Penal.png",
                     "dress_up_back_button.png", "dress_up_next_button.png",
                     "down_panal_back_button.png", "down_panal_next_button.png",
                     "Lence %d_Penal.png", "Hair %d_Penal.png", "Eye Lash %d_Penal.png",
                     "Eye Shadow %d_Penal.png", "Lip %d_Penal.png", "Blusher %d_Penal.png",
                     "Earing %d_Penal.png", "neckless_panel_%d.png"})},
        // The photo view wears the dress-up layers, so its buttons join these pages too.
        {"dressup",
         with_panel({"Dress_I Pad Size.png", "dress_Character.png", "dress_Eye-White-Part.png",
                     "Left-Eye-Ball.png", "Right-Eye-Ball.png", "Eye-Lash-1_Use.png",
                     "Eye-Shadow-8_Use.png", "Lips-1_Use.png", "Blusher-1_Use.png",
                     "Shoe %d_use.png", "Dress %d_Use.png", "Braclate %d_Use.png",
                     "Neckless-%d_Use.png", "Hair-%d_Use.png", "Earing-%d_Use.png", "Next.png",
                     "Hair Button.png", "Earing Button.png", "Neckless button.png",
                     "Dress button.png", "Braclate Button.png", "Shoe_Buttoon.png",
                     "Side-Penal.png", "dress_up_back_button.png", "dress_up_next_button.png",
                     "Hair %d_Penal.png", "Earing %d_Penal.png", "neckless_panel_%d.png",
                     "Dress %d_Penal.png", "Braclate %d_Penal.png", "Shoe_panel_%d.png",
                     "Camera-Button.png", "Bg-Change-Button.png", "FaceBook_sharing.png",
                     "Twitter_sharing.png", "black_bg.png"})},
        {"photo",
         with_panel({"IPhone_6S_Rose_Gold.png", "Camera-Button.png", "Bg-Change-Button.png",
                     "FaceBook_sharing.png", "Twitter_sharing.png", "black_bg.png"})},
        {"particles",
         {"particle_drop.png", "particle_heart.png", "particle_puff.png", "particle_ring.png",
          "particle_sparkle.png", "particle_star.png"}},
    };
    return kRules;
}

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

// One shelf packing of `items` (tallest first) into pages `width` wide.
std::vector<AtlasPage> shelves(const std::string& group, std::vector<AtlasItem> items, int width) {
    std::stable_sort(items.begin(), items.end(), [](const AtlasItem& a, const AtlasItem& b) {
        return a.h != b.h ? a.h > b.h : a.w > b.w;
    });
    std::vector<AtlasPage> pages;
    int x = 0, y = 0, shelf = 0;
    for (AtlasItem item : items) {
        const int cw = item.w + 2 * kAtlasPadding, ch = item.h + 2 * kAtlasPadding;
        if (cw > width || ch > kAtlasMaxSide)
            return {};
        if (pages.empty() || x + cw > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (pages.empty() || y + ch > kAtlasMaxSide) {
            pages.push_back({});
            x = y = shelf = 0;
        }
        item.x = x + kAtlasPadding;
        item.y = y + kAtlasPadding;
        pages.back().items.push_back(item);
        pages.back().width = width;
        pages.back().height = std::max(pages.back().height, y + ch);
        x += cw;
        shelf = std::max(shelf, ch);
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i].file = "atlas-" + group + "-" + std::to_string(i + 1) + ".png";
    return pages;
}

// Copies the premultiplied image onto the page and repeats its edge pixels into the padding.
void blit(cairo_surface_t* page, cairo_surface_t* image, const AtlasItem& item) {
    const int ps = cairo_image_surface_get_stride(page);
    const int is = cairo_image_surface_get_stride(image);
    unsigned char* pd = cairo_image_surface_get_data(page);
    const unsigned char* id = cairo_image_surface_get_data(image);
    const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
    for (int dy = -kAtlasPadding; dy < item.h + kAtlasPadding; ++dy) {
        const int py = item.y + dy;
        if (py < 0 || py >= ph)
            continue;
        const int sy = std::clamp(dy, 0, item.h - 1);
        auto* dst = reinterpret_cast<std::uint32_t*>(pd + std::ptrdiff_t(py) * ps);
        const auto* src = reinterpret_cast<const std::uint32_t*>(id + std::ptrdiff_t(sy) * is);
        for (int dx = -kAtlasPadding; dx < item.w + kAtlasPadding; ++dx) {
            const int px = item.x + dx;
            if (px >= 0 && px < pw)
                dst[px] = src[std::clamp(dx, 0, item.w - 1)];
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

bool in_atlas(const std::string& name) {
    for (const AtlasGroup& g : atlas_groups())
        if (std::find(g.images.begin(), g.images.end(), name) != g.images.end())
            return true;
    return false;
}

std::vector<AtlasPage> pack_group(const std::string& group, const std::vector<AtlasItem>& sizes) {
    // The page width that holds the group on one page in the least area; else several pages
    // of the widest kind.
    std::vector<AtlasPage> best;
    for (int width = 512; width <= kAtlasMaxSide; width += 256) {
        std::vector<AtlasPage> pages = shelves(group, sizes, width);
        if (pages.size() != 1)
            continue;
        if (best.empty() || std::int64_t(pages[0].width) * pages[0].height <
                                std::int64_t(best[0].width) * best[0].height)
            best = std::move(pages);
    }
    return best.empty() ? shelves(group, sizes, kAtlasMaxSide) : best;
}

bool write_atlas(const std::filesystem::path& out,
                 const std::function<cairo_surface_t*(const std::string&)>& surface,
                 const std::function<bool(cairo_surface_t*, const std::string&)>& write_png,
                 unsigned threads) {
    std::vector<AtlasPage> pages;
    for (const AtlasGroup& g : atlas_groups()) {
        std::vector<AtlasItem> sizes;
        for (const std::string& name : g.images) {
            const Asset* a = find_asset(name);
            sizes.push_back({name, 0, 0, a->width, a->height});
        }
        if (sizes.empty())
            continue;
        std::vector<AtlasPage> packed = pack_group(g.name, sizes);
        if (packed.empty()) {
            std::cerr << "assetgen: atlas group " << g.name << " does not fit its pages\n";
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
                    blit(page, surface(item.name), item);
                cairo_surface_mark_dirty(page);
                if (!write_png(page, (out / p.file).string()))
                    ok = false;
                cairo_surface_destroy(page);
            }
        });
    for (auto& th : pool)
        th.join();

    // A page names itself first, framed whole, so a reader learns its size from the table.
    std::ofstream table(out / "atlas.txt", std::ios::binary);
    for (const AtlasPage& p : pages) {
        table << p.file << '\t' << p.file << "\t0\t0\t" << p.width << '\t' << p.height << '\n';
        for (const AtlasItem& item : p.items)
            table << item.name << '\t' << p.file << '\t' << item.x << '\t' << item.y << '\t'
                  << item.w << '\t' << item.h << '\n';
    }
    if (!table) {
        std::cerr << "assetgen: failed to write atlas.txt\n";
        ok = false;
    }
    return ok;
}

} // namespace assetgen
