/*
 * Keeps two generators, one for the game's choices and one for particles, so drawing particle
 * numbers does not shift the game's sequence. Both start from seed 1 at load. Reseeding restarts
 * the pair together, so the same seed repeats both sequences.
 */
#include "engine/random.h"

namespace engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro128**: small, fast and good enough for a game's choices.
struct Xoshiro128 {
    std::uint32_t s[4];

    void seed(std::uint64_t seed) {
        std::uint64_t state = seed;
        // Two successive states mix to different values, so the four words cannot all be zero, a
        // state the generator would never leave.
        const std::uint64_t a = splitmix64(state), b = splitmix64(state);
        s[0] = std::uint32_t(a);
        s[1] = std::uint32_t(a >> 32);
        s[2] = std::uint32_t(b);
        s[3] = std::uint32_t(b >> 32);
    }
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t next() {
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] changes below; the order of these steps defines the sequence.
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

// The particle stream is seeded apart from the game's, from the same seed.
constexpr std::uint64_t kParticleSalt = 0x5EED5EED5EED5EEDull;

Xoshiro128 make(std::uint64_t seed) {
    Xoshiro128 g{};
    g.seed(seed);
    return g;
}

Xoshiro128 g_game = make(1);
Xoshiro128 g_particles = make(1 ^ kParticleSalt);

} // namespace

std::uint32_t random_u32() {
    return g_game.next();
}

void seed_random(std::uint64_t seed) {
    g_game.seed(seed);
    g_particles.seed(seed ^ kParticleSalt);
}

std::uint32_t particle_random_u32() {
    return g_particles.next();
}

float particle_random_minus1_1() {
    // 24 bits fit a float exactly.
    const float unit = float(particle_random_u32() >> 8) / float(0xFFFFFF);
    // Both ends can occur: 0 gives -1 and 0xFFFFFF gives 1.
    return unit * 2.0f - 1.0f;
}

} // namespace engine
