/*
 * Produces game audio as mono float buffers at kRate and writes them out as MP3 or WAV. Effects,
 * loops and the tune start as silent or empty buffers into which decaying sines and filtered noise
 * are mixed; normalising afterwards brings the mix to a known peak. Spoken words come instead from
 * a child process whose WAV output is parsed, trimmed, resampled and brightened, with a
 * synthesised jingle when that fails. Random sources get seeds, so that a rebuild can repeat the
 * same sound. Loudness matching is a separate pass over a finished buffer, and the writers clamp
 * to -1..1 before converting to 16 bits.
 */
#include "audio.h"

#include "paint.h"

#include <fcntl.h>
#include <lame.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

// POSIX leaves it to the program to declare this; it is handed to posix_spawnp so the child
// inherits our environment.
extern char** environ;

namespace assetgen {

namespace {

// Turns hertz times seconds into radians.
constexpr double kTau = 2 * M_PI;

// A fraction of a sample is dropped, so the buffer is never longer than asked.
Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// Adds a bell-like note (a sine with one inharmonic partial) at time t0; indices wrap when
// `wrap` so that tails of late notes ring into the start of a loop.
void bell(Samples& out, double t0, double freq, double amp, double decay, bool wrap = false) {
    std::size_t n = out.size();
    std::size_t start = static_cast<std::size_t>(t0 * kRate);
    // After six decay times the envelope is down to e^-6, about 0.0025, so the rest is not
    // computed. A decay of 0.45 s gives 2.7 s; the 4 s limit takes over from a decay of about 0.67
    // s.
    std::size_t len = static_cast<std::size_t>(std::min(decay * 6, 4.0) * kRate);
    for (std::size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // The 4 ms linear rise keeps the note from starting with a click; the exponential then
        // lets it ring out.
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
        // The upper partials die away in 0.4 and 0.25 of the main decay time, so a note starts
        // bright and ends as nearly a pure sine.
        double v = std::sin(kTau * freq * t) +
                   0.28 * std::sin(kTau * freq * 2.0 * t) * std::exp(-t / (decay * 0.4)) +
                   0.12 * std::sin(kTau * freq * 3.01 * t) * std::exp(-t / (decay * 0.25));
        std::size_t k = start + i;
        // Without wrap the tail is cut at the end of the buffer, which is why the one-shot effects
        // fade their ends afterwards.
        if (k >= n) {
            if (!wrap)
                break;
            k %= n;
        }
        // Notes are added to what is there, so overlapping ones can pass 1.0; callers normalise
        // once everything is mixed.
        out[k] += static_cast<float>(amp * env * v);
    }
}

// Noise source for the effects and loops: uniform() is stretched by x * 2 - 1, so 0.5 becomes 0.
struct Noise {
    Rng rng;
    explicit Noise(std::uint64_t seed) : rng(seed) {}
    float next() { return static_cast<float>(rng.uniform() * 2 - 1); }
};

// First-order filter whose memory z is its last low-pass output. low() and high() both advance z,
// so call just one of them, once per sample, and use a separate object for each filter in a chain.
// A cutoff of 1800 Hz gives a = exp(-0.256), about 0.77.
struct OnePole {
    double a, z = 0;
    OnePole(double cutoff) : a(std::exp(-kTau * cutoff / kRate)) {}
    double low(double x) { return z = (1 - a) * x + a * z; }
    // What the low-pass leaves out; the call to low() also moves the filter on.
    double high(double x) { return x - low(x); }
};

// Scales the whole buffer by one factor so that its largest absolute sample equals `peak`; quiet
// buffers are raised as well as loud ones lowered.
void normalise(Samples& s, double peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    // A silent or empty buffer stays as it is, since there is no peak to divide by.
    if (m <= 0)
        return;
    float k = static_cast<float>(peak / double(m));
    for (float& v : s)
        v *= k;
}

// Fades the ends of a one-shot effect so it starts and stops at zero.
void edges(Samples& s, double fade_in, double fade_out) {
    // Linear ramps, counted in samples: 0.0005 s is 22. The outermost sample at either end is
    // multiplied by 0. In a buffer shorter than both ramps together they overlap, and the shared
    // samples are scaled twice.
    std::size_t a = static_cast<std::size_t>(fade_in * kRate),
                b = static_cast<std::size_t>(fade_out * kRate);
    for (std::size_t i = 0; i < a && i < s.size(); ++i)
        s[i] *= float(i) / a;
    for (std::size_t i = 0; i < b && i < s.size(); ++i)
        s[s.size() - 1 - i] *= float(i) / b;
}

// Turns len + fade samples of a continuous signal into a seamless loop of `len` samples by
// cross-fading its overhang into its head with equal power.
Samples close_loop(const Samples& x, std::size_t len, std::size_t fade) {
    // `x` must hold at least len + fade samples, and fade must not exceed len.
    Samples out(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(len));
    // At i = 0 the weights are 0 and 1, so out[0] is x[len], the very sample that follows x[len -
    // 1] at the end of the loop; by the end of the fade only the head is left. The squared weights
    // add up to 1, which keeps the level of noise steady through the fade.
    for (std::size_t i = 0; i < fade; ++i) {
        double t = double(i) / fade;
        out[i] = static_cast<float>(double(x[i]) * std::sin(t * M_PI / 2) +
                                    double(x[len + i]) * std::cos(t * M_PI / 2));
    }
    return out;
}

// Equal temperament with note 69 at 440 Hz; 12 more doubles it, so 81 is 880 Hz.
double midi_hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

// The cases normalise first and fade the ends afterwards. A fade can only lower samples, so the
// chosen peak still holds as a ceiling.
Samples synth_effect(Effect e) {
    switch (e) {
    case Effect::click: {
        Samples s = silence(0.07);
        Noise nz(1);
        OnePole hp(1800);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            // Two layers with different lengths: a noise tick gone within a few milliseconds and a
            // 2300 Hz ping that lasts a little longer.
            s[i] = static_cast<float>(hp.high(double(nz.next())) * std::exp(-t / 0.004) * 0.8 +
                                      std::sin(kTau * 2300 * t) * std::exp(-t / 0.01) * 0.6);
        }
        normalise(s, 0.8);
        edges(s, 0.0005, 0.01);
        return s;
    }
    case Effect::tap: {
        Samples s = silence(0.14);
        double phase = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            double f = 500 + 500 * std::exp(-t / 0.02);
            // The pitch glides from 1000 Hz down towards 500 Hz, so the phase is summed step by
            // step. Computing sin(kTau * f * t) with a changing f would bend the pitch by more
            // than f says.
            phase += kTau * f / kRate;
            s[i] = static_cast<float>((std::sin(phase) + 0.3 * std::sin(2 * phase)) *
                                      std::exp(-t / 0.03));
        }
        normalise(s, 0.8);
        edges(s, 0.001, 0.02);
        return s;
    }
    case Effect::play: {
        Samples s = silence(0.9);
        // A rising C major chord, one note every 80 ms, the last an octave above the first.
        int notes[4] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i)
            bell(s, 0.01 + i * 0.08, midi_hz(notes[i]), 0.3, 0.18);
        normalise(s, 0.85);
        edges(s, 0.001, 0.1);
        return s;
    }
    case Effect::level_tap: {
        Samples s = silence(1.1);
        // Two octaves of a C major pentatonic run, 45 ms apart, so the last note starts at 0.415
        // s.
        int scale[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
        for (int i = 0; i < 10; ++i)
            bell(s, 0.01 + i * 0.045, midi_hz(scale[i]), 0.22, 0.16);
        Noise nz(3);
        OnePole hp(6000);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            // A shimmer that swells and fades as half a sine over 0.6 s. The min() holds the angle
            // at pi after that; without it the noise would come back with its sign turned.
            s[i] += static_cast<float>(hp.high(double(nz.next())) * 0.08 *
                                       std::sin(M_PI * std::min(t / 0.6, 1.0)));
        }
        normalise(s, 0.85);
        edges(s, 0.002, 0.2);
        return s;
    }
    case Effect::texture_change: {
        Samples s = silence(0.7);
        Noise nz(4);
        OnePole lp(500);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            // Replaces the constructor's coefficient at every sample, sweeping the cutoff from 400
            // to 5400 Hz over 0.25 s. The filter's memory is kept, so the sweep has no jumps.
            lp.a = std::exp(-kTau * (400 + 5000 * std::min(t / 0.25, 1.0)) / kRate);
            // The whoosh ends at 0.25 s, after the first bell has started at 0.2 s, so the two
            // overlap.
            double env = t < 0.25 ? std::sin(M_PI * t / 0.25) : 0;
            s[i] = static_cast<float>(lp.low(double(nz.next())) * env * 1.4);
        }
        bell(s, 0.2, midi_hz(88), 0.35, 0.15);
        bell(s, 0.28, midi_hz(95), 0.3, 0.15);
        normalise(s, 0.85);
        edges(s, 0.002, 0.1);
        return s;
    }
    case Effect::particle: {
        Samples s = silence(1.0);
        Rng rng(5);
        // A note rings for at most 6 x 0.09 = 0.54 s, so a late one may reach the end of the
        // buffer, where the long fade softens the cut.
        for (int i = 0; i < 14; ++i)
            bell(s, rng.range(0.0, 0.6), rng.range(2000, 4500), 0.18, 0.09);
        normalise(s, 0.8);
        edges(s, 0.002, 0.2);
        return s;
    }
    case Effect::camera: {
        Samples s = silence(0.32);
        Noise nz(6);
        OnePole hp(900);
        // Two clicks 120 ms apart. The second is added over the tail of the first and goes on with
        // the same noise and filter, so it is not an exact copy.
        for (double t0 : {0.0, 0.12}) {
            std::size_t start = static_cast<std::size_t>(t0 * kRate);
            for (std::size_t i = 0; i + start < s.size(); ++i) {
                double t = double(i) / kRate;
                s[start + i] +=
                    static_cast<float>(hp.high(double(nz.next())) * std::exp(-t / 0.012) +
                                       0.5 * std::sin(kTau * 1400 * t) * std::exp(-t / 0.006));
            }
        }
        normalise(s, 0.9);
        edges(s, 0.0005, 0.03);
        return s;
    }
    }
    // Reached only by a value outside the enumerators, as the cases above all return.
    return silence(0.1);
}

