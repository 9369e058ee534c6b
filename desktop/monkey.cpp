/*
 * Plays the running game with random input derived from a seed and stops at the first broken rule.
 * Each event is turned into driver calls, and the checks follow after each frame, back key and
 * background change. The trace sink feeds those checks: it notes lock times, screen changes and
 * asset faults under a mutex, because its lines may come from another thread. A breach clears the
 * result's ok flag, which ends the event loops and keeps the first message. The random stream is
 * separate from the game's, so the game's own draws do not shift the choice of events.
 */
#include "desktop/monkey.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "app/skeleton.h"
#include "dressup/Dressup_playarea.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "makeup/Makeup_screen_playarea.h"
#include "photo/photo_view_playarea.h"
#include "screens/level_screen.h"
#include "spa/spa_screen_playarea.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>

namespace velmora {

namespace {

// The shared counters and the ranges the game keeps them in.
struct GlobalCounter {
    const char* name;
    // A pointer to member, so one loop in check_counters() can read each counter from
    // shared_state.
    int SharedState::*value;
    int low, high;
};

constexpr GlobalCounter kGlobalCounters[] = {
    {"FullScreen_ad", &SharedState::FullScreen_ad, 0, 15},
    {"pass_dress_count", &SharedState::pass_dress_count, 1, 10},
    {"pass_hair_count", &SharedState::pass_hair_count, 1, 10},
    {"pass_earing_count", &SharedState::pass_earing_count, 1, 10},
    {"pass_neckles_count", &SharedState::pass_neckles_count, 1, 10},
    {"pass_braclate_count", &SharedState::pass_braclate_count, 1, 10},
    {"pass_shoes_count", &SharedState::pass_shoes_count, 1, 10},
};

// Log lines that mean an asset the game names could not be used.
constexpr std::string_view kAssetFaults[] = {
    "log missing asset:",
    "log bad particle file:",
    "log missing font:",
};

// Nodes are clipped to this area, so a point picked from a node's drawn rectangle does not land on
// a part that lies outside it.
constexpr engine::Rect kDesignArea{0, 0, 768, 1024};

// The monkey's own random stream (splitmix64), apart from the game's.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); 0 when n is 0.
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
    // Uniform in [low, high].
    double real(double low, double high) {
        // The top 53 bits fill a double's precision exactly, which gives a fraction from 0 up to,
        // but not including, 1.
        const double unit = double(next() >> 11) * 0x1.0p-53;
        return low + (high - low) * unit;
    }
    bool coin() { return (next() >> 63) != 0; }

private:
    std::uint64_t state_;
};

// Rectangles that merely touch do not overlap: spans 0 to 10 and 10 to 20 give x0 = x1 = 10 and
// the answer false. In that case `out` is left as it was.
bool intersect(const engine::Rect& a, const engine::Rect& b, engine::Rect& out) {
    const float x0 = std::max(a.min_x(), b.min_x()), x1 = std::min(a.max_x(), b.max_x());
    const float y0 = std::max(a.min_y(), b.min_y()), y1 = std::min(a.max_y(), b.max_y());
    if (!(x1 > x0 && y1 > y0))
        return false;
    out = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// Walks the tree depth first, carrying the parent's world transform down. A hidden node hides its
// whole subtree, while a node without size, or outside the design area, is only left out itself
// and its children are still visited. The screen node is no target either, as it would otherwise
// compete with the nodes on it.
void collect_targets(const engine::Node& node, const engine::Affine& world,
                     const engine::Node* screen, const engine::Affine& from_world_to_screen,
                     std::vector<MonkeyTarget>& out) {
    for (engine::Node* child : node.children()) {
        if (!child->is_visible())
            continue;
        const engine::Affine child_world = world * child->node_to_parent();
        const engine::Size size = child->content_size();
        engine::Rect drawn;
        if (child != screen && size.width > 0 && size.height > 0 &&
            intersect(child_world.apply(engine::Rect(0, 0, size.width, size.height)), kDesignArea,
                      drawn)) {
            const engine::Rect own(0, 0, size.width, size.height);
            // The second rectangle is the node's full extent in the screen's own coordinates and
            // is not clipped here; pick_point() clips it to the reach.
            out.push_back({child, drawn, (from_world_to_screen * child_world).apply(own)});
        }
        collect_targets(*child, child_world, screen, from_world_to_screen, out);
    }
}

// Takes the running hash and returns the new one, so calls can be chained over several pieces of
// text.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// One run of the monkey. It keeps references to the driver and the options, so both must outlive
// it.
class Monkey {
public:
    Monkey(engine::Driver& driver, const MonkeyOptions& options)
        : driver_(driver), options_(options), rng_(options.seed) {}

    MonkeyResult run();

private:
    // --- events --------------------------------------------------------------------------
    void send_event();
    void tap();
    void drag();
    void wait();
    void back_key();
    void background_and_back();
    void jump();

    // A finger position: half of the time inside a node on screen, else anywhere in reach.
    engine::Vec2 pick_point();
    engine::Vec2 point_in(const engine::Rect& r);

    // --- checks --------------------------------------------------------------------------
    // One frame of the game, then the invariants.
    void frame();
    void check_invariants();
    void check_screen();
    void check_counters();
    void check_dispatch();
    void check_input_after_screen_change(double now);
    void check_due_tool_shown();
    void check_due_tool_pulses();
    void check_bursts();
    void breach(const std::string& what);
    // --- the script of the run -------------------------------------------------------------
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void script(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void on_trace(const std::string& line);

    engine::Director& director() const { return engine::Director::instance(); }

    engine::Driver& driver_;
    const MonkeyOptions& options_;
    Rng rng_;
    MonkeyResult result_;
    // Zero-based index of the current event, quoted in the breach message; events_run is one
    // higher for the same event.
    std::uint64_t event_ = 0;
    double start_time_ = 0.0;

    // Filled by the trace sink, which may be called from the picture writer's thread.
    std::mutex trace_mutex_;
    // An asset fault waiting for the next check_invariants(), which turns it into a breach; the
    // sink itself does not touch the verdict.
    std::string trace_breach_;
    // Whether the dispatch is known to be off, and since what game time. Both on_trace() and
    // check_dispatch() keep these up to date.
    bool dispatch_off_ = false;
    double off_since_ = 0.0;
    // The last screen change, and whether input has been on at some moment since.
    std::string changed_to_;
    double changed_at_ = 0.0;
    // Starts true because no screen change is being waited for yet.
    bool input_back_ = true;

    // The spa's due tool as last seen, and whether its page is still to be checked once the
    // strip has stopped.
    const spa_screen_playarea* spa_seen_ = nullptr;
    int due_seen_ = 0;
    int strip_page_seen_ = 0;
    bool due_page_pending_ = false;
    // A finger is on the glass (touches sent while in the background do not count: the game
    // drops them), or was lifted while the dispatch was off: its end is held until a frame
    // begins with the dispatch on.
    bool finger_down_ = false;
    bool release_held_ = false;
};

// Seeds the game's generator as well as the monkey's own, so both streams start from the same
// option.
MonkeyResult Monkey::run() {
    engine::seed_random(options_.seed);
    result_.trace_hash = 0xCBF29CE484222325ull;
    start_time_ = director().game_time();
    // The dispatch may already be locked when the run begins; that lock is then timed from the
    // start of the run.
    dispatch_off_ = !engine::current_engine().event_dispatcher().is_enabled();
    off_since_ = start_time_;
    engine::set_trace_sink([this](const std::string& line) { on_trace(line); });

    for (event_ = 0; event_ < options_.events && result_.ok && !driver_.stopped(); ++event_) {
        send_event();
        result_.events_run = event_ + 1;
    }

    // The sink installed above points at this object, so it must be replaced before the object
    // goes away.
    engine::set_trace_sink(options_.trace_sink);
    result_.game_seconds = director().game_time() - start_time_;
    return result_;
}

void Monkey::send_event() {
    // With jump_every at 0 no number is drawn here, so the same seed yields another series of
    // events than with jumps enabled.
    if (options_.jump_every > 0 && rng_.below(options_.jump_every) == 0) {
        jump();
        return;
    }
    // Out of 100 rolls, 50 are taps, 26 drags, 15 waits, 5 back keys and 4 trips to the
    // background.
    const std::uint64_t roll = rng_.below(100);
    if (roll < 50)
        tap();
    else if (roll < 76)
        drag();
    else if (roll < 91)
        wait();
    else if (roll < 96)
        back_key();
    else
        background_and_back();
}

void Monkey::tap() {
    const engine::Vec2 p = pick_point();
    down(p);
    frame();
    // A quarter of the taps are long presses.
    const std::uint64_t held = rng_.below(4) == 0 ? rng_.below(30) : 0;
    // A long press adds 0 to 29 frames. After a breach the holding stops, but the finger is still
    // lifted below.
    for (std::uint64_t i = 0; i < held && result_.ok; ++i)
        frame();
    up(p);
    frame();
}

void Monkey::drag() {
    engine::Vec2 at = pick_point();
    down(at);
    frame();
    const std::uint64_t legs = 1 + rng_.below(4);
    for (std::uint64_t leg = 0; leg < legs && result_.ok; ++leg) {
        const engine::Vec2 to = pick_point();
        const double seconds = rng_.real(0.05, options_.max_drag_seconds);
        // The division is cut to whole frames: 0.51 s at 60 frames a second gives 30 moves. At
        // least one move is made, so that a leg ends at its target even when the time is shorter
        // than a frame.
        const int frames = std::max(1, int(seconds / double(engine::Driver::kFrameSeconds)));
        for (int i = 1; i <= frames && result_.ok; ++i) {
            // Runs from 1/frames to 1, so the last move of the leg lands on the target.
            const float t = float(i) / float(frames);
            move({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t});
            frame();
        }
        // The next leg starts where this one ended, and the final lift happens there too.
        at = to;
    }
    up(at);
    frame();
}

void Monkey::wait() {
    const double seconds = rng_.real(0.0, options_.max_wait_seconds);
    // May come to 0 frames, in which case the event neither advances nor checks anything.
    const int frames = int(seconds / double(engine::Driver::kFrameSeconds));
    for (int i = 0; i < frames && result_.ok; ++i)
        frame();
}

void Monkey::back_key() {
    script("key back");
    // No frame is run here, so the checks see the state straight after the key was handled.
    driver_.key_back();
    check_invariants();
}

void Monkey::background_and_back() {
    script("background");
    driver_.background();
    check_invariants();
    // Touches while in the background must be dropped.
    const std::uint64_t extra = rng_.below(4);
    for (std::uint64_t i = 0; i < extra && result_.ok; ++i) {
        const engine::Vec2 p = pick_point();
        down(p);
        frame();
    }
    // down() marked the finger as down for the touches above and no lift follows them; without
    // this reset the pulse check would stay off until a later lift.
    finger_down_ = false;
    script("foreground");
    driver_.foreground();
    check_invariants();
}

void Monkey::jump() {
    const ScreenEntry& to = all_screens()[rng_.below(all_screens().size())];
    // Half of the jumps then lock input from the old screen, as a handler does that changes the
    // screen and locks in the same touch: that lock must not outlive the old screen.
    const bool lock_after = rng_.coin();
    script("# jump to %s%s", to.name, lock_after ? ", then a lock of the old screen" : "");
    // Fetched before the replacement is requested, so that it names the screen being left.
    engine::Node* from = director().running_screen();
    director().replace_scene(to.factory());
    if (lock_after && from) {
        lock_dispatch(*from);
        // The unlock hangs on the old screen with the longest delay allowed. If the lock survives
        // the change without being lifted in time, check_dispatch() reports it.
        from->schedule_once_keyed(
            engine::TimerKey{}, [](float) { set_dispatch(true); },
            float(options_.longest_lock_seconds));
    }
    frame();
}

// Half of the points lie anywhere in reach, which is also the fallback when there is no scene or
// no visible target. The rest go into a randomly chosen target.
engine::Vec2 Monkey::pick_point() {
    if (rng_.coin()) {
        const engine::Scene* scene = director().running_scene();
        if (scene) {
            const std::vector<MonkeyTarget> targets = visible_targets(*scene);
            if (!targets.empty()) {
                const MonkeyTarget& t = targets[rng_.below(targets.size())];
                engine::Rect in_screen;
                // The coin picks between two readings of the target's place: its drawn rectangle
                // in the world, or its rectangle in the screen's coordinates. The second needs an
                // overlap with the reach; without one the drawn rectangle is used.
                if (rng_.coin() || !intersect(t.in_screen, options_.reach, in_screen))
                    return point_in(t.drawn);
                return point_in(in_screen);
            }
        }
    }
    return point_in(options_.reach);
}

engine::Vec2 Monkey::point_in(const engine::Rect& r) {
    return {float(rng_.real(double(r.min_x()), double(r.max_x()))),
            float(rng_.real(double(r.min_y()), double(r.max_y())))};
}

// The script line goes out before the driver is called, so a recorded script also contains the
// touch that led to a breach.
void Monkey::down(engine::Vec2 p) {
    script("down %.3f %.3f", double(p.x), double(p.y));
    driver_.down(p.x, p.y);
    finger_down_ = true;
}

void Monkey::move(engine::Vec2 p) {
    script("move %.3f %.3f", double(p.x), double(p.y));
    driver_.move(p.x, p.y);
}

void Monkey::up(engine::Vec2 p) {
    script("up %.3f %.3f", double(p.x), double(p.y));
    driver_.up(p.x, p.y);
    finger_down_ = false;
    // Stays set once a lift has met a locked dispatch; frame() clears it. Until then the game has
    // not seen the end of that touch.
    release_held_ = release_held_ || !engine::current_engine().event_dispatcher().is_enabled();
}

void Monkey::script(const char* format, ...) {
    // Returns before any formatting when nobody records the script.
    if (!options_.script_sink)
        return;
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    options_.script_sink(line);
}

void Monkey::frame() {
    script("wait 0.0166667");
    // Read before the frame runs, since the frame itself may lift the lock. A lift held back is
    // counted as delivered only when the dispatch was already on as the frame began.
    const bool input_on = engine::current_engine().event_dispatcher().is_enabled();
    driver_.frame();
    if (input_on)
        release_held_ = false;
    check_invariants();
}

// The checks run in a fixed order and do not stop at a breach; breach() keeps the first one. When
// no screen is running, check_screen() reports it and the later checks pass over it, as a
// dynamic_cast of null gives null.
void Monkey::check_invariants() {
    // Counts rounds of checks, so a back key adds one and a trip to the background adds two
    // besides its frames.
    ++result_.frames;
    {
        std::lock_guard<std::mutex> lock(trace_mutex_);
        if (!trace_breach_.empty()) {
            std::string what;
            // Swapped out so that the fault is handed on once and the slot is free for another.
            what.swap(trace_breach_);
            breach(what);
        }
    }
    check_screen();
    check_counters();
    check_dispatch();
    check_due_tool_shown();
    check_due_tool_pulses();
    check_bursts();
}

void Monkey::check_screen() {
    const engine::Node* screen = director().running_screen();
    if (!screen) {
        breach("no screen is running");
        return;
    }
    // The kind must equal a name in the screen table; a match is also recorded as visited, and the
    // set keeps each name once.
    const std::string_view kind = screen->kind();
    for (const ScreenEntry& s : all_screens())
        if (kind == s.name) {
            result_.screens_visited.insert(s.name);
            return;
        }
    breach("the running screen " + std::string(kind) + " is none of the game's");
}

void Monkey::check_counters() {
    // Both ends of the range are allowed: with 1 to 10, the values 1 and 10 pass while 0 and 11
    // are breaches.
    auto in_range = [this](const char* name, int value, int low, int high) {
        if (value < low || value > high)
            breach(std::string(name) + " = " + std::to_string(value) + ", outside " +
                   std::to_string(low) + " to " + std::to_string(high));
    };
    for (const GlobalCounter& c : kGlobalCounters)
        in_range(c.name, shared_state.*c.value, c.low, c.high);
    engine::Node* screen = director().running_screen();
    // These counters belong to a screen object, so they are checked only while that kind of screen
    // is running; for other kinds the cast gives null.
    if (auto* spa = dynamic_cast<spa_screen_playarea*>(screen)) {
        in_range("tool_needto_use", spa->tool_needto_use, 1, 18);
        in_range("tool_panel_page", spa->tool_panel_page, 0, 5);
    }
    if (auto* makeup = dynamic_cast<Makeup_screen_playarea*>(screen)) {
        in_range("tool_bar_page", makeup->tool_bar_page, 1, 3);
        in_range("makeup panel_page", makeup->panel_page, 0, 1);
    }
    if (auto* dressup = dynamic_cast<Dressup_playarea*>(screen))
        in_range("dress-up panel_page", dressup->panel_page, 0, 1);
    if (auto* chooser = dynamic_cast<level_screen*>(screen))
        in_range("level_page", chooser->level_page, 0, 3);
    if (auto* photo = dynamic_cast<photo_view_playarea*>(screen))
        in_range("background_index", photo->background_index, 0, 4);
}

// Asks the dispatcher itself as well as relying on the trace, so a lock is noticed even without a
// trace line. The mutex is held throughout because on_trace() writes the same fields.
void Monkey::check_dispatch() {
    const double now = director().game_time();
    std::lock_guard<std::mutex> lock(trace_mutex_);
    check_input_after_screen_change(now);
    if (engine::current_engine().event_dispatcher().is_enabled()) {
        dispatch_off_ = false;
        return;
    }
    // If the trace has already noted the lock, its earlier time is kept; otherwise the clock
    // starts at this check.
    if (!dispatch_off_) {
        dispatch_off_ = true;
        off_since_ = now;
    }
    // The unlock runs in the tick that reaches its delay: allow two frames of rounding.
    const double limit =
        options_.longest_lock_seconds + 2.5 * double(engine::Driver::kFrameSeconds);
    // With a longest lock of 2 s and 60 frames a second the limit is about 2.042 s.
    if (now - off_since_ > limit) {
        char what[128];
        std::snprintf(what, sizeof what, "the event dispatch has been off since t=%.3f (%.3f s)",
                      off_since_, now - off_since_);
        breach(what);
    }
}

// After every screen change, input comes back within the longest lock.
void Monkey::check_input_after_screen_change(double now) {
    const double limit =
        options_.longest_lock_seconds + 2.5 * double(engine::Driver::kFrameSeconds);
    // The flag is set by a "dispatch on" line, or at the change itself when input was on then. A
    // further screen change restarts the wait from its own time.
    if (input_back_ || now - changed_at_ <= limit)
        return;
    char what[160];
    std::snprintf(what, sizeof what, "input has not come back since the change to %s at t=%.3f",
                  changed_to_.c_str(), changed_at_);
    breach(what);
}

// Once the due spa tool has changed and the strip's slide has ended, the tool's tray item
// lies on the page shown. A page turned by hand in the meantime is the child's own choice.
void Monkey::check_due_tool_shown() {
    const auto* spa = dynamic_cast<const spa_screen_playarea*>(director().running_screen());
    if (!spa) {
        spa_seen_ = nullptr;
        return;
    }
    // A spa screen not seen before only supplies the starting values. Comparing it with those of
    // an earlier screen would look like a tool change.
    if (spa != spa_seen_) {
        spa_seen_ = spa;
        due_seen_ = spa->tool_needto_use;
        strip_page_seen_ = spa->tool_panel_page;
        due_page_pending_ = false;
        return;
    }
    // A changed tool takes precedence: if the page moved in the same step, the check is still
    // wanted. A page that moves while the tool stays the same cancels it. So tool 6 becoming 7
    // sets the flag, and a later page turn before the slide ends clears it.
    if (spa->tool_needto_use != due_seen_)
        due_page_pending_ = true;
    else if (spa->tool_panel_page != strip_page_seen_)
        due_page_pending_ = false;
    due_seen_ = spa->tool_needto_use;
    strip_page_seen_ = spa->tool_panel_page;
    // While the slide is running the flag stays set, and the question is put off to a later round.
    if (!due_page_pending_ || spa->tool_panel->number_of_running_actions() > 0)
        return;
    // Cleared before the test, so each tool change is judged once.
    due_page_pending_ = false;
    if (!spa->due_tool_on_shown_page())
        breach("tool " + std::to_string(spa->tool_needto_use) +
               " is due and its tray item lies off the page shown");
}

// Once the strip's slide has ended and no tool is in hand, the due tool's tray item pulses: the
// child always sees what to take next. A finger still down, or lifted during a lock (its end
// comes in the first frame that begins with the lock lifted), has not yet let its tool go.
void Monkey::check_due_tool_pulses() {
    // Works from the current state alone, unlike the check above, and so applies in each round
    // where no exception below holds.
    const auto* spa = dynamic_cast<const spa_screen_playarea*>(director().running_screen());
    if (!spa || finger_down_ || release_held_ ||
        !engine::current_engine().event_dispatcher().is_enabled())
        return;
    // The counter may reach 18, which check_counters() accepts, but only tools up to 17 are
    // expected to pulse.
    if (spa->tool_needto_use > 17 || spa->tool_panel->number_of_running_actions() > 0 ||
        spa->due_tool_taken())
        return;
    if (!spa->due_tool_pulsing())
        breach("tool " + std::to_string(spa->tool_needto_use) +
               " is due, not in hand, and its tray item does not pulse");
}

// A burst removes itself once it has played out: finished ones must not pile up on a screen.
constexpr int kMostFinishedBursts = 3;

// Counts through the whole subtree, hidden nodes included. A child that is no particle system adds
// nothing itself, but its own children are still counted.
int finished_bursts(const engine::Node& node) {
    int n = 0;
    for (const engine::Node* child : node.children()) {
        const auto* particles = dynamic_cast<const engine::ParticleSystem*>(child);
        n += (particles && particles->is_finished()) + finished_bursts(*child);
    }
    return n;
}

void Monkey::check_bursts() {
    const engine::Scene* scene = director().running_scene();
    const int finished = scene ? finished_bursts(*scene) : 0;
    // Three finished bursts are tolerated at once, which leaves room for some that have ended but
    // are not yet removed; the fourth is a breach.
    if (finished > kMostFinishedBursts)
        breach(std::to_string(finished) + " finished particle systems are still on the screen");
}

// Only the first breach is kept, since later ones may merely follow from it. Clearing ok is what
// makes the loops in run() and in the events stop.
void Monkey::breach(const std::string& what) {
    if (!result_.ok)
        return;
    result_.ok = false;
    result_.breach =
        "seed " + std::to_string(options_.seed) + " event " + std::to_string(event_) + ": " + what;
}

void Monkey::on_trace(const std::string& line) {
    // Everything after the first space is the message that is examined. A line without a space has
    // an empty message and merely enters the hash.
    const std::size_t space = line.find(' ');
    const std::string_view body =
        space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
    {
        std::lock_guard<std::mutex> lock(trace_mutex_);
        // Lines about files stay out of the hash, so they cannot make two runs differ. The added
        // line break keeps line borders significant: "ab" then "c" hashes other text than "a" then
        // "bc".
        if (body.substr(0, 5) != "file ")
            result_.trace_hash = fnv1a(fnv1a(result_.trace_hash, line), "\n");
        // A repeated "dispatch off" does not restart the clock; the time of the first one counts.
        if (body == "dispatch off" && !dispatch_off_) {
            dispatch_off_ = true;
            off_since_ = director().game_time();
        } else if (body == "dispatch on") {
            dispatch_off_ = false;
            input_back_ = true;
        } else if (body.substr(0, 6) == "scene ") {
            changed_to_ = std::string(body.substr(6));
            changed_at_ = director().game_time();
            // If input is on at the moment of the change there is nothing to wait for; otherwise a
            // later "dispatch on" must come within the limit.
            input_back_ = engine::current_engine().event_dispatcher().is_enabled();
        }
        // The first fault is kept until the next check takes it. Cutting four characters drops the
        // leading "log ", so "log missing font: x" is reported as "missing font: x".
        for (std::string_view fault : kAssetFaults)
            if (body.substr(0, fault.size()) == fault && trace_breach_.empty())
                trace_breach_ = std::string(body.substr(4));
    }
    // Called after the mutex is released, so the caller's sink does not hold up other threads and
    // may itself cause a trace line without a deadlock.
    if (options_.trace_sink)
        options_.trace_sink(line);
}

} // namespace

MonkeyResult run_monkey(engine::Driver& driver, const MonkeyOptions& options) {
    Monkey monkey(driver, options);
    return monkey.run();
}

std::vector<MonkeyTarget> visible_targets(const engine::Node& scene) {
    std::vector<MonkeyTarget> out;
    // The scene's first child is taken as the screen. Without one, or when its transform cannot be
    // inverted, the identity is used and in_screen is then in world coordinates.
    const engine::Node* screen = scene.children().empty() ? nullptr : scene.children().front();
    const engine::Affine scene_world = scene.node_to_parent();
    engine::Affine to_screen = engine::Affine::identity();
    if (screen) {
        const engine::Affine screen_world = scene_world * screen->node_to_parent();
        if (!screen_world.is_singular())
            to_screen = screen_world.inverse();
    }
    collect_targets(scene, scene_world, screen, to_screen, out);
    return out;
}

const std::vector<std::string>& screen_kinds() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const ScreenEntry& s : all_screens())
            out.emplace_back(s.name);
        return out;
    }();
    return kinds;
}

} // namespace velmora
