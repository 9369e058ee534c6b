#include "sdl_mixer_audio.h"

#include "engine/files.h"
#include "engine/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kChunkSize = 1024;
// Larger sound files are refused (the game's longest, the music, is a few megabytes).
constexpr std::size_t kMaxSoundFileBytes = std::size_t(64) << 20;

int to_mixer_volume(float v) {
    if (!(v > 0.0f)) // also NaN
        return 0;
    // Rounds to the nearest mixer step, 0 to 128: 0.5 gives 64, and 2.0 is capped at 128.
    return int(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// The name the game gave: the path without the asset folder in front.
std::string asset_name(const std::string& path) {
    // With the folder "assets", "assets/a.wav" becomes "a.wav", while "assets2/a.wav" stays whole
    // because a slash must follow the folder name.
    const std::string& dir = asset_dir();
    if (!dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
        path[dir.size()] == '/')
        return path.substr(dir.size() + 1);
    return path;
}

class SdlMixerAudio final : public Audio {
public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;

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

private:
    Mix_Chunk* chunk(const std::string& path);
    void report_missing(const std::string& path);

    bool open_ = false;
    bool subsystem_ = false;
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> music_bytes_; // the file music_ streams from
    // Null entries remember files that could not be loaded.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> reported_;
    // Which effect each channel last started, so a stale id never stops a newer sound.
    std::array<unsigned, kChannels> channel_ids_{};
    // Starts at 1 because 0 is the answer for an effect that did not play.
    unsigned next_id_ = 1;
    int effects_volume_ = MIX_MAX_VOLUME;
};

SdlMixerAudio::SdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio unavailable, playing silent: %s", SDL_GetError());
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        log("audio unavailable, playing silent: %s", Mix_GetError());
        return;
    }
    open_ = true;
    // Must come before the volume call, which reaches only channels that already exist.
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, effects_volume_);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Playback stops before the sounds are freed, and the device closes after that, so the
        // mixer never reads freed data.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_)
            Mix_FreeMusic(music_);
        for (auto& [path, c] : chunks_)
            if (c)
                Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudio::report_missing(const std::string& path) {
    if (reported_.insert(path).second)
        log("missing asset: %s", asset_name(path).c_str());
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    // Read as a regular file of the asset folder (a FIFO there must not block the game); an
    // effect is decoded whole, so its bytes can go at once.
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* c = nullptr;
    if (read_asset_file(path, bytes, kMaxSoundFileBytes))
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!c)
        report_missing(path);
    chunks_.emplace(path, c);
    return c;
}

void SdlMixerAudio::play_music(const std::string& path, bool loop) {
    if (!open_)
        return;
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // The music streams from its bytes while it plays: they stay until it is replaced.
    if (read_asset_file(path, music_bytes_, kMaxSoundFileBytes))
        music_ =
            Mix_LoadMUS_RW(SDL_RWFromConstMem(music_bytes_.data(), int(music_bytes_.size())), 1);
    if (!music_) {
        report_missing(path);
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::stop_music() {
    if (open_)
        Mix_HaltMusic();
}

void SdlMixerAudio::pause_music() {
    if (open_)
        Mix_PauseMusic();
}

void SdlMixerAudio::resume_music() {
    if (open_)
        Mix_ResumeMusic();
}

unsigned SdlMixerAudio::play_effect(const std::string& path, bool loop) {
    if (!open_)
        return 0;
    Mix_Chunk* c = chunk(path);
    if (!c)
        return 0;
    // Channel -1 asks for any free one; when all 32 are busy the call fails and the effect is
    // dropped with id 0.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return 0;
    unsigned id = next_id_++;
    // After unsigned wrap-around 0 is skipped, since stop_effect() ignores it.
    if (next_id_ == 0)
        next_id_ = 1;
    channel_ids_[std::size_t(channel)] = id;
    return id;
}

void SdlMixerAudio::stop_effect(unsigned id) {
    if (!open_ || id == 0)
        return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channel_ids_[std::size_t(ch)] == id) {
            channel_ids_[std::size_t(ch)] = 0;
            Mix_HaltChannel(ch);
        }
}

void SdlMixerAudio::stop_all_effects() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    channel_ids_.fill(0);
}

void SdlMixerAudio::set_music_volume(float v) {
    if (open_)
        Mix_VolumeMusic(to_mixer_volume(v));
}

void SdlMixerAudio::set_effects_volume(float v) {
    effects_volume_ = to_mixer_volume(v);
    // Every channel, playing or not: the new volume reaches effects already sounding.
    if (open_)
        Mix_Volume(-1, effects_volume_);
}

// Loading now spares the first play_effect() of this path the disk read and decoding.
void SdlMixerAudio::preload_effect(const std::string& path) {
    if (open_)
        chunk(path);
}

} // namespace

std::unique_ptr<Audio> make_sdl_mixer_audio() {
    return std::make_unique<SdlMixerAudio>();
}

} // namespace engine
