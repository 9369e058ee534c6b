// The script driver: deterministic input and time for the host's --script, the test harness
// and the benchmarks. Coordinates are design points with the origin at the bottom left (as in
// the layout tables); the driver turns them into view touches. Time advances in exact 1/60 s
// frames.
//
// Script: one command a line, '#' starts a comment.
//   wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S | key back |
//   background | foreground | screenshot FILE | dump
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Op {
        wait,
        tap,
        down,
        move,
        up,
        drag,
        key_back,
        background,
        foreground,
        screenshot,
        dump
    };
    Op op = Op::wait;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float seconds = 0;
    std::string file;
    int line = 0;
};

// Longest wait or drag a script may ask for, and the most commands it may hold.
inline constexpr float kScriptMaxSeconds = 3600.0f;
inline constexpr std::size_t kScriptMaxCommands = 1000000;
// Largest script file the host reads.
inline constexpr std::size_t kScriptMaxBytes = std::size_t(64) << 20;

// Parses a script; nothing (with "line N: reason") when a line is malformed.
std::optional<std::vector<ScriptCommand>> parse_script(std::string_view text, std::string* error);

class Driver {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct Hooks {
        std::function<void()> after_frame; // e.g. swap buffers
        std::function<bool(const std::string& file)> screenshot;
        std::function<void(const std::string& text)> print; // dump output
        // True once the run is to end (an interrupt): frames stop and run() returns.
        std::function<bool()> stop;
    };
    Driver() = default;
    // A driver with the host's hooks (each may be empty).
    explicit Driver(Hooks hooks) : hooks_(std::move(hooks)) {}

    // One frame of kFrameSeconds; nothing once stopped.
    void frame();
    // Whether the host asked the run to end (Hooks::stop).
    bool stopped() const { return hooks_.stop && hooks_.stop(); }
    // Whole frames until `seconds` of game time have passed (at least one for seconds > 0).
    void advance(double seconds);

    // Queue a touch down, move or up at a design point for the next frame.
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    // Down, one frame, up, one frame.
    void tap(float x, float y);
    // Down, a move every frame along the line for `seconds`, up.
    void drag(float x1, float y1, float x2, float y2, float seconds);
    // Releases the back key, one frame.
    void key_back();
    // The application's did-enter-background / will-enter-foreground.
    void background();
    void foreground();
    // The running scene's tree (dump_tree).
    std::string dump() const;

    // Runs parsed commands, up to the end or until stopped; false (with the reason) when a
    // screenshot fails.
    bool run(const std::vector<ScriptCommand>& commands, std::string* error);

private:
    void touch(int phase, float x, float y);
    Hooks hooks_;
};

} // namespace engine
