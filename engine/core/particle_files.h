// The particle files the engine context has read, and the live particles of all its systems:
// each file read and parsed once while it stays the same file (its device, inode, size and
// times), so a burst on every tap does not parse its file again.
#pragma once

#include "engine/particles.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// What identifies one version of a file: a file written again is read again.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed_ns = 0, modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// One particle file read and parsed (while it stays the same), like a texture: a burst on every
// tap must not parse its file again. A bad file is remembered with its reason.
struct ParsedFile {
    FileStamp stamp;
    std::shared_ptr<const ParticleConfig> config; // null: the file is bad
    std::string why;
};

struct ParticleFiles {
    std::map<std::string, ParsedFile> parsed; // by full path
    // Paths reported missing or bad: bursts are made again on every tap, a broken file is
    // reported the first time only (another asset folder afresh).
    std::set<std::string> reported;
    std::size_t files_parsed = 0;
    // Live particles of every system, for the cap on all of them together.
    std::size_t live_particles = 0;
};

// The current engine context's particle files and counts.
ParticleFiles& particle_files();

// The description in the asset folder's `plist_file`; null when it is missing or bad, which
// the log reports the first time for each path.
std::shared_ptr<const ParticleConfig> cached_particle_file(const std::string& plist_file);

} // namespace engine
