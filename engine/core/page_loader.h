// The pages of one atlas table on their way to the GPU and while there (texture cache
// internals): a loader thread decodes prefetched pages in bands, the game thread uploads the
// bands into each page's texture a few a frame and lets each go, so a page is never held
// twice; unused pages stay up to a budget, and the big pages take turns in one shared texture.
#pragma once

#include "atlas_table.h"

#include "engine/texture.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

class Renderer;

// Pages larger than this (the activities' own) share one texture, made with the table and
// kept: a big texture is slow to make, and only one activity is open at a time.
inline constexpr std::size_t kSharedSlotBytes = std::size_t(10) << 20;
// Unused pages stay on the GPU up to this many bytes, the most recently used first.
inline constexpr std::size_t kKeptBytes = std::size_t(24) << 20;
// A frame uploads this much of a prefetched page.
inline constexpr std::size_t kUploadBytesPerFrame = std::size_t(3) << 20;
// Pages are decoded in bands of about this size, each let go once it is up; the loader stays
// at most kQueuedBytes of bands ahead of the upload.
inline constexpr std::size_t kBandBytes = std::size_t(512) << 10;
inline constexpr std::size_t kQueuedBytes = std::size_t(4) << 20;

class PageLoader {
public:
    // The table's pages, read through `base` (the asset folder as a path prefix): the loader
    // thread never touches the asset folder setting, which belongs to the game thread.
    PageLoader(std::string base, std::vector<AtlasPageEntry> pages);
    // Stops the loader thread and waits for it.
    ~PageLoader();
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    std::size_t page_count() const { return pages_.size(); }
    const AtlasPageEntry& entry(std::size_t index) const { return pages_[index]; }
    // The page's texture while it is on the GPU, else null.
    std::shared_ptr<Texture> resident(std::size_t index) const;
    // Records a texture made for the page without the loader (a renderer without pixels).
    void set_resident(std::size_t index, const std::shared_ptr<Texture>& sheet);
    // Marks the page missing or damaged; it serves nothing from now on.
    void mark_broken(std::size_t index) { pages_[index].broken = true; }

    // Makes the texture the big pages share, as large as the largest of them.
    void make_shared_slot(std::size_t slot_bytes, Renderer& renderer);
    void set_kept_bytes(std::size_t bytes) { kept_bytes_ = bytes; }

    // Starts readying the page: the loader decodes it, pump() uploads it. The page is kept
    // whatever the budget until taken(), or it could go before its screen asks for it: the
    // last page prefetched, and the last page of one picture (a screen readies its next
    // picture while its own page is still awaited).
    void prefetch(std::size_t index);
    // A picture was taken from the page: it is no longer awaited.
    void taken(std::size_t index);
    // Lets go of unused pages beyond the budget (unused pages of one picture at once: they are
    // readied again ahead of need; the page in the shared texture never: it holds no memory of
    // its own), then uploads up to `bytes` of prefetched pages (whole rows; at least one row
    // when any is waiting).
    void pump(std::size_t bytes, Renderer& renderer);
    // The page on the GPU now, whatever is left of its load done at once, on this thread when
    // the loader has not begun it; null when it cannot be loaded.
    std::shared_ptr<Texture> load_now(std::size_t index, Renderer& renderer);
    // Marks the page most recently used.
    void touch(const std::shared_ptr<Texture>& sheet);
    // After the renderer's device came back (Renderer::restore_device): every page on the GPU,
    // and the rows already up of the one going up, decoded again from its file on this thread.
    void restore(Renderer& renderer);

    // Pages on the GPU (in use or kept) and their bytes.
    std::size_t resident_pages() const;
    std::size_t resident_bytes() const;

private:
    struct Band {
        int y = 0, rows = 0;
        std::vector<std::uint8_t> pixels;
    };
    enum class Load { idle, decoding, done };
    struct Page : AtlasPageEntry {
        std::weak_ptr<Texture> texture; // game thread only: the page while on the GPU
        // The rest under `mutex_`.
        bool wanted = false; // prefetched: the loader decodes it
        Load load = Load::idle;
        bool failed = false;    // the decode ended in an error (when done)
        std::deque<Band> bands; // decoded, not yet uploaded
        std::size_t queued = 0; // their bytes
    };
    // A page going up into its texture (game thread).
    struct Upload {
        std::size_t page = 0;
        std::shared_ptr<Texture> sheet;
        Band band;          // the band being uploaded
        int band_row = 0;   // its rows before this are up
        int next_row = 0;   // the page's rows before this are up
        bool freed = false; // a band was let go since the last trim
    };
    // What an upload step left: rows to come, every row up, or a page that cannot be whole.
    enum class Fed { more, whole, broken };
    class BandSink;

    bool decode_page(const Page& page, const std::function<bool(Band&&)>& done) const;
    void load_ahead();
    void want(std::size_t index);
    bool hand_over(Page& page, Band&& band, bool wait_for_room);
    void mark_decoded(Page& page, bool ok);
    bool started(const Page& page);
    bool next_band(Page& page, Band& out, bool wait);
    bool drained(const Page& page);
    bool finish_load(Page& page);
    void wait_for_end(Page& page);
    bool claim(Page& page);

    void evict();
    bool is_single(const Texture& sheet) const;
    std::shared_ptr<Texture> new_slot(Renderer& renderer);
    std::shared_ptr<Texture> take_slot(const Page& page, Renderer& renderer);
    std::optional<Upload> begin_upload(std::size_t index, Renderer& renderer);
    Fed upload_bands(Upload& up, std::size_t bytes, bool wait, Renderer& renderer);
    void trim(Upload& up);
    void finish_upload(Upload& up, Fed fed);
    bool shares_slot(const Page& page) const { return page.bytes() > slot_bytes_; }

    const std::string base_;
    std::vector<Page> pages_; // fixed once the loader runs

    // Game thread only.
    std::vector<std::shared_ptr<Texture>> kept_; // every page on the GPU, most recent first
    std::vector<std::size_t> waiting_;           // prefetched pages not yet uploaded, in order
    std::optional<Upload> upload_;
    std::size_t kept_bytes_ = kKeptBytes;
    // The page last prefetched, and the page of one picture last prefetched, until a picture
    // is taken from them.
    std::optional<std::size_t> expected_;
    std::optional<std::size_t> expected_single_;
    // Pages over `slot_bytes_` share one texture the size of the largest, made with the table
    // (a big texture takes a renderer tens of milliseconds to make: no screen change should
    // wait for one). Each is drawn from the texture's top-left corner; one is there at a time.
    // A page asked for while the one there is still shown goes into the other shared texture
    // (made then, the first time), which replaces this one from then on; the replaced one is
    // kept as the other once the pictures on it are gone.
    std::size_t slot_bytes_ = kSharedSlotBytes;
    int slot_w_ = 0, slot_h_ = 0;
    std::shared_ptr<Texture> slot_;
    std::shared_ptr<Texture> spare_slot_; // the other, once a second was needed
    std::weak_ptr<Texture> slot_tenant_;  // the sheet of the page in it

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::thread loader_;
};

} // namespace engine
