#include "engine/texture.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace engine {

Texture::~Texture() {
    if (owner && handle != 0)
        owner->destroy_texture(handle);
}

namespace {

constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderCell = 8;

Image checkerboard() {
    Image image;
    image.width = kPlaceholderSide;
    image.height = kPlaceholderSide;
    image.rgba.resize(std::size_t(kPlaceholderSide) * kPlaceholderSide * 4);
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            const bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            std::uint8_t* p = &image.rgba[(std::size_t(y) * kPlaceholderSide + x) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return image;
}

// Hands the picture to the renderer. A renderer that keeps no pixels gets the size alone,
// so headless runs do not copy every image a second time.
std::shared_ptr<Texture> upload(const std::string& name, const Image& image) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = image.width;
    texture->height = image.height;
    texture->page_width = image.width;
    texture->page_height = image.height;
    if (image.empty())
        return texture;
    Renderer& renderer = Director::instance().renderer();
    if (renderer.needs_pixels()) {
        // Pixels that do not match the size would be read past their end by the upload.
        if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            return texture;
        texture->handle = renderer.create_texture(image);
    } else {
        Image size_only;
        size_only.width = image.width;
        size_only.height = image.height;
        texture->handle = renderer.create_texture(size_only);
    }
    texture->owner = &renderer;
    return texture;
}

} // namespace

// The atlas table of one asset folder, its pages, the loader thread that decodes prefetched
// pages and the upload of a prefetched page in bands.
struct TextureCache::Atlas {
    struct Frame {
        std::size_t page = 0;
        Rect rect;   // the stored pixels on the page
        Vec2 offset; // where they lie in the picture
        Size full;   // the picture's size
    };
    enum class Load { idle, decoding, ready };
    struct Page {
        std::string file;
        int width = 0, height = 0;
        bool has_white = false;
        Rect white;
        std::weak_ptr<Texture> texture; // game thread only: the page while on the GPU
        bool broken = false;            // game thread only: missing or damaged, logged
        // The rest under `mutex`.
        bool wanted = false; // prefetched: the loader decodes it
        bool failed = false; // the loader could not decode it
        Load load = Load::idle;
        Image image;
        std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
    };
    // A prefetched page going up a band of rows a frame (game thread).
    struct Upload {
        std::size_t page = 0;
        std::shared_ptr<Texture> sheet;
        Image image;
        int next_row = 0;
    };

    std::string dir;
    std::string base; // the asset folder as a path prefix
    std::unordered_map<std::string, std::vector<Frame>> frames;
    std::vector<Page> pages; // fixed once the loader runs
    std::size_t current = 0; // the page of the screen being built

    // Game thread only.
    std::vector<std::shared_ptr<Texture>> kept; // every page on the GPU, most recent first
    std::vector<std::size_t> waiting;           // prefetched pages not yet uploaded, in order
    std::optional<Upload> upload;
    std::size_t kept_bytes = kKeptBytes;
    // The page last prefetched, until a picture is taken from it: it is kept whatever the
    // budget, or it could go before the screen it was readied for asks for it.
    std::optional<std::size_t> expected;

    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::thread loader;

