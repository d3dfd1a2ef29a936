#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace engine {
namespace {

// mt19937_64's raw output is fixed by the C++ standard, so it is the
// same everywhere. Until a seed is set it starts from its standard default.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine;
    return engine;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

std::uint64_t Random::SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    InitState(seed);
    return seed;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejecting the lowest (2^64 mod span) draws leaves a multiple of span
    // values, so the modulo below favours no result.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x = Engine()();
    while (x < threshold) x = Engine()();
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 (not 2^24) makes
    // both 0 and 1 reachable. IEEE division is exactly rounded everywhere.
    const std::uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
    const double t = Value();
    if (t >= 1.0) return b;
    const double v = a + (static_cast<double>(b) - a) * t;
    // Rounding to float may step just outside the bounds.
    return std::clamp(static_cast<float>(v), std::min(a, b), std::max(a, b));
}

}  // namespace engine
