/*
 * Passes sound requests to the installed backend, or to a built-in null one while none is
 * installed, so callers need not test for a backend. File names are turned into asset paths on the
 * way to the backend, while the trace keeps the name as the caller gave it.
 */
#include "engine/audio.h"

#include "audio_lines.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/null_backends.h"

namespace engine {

AudioEngine::AudioEngine() : null_(std::make_unique<NullAudio>()) {}

AudioEngine& AudioEngine::instance() {
    return current_engine().audio();
}

// Only the pointer is kept, so the backend must outlive its use here; nullptr brings the null
// backend back.
void AudioEngine::set_backend(Audio* backend) {
    backend_ = backend;
}

Audio& AudioEngine::backend() {
    return backend_ ? *backend_ : *null_;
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

// The value is passed on as given, without clamping; 0.5 is traced as "music-volume 0.50".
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
