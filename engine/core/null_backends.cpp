/*
 * Stands in for graphics, sound and the window where there are none, so the engine can run without
 * devices. The renderer hands out handles and counts window draws, the audio side writes each call
 * down as a line of text, and the platform reports a fixed size and a real clock. Nothing here
 * waits or produces output, but sizes and handles stay consistent enough for callers to carry on.
 */
#include "engine/null_backends.h"

#include "engine/image.h"

#include "audio_lines.h"

#include <algorithm>
#include <chrono>

namespace engine {

// --- NullRenderer ---

std::uint32_t NullRenderer::create_texture(const Image&) {
    return next_texture_++;
}

std::uint32_t NullRenderer::create_blank_texture(int, int) {
    return next_texture_++;
}

void NullRenderer::render(const DrawList& list, const RenderPass& pass) {
    // Only passes to the window count, so last_frame is not overwritten by drawing into an
    // offscreen target.
    if (pass.target != 0)
        return;
    // Kept as the size read_pixels gives for target 0.
    window_ = pass.design;
    last_.quads = int(list.quad_count());
    last_.draw_calls = int(list.commands().size());
}

// Targets and their textures are numbered separately, so the two values returned need not match.
// Negative sizes become 0, and read_pixels then fails for that target.
std::uint32_t NullRenderer::create_target(int w, int h, std::uint32_t& texture) {
    texture = next_texture_++;
    const std::uint32_t id = next_target_++;
    targets_[id] = {std::max(0, w), std::max(0, h)};
    return id;
}

void NullRenderer::destroy_target(std::uint32_t target) {
    targets_.erase(target);
}

// Fails for an unknown or destroyed target and for an empty size, leaving `out` untouched. A
// 768x1024 window gives 3,145,728 zero bytes, four per pixel.
bool NullRenderer::read_pixels(std::uint32_t target, Image& out) {
    int w = int(window_.width), h = int(window_.height);
    if (target != 0) {
        auto it = targets_.find(target);
        if (it == targets_.end())
            return false;
        w = it->second.first;
        h = it->second.second;
    }
    if (w <= 0 || h <= 0)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    return true;
}

// --- NullAudio ---

namespace {

// Keeps what follows the last slash, so the log does not depend on the folder:
// "sounds/a/click.ogg" becomes "click.ogg".
std::string base_name(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

// call_count_ goes on counting after the oldest lines are dropped, so it can exceed the number of
// lines kept.
void NullAudio::record(std::string line) {
    ++call_count_;
    kept_.push_back(std::move(line));
    if (kept_.size() > kKeptCalls)
        kept_.pop_front();
}

std::vector<std::string> NullAudio::calls() const {
    return {kept_.begin(), kept_.end()};
}

void NullAudio::play_music(const std::string& path, bool loop) {
    record(with_loop("play_music " + base_name(path), loop));
}
void NullAudio::stop_music() {
    record("stop_music");
}
void NullAudio::pause_music() {
    record("pause_music");
}
void NullAudio::resume_music() {
    record("resume_music");
}
// Each call gets a fresh id, even for the same path, as the caller may pass it to stop_effect
// later.
unsigned NullAudio::play_effect(const std::string& path, bool loop) {
    record(with_loop("play_effect " + base_name(path), loop));
    return next_id_++;
}
void NullAudio::stop_effect(unsigned id) {
    record("stop_effect " + std::to_string(id));
}
void NullAudio::stop_all_effects() {
    record("stop_all_effects");
}
void NullAudio::set_music_volume(float v) {
    // Stored as given, without clamping, beside the line in the log.
    music_volume = v;
    record(volume_line("set_music_volume", v));
}
void NullAudio::set_effects_volume(float v) {
    effects_volume = v;
    record(volume_line("set_effects_volume", v));
}
void NullAudio::preload_effect(const std::string& path) {
    record("preload_effect " + base_name(path));
}

// --- the null platform ---
namespace {

class NullPlatform final : public Platform {
public:
    bool open(const EngineDef& def) override {
        // The window size doubles as the drawable size, one pixel per unit; set_design_size does
        // not change it.
        size_ = {float(def.window_width()), float(def.window_height())};
        return true;
    }
    void set_design_size(Size) override {}
    void poll(std::vector<PlatformEvent>&) override {}
    void swap_buffers() override {}
    Size drawable_size() const override { return size_; }
    // Counts from the platform's construction, not from open(), on a clock that never goes
    // backwards.
    double seconds() const override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    Size size_;
};

} // namespace

std::unique_ptr<Platform> make_null_platform() {
    return std::make_unique<NullPlatform>();
}

} // namespace engine
