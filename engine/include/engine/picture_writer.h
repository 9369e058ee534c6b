// The picture writer: encodes and writes PNG files on one background thread.
//
// A write goes to a temporary file in the same folder, is flushed, then renamed over the
// target, so a reader never sees a half-written file. A newer picture for the same file
// replaces one still queued. A failure (full disk, unwritable folder, the file-size limit: the
// writer's thread blocks SIGXFSZ, so the write fails with EFBIG) logs one line, leaves the old
// file in place and is kept as the path's outcome, so nobody hands out the old file as new. The
// temporary is created exclusively and never through a link. Finished writes are traced as "file
// NAME BYTES" by the director's frame (on the game thread).
#pragma once

#include "engine/image.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class PictureWriter {
public:
    // The current engine context's writer (engine.h); its thread starts with the first picture.
    static PictureWriter& instance();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;
    // Writes out what is still queued, then stops the thread.
    ~PictureWriter();

    // Queues `image` to be written to `path` (a full path).
    void submit(const std::string& path, Image image, bool with_alpha);
    // Blocks until the queue is empty and the writer is idle (tests, shutdown).
    void wait_idle();
    // Calls `fn(name, bytes)` for each write finished since the last call (game thread).
    template <class F> void drain_finished(F&& fn) {
        std::vector<std::pair<std::string, std::uint64_t>> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done.swap(finished_);
        }
        for (auto& [name, bytes] : done)
            fn(name, bytes);
    }
    // How the latest picture asked for at a path in this context stands: none asked for yet,
    // on its way (asked for, or queued), written, or failed (not read, encoded or written).
    enum class Outcome { none, pending, written, failed };
    Outcome outcome(const std::string& path);
    // A picture for `path` is coming (its pixels are still being read back).
    void expect(const std::string& path);
    // The picture for `path` could not be had at all (its pixels could not be read).
    void fail(const std::string& path);
    // Writes synchronously (the writer thread's own step; also for tools).
    static bool write_png_atomically(const std::string& path, const Image& image, bool with_alpha,
                                     std::uint64_t* bytes_written);

private:
    friend class Engine; // the one that makes it
    PictureWriter() = default;
    void run();
    struct Job {
        std::string path;
        Image image;
        bool with_alpha;
    };
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<std::pair<std::string, std::uint64_t>> finished_;
    std::unordered_map<std::string, Outcome> outcomes_; // by full path
    std::thread thread_;
    bool busy_ = false;
    bool stop_ = false;
};

} // namespace engine
