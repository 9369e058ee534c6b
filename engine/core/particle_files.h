// The particle files read so far, each parsed once while it stays the same file (its device,
// inode, size and times): a file written again is read again.
#pragma once

#include "engine/particles.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// The description in the asset folder's `plist_file`; null when it is missing or bad, which
// the log reports the first time for each path.
std::shared_ptr<const ParticleConfig> cached_particle_file(const std::string& plist_file);

// Files read and parsed since the process started.
std::size_t particle_files_parsed();

// Forgets every parsed file (the count stays).
void clear_particle_file_cache();

} // namespace engine
