// One stream of uniform random numbers (xoshiro128**): small, fast and good enough for a
// game's choices. The engine context keeps two (random.h).
#pragma once

#include <cstdint>

namespace engine {

struct RandomStream {
    std::uint32_t s[4] = {};

    explicit RandomStream(std::uint64_t seed_value = 1) { seed(seed_value); }
    void seed(std::uint64_t seed_value) {
        std::uint64_t state = seed_value;
        const std::uint64_t a = splitmix64(state), b = splitmix64(state);
        s[0] = std::uint32_t(a);
        s[1] = std::uint32_t(a >> 32);
        s[2] = std::uint32_t(b);
        s[3] = std::uint32_t(b >> 32);
    }
    std::uint32_t next() {
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }

private:
    static std::uint64_t splitmix64(std::uint64_t& state) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
};

} // namespace engine
