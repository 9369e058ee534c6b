#include "page_loader.h"

#include "engine/backend.h"
#include "engine/files.h"
#include "engine/image.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <utility>
#ifdef __EMSCRIPTEN__
#include <sched.h>
#endif

namespace engine {

namespace {

// A wait of the game thread for the loader. A browser's main thread must not sleep in a
// condition wait (the page warns that blocking it is dangerous): there it polls, letting the
// lock go between looks.
template <class Done>
void game_thread_wait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                      Done done) {
#ifdef __EMSCRIPTEN__
    (void)changed;
    while (!done()) {
        lock.unlock();
        sched_yield();
        lock.lock();
    }
#else
    changed.wait(lock, done);
#endif
}

// Hands freed buffers back to the system now: they sit inside the heap, or the process keeps
// them.
void trim_heap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

// Collects decoded rows into bands of about kBandBytes and hands each to `done`.
class PageLoader::BandSink final : public RowSink {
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

PageLoader::PageLoader(std::string base, std::vector<AtlasPageEntry> pages)
    : base_(std::move(base)) {
    pages_.reserve(pages.size());
    for (AtlasPageEntry& entry : pages) {
        Page page;
        static_cast<AtlasPageEntry&>(page) = std::move(entry);
        pages_.push_back(std::move(page));
    }
}

PageLoader::~PageLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (loader_.joinable())
        loader_.join();
}

std::shared_ptr<Texture> PageLoader::resident(std::size_t index) const {
    return pages_[index].texture.lock();
}

void PageLoader::set_resident(std::size_t index, const std::shared_ptr<Texture>& sheet) {
    pages_[index].texture = sheet;
}

void PageLoader::make_shared_slot(std::size_t slot_bytes, Renderer& renderer) {
    slot_bytes_ = slot_bytes;
    if (!renderer.needs_pixels())
        return;
    for (const Page& page : pages_)
        if (shares_slot(page)) {
            slot_w_ = std::max(slot_w_, page.width);
            slot_h_ = std::max(slot_h_, page.height);
        }
    if (slot_w_ > 0)
        slot_ = new_slot(renderer);
}

std::shared_ptr<Texture> PageLoader::new_slot(Renderer& renderer) {
    // The one an earlier turn replaced, once no picture is on it: made once, it serves again.
    if (spare_slot_ && spare_slot_.use_count() == 1)
        return std::exchange(spare_slot_, nullptr);
    const std::uint32_t handle = renderer.create_blank_texture(slot_w_, slot_h_);
    if (handle == 0)
        return nullptr;
    auto slot = std::make_shared<Texture>();
    slot->name = "shared page";
    slot->width = slot->page_width = slot_w_;
    slot->height = slot->page_height = slot_h_;
    slot->handle = handle;
    slot->owner = &renderer;
    return slot;
}

// --- the loader thread ---------------------------------------------------------------------

bool PageLoader::decode_page(const Page& page, const std::function<bool(Band&&)>& done) const {
    std::vector<std::uint8_t> bytes;
    if (page.width <= 0 || page.height <= 0 ||
        !read_asset_file(base_ + page.file, bytes, kMaxImageFileBytes))
        return false;
    int w = 0, h = 0;
    if (!read_image_size(bytes.data(), bytes.size(), w, h) || w != page.width || h != page.height)
        return false;
    BandSink sink(page.width, done);
    return decode_image_into(bytes.data(), bytes.size(), sink);
}

// Decodes the prefetched pages, one at a time, in the order asked, staying at most
// kQueuedBytes ahead of the upload.
void PageLoader::load_ahead() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Page* page = nullptr;
        changed_.wait(lock, [&] {
            if (stop_)
                return true;
            for (Page& p : pages_)
                if (p.wanted && p.load == Load::idle)
                    return (page = &p) != nullptr;
            return false;
        });
        if (stop_)
            return;
        page->wanted = false;
        page->load = Load::decoding;
        lock.unlock();
        const bool ok = decode_page(
            *page, [&](Band&& band) { return hand_over(*page, std::move(band), true); });
        trim_heap(); // the decoder's buffers
        lock.lock();
        page->failed = !ok;
        page->load = Load::done;
        changed_.notify_all();
    }
}

