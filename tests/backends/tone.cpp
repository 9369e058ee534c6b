/*
 * Synthesises a mono sine tone in memory and writes it to disk in one of two formats. Both writers
 * start from the same tone() samples, so for equal arguments the MP3 and the WAV hold the same
 * signal before encoding. Each builds its headers or encoded data in memory first and opens the
 * output only then, and both return false when the file cannot be opened or a write comes up
 * short.
 */
#include "tests/backends/tone.h"

#include <lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmora::test {
namespace {

constexpr int kRate = 44100;

std::vector<short> tone(double seconds, double hz) {
    // The sample count is truncated: 0.5 s gives 22050 samples.
    std::vector<short> s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = short(16000.0 * std::sin(2.0 * M_PI * hz * double(i) / kRate));
    return s;
}

bool write_bytes(const void* data, std::size_t size, std::FILE* f) {
    // A null file counts as a failed write, so the callers pass on fopen's result unchecked.
    return f && std::fwrite(data, 1, size, f) == size;
}

} // namespace

bool write_tone_mp3(const std::string& path, double seconds, double hz) {
    std::vector<short> pcm = tone(seconds, hz);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case for one encode call is 1.25 times the samples plus 7200 bytes; the second
    // 7200 leaves room for the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(),
                               int(mp3.size()));
    // The flush appends the last buffered frames after the first n bytes.
    int m = n < 0 ? -1 : lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
    lame_close(lame);
    if (n < 0 || m < 0)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    return write_bytes(mp3.data(), std::size_t(n + m), f.get());
}

bool write_tone_wav(const std::string& path, double seconds, double hz) {
    std::vector<short> pcm = tone(seconds, hz);
    auto u32 = [](std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [](std::vector<std::uint8_t>& b, std::uint16_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    std::uint32_t data_bytes = std::uint32_t(pcm.size() * 2);
    std::vector<std::uint8_t> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 44 header bytes - 8 = 36.
    u32(h, 36 + data_bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(h, 16);
    u16(h, 1); // PCM
    u16(h, 1); // mono
    u32(h, kRate);
    u32(h, kRate * 2);
    u16(h, 2);
    u16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    u32(h, data_bytes);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    return write_bytes(h.data(), h.size(), f.get()) && write_bytes(pcm.data(), data_bytes, f.get());
}

} // namespace velmora::test
