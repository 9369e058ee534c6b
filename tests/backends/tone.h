// Test tones written as MP3 (LAME) and WAV files, so the audio tests need no game assets.
#pragma once

#include <string>

namespace velmora::test {

// A mono sine tone of `seconds` at `hz`, amplitude 0.5, 44.1 kHz.
bool write_tone_mp3(const std::string& path, double seconds, double hz);
bool write_tone_wav(const std::string& path, double seconds, double hz);

} // namespace velmora::test