Samples synth_loop(Loop l) {
    // The loop lasts 2 s (88200 samples); the extra 0.1 s (4410) is the overhang that close_loop
    // blends into the head. A modulation has to repeat after exactly 2 s, or its swell would not
    // match across the joint: 4 Hz makes 8 cycles and 0.5 Hz makes one.
    const std::size_t len = 2 * kRate, fade = kRate / 10;
    Samples x(len + fade);
    // The seed follows the enumerator's position, so reordering Loop changes how the loops sound.
    Noise nz(100 + static_cast<int>(l));
    switch (l) {
    case Loop::shower: {
        OnePole lp(5000), hp(300);
        for (std::size_t i = 0; i < x.size(); ++i) {
            double t = double(i) / kRate;
            x[i] = static_cast<float>(hp.high(lp.low(double(nz.next()))) *
                                      (0.8 + 0.2 * std::sin(kTau * 4 * t)));
        }
        break;
    }
    case Loop::steam: {
        OnePole hp(2500), lp(9000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            double t = double(i) / kRate;
            x[i] = static_cast<float>(lp.low(hp.high(double(nz.next()))) *
                                      (0.7 + 0.3 * std::sin(kTau * 0.5 * t)));
        }
        break;
    }
    case Loop::towel: {
        OnePole lp(3000), hp(700);
        for (std::size_t i = 0; i < x.size(); ++i) {
            double t = double(i) / kRate;
            // Taking the absolute value gives two strokes per cycle, and the power narrows them;
            // the 0.15 added below keeps a faint hiss between strokes.
            double m = std::pow(std::abs(std::sin(kTau * 1.5 * t)), 1.5); // 6 strokes per loop
            x[i] = static_cast<float>(hp.high(lp.low(double(nz.next()))) * (0.15 + m));
        }
        break;
    }
    case Loop::cream: {
        OnePole lp(700);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(lp.low(double(nz.next())) * 0.8);
        break;
    }
    }
    // From here on the buffer is exactly `len` long. The bubbles are added after this step, so the
    // cross-fade does not thin out those near the start.
    Samples out = close_loop(x, len, fade);
    if (l == Loop::cream) {
        // soft squishy bubbles placed round the loop; their tails wrap past its end
        Rng rng(77);
        for (int i = 0; i < 16; ++i) {
            double t0 = rng.range(0, 2.0), f0 = rng.range(180, 420);
            std::size_t start = static_cast<std::size_t>(t0 * kRate);
            double phase = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(0.06 * kRate); ++k) {
                double t = double(k) / kRate;
                // The pitch climbs from f0 to four times f0 within 60 ms, for example from 200 to
                // 800 Hz, hence the summed phase.
                phase += kTau * f0 * (1 + 3 * t / 0.06) / kRate;
                out[(start + k) % len] +=
                    static_cast<float>(0.5 * std::sin(phase) * std::sin(M_PI * t / 0.06));
            }
        }
    }
    // No fade at the ends here: it would leave a dip each time the loop comes round.
    normalise(out, l == Loop::towel ? 0.6 : 0.5);
    return out;
}