    ~Atlas() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        if (loader.joinable())
            loader.join();
    }

    // Reads through `base`, not the asset folder setting, which only the game thread may touch.
    bool decode_page(const Page& page, Image& out) const {
        std::vector<std::uint8_t> bytes;
        const bool ok = page.width > 0 && page.height > 0 &&
                        read_file(base + page.file, bytes, kMaxImageFileBytes) &&
                        decode_image(bytes.data(), bytes.size(), out) &&
                        out.width == page.width && out.height == page.height;
#ifdef __GLIBC__
        // The decoder's scratch buffers are as large as the page: hand them back to the
        // system now, or they stay in the process for good.
        malloc_trim(0);
#endif
        return ok;
    }

    // The loader: decodes the prefetched pages, one at a time, in the order asked.
    void load_ahead() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            Page* page = nullptr;
            changed.wait(lock, [&] {
                if (stop)
                    return true;
                for (Page& p : pages)
                    if (p.wanted && p.load == Load::idle)
                        return (page = &p) != nullptr;
                return false;
            });
            if (stop)
                return;
            page->wanted = false;
            page->load = Load::decoding;
            lock.unlock();
            Image image;
            const bool ok = decode_page(*page, image);
            lock.lock();
            page->failed = !ok;
            page->image = ok ? std::move(image) : Image();
            page->load = Load::ready;
            changed.notify_all();
        }
    }

    void want(std::size_t index) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            Page& page = pages[index];
            if (page.load != Load::idle)
                return;
            page.wanted = true;
        }
        if (!loader.joinable())
            loader = std::thread([this] { load_ahead(); });
        changed.notify_all();
    }

    // The page's pixels: from the loader when it has them or is busy with them, else decoded
    // here. False when they cannot be had.
    bool take(Page& page, Image& out) {
        std::unique_lock<std::mutex> lock(mutex);
        page.wanted = false;
        if (page.load == Load::idle) {
            page.load = Load::decoding;
            lock.unlock();
            const bool ok = decode_page(page, out);
            lock.lock();
            page.load = Load::idle;
            return ok;
        }
        changed.wait(lock, [&] { return page.load == Load::ready; });
        const bool ok = !page.failed;
        out = std::move(page.image);
        page.image = Image();
        page.load = Load::idle;
        return ok;
    }

    // Takes the page's pixels if the loader has them ready, without waiting.
    bool take_if_ready(Page& page, Image& out, bool& ok) {
        std::lock_guard<std::mutex> lock(mutex);
        if (page.load != Load::ready)
            return false;
        ok = !page.failed;
        out = std::move(page.image);
        page.image = Image();
        page.load = Load::idle;
        return true;
    }

    // Marks the page most recently used.
    void touch(const std::shared_ptr<Texture>& sheet) {
        auto it = std::find(kept.begin(), kept.end(), sheet);
        if (it != kept.end())
            kept.erase(it);
        kept.insert(kept.begin(), sheet);
    }

    // Lets go of the least recently used pages no picture uses, beyond `kept_bytes`.
    void evict() {
        const std::shared_ptr<Texture> awaited =
            expected ? pages[*expected].texture.lock() : nullptr;
        std::size_t unused = 0;
        for (auto it = kept.begin(); it != kept.end();) {
            const std::size_t bytes = std::size_t((*it)->width) * std::size_t((*it)->height) * 4;
            // A picture on it holds it too, or its screen is on the way.
            if (it->use_count() > 1 || *it == awaited) {
                ++it;
                continue;
            }
            if (unused + bytes > kept_bytes) {
                it = kept.erase(it);
                continue;
            }
            unused += bytes;
            ++it;
        }
    }

    // Of the pages `file` is on, the current one, else one still on the GPU, else the first.
    const Frame& choose(const std::vector<Frame>& on) {
        if (on.size() == 1) {
            current = on.front().page;
            return on.front();
        }
        for (const Frame& f : on)
            if (f.page == current)
                return f;
        for (const Frame& f : on)
            if (!pages[f.page].texture.expired())
                return f;
        return on.front();
    }
};

namespace {

bool parse_int(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6)
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0)
        return false;
    out = int(v);
    return true;
}

// A page seen without decoding it (the renderer needs no pixels): it must be there, be a PNG
// of the table's size and end with its closing chunk (a cut file does not).
bool page_looks_whole(const std::string& file, int width, int height) {
    std::vector<std::uint8_t> bytes;
    int w = 0, h = 0;
    static const char kEnd[] = "IEND";
    return read_file(asset_path(file), bytes, kMaxImageFileBytes) &&
           read_image_size(bytes.data(), bytes.size(), w, h) && w == width && h == height &&
           bytes.size() >= 12 && std::memcmp(&bytes[bytes.size() - 8], kEnd, 4) == 0;
}

constexpr char kWhiteName[] = "(white)";

} // namespace

