#include "engine/texture.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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

// The atlas table of one asset folder, its pages, and the loader thread that decodes prefetched
// pages. A page is decoded in bands handed over as they are done; the game thread uploads them
// into the page's texture a few a frame and lets each go, so a page is never held twice.
struct TextureCache::Atlas {
    struct Frame {
        std::size_t page = 0;
        Rect rect;   // the stored pixels on the page
        Vec2 offset; // where they lie in the picture
        Size full;   // the picture's size
    };
    struct Band {
        int y = 0, rows = 0;
        std::vector<std::uint8_t> pixels;
    };
    enum class Load { idle, decoding, done };
    struct Page {
        std::string file;
        int width = 0, height = 0;
        bool has_white = false;
        Rect white;
        std::weak_ptr<Texture> texture; // game thread only: the page while on the GPU
        bool broken = false;            // game thread only: missing or damaged, logged
        // The rest under `mutex`.
        bool wanted = false; // prefetched: the loader decodes it
        Load load = Load::idle;
        bool failed = false; // the decode ended in an error (when done)
        std::deque<Band> bands; // decoded, not yet uploaded
        std::size_t queued = 0; // their bytes
        std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
    };
    // A page going up into its texture (game thread).
    struct Upload {
        std::size_t page = 0;
        std::shared_ptr<Texture> sheet;
        Band band;        // the band being uploaded
        int band_row = 0; // its rows before this are up
        int next_row = 0; // the page's rows before this are up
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
    // Pages over `slot_bytes` share one texture the size of the largest, made with the table
    // (a big texture takes a renderer tens of milliseconds to make: no screen change should
    // wait for one). Each is drawn from the texture's top-left corner; one is there at a time.
    std::size_t slot_bytes = kSharedSlotBytes;
    int slot_w = 0, slot_h = 0;
    std::shared_ptr<Texture> slot;
    std::weak_ptr<Texture> slot_tenant; // the sheet of the page in it
    bool shares_slot(const Page& page) const { return page.bytes() > slot_bytes; }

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

    // Collects decoded rows into bands of about kBandBytes and hands each to `done`.
    class BandSink final : public RowSink {
    public:
        BandSink(int width, std::function<bool(Band&&)> done) : done_(std::move(done)) {
            band_rows = int(std::max<std::size_t>(1, kBandBytes / (std::size_t(width) * 4)));
        }
        bool start(int w, int h) override {
            width_ = w;
            height_ = h;
            return true;
        }
        std::uint8_t* row(int y) override {
            const std::size_t index = std::size_t(y / band_rows);
            if (index >= bands_.size())
                bands_.resize(index + 1);
            Band& b = bands_[index];
            if (b.pixels.empty()) {
                b.y = int(index) * band_rows;
                b.rows = std::min(band_rows, height_ - b.y);
                b.pixels.resize(std::size_t(b.rows) * std::size_t(width_) * 4);
            }
            return &b.pixels[std::size_t(y - b.y) * std::size_t(width_) * 4];
        }
        bool rows_done(int end) override {
            for (; handed_ < bands_.size() && bands_[handed_].y + bands_[handed_].rows <= end;
                 ++handed_) {
                const bool go_on = done_(std::move(bands_[handed_]));
                // Whether or not `done` kept the pixels, this copy goes now.
                std::vector<std::uint8_t>().swap(bands_[handed_].pixels);
                if (!go_on)
                    return false;
            }
            return true;
        }

    private:
        std::function<bool(Band&&)> done_;
        std::vector<Band> bands_;
        std::size_t handed_ = 0;
        int width_ = 0, height_ = 0;
    };

    // Reads through `base`, not the asset folder setting, which only the game thread may touch.
    bool decode_page(const Page& page, const std::function<bool(Band&&)>& done) const {
        std::vector<std::uint8_t> bytes;
        if (page.width <= 0 || page.height <= 0 ||
            !read_asset_file(base + page.file, bytes, kMaxImageFileBytes))
            return false;
        int w = 0, h = 0;
        if (!read_image_size(bytes.data(), bytes.size(), w, h) || w != page.width ||
            h != page.height)
            return false;
        BandSink sink(page.width, done);
        return decode_image_into(bytes.data(), bytes.size(), sink);
    }

