// The particle files read so far: each parsed once while it stays the same file, as a texture
// is decoded once, since a burst on every tap must not parse its file again.
#include "particle_files.h"

#include "engine/files.h"
#include "engine/log.h"

#include <map>
#include <set>

#include <sys/stat.h>

namespace engine {

namespace {

// Bursts are made again on every tap: a broken file is reported the first time only. Keyed
// by the full path, so another asset folder is reported afresh.
bool first_report(const std::string& path) {
    static std::set<std::string> reported;
    return reported.insert(path).second;
}

// What identifies one version of a file: a file written again is read again.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed_ns = 0, modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_ctim), ns(st.st_mtim)};
}

// Each particle file read and parsed once (while it stays the same), like a texture: a burst
// on every tap must not parse its file again. A bad file is remembered with its reason.
struct ParsedFile {
    FileStamp stamp;
    std::shared_ptr<const ParticleConfig> config; // null: the file is bad
    std::string why;
};

std::map<std::string, ParsedFile>& parsed_files() {
    static std::map<std::string, ParsedFile> files;
    return files;
}

std::size_t g_files_parsed = 0;

const ParsedFile& parse_file(const std::string& path, const FileStamp& stamp) {
    ParsedFile& entry = parsed_files()[path];
    if (entry.stamp == stamp && (entry.config || !entry.why.empty()))
        return entry;
    entry = ParsedFile{stamp, nullptr, {}};
    ++g_files_parsed;
    std::vector<std::uint8_t> bytes;
    ReadError error = ReadError::none;
    if (!read_asset_file(path, bytes, kPlistMaxBytes, &error)) {
        entry.why = error == ReadError::too_large
                        ? "over " + std::to_string(kPlistMaxBytes) + " bytes"
                        : std::string(describe(error));
        return entry;
    }
    std::optional<PlistValue> root = parse_plist(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &entry.why);
    std::optional<ParticleConfig> config;
    if (root)
        config = parse_particle_config(*root, &entry.why);
    if (config)
        entry.config = std::make_shared<const ParticleConfig>(std::move(*config));
    else if (entry.why.empty())
        entry.why = "unreadable";
    return entry;
}
} // namespace

std::shared_ptr<const ParticleConfig> cached_particle_file(const std::string& plist_file) {
    const std::string path = asset_path(plist_file);
    const std::optional<FileStamp> stamp = stamp_of(path);
    if (!stamp) {
        if (first_report(path))
            log("missing asset: %s", plist_file.c_str());
        return nullptr;
    }
    const ParsedFile& parsed = parse_file(path, *stamp);
    if (!parsed.config && first_report(path))
        log("bad particle file: %s: %s", plist_file.c_str(), parsed.why.c_str());
    return parsed.config;
}

std::size_t particle_files_parsed() {
    return g_files_parsed;
}

void clear_particle_file_cache() {
    parsed_files().clear();
}

} // namespace engine
