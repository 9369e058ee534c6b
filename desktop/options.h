// The command line of the velmora host program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HostOptions {
    std::string asset_dir; // --assets DIR (default: the build's generated assets)
    // --writable DIR (default: $XDG_DATA_HOME/velmora in a window, the tour's folder; empty:
    // the host makes a temporary folder, removed at exit)
    std::string writable_dir;
    bool headless = false;  // --headless
    bool render_gl = false; // --render gl
    int width = 0;          // --size WxH; 0 until given
    int height = 0;
    std::string script_file;    // --script FILE
    bool trace = false;         // --trace
    std::uint64_t seed = 1;     // --seed N
    std::string java_classpath; // --java-classpath DIR
    std::string tour_dir;       // --tour DIR
    bool monkey = false;        // --monkey SEED
    std::uint64_t monkey_seed = 1;
    std::uint64_t monkey_events = 10000; // --events N
};

// Largest window or off-screen side --size accepts.
inline constexpr int kMaxHostSide = 8192;

// Parses the arguments after the program name; nothing (with the reason) when one is unknown,
// lacks its value or has a bad one. Fills in the defaults that depend on the mode.
std::optional<HostOptions> parse_host_options(int argc, const char* const* argv,
                                              std::string* error);

// The usage text printed for --help and for a bad command line.
const char* host_usage();