Samples synth_tune() {
    // 8 bars of 4/4 at 96 beats a minute: exactly 20 s, so the loop is a whole number of bars.
    const double beat = 60.0 / 96.0;
    // 32 beats of 0.625 s at 44100 samples a second make 882000 samples.
    Samples s(static_cast<std::size_t>(32 * beat * kRate));
    // MIDI notes, one per half beat, with 0 as a rest; a row of 16 fills two bars. 64 slots of
    // half a beat match the 32 beats of the buffer, so a change of length must touch both.
    static const int melody[64] = {76, 79, 84, 79, 76, 79, 81, 79, 76, 0, 74, 76, 79, 0, 0,  0,
                                   81, 84, 88, 84, 81, 84, 86, 84, 81, 0, 79, 81, 84, 0, 0,  0,
                                   77, 81, 84, 81, 77, 81, 86, 84, 81, 0, 79, 81, 84, 0, 81, 0,
                                   79, 83, 86, 83, 79, 81, 83, 86, 84, 0, 83, 0,  79, 0, 0,  0};
    // Root position triads of C major, A minor, F major and G major. A chord lasts two bars, hence
    // the index bar / 2 below.
    static const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int i = 0; i < 64; ++i)
        if (melody[i])
            bell(s, i * beat / 2, midi_hz(melody[i]), 0.22, 0.45, true);
    // On beats 0 and 2 the root sounds an octave lower as a bass, on beats 1 and 3 the whole triad
    // softly. Notes wrap, so the last bar rings on into the first.
    for (int bar = 0; bar < 8; ++bar) {
        const int* c = chords[bar / 2];
        for (int b = 0; b < 4; b += 2)
            bell(s, (bar * 4 + b) * beat, midi_hz(c[0] - 12), 0.2, 0.6, true);
        for (int b = 1; b < 4; b += 2)
            for (int k = 0; k < 3; ++k)
                bell(s, (bar * 4 + b) * beat, midi_hz(c[k]), 0.06, 0.35, true);
    }
    normalise(s, 0.7);
    return s;
}

