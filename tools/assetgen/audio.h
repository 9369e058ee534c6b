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

// How loud a sound is written: a loudness (the RMS of its loudest 100 ms, in dB of full scale)
// and a ceiling for its peak; the lower of the two gains wins. Three effects, a loop and the
// music at half volume sounding together peak at most 3 x 0.2 + 0.15 + 0.4 / 2 = 0.95.
struct Level {
    double loudness_db;
    double peak;
};
inline constexpr Level kEffectLevel{-24, 0.2}; // one-shot effects and spoken words
inline constexpr Level kLoopLevel{-27, 0.15};  // the spa tools' loops, under the effects
inline constexpr Level kMusicLevel{-20, 0.4};  // the tune, which the game plays at half volume
Samples levelled(Samples s, Level level);

bool write_mp3(const std::string& path, const Samples& s, int kbps);
bool write_wav(const std::string& path, const Samples& s);

} // namespace assetgen
