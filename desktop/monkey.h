// The monkey: a seeded, repeatable stream of random taps, drags, back keys, trips to the
// background and waits sent through the running game, with the game's invariants checked after
// every frame. The host program (--monkey) and the tests both run it; it prints nothing.
#pragma once

#include "engine/driver.h"
#include "engine/math.h"
#include "engine/node.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmora {

struct MonkeyOptions {
    std::uint64_t seed = 1;        // the monkey's own stream and engine::seed_random
    std::uint64_t events = 1000;   // events to send
    double max_wait_seconds = 2.0; // a wait lasts 0 to this many seconds of game time
    double max_drag_seconds = 1.5; // longest stretch of one drag between two way points
    // The longest input lock any screen takes; the dispatch staying off longer is a breach.
    double longest_lock_seconds = 1.0;
    // Where fingers land when they are not aimed at a node: the design area and a margin
    // around it (x -100 to 868, y -100 to 1124).
    engine::Rect reach{-100, -100, 968, 1224};
    // One event in this many replaces the running scene with a random screen's own scene: the
    // only way to the screens that play cannot reach (the description screen). Half of these
    // jumps then lock input from the old screen, as a handler that changes the screen and locks
    // in the same touch does; input must still come back within the longest lock. 0: never.
    std::uint64_t jump_every = 200;
    // Receives every trace line while the monkey runs, and stays the trace sink afterwards
    // (the monkey owns the trace sink while it runs). Empty: no trace is kept.
    std::function<void(const std::string& line)> trace_sink;
    // Receives the events as script lines (down, move, up, wait, key back, background,
    // foreground; a jump as a comment), so that a breach can be replayed with --script.
    std::function<void(const std::string& line)> script_sink;
};

struct MonkeyResult {
    bool ok = true;
    std::uint64_t events_run = 0; // events sent, the breaching one included
    std::set<std::string> screens_visited;
    double game_seconds = 0.0; // game time that passed during the run
    std::string breach;        // "seed S event I: what", empty when ok
    std::uint64_t frames = 0;  // frames run
    // FNV-1a of the trace lines (write reports left out: their frame depends on the writer
    // thread); equal for two runs of one seed.
    std::uint64_t trace_hash = 0;
};

// Runs the monkey on the game the caller has booted; stops at the first breach.
MonkeyResult run_monkey(engine::Driver& driver, const MonkeyOptions& options);

// A node of the running scene that is drawn inside the design area: where it is drawn
// (scene coordinates, every transform applied) and its box in its screen's coordinates
// (taken as a scene point, off the drawn node wherever the screen is squashed).
struct MonkeyTarget {
    engine::Node* node = nullptr;
    engine::Rect drawn; // clipped to the design area
    engine::Rect in_screen;
};
// The visible nodes with an area, in draw order, other than the scene and the screen.
std::vector<MonkeyTarget> visible_targets(const engine::Node& scene);

// The class names of the seven screens.
const std::vector<std::string>& screen_kinds();

} // namespace velmora
