// assetgen: writes every image, sound, particle file and the font that the game names.
//
//   assetgen OUTDIR [--only NAME,NAME...] [-j THREADS] [--atlas]
//   assetgen --contact-sheet FILE.png [--only NAME,...]
//   assetgen --screens FILE.png   (the screens put together from their layers, for review)
//   assetgen --web-icons OUTDIR   (the browser build's icons)
//
// Output is the same, byte for byte, on every run.
#include "atlas.h"
#include "composites.h"
#include "manifest.h"
#include "paint.h"
#include "web_icons.h"

#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Returns 2 so that main can pass it straight on, which sets a bad command line apart from a
// failed run, which returns 1.
int usage() {
    std::cerr << "usage: assetgen OUTDIR [--only NAME,...] [-j THREADS] [--atlas]\n"
                 "       assetgen --contact-sheet FILE.png [--only NAME,...]\n";
    return 2;
}

// Empty pieces are dropped and the set removes repeats, so "b,,a,b" gives {a, b}. An empty result
// means the same as no --only at all: select, generate and contact_sheet all take it as
// "everything".
std::set<std::string> split(const std::string& list) {
    std::set<std::string> out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty())
            out.insert(item);
    return out;
}

// Runs job(i) for i in [0, n) on `threads` workers.
template <class F> void parallel(std::size_t n, unsigned threads, F job) {
    // The shared counter hands out each index once, whichever worker asks. With n = 3 and two
    // threads, 0, 1 and 2 become jobs while 3 and 4 each end a worker. Jobs run in no fixed order,
    // so they must not depend on one another.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < n;)
                job(i);
        });
    // The workers hold references to next and job, so all must end before this returns. Callers
    // also rely on it: they read the results without a lock afterwards.
    for (auto& th : pool)
        th.join();
}

// Every unknown name is reported before the caller gives up, and the list still holds the known
// ones, so ok has to be checked before use. The pointers refer to manifest()'s own entries, which
// must outlive the list.
std::vector<const Asset*> select(const std::set<std::string>& only, bool& ok) {
    std::vector<const Asset*> out;
    ok = true;
    for (const auto& name : only)
        if (!find_asset(name)) {
            std::cerr << "assetgen: unknown asset \"" << name << "\"\n";
            ok = false;
        }
    // big images first so that the workers finish together
    for (const auto& a : manifest())
        if (only.empty() || only.count(a.name))
            out.push_back(&a);
    return out;
}

