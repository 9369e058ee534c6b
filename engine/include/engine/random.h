// The game's uniform random source: deterministic under a seed.
#pragma once

#include <cstdint>

namespace engine {

// The current engine context's streams, seeded from its definition (1 by default).
// Uniform 32-bit numbers (xoshiro-style generator).
std::uint32_t random_u32();
// Restarts the game's stream and the particle stream from `seed` (tests, --seed).
void seed_random(std::uint64_t seed);
// The separate stream that particle systems draw from, so that bursts do not change the
// game's own sequence of random choices.
std::uint32_t particle_random_u32();
// Uniform in [-1, 1], from the particle stream.
float particle_random_minus1_1();

} // namespace engine