void PageLoader::want(std::size_t index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Page& page = pages_[index];
        if (page.load != Load::idle)
            return;
        page.wanted = true;
    }
    if (!loader_.joinable())
        loader_ = std::thread([this] { load_ahead(); });
    changed_.notify_all();
}

// Queues a decoded band for the upload, first waiting for room if asked (the loader); false
// when the loader is stopping.
bool PageLoader::hand_over(Page& page, Band&& band, bool wait_for_room) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (wait_for_room)
        changed_.wait(hold, [&] { return stop_ || page.queued < kQueuedBytes; });
    if (stop_)
        return false;
    page.queued += band.pixels.size();
    page.bands.push_back(std::move(band));
    changed_.notify_all();
    return true;
}

// Ends a decode done on the game thread.
void PageLoader::mark_decoded(Page& page, bool ok) {
    std::lock_guard<std::mutex> lock(mutex_);
    page.failed = !ok;
    page.load = Load::done;
    changed_.notify_all();
}

// Whether the loader has started on the page (bands to upload, or an early end).
bool PageLoader::started(const Page& page) {
    std::lock_guard<std::mutex> lock(mutex_);
    return !page.bands.empty() || page.load == Load::done;
}

// The next decoded band of the page, waiting for it if `wait`. False when there is none (yet,
// or at all: the decode is over).
bool PageLoader::next_band(Page& page, Band& out, bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait)
        game_thread_wait(changed_, lock,
                         [&] { return !page.bands.empty() || page.load != Load::decoding; });
    if (page.bands.empty())
        return false;
    out = std::move(page.bands.front());
    page.bands.pop_front();
    page.queued -= out.pixels.size();
    changed_.notify_all();
    return true;
}

// Whether the page's decode is over with every band taken.
bool PageLoader::drained(const Page& page) {
    std::lock_guard<std::mutex> lock(mutex_);
    return page.load == Load::done && page.bands.empty();
}

// Ends the page's load; true when it decoded whole.
bool PageLoader::finish_load(Page& page) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool ok = page.load == Load::done && !page.failed;
    page.load = Load::idle;
    page.failed = false;
    page.wanted = false;
    page.bands.clear();
    page.queued = 0;
    return ok;
}

// The loader marks a decode's end after its last band; waits for that.
void PageLoader::wait_for_end(Page& page) {
    std::unique_lock<std::mutex> lock(mutex_);
    game_thread_wait(changed_, lock, [&] { return page.load != Load::decoding; });
}

// Claims the page for a decode on the game thread, if the loader has not begun it.
bool PageLoader::claim(Page& page) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (page.load != Load::idle)
        return false;
    page.wanted = false;
    page.load = Load::decoding;
    return true;
}

// --- the upload and the pages on the GPU ---------------------------------------------------

void PageLoader::touch(const std::shared_ptr<Texture>& sheet) {
    auto it = std::find(kept_.begin(), kept_.end(), sheet);
    if (it != kept_.end())
        kept_.erase(it);
    kept_.insert(kept_.begin(), sheet);
}

// Lets go of the least recently used pages no picture uses, beyond `kept_bytes_`; pages of
// one picture, and pages in a shared texture that another has replaced, go as soon as nothing
// uses them. The page in the shared texture stays until another big page takes its place:
// letting it go would free nothing.
void PageLoader::evict() {
    auto awaited = [this](const std::optional<std::size_t>& index) {
        return index ? pages_[*index].texture.lock() : nullptr;
    };
    const std::shared_ptr<Texture> screen = awaited(expected_), single = awaited(expected_single_);
    const std::shared_ptr<Texture> tenant = slot_tenant_.lock();
    std::size_t unused = 0;
    for (auto it = kept_.begin(); it != kept_.end();) {
        const std::size_t bytes = std::size_t((*it)->width) * std::size_t((*it)->height) * 4;
        // A picture on it holds it too, or its screen is on the way.
        if (it->use_count() > 1 || *it == screen || *it == single || *it == tenant) {
            ++it;
            continue;
        }
        const bool replaced_slot = (*it)->page && (*it)->page != slot_;
        if (unused + bytes > kept_bytes_ || is_single(**it) || replaced_slot) {
            it = kept_.erase(it);
            continue;
        }
        unused += bytes;
        ++it;
    }
}

