/*
 * Serves random numbers from two separate streams in the engine context, so particle draws do not
 * shift the game's sequence.
 */
#include "engine/random.h"

#include "context_parts.h"

namespace engine {

std::uint32_t random_u32() {
    return parts().game_random.next();
}

void seed_random(std::uint64_t seed) {
    seed_streams(parts(), seed);
}

std::uint32_t particle_random_u32() {
    return parts().particle_random.next();
}

float particle_random_minus1_1() {
    // 24 bits fit a float exactly.
    const float unit = float(particle_random_u32() >> 8) / float(0xFFFFFF);
    // Both ends are reachable: 0 gives -1 and 0xFFFFFF gives 1.
    return unit * 2.0f - 1.0f;
}

} // namespace engine
