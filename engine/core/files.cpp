/*
 * Decides where assets and writable data live and reads whole files into memory. Each directory is
 * worked out on first use, partly from the environment, and can be replaced later by its setter.
 */
#include "engine/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string& asset_dir_storage() {
    static std::string dir = [] {
        // A variable that is set but empty counts as unset, here and in default_writable_dir.
        const char* env = std::getenv("VELMORA_ASSETS");
        return std::string(env && *env ? env : "assets");
    }();
    return dir;
}

std::string& writable_storage() {
    static std::string dir = default_writable_dir();
    return dir;
}

// Adds a slash only where one is missing: "data" and "data/" both give "data/a.png". An empty
// directory leaves the name relative to the working directory.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

std::string default_writable_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/velmora";
    return "velmora-data";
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

// Keeps just the last component, so "../x/a.png" resolves to a.png directly in the asset
// directory. An empty result means the name was refused: it ended in a separator, was "." or "..",
// or held a NUL, at which C file calls would cut the path short.
std::string untrusted_asset_path(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return {};
    const std::size_t cut = name.find_last_of("/\\");
    const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    if (base.empty() || base == "." || base == "..")
        return {};
    return asset_path(base);
}

void set_writable_dir(const std::string& dir) {
    writable_storage() = dir;
}

// Creates the directory on each call and ignores failure, which the caller meets when writing. The
// reference follows later calls of set_writable_dir.
const std::string& writable_dir() {
    const std::string& dir = writable_storage();
    std::error_code ec;
    if (!dir.empty())
        std::filesystem::create_directories(dir, ec);
    return dir;
}

// On failure `out` is left empty; an empty file also leaves it empty but returns true.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::size_t max_bytes) {
    out.clear();
    std::error_code ec;
    // On some platforms fopen succeeds on a directory, so it is ruled out first.
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Read in chunks rather than trusting a reported size: pipes and growing files have none.
    std::uint8_t chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n == 0)
            break;
        // A file of exactly max_bytes passes; one byte more fails the whole read.
        if (out.size() + n > max_bytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    // fread returns 0 at the end and on an error alike; this tells them apart.
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

// True for directories too; a failed query counts as absent.
bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace engine
