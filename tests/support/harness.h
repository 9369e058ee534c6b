// The test harness: the real game (or a single scene) on null backends, driven in exact 1/60 s
// frames with touches in design points (origin bottom left), as the script driver does.
#pragma once

#include "app/boot.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/host.h"
#include "engine/null_backends.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

struct HarnessOptions {
    bool start_app = true;    // run the game's start-up (title screen first); else call boot()
    std::uint64_t seed = 1;   // engine::seed_random
    std::string writable_dir; // default: a fresh temporary folder, removed afterwards
    bool gl = false;          // real GLES on an off-screen context instead of the null renderer
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness(); // shuts the game down (its engine context included) and closes the backends

    // Starts the game as a device does (boot_game), on the harness's backends and seed; the
    // harness does it itself unless started with start_app = false.
    void boot(BootOptions boot);

    // Starts `scene` as the running scene (takes effect after one frame).
    void run_scene(std::unique_ptr<engine::Scene> scene);

    void frame() { driver_.frame(); }
    void advance(double seconds) { driver_.advance(seconds); }
    void tap(float x, float y) { driver_.tap(x, y); }
    // Taps a node where it is drawn: the middle of its drawn box.
    void tap(const engine::Node* n);
    // Taps the part of a node's drawn box that lies across the view's width, for a button half
    // off an edge: a touch can only begin inside the view.
    void tap_in_view(const engine::Node* n);
    void down(float x, float y) { driver_.down(x, y); }
    void move(float x, float y) { driver_.move(x, y); }
    void up(float x, float y) { driver_.up(x, y); }
    void drag(float x1, float y1, float x2, float y2, float seconds) {
        driver_.drag(x1, y1, x2, y2, seconds);
    }
    void key_back() { driver_.key_back(); }
    void background() { driver_.background(); }
    void foreground() { driver_.foreground(); }
    std::string dump() const { return driver_.dump(); }

    // The running screen as `Screen`, or null when another screen runs.
    template <class Screen> Screen* running() const {
        return dynamic_cast<Screen*>(engine::Director::instance().running_screen());
    }

    // Starts a fresh `Screen` and runs its first frame; the screen, or null when it did not
    // come up.
    template <class Screen> Screen* open() {
        run_scene(Screen::createScene());
        frame();
        return running<Screen>();
    }

    // Every trace line so far ("t kind ..."); mark() and since() to look at a stretch.
    const std::vector<std::string>& trace() const;
    std::size_t mark() const { return trace().size(); }
    std::vector<std::string> since(std::size_t mark) const;
    // Trace lines (from `from`) containing `needle`, without their time stamp.
    std::vector<std::string> find(std::string_view needle, std::size_t from = 0) const;
    // Trace bodies without time stamps ("sound click.mp3").
    std::vector<std::string> bodies(std::size_t from = 0) const;

    // True when any asset could not be found or read so far ("missing asset" in the log).
    bool saw_missing_asset() const;

    engine::NullAudio& audio() { return *audio_; }
    const std::string& writable_dir() const { return writable_; }
    // The GL renderer when started with gl = true, else null.
    engine::Renderer* renderer() const;

private:
    engine::Backends backends_;          // the GL context and renderer only with gl = true
    engine::NullAudio* audio_ = nullptr; // backends_.audio: it records every call
    engine::Driver driver_;
    std::string writable_;
    std::unique_ptr<TempFolder> own_writable_; // when no writable folder was given
    std::uint64_t seed_ = 1;
    std::vector<std::string> trace_;
};

// Where a node is drawn: its content rectangle with every transform applied, in scene
// coordinates (design points, origin bottom left), as a finger sees it.
engine::Rect drawn_box(const engine::Node& n);
// The middle of the drawn box: where a finger presses the node.
engine::Vec2 drawn_middle(const engine::Node& n);

// The first child of `parent` that is a `T`, or null.
template <class T> T* find_child(const engine::Node* parent) {
    for (engine::Node* child : parent->children())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

} // namespace velmora::test
