// The one way the game starts and ends: shared by the host program, the test harness and the
// benchmarks, so all of them launch exactly as a device does.
#pragma once

#include "engine/log.h"

#include <cstdint>
#include <functional>
#include <string>

struct BootOptions {
    std::string asset_dir;    // where the game's images, sounds and particles are
    std::string writable_dir; // where "Image_Save.png" goes
    std::uint64_t seed = 1;   // the random source's seed
    // Where the engine context's trace and log go from its first line on (engine/log.h): no
    // trace, and the log on standard error, unless given (an empty log sink silences it).
    std::function<void(const std::string& line)> trace_sink;
    std::function<void(const std::string& line)> log_sink = engine::log_to_standard_error;
    // Runs after the game's definition is handed to the engine and before the launch: the host
    // opens its window (from engine::Director::instance().def()) and attaches its backends to
    // the engine context just made. False when it could not: the game is then not launched.
    std::function<bool()> before_launch;
};

// Makes the engine context from the folders, the seed and the sinks (engine/engine.h), runs the
// start-up hook (whose log line is the trace's first), hands the delegate's definition and the
// delegate to the context, then runs did-finish-launching. The title scene runs from the next
// frame. False (and no launch) when the host could not get ready; shutdown_game() still ends it.
bool boot_game(const BootOptions& options);

// Ends the game: waits for the picture writer, ends the scenes and the sounds, destroys the
// delegate, puts the shared state back to a fresh launch and destroys the engine context (the
// log and trace sinks back to their defaults). The host's backends are no longer used after:
// destroy them then. Nothing when the game is not running.
void shutdown_game();
