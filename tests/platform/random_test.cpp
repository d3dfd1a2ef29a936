#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/random.h"

namespace engine {
namespace {

// A mixed run of every kind of draw, to compare sequences.
std::vector<double> Draws() {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-1.5f, 1.5f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(RandomTest, SameSeedSameDraws) {
    Random::InitState(7);
    const auto first = Draws();
    Random::InitState(7);
    EXPECT_EQ(Draws(), first);
    Random::InitState(8);
    EXPECT_NE(Draws(), first);
    const auto seed = Random::SeedFromClock();
    const auto fromClock = Draws();
    Random::InitState(seed);
    EXPECT_EQ(Draws(), fromClock);  // the returned seed replays the run
}

// Pinned values: the mapping is our own so that these hold with every
// standard library; a change here changes every seeded replay.
TEST(RandomTest, SeededDrawsArePinned) {
    Random::InitState(20240601);
    EXPECT_EQ(Random::Range(0, 100), 22);
    EXPECT_EQ(Random::Range(0, 100), 95);
    EXPECT_EQ(Random::Range(0, 100), 17);
    EXPECT_EQ(Random::Range(0, 100), 92);
    EXPECT_EQ(Random::Range(-1000000000, 1000000000), -496825065);
    EXPECT_EQ(Random::Range(-5, 5), -3);
    EXPECT_EQ(Random::Value(), 0.427729279f);
    EXPECT_EQ(Random::Value(), 0.514458716f);
    EXPECT_EQ(Random::Range(-2.0f, 3.0f), 2.2639122f);
}

TEST(RandomTest, IntegersStayInHalfOpenRange) {
    struct Case {
        int a, b, lo, hi;  // every draw in [lo, hi]
    };
    const Case cases[] = {
        {0, 1, 0, 0},       {5, 5, 5, 5},     {7, 3, 7, 7},  // empty or reversed range gives a
        {-3, 3, -3, 2},     {0, 2, 0, 1},     {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
    };
    Random::InitState(1);
    for (const Case& c : cases) {
        int seenLo = INT_MAX, seenHi = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.a, c.b);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_GE(seenLo, c.lo) << c.a << ".." << c.b;
        EXPECT_LE(seenHi, c.hi) << c.a << ".." << c.b;
        if (c.hi - static_cast<long long>(c.lo) < 10) {  // small ranges reach both ends
            EXPECT_EQ(seenLo, c.lo) << c.a << ".." << c.b;
            EXPECT_EQ(seenHi, c.hi) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, FloatsStayInClosedRange) {
    struct Case {
        float a, b, lo, hi;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, -1.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 2.0f},
        {5.0f, 1.0f, 1.0f, 5.0f},  // reversed bounds still bound the result
        {0.1f, 0.3f, 0.1f, 0.3f}, {-1e30f, 1e30f, -1e30f, 1e30f},
    };
    Random::InitState(2);
    for (const Case& c : cases) {
        float seenLo = c.hi, seenHi = c.lo;
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the range rather than sitting at one end.
        EXPECT_LE(seenLo, c.lo + (c.hi - c.lo) * 0.01f) << c.a << ".." << c.b;
        EXPECT_GE(seenHi, c.hi - (c.hi - c.lo) * 0.01f) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, CoinFlipIsRoughlyFair) {
    Random::InitState(3);
    int counts[2] = {0, 0};
    for (int i = 0; i < 10000; ++i) ++counts[Random::Range(0, 2)];
    // 10000 fair flips: standard deviation 50, so this is a six-sigma band.
    EXPECT_NEAR(counts[0], 5000, 300);
    EXPECT_EQ(counts[0] + counts[1], 10000);
}

}  // namespace
}  // namespace engine
