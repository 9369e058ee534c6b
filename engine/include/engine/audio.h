// Audio: one background track and any number of effects, behind a small backend interface.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What an audio backend provides. Paths are full paths of files in the asset folder.
// A missing or undecodable file is the backend's to log (once) and to play as silence.
class Audio {
public:
    virtual ~Audio() = default;
    // Replaces the background track, once or looping.
    virtual void play_music(const std::string& path, bool loop) = 0;
    virtual void stop_music() = 0;
    // Pauses the background track where it is; resume_music() goes on from there.
    virtual void pause_music() = 0;
    virtual void resume_music() = 0;
    // Starts an effect; returns its id (0 when it could not start).
    virtual unsigned play_effect(const std::string& path, bool loop) = 0;
    // Stops the effect with this id; an id that has finished or been reused stops nothing.
    virtual void stop_effect(unsigned id) = 0;
    virtual void stop_all_effects() = 0;
    // Volumes from 0 (silent) to 1 (full).
    virtual void set_music_volume(float v) = 0;
    // Applies to effects already playing too.
    virtual void set_effects_volume(float v) = 0;
    // Loads an effect ahead of its first use.
    virtual void preload_effect(const std::string& path) = 0;
};

// The game's audio front: resolves asset names, traces every call, remembers the volumes and
// forwards to the backend (a NullAudio until one is set, see null_backends.h).
class AudioEngine {
public:
    // The current engine context's audio engine (engine.h).
    static AudioEngine& instance();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    // Not owned; null restores the built-in NullAudio.
    void set_backend(Audio* backend);
    // The backend in use.
    Audio& backend();

    // `file` names are asset names ("click.mp3"); each call is traced as noted.
    // Starts the background track.                                   trace: music FILE [loop]
    void play_background_music(const std::string& file, bool loop);
    void stop_background_music();
    void pause_background_music();
    // Goes on with a paused background track.                        trace: resume-music
    void resume_background_music();
    // Starts an effect and returns its id (0: none).                 trace: sound FILE [loop]
    unsigned play_effect(const std::string& file, bool loop = false);
    void stop_effect(unsigned id);
    // Stops every playing effect.                                    trace: stop-effects
    void stop_all_effects();
    // Background volume, 0 to 1.                                     trace: music-volume V
    void set_background_music_volume(float v);
    // Effects volume, 0 to 1, playing effects included.              trace: effects-volume V
    void set_effects_volume(float v);
    void preload_effect(const std::string& file);
    // The volumes last set (1 at start).
    float background_music_volume() const { return music_volume_; }
    float effects_volume() const { return effects_volume_; }

private:
    friend class Engine; // the one that makes it
    AudioEngine();
    std::unique_ptr<Audio> null_; // a NullAudio
    Audio* backend_ = nullptr;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
};

// Short for AudioEngine::instance().
inline AudioEngine& audio() {
    return AudioEngine::instance();
}

} // namespace engine
