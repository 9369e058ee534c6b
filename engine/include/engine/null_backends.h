// The null backends, side by side: a renderer, an audio backend and a platform that need no
// GPU, no sound device and no window. The director and the audio engine fall back on the
// first two; the host runs headless on the third; tests read what they were asked to do.
#pragma once

#include "engine/audio.h"
#include "engine/backend.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Keeps no pixels, counts what it is asked to draw. Captures still produce files: reading a
// target gives a transparent picture of its size (the window's: the last window pass's design
// size).
class NullRenderer : public Renderer {
public:
    std::uint32_t create_texture(const Image& image) override;
    std::uint32_t create_blank_texture(int w, int h) override;
    void update_texture(std::uint32_t, int, int, int, const std::uint8_t*) override {}
    void destroy_texture(std::uint32_t handle) override {}
    bool needs_pixels() const override { return false; }
    // As large as the image decoder reads unless set (a test of a small GPU).
    int max_texture_size() const override { return max_texture_size_; }
    void set_max_texture_size(int side) { max_texture_size_ = side; }
    void render(const DrawList& list, const RenderPass& pass) override;
    std::uint32_t create_target(int w, int h, std::uint32_t& texture) override;
    void destroy_target(std::uint32_t target) override;
    bool read_pixels(std::uint32_t target, Image& out) override;
    FrameStats last_frame() const override { return last_; }

private:
    int max_texture_size_ = kMaxImageSide;
    std::uint32_t next_texture_ = 1;
    std::uint32_t next_target_ = 1;
    std::map<std::uint32_t, std::pair<int, int>> targets_;
    Size window_;
    FrameStats last_;
};

// Records calls as lines ("play_effect click.mp3", "set_music_volume 0.50", ...), with base
// names of the files, keeping the last kKeptCalls of them so that a long headless run stays
// within its memory. Used headless and by tests.
class NullAudio : public Audio {
public:
    void play_music(const std::string& path, bool loop) override;
    void stop_music() override;
    void pause_music() override;
    void resume_music() override;
    unsigned play_effect(const std::string& path, bool loop) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;
    void set_music_volume(float v) override;
    void set_effects_volume(float v) override;
    void preload_effect(const std::string& path) override;

    static constexpr std::size_t kKeptCalls = 256;
    // The last kKeptCalls calls (or fewer), oldest first.
    std::vector<std::string> calls() const;
    // Every call so far, kept or not.
    std::uint64_t call_count() const { return call_count_; }
    float music_volume = 1.0f; // the last volumes set
    float effects_volume = 1.0f;

private:
    void record(std::string line);
    std::deque<std::string> kept_;
    std::uint64_t call_count_ = 0;
    unsigned next_id_ = 1;
};

// open() always succeeds and makes nothing; poll() gives no events; drawable_size() is the
// window size asked for in open(); seconds() is a monotonic clock.
std::unique_ptr<Platform> make_null_platform();

} // namespace engine