// The shared texture for the page; the page there goes. While that page is in use (the screen
// that shows it still stands while the next is built) or still going up, the other shared
// texture takes over (made the first time), and the page in the one replaced goes with its last
// picture. So there are never more than two big textures, and none is made twice.
std::shared_ptr<Texture> PageLoader::take_slot(const Page& page, Renderer& renderer) {
    if (!slot_ || !shares_slot(page))
        return nullptr;
    if (std::shared_ptr<Texture> tenant = slot_tenant_.lock()) {
        const bool filling = upload_ && upload_->sheet == tenant;
        const long holders = 1 + (std::find(kept_.begin(), kept_.end(), tenant) != kept_.end());
        if (filling || tenant.use_count() > holders) {
            std::shared_ptr<Texture> fresh = new_slot(renderer);
            if (!fresh)
                return nullptr;
            spare_slot_ = std::exchange(slot_, std::move(fresh));
        }
        std::erase(kept_, tenant);
    }
    auto sheet = std::make_shared<Texture>();
    sheet->name = page.file;
    sheet->width = page.width;
    sheet->height = page.height;
    sheet->page_width = slot_w_;
    sheet->page_height = slot_h_;
    sheet->handle = slot_->handle;
    sheet->page = slot_; // the shared texture's owner
    slot_tenant_ = sheet;
    return sheet;
}

// Makes the page's texture (or takes the shared one), to be filled band by band; nothing when
// the renderer cannot.
std::optional<PageLoader::Upload> PageLoader::begin_upload(std::size_t index, Renderer& renderer) {
    const Page& page = pages_[index];
    if (auto sheet = take_slot(page, renderer))
        return Upload{index, std::move(sheet), {}, 0, 0, false};
    const std::uint32_t handle = renderer.create_blank_texture(page.width, page.height);
    if (handle == 0)
        return std::nullopt;
    auto sheet = std::make_shared<Texture>();
    sheet->name = page.file;
    sheet->width = sheet->page_width = page.width;
    sheet->height = sheet->page_height = page.height;
    sheet->handle = handle;
    sheet->owner = &renderer;
    return Upload{index, std::move(sheet), {}, 0, 0, false};
}