namespace {

// Runs espeak-ng with a fixed argument vector and collects the WAV it writes to stdout.
bool run_espeak(const std::string& words, std::vector<unsigned char>& wav) {
    int fds[2];
    // close-on-exec, so the speakers started by other workers do not hold this pipe open
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The duplicate on stdout does not carry the close-on-exec flag, so it survives into the child
    // while the original descriptors do not.
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", 0, 0);
    std::string text = words;
    const char* argv[] = {"espeak-ng", "-v", "en+f3", "-p",       "78",         "-s",
                          "140",       "-a", "160",   "--stdout", text.c_str(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns an error number instead of setting errno. No shell
    // is involved, so spaces and quotes in the words reach the program unchanged.
    int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its own write end, or read() below would never see the end of the
    // stream.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    unsigned char buf[65536];
    ssize_t n;
    // Drain the pipe before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would never return.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        wav.insert(wav.end(), buf, buf + n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A plain WAV header takes 44 bytes, so anything not longer than that carries no sound.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && wav.size() > 44;
}

// Reads 16-bit mono PCM from a WAV stream whose size fields may be unset.
bool parse_wav(const std::vector<unsigned char>& w, Samples& out, int& rate) {
    // Puts the little-endian bytes together by hand, whatever the host's byte order. The caller
    // makes sure that four bytes follow p.
    auto u32 = [&](std::size_t p) {
        return std::uint32_t(w[p]) | std::uint32_t(w[p + 1]) << 8 | std::uint32_t(w[p + 2]) << 16 |
               std::uint32_t(w[p + 3]) << 24;
    };
    if (w.size() < 12 || std::memcmp(w.data(), "RIFF", 4) != 0)
        return false;
    std::size_t p = 12;
    int channels = 1, bits = 16;
    rate = 22050;
    while (p + 8 <= w.size()) {
        std::uint32_t size = u32(p + 4);
        if (std::memcmp(&w[p], "fmt ", 4) == 0) {
            channels = w[p + 10] | w[p + 11] << 8;
            rate = static_cast<int>(u32(p + 12));
            bits = w[p + 22] | w[p + 23] << 8;
        } else if (std::memcmp(&w[p], "data", 4) == 0) {
            if (bits != 16 || channels < 1)
                return false;
            // A streamed WAV may announce far more data than follows. With a size of 4294967295 in
            // a 1000-byte stream, `end` is 1000.
            std::size_t end =
                std::min<std::size_t>(w.size(), p + 8 + std::min<std::size_t>(size, w.size()));
            // Steps by whole frames and reads only the first channel; an incomplete last frame is
            // left out.
            for (std::size_t q = p + 8; q + 2 * channels <= end; q += 2 * channels)
                out.push_back(static_cast<std::int16_t>(w[q] | w[q + 1] << 8) / 32768.0f);
            return !out.empty();
        }
        // Chunks are padded to an even length: one of 5 bytes moves p on by 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1);
    }
    return false;
}

Samples resample(const Samples& in, int from) {
    if (from == kRate)
        return in;
    // Source samples per output sample. From 22050 Hz it is 0.5, so the result has twice as many
    // samples.
    double step = double(from) / kRate;
    Samples out(static_cast<std::size_t>(in.size() / step));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double x = i * step;
        std::size_t k = static_cast<std::size_t>(x);
        double f = x - k;
        // Both indices are held at the last sample, as the final outputs would otherwise read past
        // the input.
        float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
        out[i] = static_cast<float>(double(a) + double(b - a) * f);
    }
    // Linear interpolation leaves some false high tones above the source's band; this softens
    // them.
    OnePole lp(9000);
    for (float& v : out)
        v = static_cast<float>(lp.low(double(v)));
    return out;
}

// espeak-ng now and then renders the same words a little differently; keep the rendering
// two runs agree on, so that every build writes the same bytes.
bool agreed_espeak(const std::string& words, std::vector<unsigned char>& wav) {
    std::vector<std::vector<unsigned char>> seen;
    for (int run = 0; run < 5; ++run) {
        std::vector<unsigned char> w;
        if (!run_espeak(words, w))
            return false;
        // Compared with all earlier runs, not just the last, so an odd rendering in between does
        // no harm. Usually the second run already settles it; a single failed run fails the whole
        // call.
        for (const auto& earlier : seen)
            if (earlier == w) {
                wav = std::move(w);
                return true;
            }
        seen.push_back(std::move(w));
    }
    // Five runs without a match: take the first.
    wav = std::move(seen.front());
    return true;
}

} // namespace

Samples spoken(const std::string& words, unsigned seed) {
    std::vector<unsigned char> wav;
    Samples voice;
    int rate = 0;
    if (!agreed_espeak(words, wav) || !parse_wav(wav, voice, rate)) {
        std::cerr << "assetgen: warning: espeak-ng is not available; \"" << words
                  << "\" becomes a jingle\n";
        Samples s = silence(0.8);
        Rng rng(seed);
        // Three rising notes four semitones apart, shifted a little by the seed so that words can
        // differ.
        for (int i = 0; i < 3; ++i)
            bell(s, i * 0.1, midi_hz(79 + i * 4 + static_cast<int>(rng.next() % 3)), 0.3, 0.2);
        normalise(s, 0.85);
        edges(s, 0.001, 0.1);
        return s;
    }
    // trim espeak's leading and trailing silence
    std::size_t a = 0, b = voice.size();
    // Samples under 1% of full scale count as silence.
    while (a < b && std::abs(voice[a]) < 0.01f)
        ++a;
    while (b > a && std::abs(voice[b - 1]) < 0.01f)
        --b;
    Samples v(voice.begin() + static_cast<std::ptrdiff_t>(a),
              voice.begin() + static_cast<std::ptrdiff_t>(b));
    Samples s = resample(v, rate);
    // brighten: lift what lies above 2 kHz, then a little sparkle under the word
    OnePole lp(2000);
    // Adds back 70% of what the low-pass removes: tones well above 2 kHz grow by up to 1.7 times,
    // low ones hardly change.
    for (float& x : s)
        x = static_cast<float>(double(x) + 0.7 * (double(x) - lp.low(double(x))));
    Samples out = silence(0.05);
    out.insert(out.end(), s.begin(), s.end());
    // A third of a second of room for the bells; the 50 ms in front lets the fade-in fall on
    // silence instead of the first consonant.
    out.resize(out.size() + kRate / 3, 0.0f);
    // Bring the voice to a known level first, so the bells' fixed amplitudes keep the same balance
    // for loud and quiet words. The second normalise is needed because the bells may raise the
    // peak.
    normalise(out, 0.9);
    double end = double(out.size()) / kRate;
    bell(out, end - 0.4, midi_hz(96), 0.08, 0.12);
    bell(out, end - 0.33, midi_hz(100), 0.06, 0.12);
    normalise(out, 0.92);
    edges(out, 0.005, 0.08);
    return out;
}

Samples levelled(Samples s, Level level) {
    // 100 ms is 4410 samples; a shorter sound is measured as a whole.
    const std::size_t window = std::min<std::size_t>(s.size(), kRate / 10);
    double sum = 0, loudest = 0;
    float peak = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        // Running energy of the last `window` samples: the new square goes in and the one that
        // drops out is taken off, so one pass is enough.
        sum += double(s[i]) * double(s[i]);
        if (i >= window)
            sum -= double(s[i - window]) * double(s[i - window]);
        // Counts only once the window is full, first at i = window - 1.
        if (i + 1 >= window)
            loudest = std::max(loudest, sum);
    }
    if (peak <= 0)
        return s;
    const double rms = std::sqrt(loudest / double(window));
    // The loudness gain applies unless it would push the peak over its ceiling. At -24 dB (0.063)
    // and peak 0.2, a sound with RMS 0.1 and peak 0.9 has gains 0.63 and 0.22, so 0.22 is used.
    const double gain =
        std::min(std::pow(10.0, level.loudness_db / 20) / rms, level.peak / double(peak));
    for (float& v : s)
        v = static_cast<float>(double(v) * gain);
    return s;
}

