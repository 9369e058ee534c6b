// The picture writer under hostile conditions: the process killed at any moment, a folder it
// cannot write, the file-size limit reached. Whatever happens, "Image_Save.png" is either
// absent or one whole picture, and a failure leaves the old picture in place.
//
// The writers run in a separate process (picture_writer_child), spawned rather than forked:
// forking a process that runs threads and the sanitizers is not safe.
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/picture_writer.h"
#include "tests/reliability/picture_pattern.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velmora::test::kPatternSide;

constexpr char kPicture[] = "Image_Save.png";
constexpr int kKills = 100;

// A running picture_writer_child with its standard output on a pipe.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> all{PICTURE_WRITER_CHILD};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Reads output until a line starting with `prefix` arrives; false on end or timeout.
    bool wait_for(const std::string& prefix, int timeout_ms = 20000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            for (const std::string& line : lines_)
                if (line.rfind(prefix, 0) == 0)
                    return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(int(left.count())))
                return false;
        }
    }
    // Kills the child and collects the rest of its output; true when SIGKILL ended it.
    bool kill_now() {
        ::kill(pid_, SIGKILL);
        return reap() && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }
    // Waits for the child to end by itself; true when it exited with status 0.
    bool finish() { return reap() && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> lines_starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines_)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    bool read_some(int timeout_ms) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            return false;
        partial_.append(buf, std::size_t(n));
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        return true;
    }
    bool reap() {
        if (pid_ <= 0)
            return false;
        const bool ok = ::waitpid(pid_, &status_, 0) == pid_;
        pid_ = -1;
        while (read_some(1000)) {
        }
        return ok;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
};

// What lies at `path`: nothing, or the serial of a whole picture. A file that is not one
// whole pattern picture fails the test.
std::optional<std::uint32_t> picture_serial(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(engine::read_file(path.string(), bytes, engine::kMaxImageFileBytes));
    engine::Image image;
    std::string why;
    EXPECT_TRUE(engine::decode_image(bytes.data(), bytes.size(), image, &why))
        << path << " (" << bytes.size() << " bytes) is not a whole picture: " << why;
    if (image.width != kPatternSide || image.height != kPatternSide) {
        ADD_FAILURE() << path << " is " << image.width << " x " << image.height;
        return std::nullopt;
    }
    const std::uint32_t serial = velmora::test::pattern_serial(image);
    for (int i = 1; i < 64; ++i) {
        const int x = (i * 97) % kPatternSide, y = (i * 61) % kPatternSide;
        if (image.pixel(x, y) != velmora::test::pattern_pixel(serial, x, y)) {
            ADD_FAILURE() << path << " mixes pictures: pixel " << x << "," << y
                          << " is not from picture " << serial;
            break;
        }
    }
    return serial;
}

