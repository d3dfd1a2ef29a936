#pragma once

#include <cstdint>

namespace engine {

// The game's one shared random generator. The mapping from raw 64-bit draws to
// ranges is done here rather than by the standard distributions, whose output
// differs between standard libraries: a given seed yields the same draws on
// every platform, so a seed logged on one machine replays on another.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Seeds from the clock and returns the seed, so it can be logged.
    static std::uint64_t SeedFromClock();

    // Uniform integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [a, b], both ends included; the order of a and b does
    // not matter.
    static float Range(float a, float b);
    // Uniform float in [0, 1], both ends included.
    static float Value();
};

}  // namespace engine
