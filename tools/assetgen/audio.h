// Sounds: synthesised effects, loops and the tune, spoken praise words, MP3 and WAV writers.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kRate = 44100;

using Samples = std::vector<float>; // mono, -1..1, kRate

enum class Effect { click, tap, play, level_tap, texture_change, particle, camera };
enum class Loop { cream, shower, towel, steam };

Samples synth_effect(Effect e);
Samples synth_loop(Loop l);
Samples synth_tune();
// Speaks `words` with espeak-ng; falls back to a short jingle (and says so on stderr) when the
// program cannot be run.
Samples spoken(const std::string& words, unsigned seed);

bool write_mp3(const std::string& path, const Samples& s, int kbps);
bool write_wav(const std::string& path, const Samples& s);

} // namespace assetgen