// The writer's temporaries for the picture in `dir`.
std::vector<fs::path> temporaries(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind(std::string(kPicture) + ".tmp-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

// How long one save takes in this build, so the kills spread over whole saves.
std::chrono::microseconds one_save() {
    const velmora::test::TempFolder dir("velmora-writer");
    const engine::Image image = velmora::test::pattern_image(0);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t bytes = 0;
    EXPECT_TRUE(engine::PictureWriter::write_png_atomically((dir / kPicture).string(), image, true,
                                                            &bytes));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Reports the moment a writer creates its temporary file in a folder, so a kill can land
// in the short stretch of writing, flushing and renaming rather than in the long encoding.
class TemporaryWatch {
public:
    explicit TemporaryWatch(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
    }
    ~TemporaryWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Forgets what was created so far.
    void clear() {
        alignas(inotify_event) char buf[4096];
        while (::read(fd_, buf, sizeof buf) > 0) {
        }
    }
    // Waits until a temporary of the picture is created; false on timeout.
    bool wait_for_temporary(int timeout_ms) {
        const std::string prefix = std::string(kPicture) + ".tmp-";
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        alignas(inotify_event) char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0)
                    return true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

std::uint32_t serial_of(const std::string& saved_line) {
    return std::uint32_t(std::stoul(saved_line.substr(saved_line.find(' ') + 1)));
}

// Log lines written through engine::log, from any thread.
class LogCapture {
public:
    LogCapture() {
        engine::set_log_sink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() {
        engine::set_log_sink(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(PictureWriterKill, KilledAtAnyMomentLeavesNoPictureOrOneWholePicture) {
    const velmora::test::TempFolder dir("velmora-writer");
    ASSERT_FALSE(dir.path().empty());
    const fs::path picture = dir / kPicture;
    const auto save = one_save();
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::int64_t> any_moment_us(0, 3 * save.count());
    std::uniform_int_distribution<std::int64_t> while_writing_us(0, 3000);
    TemporaryWatch watch(dir.path());
    ASSERT_TRUE(watch.ok());

    std::optional<std::uint32_t> on_disk;
    for (int run = 0; run < kKills; ++run) {
        const std::uint32_t first = std::uint32_t(run + 1) * 10000;
        watch.clear();
        Child child({dir.path(), "loop", std::to_string(first)});
        ASSERT_GT(child.pid(), 0);
        ASSERT_TRUE(child.wait_for("ready")) << "run " << run;
        // Every other kill waits for a file being written: random moments alone land mostly
        // in the encoding, which touches no file.
        if (run % 2 == 1) {
            ASSERT_TRUE(watch.wait_for_temporary(20000)) << "run " << run << " wrote no file";
            std::this_thread::sleep_for(std::chrono::microseconds(while_writing_us(rng)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(any_moment_us(rng)));
        }
        ASSERT_TRUE(child.kill_now()) << "run " << run << " ended before it was killed";

        const std::optional<std::uint32_t> now = picture_serial(picture);
        const auto saved = child.lines_starting("saved ");
        if (!saved.empty()) {
            // The last save it reported is on disk, or the one after it, never an older one.
            const std::uint32_t last = serial_of(saved.back());
            ASSERT_TRUE(now) << "run " << run << " reported picture " << last << ", none on disk";
            EXPECT_TRUE(*now == last || *now == last + 1)
                << "run " << run << ": picture " << *now << " on disk after saving " << last;
        } else if (now != on_disk) {
            // Killed during its first save: only that first picture may have replaced the old.
            EXPECT_EQ(now, std::optional<std::uint32_t>(first)) << "run " << run;
        }
        on_disk = now;
    }
    // How often a kill landed in the middle of writing the file, not only of encoding it.
    const int left = int(temporaries(dir.path()).size());
    RecordProperty("temporaries_left", left);
    std::printf("one save: %lld us; %d temporary files left after %d kills\n",
                static_cast<long long>(save.count()), left, kKills);
}

// A temporary of a writer that died must not pile up: the next run's first write removes it.
// A temporary of a process still alive is its write in progress and stays.
TEST(PictureWriterKill, NextRunRemovesTemporariesOfDeadWriters) {
    const velmora::test::TempFolder dir("velmora-writer");
    ASSERT_FALSE(dir.path().empty());
    Child gone({dir.path(), "exit"});
    const pid_t dead = gone.pid();
    ASSERT_GT(dead, 0);
    ASSERT_TRUE(gone.finish());

    const fs::path stale = dir / (std::string(kPicture) + ".tmp-" + std::to_string(dead));
    const fs::path live = dir / (std::string(kPicture) + ".tmp-" + std::to_string(::getpid()));
    std::ofstream(stale) << "half a picture";
    std::ofstream(live) << "a picture being written";

    Child next({dir.path(), "once", "7"});
    ASSERT_TRUE(next.finish());
    EXPECT_EQ(picture_serial(dir / kPicture), std::optional<std::uint32_t>(7));
    EXPECT_FALSE(fs::exists(stale)) << "the temporary of dead process " << dead << " was left";
    EXPECT_TRUE(fs::exists(live)) << "the temporary of a live process was removed";
}

// The writable folder cannot take the file. As root permissions stop nothing, so there the
// folder is a path under a regular file, which fails for everyone.
TEST(PictureWriterFailure, UnwritableFolderLogsOnceAndKeepsTheOldPicture) {
    const velmora::test::TempFolder dir("velmora-writer");
    ASSERT_FALSE(dir.path().empty());
    const bool root = ::geteuid() == 0;
    fs::path folder = dir / "pictures";
    fs::create_directories(folder);
    const fs::path old_picture = folder / kPicture;
    ASSERT_TRUE(engine::PictureWriter::write_png_atomically(
        old_picture.string(), velmora::test::pattern_image(1), true, nullptr));
    if (root) {
        std::ofstream(dir / "plain-file") << "not a folder";
        folder = dir / "plain-file" / "sub";
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }

    engine::PictureWriter& writer = engine::PictureWriter::instance();
    writer.drain_finished([](const std::string&, std::uint64_t) {});
    {
        LogCapture log;
        writer.submit((folder / kPicture).string(), velmora::test::pattern_image(2), true);
        writer.wait_idle();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(kPicture), std::string::npos) << lines[0];
    }
    int finished = 0;
    writer.drain_finished([&](const std::string&, std::uint64_t) { ++finished; });
    EXPECT_EQ(finished, 0) << "a failed write was reported as finished";
    if (!root) {
        EXPECT_EQ(picture_serial(old_picture), std::optional<std::uint32_t>(1));
        EXPECT_TRUE(temporaries(folder).empty());
    }
}

TEST(PictureWriterFailure, FileSizeLimitLogsOnceAndKeepsTheOldPicture) {
    const velmora::test::TempFolder dir("velmora-writer");
    ASSERT_FALSE(dir.path().empty());
    Child first({dir.path(), "once", "1"});
    ASSERT_TRUE(first.finish());
    ASSERT_EQ(picture_serial(dir / kPicture), std::optional<std::uint32_t>(1));

    // Far below the picture's size (uncompressible noise, about 256 KiB).
    Child limited({dir.path(), "once", "2", "4096"});
    ASSERT_TRUE(limited.finish());
    const auto logged = limited.lines_starting("log ");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(kPicture), std::string::npos) << logged[0];
    EXPECT_TRUE(limited.lines_starting("finished ").empty());
    EXPECT_EQ(picture_serial(dir / kPicture), std::optional<std::uint32_t>(1));
    EXPECT_TRUE(temporaries(dir.path()).empty()) << "a failed write left its temporary";
}

} // namespace
