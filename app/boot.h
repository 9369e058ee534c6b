// The one way the game starts and ends: shared by the host program, the test harness and the
// benchmarks, so all of them launch exactly as a device does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct BootOptions {
    std::string asset_dir;    // where the game's images, sounds and particles are
    std::string writable_dir; // where "Image_Save.png" goes
    std::uint64_t seed = 1;   // the random source's seed
    // Runs after the game's definition is handed to the engine and before the launch: the host
    // opens its window (from engine::Director::instance().def()) and attaches its backends.
    std::function<void()> before_launch;
};

// Sets the folders and the seed, then runs the start-up hook, hands the delegate's definition
// to the director and runs did-finish-launching. The title scene runs from the next frame.
void boot_game(const BootOptions& options);

// Ends the game: waits for the picture writer, resets the director, destroys the delegate and
// puts the shared state back to a fresh launch. Backends stay attached: detach them after.
void shutdown_game();
