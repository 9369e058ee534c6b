#include "engine/picture_writer.h"

#include "context_parts.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

namespace engine {

namespace {

// A process killed while writing leaves its "<name>.tmp-<pid>" behind. The engine context's
// first write of a name in a folder removes those of processes that are gone (a live writer's
// are its own); with no context, every write does.
void remove_stale_temporaries(const std::string& folder, const std::string& name) {
    if (Engine* engine = Engine::current()) {
        Engine::Parts& parts = engine->parts();
        std::lock_guard<std::mutex> lock(parts.swept_mutex);
        if (!parts.swept_temporaries.insert(folder + name).second)
            return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = name + ".tmp-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = file.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid <= 0 || pid == long(::getpid()))
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlink((folder + file).c_str());
    }
    ::closedir(dir);
}

} // namespace

PictureWriter& PictureWriter::instance() {
    return current_engine().picture_writer();
}

// stop_ is set under the mutex so that run cannot miss it between testing its condition and going
// to sleep. The join comes after the lock is released, because run needs the mutex to finish.
PictureWriter::~PictureWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

// A job still waiting for the same path is overwritten in its place in the queue, so only the
// latest image gets written. A job that run has already taken is no longer in queue_, so a new one
// is added and written after it.
void PictureWriter::submit(const std::string& path, Image image, bool with_alpha) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bool replaced = false;
        for (Job& job : queue_) {
            if (job.path == path) {
                job.image = std::move(image);
                job.with_alpha = with_alpha;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            queue_.push_back(Job{path, std::move(image), with_alpha});
        if (!thread_.joinable() && !stop_)
            thread_ = std::thread(&PictureWriter::run, this);
    }
    wake_.notify_one();
}

void PictureWriter::wait_idle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // No thread means no job was ever queued, so there is nothing to wait for.
    if (!thread_.joinable())
        return;
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void PictureWriter::run() {
#ifdef __linux__
    // Encoding is a chore that can wait: on a machine of two cores it would otherwise take half
    // of what draws the next frames. At nice 10 (this thread's own) it still gets about a tenth
    // of a core that the frames keep busy, so a busy game does not starve it, and all idle time.
    constexpr int kWriterNice = 10;
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kWriterNice);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // At exit the queue is still written out: a capture just taken is not lost.
        if (queue_.empty())
            break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();

        std::uint64_t bytes = 0;
        const bool ok = write_png_atomically(job.path, job.image, job.with_alpha, &bytes);
        job.image = Image();
#ifdef __GLIBC__
        // The picture and its encoding were megabytes that the allocator would otherwise keep.
        ::malloc_trim(0);
#endif

        lock.lock();
        busy_ = false;
        if (ok) {
            const std::size_t slash = job.path.find_last_of('/');
            finished_.emplace_back(
                slash == std::string::npos ? job.path : job.path.substr(slash + 1), bytes);
        }
        if (queue_.empty())
            idle_.notify_all();
    }
    idle_.notify_all();
}

namespace {

// write may accept fewer bytes than asked, so the loop advances by what was taken; a call
// interrupted by a signal is repeated.
bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool PictureWriter::write_png_atomically(const std::string& path, const Image& image,
                                         bool with_alpha, std::uint64_t* bytes_written) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);

    std::vector<std::uint8_t> png;
    if (!encode_png(image, with_alpha, png)) {
        log("could not save %s: the picture could not be encoded", name.c_str());
        return false;
    }

    // Past the file-size limit the kernel would end the whole game with SIGXFSZ; ignored, the
    // write fails with EFBIG instead, which is logged and leaves the old picture in place.
    std::signal(SIGXFSZ, SIG_IGN);

    remove_stale_temporaries(folder, name);

    // Written beside the target and renamed over it: a reader sees the old file or the new
    // one, never a part of either.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // Made afresh and never through a link: whatever stands at the name (a leftover of ours, or
    // a planted link) is removed, not written through.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kCreate, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), kCreate, 0644);
    if (fd < 0) {
        log("could not save %s: %s", name.c_str(), std::strerror(errno));
        return false;
    }
    const char* failed = nullptr;
    int error = 0;
    if (!write_all(fd, png.data(), png.size()))
        failed = "write";
    else if (::fsync(fd) != 0)
        failed = "fsync";
    if (failed)
        error = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "close";
        error = errno;
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "rename";
        error = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        log("could not save %s: %s: %s", name.c_str(), failed, std::strerror(error));
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (bytes_written)
        *bytes_written = png.size();
    return true;
}

} // namespace engine
