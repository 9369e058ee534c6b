/*
 * Keeps the current engine context's asset and writable folders, builds paths from them, and reads
 * files into memory under a size cap. The folders, the arriving flag and the queue of waiting
 * callbacks live in the context's parts, so changing the current context changes what these
 * functions see. The readers share one routine and differ in whether a symlink as the last path
 * component is followed and whether reaching the cap ends the read or fails it. Work that needs
 * assets goes through when_assets_arrived, which runs it at once or holds it until
 * set_assets_arriving(false).
 */
#include "engine/files.h"

#include "context_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The current engine context's folders.
std::string& asset_dir_storage() {
    return parts().asset_dir;
}

std::string& writable_storage() {
    return parts().writable_dir;
}

// An empty folder leaves the name as it is, so a relative name resolves against the working
// directory. Both "a" and "a/" joined with "b" give "a/b".
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

void set_assets_arriving(bool arriving) {
    Engine::Parts& p = parts();
    p.assets_arriving = arriving;
    if (arriving)
        return;
    // Moved out first: what runs may ask to wait again.
    std::vector<std::function<void()>> ready = std::move(p.awaiting_assets);
    // A moved-from vector has no guaranteed contents, so it is emptied before the callbacks below
    // can add to it.
    p.awaiting_assets.clear();
    p.child_awaits_assets = false;
    for (auto& then : ready)
        then();
}

bool assets_arriving() {
    return parts().assets_arriving;
}

// With nothing arriving, `then` runs inside this call, so callers must be ready for its effects
// before this returns.
void when_assets_arrived(std::function<void()> then, bool child_waits) {
    Engine::Parts& p = parts();
    if (!p.assets_arriving) {
        then();
        return;
    }
    p.awaiting_assets.push_back(std::move(then));
    // Once one waiter has set the flag, later waiters passing false leave it set until the queue
    // is released.
    p.child_awaits_assets = p.child_awaits_assets || child_waits;
}

bool child_awaits_assets() {
    return parts().child_awaits_assets;
}

std::string default_writable_dir(const std::string& name) {
    // Only absolute folders count (XDG says to ignore relative ones): a relative one would
    // land wherever the program happened to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + name;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share/" + name;
    // Empty means neither variable held an absolute path. writable_dir() creates nothing for an
    // empty folder.
    return {};
}

void set_asset_dir(const std::string& dir) {
    asset_dir_storage() = dir;
}

const std::string& asset_dir() {
    return asset_dir_storage();
}

std::string asset_path(const std::string& name) {
    return join(asset_dir(), name);
}

// Keeps what follows the last slash or backslash: "a/b/c.png" gives "c.png". An empty result means
// the name is refused, which includes a name ending in a separator.
std::string untrusted_base_name(const std::string& name) {
    // A NUL would end the path early once it is passed on as a C string, so the file opened would
    // not be the one named.
    if (name.find('\0') != std::string::npos)
        return {};
    const std::size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    if (base == "." || base == "..")
        return {};
    return base;
}

std::string untrusted_asset_path(const std::string& name) {
    const std::string base = untrusted_base_name(name);
    // An empty base must not reach asset_path, which would return the asset folder itself.
    return base.empty() ? std::string() : asset_path(base);
}

void set_writable_dir(const std::string& dir) {
    writable_storage() = dir;
}

// Tries to create the folder on each call when one is set. The error is dropped, so a returned
// path does not prove that the folder exists.
const std::string& writable_dir() {
    const std::string& dir = writable_storage();
    std::error_code ec;
    if (!dir.empty())
        std::filesystem::create_directories(dir, ec);
    return dir;
}

const char* describe(ReadError error) {
    switch (error) {
    case ReadError::none:
        return "read";
    case ReadError::missing:
        return "no such file";
    case ReadError::not_regular:
        return "not a regular file";
    case ReadError::too_large:
        return "too large";
    case ReadError::unreadable:
        return "unreadable";
    }
    return "unreadable";
}

namespace {

// Reads a regular file whole, or only its first `max_bytes` when `head`.
bool read_regular_file(const std::string& path, std::vector<std::uint8_t>& out,
                       std::size_t max_bytes, ReadError* error, int extra_flags, bool head) {
    // Emptied before the open and again in `fail`, so a failed read leaves no partial data.
    out.clear();
    auto fail = [&](ReadError why) {
        out.clear();
        if (error)
            *error = why;
        return false;
    };
    // Non-blocking, so a FIFO or a device opens at once; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extra_flags);
    // O_NOFOLLOW makes open report ELOOP when the last component is a symlink. A cycle of links
    // gives the same error without that flag.
    if (fd < 0 && errno == ELOOP)
        return fail(ReadError::not_regular);
    if (fd < 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadError::missing
                                                        : ReadError::unreadable);
    struct stat st {};
    // Checks the open descriptor rather than the path, so the file tested is the very one read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadError::not_regular);
    }
    // Read in chunks rather than trusting the reported size: a file may grow while it is read.
    ReadError why = ReadError::none;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        // A head read asks only for what is left: with a cap of 100000 it requests at most 65536,
        // then 34464 after a full chunk, then 0, which ends the loop. A whole read asks for full
        // chunks so that bytes past the cap are noticed.
        const std::size_t want =
            head ? std::min(sizeof chunk, max_bytes - out.size()) : sizeof chunk;
        if (want == 0)
            break;
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = ReadError::unreadable;
            break;
        }
        if (n == 0)
            break;
        // A file of exactly max_bytes passes; one more byte fails the read.
        if (out.size() + std::size_t(n) > max_bytes) {
            why = ReadError::too_large;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (why != ReadError::none)
        return fail(why);
    if (error)
        *error = ReadError::none;
    return true;
}

} // namespace

bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::size_t max_bytes,
               ReadError* error) {
    return read_regular_file(path, out, max_bytes, error, 0, false);
}

bool read_asset_file(const std::string& path, std::vector<std::uint8_t>& out, std::size_t max_bytes,
                     ReadError* error) {
    return read_regular_file(path, out, max_bytes, error, O_NOFOLLOW, false);
}

// A file shorter than `bytes` still succeeds, so callers must check the size of `out`.
bool read_asset_head(const std::string& path, std::vector<std::uint8_t>& out, std::size_t bytes) {
    return read_regular_file(path, out, bytes, nullptr, O_NOFOLLOW, true);
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace engine