Texture::Placement Texture::placement(Size size, bool flip_x, bool flip_y) const {
    Placement p;
    p.area = Rect(0, 0, size.width, size.height);
    const float pw = float(page_width > 0 ? page_width : width);
    const float ph = float(page_height > 0 ? page_height : height);
    const Rect& f = frame;
    if (f.size.width > 0.0f && f.size.height > 0.0f && pw > 0.0f && ph > 0.0f) {
        p.u0 = f.min_x() / pw;
        p.u1 = f.max_x() / pw;
        p.v0 = f.min_y() / ph;
        p.v1 = f.max_y() / ph;
        // Only part of the picture is stored: it covers its share of the node.
        if (width > 0 && height > 0 &&
            (f.size.width != float(width) || f.size.height != float(height) || offset.x != 0.0f ||
             offset.y != 0.0f)) {
            const float sx = size.width / float(width), sy = size.height / float(height);
            float x0 = offset.x * sx, x1 = (offset.x + f.size.width) * sx;
            float y0 = size.height - (offset.y + f.size.height) * sy;
            float y1 = size.height - offset.y * sy;
            if (flip_x) {
                const float m0 = size.width - x1, m1 = size.width - x0;
                x0 = m0;
                x1 = m1;
            }
            if (flip_y) {
                const float m0 = size.height - y1, m1 = size.height - y0;
                y0 = m0;
                y1 = m1;
            }
            p.area = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (flip_x)
        std::swap(p.u0, p.u1);
    if (flip_y)
        std::swap(p.v0, p.v1);
    return p;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

TextureCache::Atlas& TextureCache::atlas() {
    if (atlas_ && atlas_->dir == asset_dir())
        return *atlas_;
    framed_.clear();
    atlas_ = std::make_shared<Atlas>();
    atlas_->dir = asset_dir();
    atlas_->base = asset_path("");
    atlas_->kept_bytes = kept_bytes_;
    std::vector<std::uint8_t> bytes;
    if (!read_file(asset_path("atlas.txt"), bytes, kMaxImageFileBytes))
        return *atlas_;
    // Only whole lines count: a cut table must not end in a cut number.
    std::string text(bytes.begin(), bytes.end());
    const std::size_t end = text.find_last_of('\n');
    text.erase(end == std::string::npos ? 0 : end + 1);
    std::istringstream in(text);
    std::unordered_map<std::string, std::size_t> page_index;
    std::string line;
    while (std::getline(in, line)) {
        std::string field[11];
        std::istringstream cols(line);
        int n = 0;
        while (n < 11 && std::getline(cols, field[n], '\t'))
            ++n;
        int v[8] = {};
        bool numbers = n == 6 || n == 10;
        for (int i = 2; numbers && i < n; ++i)
            numbers = parse_int(field[i], v[i - 2]);
        const int x = v[0], y = v[1], w = v[2], h = v[3];
        const int ox = n == 10 ? v[4] : 0, oy = n == 10 ? v[5] : 0;
        const int full_w = n == 10 ? v[6] : w, full_h = n == 10 ? v[7] : h;
        // A line that does not read whole is skipped: its name comes from its single file.
        if (!numbers || field[0].empty() || field[1].empty() || w == 0 || h == 0 ||
            ox + w > full_w || oy + h > full_h)
            continue;
        auto [it, added] = page_index.emplace(field[1], atlas_->pages.size());
        if (added) {
            atlas_->pages.emplace_back();
            atlas_->pages.back().file = field[1];
        }
        Atlas::Page& page = atlas_->pages[it->second];
        const Rect rect{float(x), float(y), float(w), float(h)};
        if (field[0] == field[1] && x == 0 && y == 0) {
            page.width = w;
            page.height = h;
        } else if (field[0] == kWhiteName) {
            page.has_white = true;
            page.white = rect;
            continue;
        }
        atlas_->frames[field[0]].push_back(
            {it->second, rect, Vec2(float(ox), float(oy)), Size(float(full_w), float(full_h))});
    }
    // Frames must lie on their page; a page without its own line serves nothing.
    auto off_page = [&](const Rect& r, const Atlas::Page& page) {
        return r.max_x() > float(page.width) || r.max_y() > float(page.height);
    };
    for (Atlas::Page& page : atlas_->pages)
        page.has_white = page.has_white && !off_page(page.white, page);
    for (auto it = atlas_->frames.begin(); it != atlas_->frames.end();) {
        auto& on = it->second;
        std::erase_if(on, [&](const Atlas::Frame& f) {
            return off_page(f.rect, atlas_->pages[f.page]);
        });
        it = on.empty() ? atlas_->frames.erase(it) : std::next(it);
    }
    return *atlas_;
}

std::string TextureCache::atlas_page(const std::string& file) {
    Atlas& a = atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return {};
    const Atlas::Page& page = a.pages[a.choose(found->second).page];
    return page.broken ? std::string() : page.file;
}

void TextureCache::set_kept_bytes(std::size_t bytes) {
    kept_bytes_ = bytes;
    if (atlas_)
        atlas_->kept_bytes = bytes;
}

void TextureCache::prefetch(const std::string& file) {
    if (!Director::instance().renderer().needs_pixels())
        return;
    Atlas& a = atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return;
    const std::size_t index = found->second.front().page;
    Atlas::Page& page = a.pages[index];
    if (page.broken)
        return;
    a.expected = index;
    if (auto sheet = page.texture.lock()) {
        a.touch(sheet);
        return;
    }
    if ((a.upload && a.upload->page == index) ||
        std::find(a.waiting.begin(), a.waiting.end(), index) != a.waiting.end())
        return;
    a.waiting.push_back(index);
    a.want(index);
}

void TextureCache::pump(std::size_t bytes) {
    if (!atlas_)
        return;
    Atlas& a = *atlas_;
    a.evict();
    Renderer& renderer = Director::instance().renderer();
    while (bytes > 0) {
        if (!a.upload) {
            // The first prefetched page the loader has ready; those it could not decode are
            // left to the screen that asks for them (which logs them).
            bool started = false;
            for (auto it = a.waiting.begin(); it != a.waiting.end() && !started;) {
                Atlas::Page& page = a.pages[*it];
                Image image;
                bool ok = false;
                if (!a.take_if_ready(page, image, ok)) {
                    ++it;
                    continue;
                }
                const std::size_t index = *it;
                it = a.waiting.erase(it);
                if (!ok)
                    continue;
                const std::uint32_t handle = renderer.create_blank_texture(page.width, page.height);
                if (handle == 0)
                    continue;
                auto sheet = std::make_shared<Texture>();
                sheet->name = page.file;
                sheet->width = sheet->page_width = page.width;
                sheet->height = sheet->page_height = page.height;
                sheet->handle = handle;
                sheet->owner = &renderer;
                a.upload = Atlas::Upload{index, std::move(sheet), std::move(image), 0};
                started = true;
            }
            if (!started)
                return;
        }
        Atlas::Upload& up = *a.upload;
        const std::size_t row_bytes = std::size_t(up.image.width) * 4;
        const int rows = int(std::clamp<std::size_t>(bytes / row_bytes, 1,
                                                     std::size_t(up.image.height - up.next_row)));
        finish_rows(rows);
        bytes = bytes > std::size_t(rows) * row_bytes ? bytes - std::size_t(rows) * row_bytes : 0;
    }
}

// Copies up to `rows` more rows of the page being uploaded; when it is whole, it is on the GPU
// and its pixels are let go.
void TextureCache::finish_rows(int rows) {
    Atlas& a = *atlas_;
    Atlas::Upload& up = *a.upload;
    const std::size_t row_bytes = std::size_t(up.image.width) * 4;
    rows = std::min(rows, up.image.height - up.next_row);
    Director::instance().renderer().update_texture(up.sheet->handle, up.image.width, up.next_row,
                                                   rows,
                                                   &up.image.rgba[std::size_t(up.next_row) *
                                                                  row_bytes]);
    up.next_row += rows;
    if (up.next_row < up.image.height)
        return;
    a.pages[up.page].texture = up.sheet;
    a.touch(up.sheet);
    a.upload.reset();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::size_t TextureCache::resident_pages() const {
    std::size_t n = 0;
    if (atlas_)
        for (const Atlas::Page& p : atlas_->pages)
            n += p.texture.expired() ? 0 : 1;
    return n;
}

std::size_t TextureCache::resident_bytes() const {
    std::size_t n = 0;
    if (atlas_)
        for (const Atlas::Page& p : atlas_->pages)
            n += p.texture.expired() ? 0 : p.bytes();
    return n;
}

std::shared_ptr<Texture> TextureCache::from_atlas(const std::string& file) {
    Atlas& a = atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return nullptr;
    const Atlas::Frame& frame = a.choose(found->second);
    Atlas::Page& page = a.pages[frame.page];
    if (page.broken)
        return nullptr;
    if (a.expected == frame.page)
        a.expected.reset();
    const std::string key = page.file + "/" + file;
    if (auto alive = framed_[key].lock())
        return alive;

    std::shared_ptr<Texture> sheet = page.texture.lock();
    if (!sheet && a.upload && a.upload->page == frame.page) {
        // Half way up: the rest goes now.
        finish_rows(a.upload->image.height);
        sheet = page.texture.lock();
    }
    if (!sheet) {
        std::erase(a.waiting, frame.page);
        Renderer& renderer = Director::instance().renderer();
        Image image;
        bool ok;
        if (renderer.needs_pixels()) {
            ok = a.take(page, image);
        } else {
            ok = page_looks_whole(page.file, page.width, page.height);
            image.width = page.width;
            image.height = page.height;
        }
        if (!ok) {
            log("missing asset: %s", page.file.c_str());
            page.broken = true;
            return nullptr;
        }
        sheet = upload(page.file, image);
        page.texture = sheet;
    }
    a.touch(sheet);
    auto texture = std::make_shared<Texture>();
    texture->name = file;
    texture->frame = frame.rect;
    texture->offset = frame.offset;
    texture->width = int(frame.full.width);
    texture->height = int(frame.full.height);
    texture->page_width = page.width;
    texture->page_height = page.height;
    texture->handle = sheet->handle;
    if (page.has_white) {
        texture->has_white = true;
        texture->white_uv = {page.white.mid_x() / float(page.width),
                             page.white.mid_y() / float(page.height)};
    }
    texture->page = std::move(sheet);
    framed_[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end())
        return found->second;
    if (missing_.count(file))
        return placeholder_;
    if (auto framed = from_atlas(file))
        return framed;

    std::vector<std::uint8_t> bytes;
    Image image;
    // Decoding in full (not just the header) means a truncated file is caught here, and the
    // size is known whichever renderer runs.
    if (!file.empty() && read_file(asset_path(file), bytes, kMaxImageFileBytes) &&
        decode_image(bytes.data(), bytes.size(), image)) {
        auto texture = upload(file, image);
        textures_.emplace(file, texture);
        return texture;
    }

    log("missing asset: %s", file.c_str());
    missing_[file] = true;
    if (!placeholder_) {
        placeholder_ = upload("placeholder", checkerboard());
        placeholder_->placeholder = true;
    }
    return placeholder_;
}

std::shared_ptr<Texture> TextureCache::from_image(const std::string& name, const Image& image) {
    return upload(name, image);
}

bool TextureCache::is_missing(const std::string& file) const {
    return missing_.count(file) != 0;
}

std::size_t TextureCache::size() const {
    std::size_t n = textures_.size();
    for (const auto& [key, texture] : framed_)
        n += texture.expired() ? 0 : 1;
    return n;
}

void TextureCache::clear() {
    atlas_.reset();
    framed_.clear();
    textures_.clear();
    missing_.clear();
    placeholder_.reset();
}

} // namespace engine