    // The loader: decodes the prefetched pages, one at a time, in the order asked, staying
    // at most kQueuedBytes ahead of the upload.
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
            const bool ok = decode_page(*page, [&](Band&& band) {
                std::unique_lock<std::mutex> hold(mutex);
                changed.wait(hold, [&] { return stop || page->queued < kQueuedBytes; });
                if (stop)
                    return false;
                page->queued += band.pixels.size();
                page->bands.push_back(std::move(band));
                changed.notify_all();
                return true;
            });
#ifdef __GLIBC__
            // Hand the decoder's buffers back to the system now, or they stay in the process.
            malloc_trim(0);
#endif
            lock.lock();
            page->failed = !ok;
            page->load = Load::done;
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

    // Whether the loader has started on the page (bands to upload, or an early end).
    bool started(const Page& page) {
        std::lock_guard<std::mutex> lock(mutex);
        return !page.bands.empty() || page.load == Load::done;
    }

    // The next decoded band of the page, waiting for it if `wait`. False when there is none
    // (yet, or at all: the decode is over).
    bool next_band(Page& page, Band& out, bool wait) {
        std::unique_lock<std::mutex> lock(mutex);
        if (wait)
            changed.wait(lock, [&] { return !page.bands.empty() || page.load != Load::decoding; });
        if (page.bands.empty())
            return false;
        out = std::move(page.bands.front());
        page.bands.pop_front();
        page.queued -= out.pixels.size();
        changed.notify_all();
        return true;
    }