// Writes a surface as 8-bit RGBA PNG (cairo's own writer drops alpha from opaque images).
bool write_png(cairo_surface_t* s, const std::string& path) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in any later call by jumping back to this test, which then takes the
    // cleanup branch. Testing info first matters: it is null when png is, and png_jmpbuf needs a
    // real png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One packed row of four bytes per pixel. Cairo's rows may be padded, so the source is stepped
    // by stride and not by w * 4.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* px =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // ARGB32 pixels are 32-bit words in the machine's byte order with alpha on top, so
            // shifts pick out the channels on any platform.
            std::uint32_t p = px[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Cairo stores colours multiplied by alpha and PNG wants them plain, so they are
            // divided back, with a / 2 added for rounding: a = 128, r = 64 gives (16320 + 64) /
            // 128 = 128. Alpha 0 would divide by zero, and 255 needs no change.
            if (a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* o = &row[static_cast<std::size_t>(x) * 4];
            o[0] = static_cast<unsigned char>(r);
            o[1] = static_cast<unsigned char>(g);
            o[2] = static_cast<unsigned char>(b);
            o[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a write that fails this late counts as a
    // failure too.
    return std::fclose(f) == 0;
}

int generate(const fs::path& out, const std::set<std::string>& only, unsigned threads,
             bool with_atlas) {
    bool ok = true;
    auto list = select(only, ok);
    if (!ok)
        return 1;
    std::error_code ec;
    // This makes `out` as well, being the parent of fonts. Folders that already exist are no
    // error.
    fs::create_directories(out / "fonts", ec);
    if (ec) {
        std::cerr << "assetgen: cannot create " << out << ": " << ec.message() << "\n";
        return 1;
    }
    std::atomic<int> failures{0};
    std::mutex log;
    // The atlas pages are cut from the same renders as the single files.
    const bool atlas = with_atlas && only.empty();
    // One slot per list entry, and each job writes only its own, so no lock is needed. A slot
    // stays null unless the image goes into the atlas.
    std::vector<cairo_surface_t*> kept(list.size(), nullptr);
    parallel(list.size(), threads, [&](std::size_t i) {
        const Asset& a = *list[i];
        std::string path = (out / a.name).string();
        bool done;
        if (a.kind == Kind::image) {
            cairo_surface_t* s = render(a);
            // After the file is written the surface is either kept for the atlas or destroyed at
            // once, which limits how many full renders are in memory.
            done = write_png(s, path);
            if (atlas && in_atlas(a.name))
                kept[i] = s;
            else
                cairo_surface_destroy(s);
        } else {
            done = a.write(path);
        }
        if (!done) {
            // The lock keeps messages from different workers from mixing. A failed asset does not
            // stop the others; it only makes the final result 1.
            std::lock_guard<std::mutex> lock(log);
            std::cerr << "assetgen: failed to write " << path << "\n";
            ++failures;
        }
    });
    if (atlas) {
        std::map<std::string, cairo_surface_t*> by_name;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (kept[i])
                by_name[list[i]->name] = kept[i];
        // The lookup throws for a name that was not kept, so write_atlas may ask only for names
        // that in_atlas accepts. The kept surfaces are freed only after it returns.
        if (!write_atlas(
                out, [&](const std::string& name) { return by_name.at(name); }, write_png, threads))
            ++failures;
        for (cairo_surface_t* s : kept)
            if (s)
                cairo_surface_destroy(s);
    }
    // A run with --only leaves an existing manifest.txt alone, since it writes just some of the
    // assets. Binary mode keeps plain newlines on every platform.
    if (only.empty()) {
        std::ofstream m(out / "manifest.txt", std::ios::binary);
        for (const auto& a : manifest()) {
            // Each line has four tab-separated columns, or six when the asset has a working end.
            m << kind_name(a.kind) << '\t' << a.name << '\t' << a.width << '\t' << a.height;
            // an in-hand tool's working end, from the image's centre (y up)
            if (a.has_working_end)
                m << '\t' << a.end_x << '\t' << a.end_y;
            m << '\n';
        }
        if (!m) {
            std::cerr << "assetgen: failed to write manifest.txt\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// Shrinks to fit the box with the proportions kept, and never enlarges because k stops at 1. A 768
// x 1024 source in a 150 x 150 box gets k = 150 / 1024 and becomes 112 x 150. Very thin images
// keep at least one pixel. The caller owns the result and still owns src.
cairo_surface_t* fit(cairo_surface_t* src, int sw, int sh, int box_w, int box_h) {
    double k = std::min({double(box_w) / sw, double(box_h) / sh, 1.0});
    int w = std::max(1, int(sw * k)), h = std::max(1, int(sh * k));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, src, 0, 0);
    // The filter belongs to the source pattern, so it can be set only once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// Shows where an image is transparent. Squares at the right and bottom are cut to the area: a
// width of 150 takes twelve full squares and one of 6.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 12 < h; ++j)
        for (int i = 0; i * 12 < w; ++i) {
            cairo_rectangle(cr, x + i * 12, y + j * 12, std::min(12.0, w - i * 12),
                            std::min(12.0, h - j * 12));
            double g = (i + j) % 2 ? 0.93 : 0.86;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_fill(cr);
        }
}

void label(cairo_t* cr, const std::string& s, double cx, double y, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Subtracting x_bearing centres the visible ink on cx, not the pen's start. y is the baseline.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, y);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.2);
    cairo_show_text(cr, s.c_str());
}

int contact_sheet(const std::string& file, const std::set<std::string>& only, unsigned threads,
                  bool screens_only) {
    bool ok = true;
    std::vector<const Asset*> images;
    // select runs even when only screens are wanted, so unknown names still end the run.
    for (const Asset* a : select(only, ok))
        if (a->kind == Kind::image && !screens_only)
            images.push_back(a);
    if (!ok)
        return 1;
    const int tile = 150, cell_w = 170, cell_h = 200, cols = 12;
    std::vector<cairo_surface_t*> thumbs(images.size());
    parallel(images.size(), threads, [&](std::size_t i) {
        cairo_surface_t* full = render(*images[i]);
        // Only the thumbnail is kept, so each worker holds one full-size render at a time.
        thumbs[i] = fit(full, images[i]->width, images[i]->height, tile, tile);
        cairo_surface_destroy(full);
    });
    std::vector<Composite> comps = only.empty() ? composites() : std::vector<Composite>{};
    std::vector<cairo_surface_t*> comp_s(comps.size());
    parallel(comps.size(), threads, [&](std::size_t i) {
        cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 768, 1024);
        cairo_t* cr = cairo_create(full);
        comps[i].draw(cr);
        cairo_destroy(cr);
        comp_s[i] = fit(full, 768, 1024, 384, 512);
        cairo_surface_destroy(full);
    });
    int comp_h = comps.empty() ? 0 : 550;
    // Rounds up: 25 images need (25 + 11) / 12 = 3 rows, and none need 0.
    int rows = int((images.size() + cols - 1) / cols);
    int W = cols * cell_w, H = comp_h + rows * cell_h + 10;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (std::size_t i = 0; i < comps.size(); ++i) {
        // Each composite is 384 wide and starts 400 after the last. The sheet is 2040 wide, which
        // has room for five.
        double x = 10 + i * 400.0;
        cairo_set_source_surface(cr, comp_s[i], x, 10);
        cairo_paint(cr);
        label(cr, comps[i].title, x + 192, 540, 16);
        cairo_surface_destroy(comp_s[i]);
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Image 13 lands in column 1 of row 1, at x = 180 and y = comp_h + 205.
        double x = (i % cols) * cell_w + 10, y = comp_h + (i / cols) * cell_h + 5;
        int w = cairo_image_surface_get_width(thumbs[i]),
            h = cairo_image_surface_get_height(thumbs[i]);
        checker(cr, x, y, tile, tile);
        cairo_set_source_surface(cr, thumbs[i], x + (tile - w) / 2.0, y + (tile - h) / 2.0);
        cairo_paint(cr);
        std::string name = images[i]->name;
        if (name.size() > 26)
            name = name.substr(0, 25) + "~";
        label(cr, name, x + tile / 2.0, y + tile + 16, 11);
        // The size shown is the asset's own, not the thumbnail's.
        label(cr, std::to_string(images[i]->width) + " x " + std::to_string(images[i]->height),
              x + tile / 2.0, y + tile + 30, 10);
        cairo_surface_destroy(thumbs[i]);
    }
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!written)
        std::cerr << "assetgen: failed to write " << file << "\n";
    return written ? 0 : 1;
}

// The browser build's icons into `dir`.
int web_icons(const std::string& dir) {
    // Stops at the first icon that fails. `dir` must already exist, as nothing here creates it.
    for (const auto& icon : assetgen::web_icons()) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.side, icon.side);
        cairo_t* cr = cairo_create(s);
        assetgen::draw_web_icon(cr, icon.side);
        cairo_destroy(cr);
        const bool ok = write_png(s, dir + "/" + icon.file);
        cairo_surface_destroy(s);
        if (!ok) {
            std::cerr << "assetgen: failed to write " << dir << "/" << icon.file << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, sheet;
    bool screens_only = false;
    bool with_atlas = false;
    std::set<std::string> only;
    // hardware_concurrency may return 0 when unknown, hence the lower bound of 1. The cap of 4
    // applies to the default only; -j can go higher.
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    // An option that lacks its value matches no branch and ends in usage, as does a second OUTDIR.
    // -j with 0 or a non-number becomes 1. --web-icons acts at once, so arguments after it are not
    // read.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 1 < argc)
            only = split(argv[++i]);
        else if (a == "--atlas")
            with_atlas = true;
        else if (a == "-j" && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--web-icons" && i + 1 < argc)
            return web_icons(argv[++i]);
        else if (a == "--contact-sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (a == "--screens" && i + 1 < argc) {
            sheet = argv[++i];
            screens_only = true;
        } else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else
            return usage();
    }
    // A sheet file takes precedence: an OUTDIR given beside it is ignored.
    if (!sheet.empty())
        return contact_sheet(sheet, only, threads, screens_only);
    if (out.empty())
        return usage();
    return generate(out, only, threads, with_atlas);
}
