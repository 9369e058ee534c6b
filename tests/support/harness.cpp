/*
 * Brings the game up on test backends, records its trace and turns nodes into touch points. The
 * constructor fills the backends, and boot attaches them to the engine through a hook handed to
 * the game's start-up. From then on each trace line lands in one growing list, which the query
 * methods search from an index. Without the automatic start, boot must run before anything that
 * needs the game.
 */
#include "tests/support/harness.h"

#include "app/boot.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"

#include "gles3_renderer.h"
#include "sdl2_platform.h"
#include "sdl_ttf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velmora::test {

Harness::Harness(HarnessOptions options) {
    if (options.writable_dir.empty())
        own_writable_ = std::make_unique<TempFolder>("velmora-test");
    writable_ = own_writable_ ? own_writable_->path() : options.writable_dir;
    seed_ = options.seed;
    // The GL context first: if it cannot start, there is nothing to attach to the engine.
    if (options.gl) {
        backends_.platform = engine::make_sdl2_platform();
        engine::EngineDef def;
        def.width = 768;
        def.height = 1024;
        def.offscreen = true;
        def.vsync = false;
        if (!backends_.platform->open(def))
            throw std::runtime_error("cannot open an off-screen GL context");
        backends_.platform->set_design_size({768, 1024});
        backends_.renderer = engine::make_gles3_renderer(*backends_.platform);
        if (!backends_.renderer)
            throw std::runtime_error("cannot start the GLES 3 renderer");
    }
    backends_.text = engine::make_sdl_ttf_text();
    auto audio = std::make_unique<engine::NullAudio>();
    // The raw pointer is taken before the move; it stays good because moving a unique_ptr leaves
    // the object where it is, so it lasts as long as the backends own it.
    audio_ = audio.get();
    backends_.audio = std::move(audio);
    if (options.start_app) {
        BootOptions boot;
        boot.asset_dir = VELMORA_ASSET_DIR;
        boot.writable_dir = writable_;
        this->boot(boot);
        driver_.frame();
    }
}

// Seed, both sinks and the launch hook are overwritten here, so values a caller puts in them are
// lost; the other options pass through. The trace sink and hook capture this, so the harness must
// outlive the game.
void Harness::boot(BootOptions boot) {
    boot.seed = seed_;
    boot.log_sink = std::function<void(const std::string&)>(); // silent
    boot.trace_sink = [this](const std::string& line) { trace_.push_back(line); };
    boot.before_launch = [this] {
        backends_.attach();
        return true;
    };
    boot_game(boot);
    backends_.follow_drawable();
}

Harness::~Harness() {
    // The engine context goes first: its textures belong to the renderer.
    shutdown_game();
    backends_.reset();
    own_writable_.reset();
}

void Harness::tap(const engine::Node* n) {
    const engine::Vec2 p = drawn_middle(*n);
    tap(p.x, p.y);
}

// A box from x 700 to 900 is cut to 700..768 and tapped at 734. With no overlap the assertion
// returns from here without a tap, and the calling test goes on.
void Harness::tap_in_view(const engine::Node* n) {
    const engine::Rect box = drawn_box(*n);
    const float left = std::max(box.min_x(), 0.0f);
    const float right = std::min(box.max_x(), 768.0f);
    ASSERT_LT(left, right) << "no part of the box is in the view";
    tap((left + right) / 2, box.mid_y());
}

void Harness::run_scene(std::unique_ptr<engine::Scene> scene) {
    engine::Director::instance().run_with_scene(std::move(scene));
    driver_.frame();
}

const std::vector<std::string>& Harness::trace() const {
    return trace_;
}

std::vector<std::string> Harness::since(std::size_t mark) const {
    if (mark >= trace_.size())
        return {};
    return {trace_.begin() + std::ptrdiff_t(mark), trace_.end()};
}

// Cuts through the first space: "0.50 sound click.mp3" gives "sound click.mp3". A line without a
// space comes back whole.
static std::string body_of(const std::string& line) {
    std::size_t space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

// The needle is matched against the whole line, time stamp included, before the stamp is cut.
std::vector<std::string> Harness::find(std::string_view needle, std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < trace_.size(); ++i)
        if (trace_[i].find(needle) != std::string::npos)
            out.push_back(body_of(trace_[i]));
    return out;
}

std::vector<std::string> Harness::bodies(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < trace_.size(); ++i)
        out.push_back(body_of(trace_[i]));
    return out;
}

bool Harness::saw_missing_asset() const {
    return !find("missing asset").empty();
}

engine::Renderer* Harness::renderer() const {
    return backends_.renderer.get();
}

engine::Rect drawn_box(const engine::Node& n) {
    const engine::Size s = n.content_size();
    return n.node_to_world().apply(engine::Rect(0, 0, s.width, s.height));
}

engine::Vec2 drawn_middle(const engine::Node& n) {
    const engine::Rect box = drawn_box(n);
    return {box.mid_x(), box.mid_y()};
}

} // namespace velmora::test