    // Ends the page's load; true when it decoded whole.
    bool finish_load(Page& page) {
        std::lock_guard<std::mutex> lock(mutex);
        const bool ok = page.load == Load::done && !page.failed;
        page.load = Load::idle;
        page.failed = false;
        page.wanted = false;
        page.bands.clear();
        page.queued = 0;
        return ok;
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

    // The shared texture for the page, unless a picture uses the page in it now (or it is
    // being filled): the page there goes.
    std::shared_ptr<Texture> take_slot(const Page& page) {
        if (!slot || !shares_slot(page))
            return nullptr;
        std::shared_ptr<Texture> tenant = slot_tenant.lock();
        if (tenant) {
            const bool filling = upload && upload->sheet == tenant;
            const long holders = 1 + (std::find(kept.begin(), kept.end(), tenant) != kept.end());
            if (filling || tenant.use_count() > holders)
                return nullptr;
            std::erase(kept, tenant);
        }
        auto sheet = std::make_shared<Texture>();
        sheet->name = page.file;
        sheet->width = page.width;
        sheet->height = page.height;
        sheet->page_width = slot_w;
        sheet->page_height = slot_h;
        sheet->handle = slot->handle;
        sheet->page = slot; // the shared texture's owner
        slot_tenant = sheet;
        return sheet;
    }

    // Makes the page's texture (or takes the shared one), to be filled band by band; nothing
    // when the renderer cannot.
    std::optional<Upload> begin_upload(std::size_t index, Renderer& renderer) {
        const Page& page = pages[index];
        if (auto sheet = take_slot(page))
            return Upload{index, std::move(sheet), {}, 0, 0};
        const std::uint32_t handle = renderer.create_blank_texture(page.width, page.height);
        if (handle == 0)
            return std::nullopt;
        auto sheet = std::make_shared<Texture>();
        sheet->name = page.file;
        sheet->width = sheet->page_width = page.width;
        sheet->height = sheet->page_height = page.height;
        sheet->handle = handle;
        sheet->owner = &renderer;
        return Upload{index, std::move(sheet), {}, 0, 0};
    }

    // Whether the page's decode is over with every band taken.
    bool drained(const Page& page) {
        std::lock_guard<std::mutex> lock(mutex);
        return page.load == Load::done && page.bands.empty();
    }

    // Uploads up to `bytes` of the page's decoded rows (one row at least), waiting for the
    // loader if `wait`, and lets each band go once it is up. True when the upload is over:
    // the page is on the GPU, or (its decode failed) not.
    bool feed(Upload& up, std::size_t bytes, bool wait, Renderer& renderer) {
        Page& page = pages[up.page];
        const std::size_t row_bytes = std::size_t(page.width) * 4;
        bool freed = false, any = false, broken = false;
        auto let_go = [&] {
            if (!up.band.pixels.empty()) {
                std::vector<std::uint8_t>().swap(up.band.pixels);
                freed = true;
            }
        };
        while (up.next_row < page.height && (bytes >= row_bytes || !any)) {
            if (up.band_row >= up.band.rows) {
                let_go();
                up.band = Band();
                up.band_row = 0;
                if (!next_band(page, up.band, wait)) {
                    broken = drained(page); // over, short of rows: the decode failed
                    break;
                }
                if (up.band.y != up.next_row || up.band.rows <= 0) {
                    broken = true;
                    break;
                }
            }
            const int n = int(std::min<std::size_t>(std::size_t(up.band.rows - up.band_row),
                                                    std::max<std::size_t>(1, bytes / row_bytes)));
            renderer.update_texture(up.sheet->handle, page.width, up.next_row, n,
                                    &up.band.pixels[std::size_t(up.band_row) * row_bytes]);
            up.band_row += n;
            up.next_row += n;
            bytes -= std::min(bytes, std::size_t(n) * row_bytes);
            any = true;
        }
        if (up.band_row >= up.band.rows)
            let_go();
#ifdef __GLIBC__
        // Freed bands sit inside the heap; only a trim hands their pages back to the system.
        if (freed)
            malloc_trim(0);
#endif
        if (!broken && up.next_row < page.height)
            return false;
        if (!broken)
            wait_for_end(page); // the loader marks the end just after the last band
        if (finish_load(page) && !broken) {
            page.texture = up.sheet;
            touch(up.sheet);
        }
        return true;
    }

    // The loader marks a decode's end after its last band; waits for that.
    void wait_for_end(Page& page) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return page.load != Load::decoding; });
    }

    // Claims the page for a decode on the game thread, if the loader has not begun it.
    bool claim(Page& page) {
        std::lock_guard<std::mutex> lock(mutex);
        if (page.load != Load::idle)
            return false;
        page.wanted = false;
        page.load = Load::decoding;
        return true;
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
    return read_asset_file(asset_path(file), bytes, kMaxImageFileBytes) &&
           read_image_size(bytes.data(), bytes.size(), w, h) && w == width && h == height &&
           bytes.size() >= 12 && std::memcmp(&bytes[bytes.size() - 8], kEnd, 4) == 0;
}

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
    if (!read_asset_file(asset_path("atlas.txt"), bytes, kMaxImageFileBytes))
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
        // The page is a file of the asset folder, whatever path the table gives.
        const bool named_as_page = field[0] == field[1];
        field[1] = untrusted_base_name(field[1]);
        const bool own_line = named_as_page && x == 0 && y == 0;
        if (field[1].empty() || (own_line && (w > kMaxAtlasPageSide || h > kMaxAtlasPageSide)))
            continue;
        auto [it, added] = page_index.emplace(field[1], atlas_->pages.size());
        if (added) {
            atlas_->pages.emplace_back();
            atlas_->pages.back().file = field[1];
        }
        Atlas::Page& page = atlas_->pages[it->second];
        const Rect rect{float(x), float(y), float(w), float(h)};
        if (own_line) {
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
    for (Atlas::Page& page : atlas_->pages) {
        page.has_white = page.has_white && !off_page(page.white, page);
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
    for (auto it = atlas_->frames.begin(); it != atlas_->frames.end();) {
        auto& on = it->second;
        std::erase_if(on, [&](const Atlas::Frame& f) {
            return off_page(f.rect, atlas_->pages[f.page]);
        });
        it = on.empty() ? atlas_->frames.erase(it) : std::next(it);
    }
    make_shared_slot(*atlas_);
    return *atlas_;
}

// The texture the big pages share, made now, with the table: as large as the largest of them.
void TextureCache::make_shared_slot(Atlas& a) {
    a.slot_bytes = slot_bytes_;
    Renderer& renderer = Director::instance().renderer();
    if (!renderer.needs_pixels())
        return;
    for (const Atlas::Page& page : a.pages)
        if (a.shares_slot(page)) {
            a.slot_w = std::max(a.slot_w, page.width);
            a.slot_h = std::max(a.slot_h, page.height);
        }
    if (a.slot_w == 0)
        return;
    const std::uint32_t handle = renderer.create_blank_texture(a.slot_w, a.slot_h);
    if (handle == 0)
        return;
    a.slot = std::make_shared<Texture>();
    a.slot->name = "shared page";
    a.slot->width = a.slot->page_width = a.slot_w;
    a.slot->height = a.slot->page_height = a.slot_h;
    a.slot->handle = handle;
    a.slot->owner = &renderer;
}

void TextureCache::set_shared_slot_bytes(std::size_t bytes) {
    slot_bytes_ = bytes;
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
    if (!a.upload) {
        // The first prefetched page the loader has begun.
        for (auto it = a.waiting.begin(); it != a.waiting.end(); ++it)
            if (a.started(a.pages[*it])) {
                const std::size_t index = *it;
                a.waiting.erase(it);
                a.upload = a.begin_upload(index, renderer);
                if (!a.upload)
                    a.finish_load(a.pages[index]); // left to the screen that asks for it
                break;
            }
    }
    // A decode that fails is left to the screen that asks for the page (which logs it).
    if (a.upload && a.feed(*a.upload, bytes, false, renderer))
        a.upload.reset();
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
    if (!sheet && !Director::instance().renderer().needs_pixels()) {
        // Sizes are all a renderer without pixels needs: the page is checked, not decoded.
        Image size_only;
        size_only.width = page.width;
        size_only.height = page.height;
        if (page_looks_whole(page.file, page.width, page.height))
            page.texture = sheet = upload(page.file, size_only);
    } else if (!sheet) {
        // Not there yet: whatever the loader has not done is done now.
        Renderer& renderer = Director::instance().renderer();
        std::erase(a.waiting, frame.page);
        if (a.upload && a.upload->page == frame.page) {
            a.feed(*a.upload, SIZE_MAX, true, renderer);
            a.upload.reset();
        } else if (a.claim(page)) {
            if (auto up = a.begin_upload(frame.page, renderer)) {
                const bool ok = a.decode_page(page, [&](Atlas::Band&& band) {
                    if (band.y != up->next_row)
                        return false;
                    renderer.update_texture(up->sheet->handle, page.width, band.y, band.rows,
                                            band.pixels.data());
                    up->next_row += band.rows;
                    return true;
                });
#ifdef __GLIBC__
                malloc_trim(0);
#endif
                {
                    std::lock_guard<std::mutex> lock(a.mutex);
                    page.load = Atlas::Load::done;
                    page.failed = !ok || up->next_row != page.height;
                }
                if (a.finish_load(page)) {
                    page.texture = up->sheet;
                    a.touch(up->sheet);
                }
            } else {
                a.finish_load(page);
            }
        } else if (auto up = a.begin_upload(frame.page, renderer)) {
            a.feed(*up, SIZE_MAX, true, renderer); // the loader is on it: take its bands
        } else {
            a.wait_for_end(page);
            a.finish_load(page);
        }
        sheet = page.texture.lock();
    }
    if (!sheet) {
        log("missing asset: %s", page.file.c_str());
        page.broken = true;
        return nullptr;
    }
    a.touch(sheet);
    auto texture = std::make_shared<Texture>();
    texture->name = file;
    texture->frame = frame.rect;
    texture->offset = frame.offset;
    texture->width = int(frame.full.width);
    texture->height = int(frame.full.height);
    // A page in the shared texture is drawn from its top-left corner.
    texture->page_width = sheet->page_width;
    texture->page_height = sheet->page_height;
    texture->handle = sheet->handle;
    if (page.has_white) {
        texture->has_white = true;
        texture->white_uv = {page.white.mid_x() / float(sheet->page_width),
                             page.white.mid_y() / float(sheet->page_height)};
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
    if (!file.empty() && read_asset_file(asset_path(file), bytes, kMaxImageFileBytes) &&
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
    kept_bytes_ = kKeptBytes;
    slot_bytes_ = kSharedSlotBytes;
    atlas_.reset();
    framed_.clear();
    textures_.clear();
    missing_.clear();
    placeholder_.reset();
}

} // namespace engine
