// The particle files read so far, kept in the engine context: each parsed once while it stays
// the same file, as a texture is decoded once.
#include "particle_files.h"

#include "context_parts.h"

#include "engine/files.h"
#include "engine/log.h"

#include <sys/stat.h>

namespace engine {

ParticleFiles& particle_files() {
    return parts().particle_files;
}

namespace {

// Bursts are made again on every tap: a broken file is reported the first time only. Keyed
// by the full path, so another asset folder is reported afresh.
bool first_report(const std::string& path) {
    return particle_files().reported.insert(path).second;
}

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_ctim), ns(st.st_mtim)};
}

// Each particle file is read and parsed once while it stays the same.
const ParsedFile& parse_file(const std::string& path, const FileStamp& stamp) {
    ParsedFile& entry = particle_files().parsed[path];
    if (entry.stamp == stamp && (entry.config || !entry.why.empty()))
        return entry;
    entry = ParsedFile{stamp, nullptr, {}};
    ++particle_files().files_parsed;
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

} // namespace engine
