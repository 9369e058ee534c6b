#include "engine/audio.h"

#include "engine/files.h"
#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {

std::string base_name(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string with_loop(std::string line, bool loop) {
    return loop ? line + " loop" : line;
}

std::string volume_line(const char* what, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.2f", what, double(v));
    return buf;
}

} // namespace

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

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::set_backend(Audio* backend) {
    backend_ = backend;
}

Audio& AudioEngine::backend() {
    return backend_ ? *backend_ : null_;
}

void AudioEngine::play_background_music(const std::string& file, bool loop) {
    trace(with_loop("music " + file, loop));
    backend().play_music(asset_path(file), loop);
}

void AudioEngine::stop_background_music() {
    backend().stop_music();
}

void AudioEngine::pause_background_music() {
    backend().pause_music();
}

void AudioEngine::resume_background_music() {
    trace("resume-music");
    backend().resume_music();
}

unsigned AudioEngine::play_effect(const std::string& file, bool loop) {
    trace(with_loop("sound " + file, loop));
    return backend().play_effect(asset_path(file), loop);
}

void AudioEngine::stop_effect(unsigned id) {
    backend().stop_effect(id);
}

void AudioEngine::stop_all_effects() {
    trace("stop-effects");
    backend().stop_all_effects();
}

void AudioEngine::set_background_music_volume(float v) {
    music_volume_ = v;
    trace(volume_line("music-volume", v));
    backend().set_music_volume(v);
}

void AudioEngine::set_effects_volume(float v) {
    effects_volume_ = v;
    trace(volume_line("effects-volume", v));
    backend().set_effects_volume(v);
}

void AudioEngine::preload_effect(const std::string& file) {
    backend().preload_effect(asset_path(file));
}

} // namespace engine
