// The engine context's own state that no public header shows: its folders, its log and trace,
// its random streams, its particle files, the fonts it reported and its application. Made first
// and destroyed last of the context's parts, so every service can log to the end.
#pragma once

#include "engine/engine.h"
#include "particle_files.h"
#include "random_stream.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

using LineSink = std::function<void(const std::string& line)>;

// Where the log and the trace go; shared with the engine's threads, under `mutex`.
struct LogState {
    std::recursive_mutex mutex;
    LineSink log_sink;   // standard error until the host says otherwise
    LineSink trace_sink; // none: tracing costs nothing
    std::atomic<bool> tracing{false};
    std::atomic<double> trace_time{0.0};
};

struct Engine::Parts {
    explicit Parts(const EngineDef& def);

    std::string asset_dir;
    std::string writable_dir;
    // Assets still on their way (the browser's later packages) and what waits for them.
    bool assets_arriving = false;
    std::vector<std::function<void()>> awaiting_assets;
    bool child_awaits_assets = false;
    LogState log;
    RandomStream game_random;
    RandomStream particle_random;
    ParticleFiles particle_files;
    std::set<std::string> missing_fonts; // reported once each
    // Folder and name of each picture whose stale temporaries were removed (the writer's thread).
    std::mutex swept_mutex;
    std::set<std::string> swept_temporaries;
    Application* application = nullptr;
};

// The current context's parts, or the message and the end of the program when there is none.
Engine::Parts& parts();

// Both random streams from `seed` (the particle stream apart from the game's).
void seed_streams(Engine::Parts& parts, std::uint64_t seed);

} // namespace engine
