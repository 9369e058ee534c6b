// Music and effects through SDL_mixer.
#pragma once

#include "engine/audio.h"

#include <memory>

namespace engine {

// An audio backend on SDL_mixer (44.1 kHz stereo, 32 effect channels). Effects are decoded
// once per file and kept; music streams from its file. A missing file logs
// "missing asset: NAME" once per name and is silent. When no audio device can be opened it
// logs once and stays silent: every call is then harmless. Never null.
std::unique_ptr<Audio> make_sdl_mixer_audio();

} // namespace engine