// Uploads up to `bytes` of the page's decoded rows (one row at least), waiting for the decode
// if `wait`, and lets each band go once it is up.
PageLoader::Fed PageLoader::upload_bands(Upload& up, std::size_t bytes, bool wait,
                                         Renderer& renderer) {
    Page& page = pages_[up.page];
    const std::size_t row_bytes = std::size_t(page.width) * 4;
    bool any = false;
    auto let_go = [&] {
        if (!up.band.pixels.empty()) {
            std::vector<std::uint8_t>().swap(up.band.pixels);
            up.freed = true;
        }
    };
    while (up.next_row < page.height && (bytes >= row_bytes || !any)) {
        if (up.band_row >= up.band.rows) {
            let_go();
            up.band = Band();
            up.band_row = 0;
            if (!next_band(page, up.band, wait))
                return drained(page) ? Fed::broken : Fed::more; // over, short of rows
            if (up.band.y != up.next_row || up.band.rows <= 0)
                return Fed::broken;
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
    return up.next_row < page.height ? Fed::more : Fed::whole;
}

void PageLoader::trim(Upload& up) {
    if (up.freed)
        trim_heap();
    up.freed = false;
}

// Ends the page's load: a whole page is on the GPU from now on, a broken one is not.
void PageLoader::finish_upload(Upload& up, Fed fed) {
    Page& page = pages_[up.page];
    if (fed != Fed::broken)
        wait_for_end(page); // the decode marks its end just after its last band
    if (finish_load(page) && fed != Fed::broken) {
        page.texture = up.sheet;
        touch(up.sheet);
    }
}

void PageLoader::restore(Renderer& renderer) {
    auto refill = [&](const Page& page, std::uint32_t handle, int rows) {
        if (handle == 0 || rows <= 0)
            return;
        decode_page(page, [&](Band&& band) {
            const int n = std::min(band.rows, rows - band.y);
            if (n > 0)
                renderer.update_texture(handle, page.width, band.y, n, band.pixels.data());
            return band.y + band.rows < rows;
        });
    };
    for (const Page& page : pages_)
        if (auto sheet = page.texture.lock())
            refill(page, sheet->handle, page.height);
    if (upload_)
        refill(pages_[upload_->page], upload_->sheet->handle, upload_->next_row);
}

void PageLoader::prefetch(std::size_t index) {
    Page& page = pages_[index];
    if (page.broken)
        return;
    (page.single ? expected_single_ : expected_) = index;
    if (auto sheet = page.texture.lock()) {
        touch(sheet);
        return;
    }
    if ((upload_ && upload_->page == index) ||
        std::find(waiting_.begin(), waiting_.end(), index) != waiting_.end())
        return;
    waiting_.push_back(index);
    want(index);
}

void PageLoader::taken(std::size_t index) {
    if (expected_ == index)
        expected_.reset();
    if (expected_single_ == index)
        expected_single_.reset();
}

bool PageLoader::is_single(const Texture& sheet) const {
    for (const Page& p : pages_)
        if (p.single && p.texture.lock().get() == &sheet)
            return true;
    return false;
}

void PageLoader::pump(std::size_t bytes, Renderer& renderer) {
    evict();
    if (!upload_) {
        // The first prefetched page the loader has begun.
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
            if (started(pages_[*it])) {
                const std::size_t index = *it;
                waiting_.erase(it);
                upload_ = begin_upload(index, renderer);
                if (!upload_)
                    finish_load(pages_[index]); // left to the screen that asks for it
                break;
            }
    }
    // A decode that fails is left to the screen that asks for the page (which logs it).
    if (!upload_)
        return;
    const Fed fed = upload_bands(*upload_, bytes, false, renderer);
    trim(*upload_);
    if (fed == Fed::more)
        return;
    finish_upload(*upload_, fed);
    upload_.reset();
}

// Every page comes up the same way: an upload fed from the page's bands. Only who decodes
// differs: the loader, when it has begun the page, else this thread, band by band.
std::shared_ptr<Texture> PageLoader::load_now(std::size_t index, Renderer& renderer) {
    Page& page = pages_[index];
    std::erase(waiting_, index);
    std::optional<Upload> up;
    if (upload_ && upload_->page == index) {
        up = std::move(upload_);
        upload_.reset();
    } else {
        up = begin_upload(index, renderer);
    }
    if (!up) {
        wait_for_end(page);
        finish_load(page);
        return page.texture.lock();
    }
    Fed fed = Fed::more;
    if (claim(page)) {
        const bool ok = decode_page(page, [&](Band&& band) {
            hand_over(page, std::move(band), false);
            fed = upload_bands(*up, SIZE_MAX, false, renderer);
            return fed != Fed::broken;
        });
        up->freed = true; // the decoder's buffers too
        mark_decoded(page, ok);
    }
    if (fed != Fed::broken)
        fed = upload_bands(*up, SIZE_MAX, true, renderer);
    trim(*up);
    finish_upload(*up, fed);
    return page.texture.lock();
}

std::size_t PageLoader::resident_pages() const {
    std::size_t n = 0;
    for (const Page& p : pages_)
        n += p.texture.expired() ? 0 : 1;
    return n;
}

std::size_t PageLoader::resident_bytes() const {
    std::size_t n = 0;
    for (const Page& p : pages_)
        n += p.texture.expired() ? 0 : p.bytes();
    return n;
}

} // namespace engine
