/*
 * Plays scripted input against the current director in frames of a fixed length rather than
 * measured time. Touches and keys are queued on the director and reach the scene only when a later
 * frame runs its main loop; tap, drag and the back key run the frames they need, while down, move
 * and up only queue. A script is a list of commands carried out in order on top of these.
 */
#include "engine/driver.h"

#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Frames that make up `seconds` of game time; the tolerance keeps 1.0 s at 60 frames although
// float(1/60) is a little over a sixtieth.
int frames_for(double seconds) {
    // Written as a negation so that NaN gives no frames too.
    if (!(seconds > 0.0))
        return 0;
    // A part of a frame counts as a whole one: 0.02 s is about 1.2 frames and gives 2. The clamp
    // below gives even the shortest positive time one frame.
    const double n = std::ceil(seconds / double(Driver::kFrameSeconds) - 1e-4);
    return n < 1.0 ? 1 : int(n);
}

} // namespace

void Driver::frame() {
    if (stopped())
        return;
    Director::instance().main_loop(kFrameSeconds);
    if (hooks_.after_frame)
        hooks_.after_frame();
}

void Driver::advance(double seconds) {
    const int n = frames_for(seconds);
    for (int i = 0; i < n; ++i)
        frame();
}

// y is flipped against the design height: at a height of 640, y = 100 is queued as 540.
void Driver::touch(int phase, float x, float y) {
    Director& d = Director::instance();
    d.queue_input(
        PlatformEvent::touch(PlatformEvent::Type(phase), {x, d.window_size().height - y}));
}

void Driver::down(float x, float y) {
    touch(int(PlatformEvent::Type::touch_began), x, y);
}

void Driver::move(float x, float y) {
    touch(int(PlatformEvent::Type::touch_moved), x, y);
}

void Driver::up(float x, float y) {
    touch(int(PlatformEvent::Type::touch_ended), x, y);
}

void Driver::tap(float x, float y) {
    down(x, y);
    frame();
    up(x, y);
    frame();
}

void Driver::drag(float x1, float y1, float x2, float y2, float seconds) {
    down(x1, y1);
    const int n = std::max(1, frames_for(double(seconds)));
    // The first move shares a frame with the touch down. 0.05 s gives 3 steps, so x from 0 to 300
    // goes 100, 200, 300; the last step takes the end point itself, free of rounding, and the
    // release gets a frame of its own.
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        if (i == n)
            move(x2, y2);
        else
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frame();
    }
    up(x2, y2);
    frame();
}

void Driver::key_back() {
    PlatformEvent e;
    e.type = PlatformEvent::Type::key_released;
    e.key = KeyCode::back;
    Director::instance().queue_input(e);
    frame();
}

void Driver::background() {
    enter_background();
    frame();
}

void Driver::foreground() {
    enter_foreground();
    frame();
}

std::string Driver::dump() const {
    const Scene* scene = Director::instance().running_scene();
    return scene ? dump_tree(*scene) : std::string();
}

bool Driver::run(const std::vector<ScriptCommand>& commands, std::string* error) {
    using Op = ScriptCommand::Op;
    for (const ScriptCommand& c : commands) {
        // A stop ends the script early but still counts as success.
        if (stopped())
            return true;
        switch (c.op) {
        case Op::wait:
            advance(double(c.seconds));
            break;
        case Op::tap:
            tap(c.x1, c.y1);
            break;
        case Op::down:
            down(c.x1, c.y1);
            break;
        case Op::move:
            move(c.x1, c.y1);
            break;
        case Op::up:
            up(c.x1, c.y1);
            break;
        case Op::drag:
            drag(c.x1, c.y1, c.x2, c.y2, c.seconds);
            break;
        case Op::key_back:
            key_back();
            break;
        case Op::background:
            background();
            break;
        case Op::foreground:
            foreground();
            break;
        case Op::screenshot:
            // A host without a screenshot hook fails the script here, just as a failed capture
            // does.
            if (!hooks_.screenshot || !hooks_.screenshot(c.file)) {
                if (error)
                    *error = "line " + std::to_string(c.line) + ": screenshot " +
                             quote_word(c.file, kQuotedPathChars) + " failed";
                return false;
            }
            break;
        case Op::dump:
            if (hooks_.print)
                hooks_.print(dump());
            else
                std::fputs(dump().c_str(), stdout);
            break;
        }
    }
    return true;
}

} // namespace engine