bool write_mp3(const std::string& path, const Samples& s, int kbps) {
    lame_t gf = lame_init();
    if (!gf)
        return false;
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // Makes LAME reserve a frame at the head of the stream, filled in after encoding. Automatic
    // ID3 tags are off so that this frame stays at byte 0.
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    // Must come after all the settings, which take effect here.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> pcm(s.size());
    // Clamping first keeps a sample over 1.0 from wrapping round to a loud negative value.
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
    // LAME's stated worst case, 1.25 bytes a sample plus 7200, with extra room for the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    // Appends the frames the encoder still holds; without it the end of the sound would be lost.
    int m = lame_encode_flush(gf, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (m < 0) {
        lame_close(gf);
        return false;
    }
    mp3.resize(static_cast<std::size_t>(n + m));
    unsigned char tag[2880];
    // The frame's content is final only after the flush and must be fetched before the encoder is
    // closed. It then overwrites the reserved one.
    std::size_t tn = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    if (tn > 0 && tn <= mp3.size())
        std::memcpy(mp3.data(), tag, tn);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    // fclose comes first so that the file is closed even after a short write; its own result
    // matters too, as buffered data may fail only then.
    return std::fclose(f) == 0 && ok;
}

bool write_wav(const std::string& path, const Samples& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    // Two bytes per mono sample: one second gives 88200.
    std::uint32_t data = static_cast<std::uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame and
    // bits per sample. The order is fixed by the format.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : s)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return std::fclose(f) == 0;
}

} // namespace assetgen
