#pragma once
// Temporary minimal random (replaced by the shared generator).
#include <random>
namespace engine {
class Random {
public:
    static std::mt19937_64& G() { static std::mt19937_64 g(1); return g; }
    static void InitState(unsigned long long s) { G().seed(s); }
    static int Range(int a, int b) { if (b <= a) return a; return a + int(G()() % (unsigned long long)(b - a)); }
    static float Range(float a, float b) { return a + (b - a) * float(G()() >> 11) * (1.0f / 9007199254740992.0f); }
};
}  // namespace engine
