#include "engine/texture.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// The atlas table of one asset folder, its pages and the loader thread that decodes them.
struct TextureCache::Atlas {
    struct Frame {
        std::size_t page = 0;
        Rect rect;
    };
    enum class Load { idle, decoding, ready };
    struct Page {
        std::string file;
        int width = 0, height = 0;
        std::weak_ptr<Texture> texture; // game thread only
        bool broken = false;            // game thread only: missing or damaged, logged
        // The rest under `mutex`.
        bool resident = false; // on the GPU
        bool failed = false;   // the loader could not decode it
        Load load = Load::idle;
        Image image;
        std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
    };

    std::string dir;
    std::string base; // the asset folder as a path prefix
    std::unordered_map<std::string, std::vector<Frame>> frames;
    std::vector<Page> pages; // fixed once the loader runs
    std::size_t current = 0; // the page of the screen being built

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

    void start_loader() {
        if (!pages.empty() && !loader.joinable())
            loader = std::thread([this] { load_ahead(); });
    }

    // Reads through `base`, not the asset folder setting, which only the game thread may touch.
    bool decode_page(const Page& page, Image& out) const {
        std::vector<std::uint8_t> bytes;
        return page.width > 0 && page.height > 0 &&
               read_file(base + page.file, bytes, kMaxImageFileBytes) &&
               decode_image(bytes.data(), bytes.size(), out) && out.width == page.width &&
               out.height == page.height;
    }

    // Bytes of the pages on the GPU, decoded or being decoded (under `mutex`).
    std::size_t held() const {
        std::size_t sum = 0;
        for (const Page& p : pages)
            if (p.resident || p.load != Load::idle)
                sum += p.bytes();
        return sum;
    }

    // The first page in table order that is nowhere yet and fits the budget (under `mutex`).
    Page* next_to_decode() {
        const std::size_t used = held();
        for (Page& p : pages)
            if (!p.resident && !p.failed && p.load == Load::idle && p.width > 0 &&
                used + p.bytes() <= kAtlasBudget)
                return &p;
        return nullptr;
    }

    // The loader: keeps the pages that are not on the GPU decoded, as far as the budget goes;
    // a page released by its last picture is decoded again.
    void load_ahead() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            Page* page = nullptr;
            changed.wait(lock, [&] { return stop || (page = next_to_decode()) != nullptr; });
            if (stop)
                return;
            page->load = Load::decoding;
            lock.unlock();
            Image image;
            const bool ok = decode_page(*page, image);
#ifdef __GLIBC__
            // The decoder's scratch buffers are as large as the page: hand them back to the
            // system now, or they stay in the process for good.
            malloc_trim(0);
#endif
            lock.lock();
            page->failed = !ok;
            page->image = ok ? std::move(image) : Image();
            page->load = Load::ready;
            changed.notify_all();
        }
    }

    // The page's pixels for its upload: from the loader when it has them or is busy with them,
    // else decoded here. The page counts as on the GPU from now on.
    bool take(Page& page, Image& out) {
        std::unique_lock<std::mutex> lock(mutex);
        if (page.load == Load::idle) {
            page.load = Load::decoding;
            lock.unlock();
            const bool ok = decode_page(page, out);
            lock.lock();
            page.load = Load::idle;
            page.resident = ok;
            page.failed = !ok;
            return ok;
        }
        changed.wait(lock, [&] { return page.load == Load::ready; });
        const bool ok = !page.failed;
        out = std::move(page.image);
        page.image = Image();
        page.load = Load::idle;
        page.resident = ok;
        changed.notify_all();
        return ok;
    }

    void released(std::size_t index) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            pages[index].resident = false;
        }
        changed.notify_all();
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

} // namespace

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

TextureCache::Atlas& TextureCache::atlas() {
    if (atlas_ && atlas_->dir == asset_dir())
        return *atlas_;
    framed_.clear();
    atlas_ = std::make_shared<Atlas>();
    atlas_->dir = asset_dir();
    atlas_->base = asset_path("");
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
        std::string field[6];
        std::istringstream cols(line);
        int n = 0;
        while (n < 6 && std::getline(cols, field[n], '\t'))
            ++n;
        int x, y, w, h;
        // A line that does not read whole is skipped: its name comes from its single file.
        if (n != 6 || field[0].empty() || field[1].empty() || !parse_int(field[2], x) ||
            !parse_int(field[3], y) || !parse_int(field[4], w) || !parse_int(field[5], h) ||
            w == 0 || h == 0)
            continue;
        auto [it, added] = page_index.emplace(field[1], atlas_->pages.size());
        if (added) {
            atlas_->pages.emplace_back();
            atlas_->pages.back().file = field[1];
        }
        Atlas::Page& page = atlas_->pages[it->second];
        if (field[0] == field[1] && x == 0 && y == 0) {
            page.width = w;
            page.height = h;
        }
        atlas_->frames[field[0]].push_back(
            {it->second, Rect(float(x), float(y), float(w), float(h))});
    }
    // Frames must lie on their page; a page without its own line serves nothing.
    for (auto it = atlas_->frames.begin(); it != atlas_->frames.end();) {
        auto& on = it->second;
        std::erase_if(on, [&](const Atlas::Frame& f) {
            const Atlas::Page& page = atlas_->pages[f.page];
            return f.rect.max_x() > float(page.width) || f.rect.max_y() > float(page.height);
        });
        it = on.empty() ? atlas_->frames.erase(it) : std::next(it);
    }
    return *atlas_;
}

void TextureCache::preload_atlas() {
    Atlas& a = atlas();
    if (Director::instance().renderer().needs_pixels())
        a.start_loader();
}

std::string TextureCache::atlas_page(const std::string& file) {
    Atlas& a = atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return {};
    const Atlas::Page& page = a.pages[a.choose(found->second).page];
    return page.broken ? std::string() : page.file;
}

std::shared_ptr<Texture> TextureCache::from_atlas(const std::string& file) {
    preload_atlas();
    Atlas& a = *atlas_;
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return nullptr;
    const Atlas::Frame& frame = a.choose(found->second);
    Atlas::Page& page = a.pages[frame.page];
    if (page.broken)
        return nullptr;
    const std::string key = page.file + "/" + file;
    if (auto alive = framed_[key].lock())
        return alive;

    std::shared_ptr<Texture> sheet = page.texture.lock();
    if (!sheet) {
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
        // The pictures share this handle to the page; when the last goes, the page is freed
        // and the loader may decode it again.
        std::shared_ptr<Texture> made = upload(page.file, image);
        Texture* raw = made.get();
        std::weak_ptr<Atlas> owner = atlas_;
        const std::size_t index = frame.page;
        sheet = std::shared_ptr<Texture>(raw, [made, owner, index](Texture*) mutable {
            made.reset();
            if (auto atlas = owner.lock())
                atlas->released(index);
        });
        page.texture = sheet;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = file;
    texture->frame = frame.rect;
    texture->width = int(frame.rect.size.width);
    texture->height = int(frame.rect.size.height);
    texture->page_width = page.width;
    texture->page_height = page.height;
    texture->handle = sheet->handle;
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
