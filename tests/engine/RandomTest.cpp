// Random: the same numbers from the same seed on every platform, ranges that keep
// their bounds, and an even spread.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, GeneratorIsTheStandardMersenneTwister) {
    // The standard fixes the 10000th output of a default-seeded mt19937.
    RandomSource r;
    // A default-constructed source reports the same seed, 5489, that std::mt19937 uses by default,
    // so the loop below can be checked against the standard's number.
    EXPECT_EQ(r.Seed(), 5489u);
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i) v = r.NextUInt();
    EXPECT_EQ(v, 4123659995u);
}

TEST(RandomTest, MappingToRangesIsFixed) {
    // Golden values: a change here changes every seeded run, on every platform.
    // First raw outputs for seed 5489: 3499211612, 581869302, 3890346734, 3586334585.
    RandomSource r(5489);
    EXPECT_EQ(r.Range(0, 10), 2);       // 3499211612 % 10
    // 581869302 % 10 is 2, and the offset is added to min, so the result is -3.
    EXPECT_EQ(r.Range(-5, 5), -5 + 2);  // 581869302 % 10 = 2
    // The divisor is 2^32 - 1, not 2^32, so the largest raw output maps to exactly 1. Here the
    // quotient is about 0.9058.
    EXPECT_EQ(r.Value(), static_cast<float>(3890346734.0 / 4294967295.0));
    // The scaling is done in double and rounded to float once at the end: 3586334585 / 4294967295
    // is about 0.835, giving about 18.35. Rounding earlier could change the last bit, and the
    // comparison is exact.
    EXPECT_EQ(r.Range(10.f, 20.f), static_cast<float>(10.0 + 10.0 * (3586334585.0 / 4294967295.0)));

    // All fourteen draws below come from one stream, so a call that took more or fewer raw numbers
    // than before would shift each value after it.
    RandomSource g(20240601);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(g.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{95, 88, 9, 34, 9, 22, 20, 25}));
    EXPECT_EQ(g.Range(-80.f, -40.f), -48.2965355f);
    EXPECT_EQ(g.Range(-80.f, -40.f), -51.0370255f);
    EXPECT_EQ(g.Range(-80.f, -40.f), -74.4499893f);
    EXPECT_EQ(g.Value(), 0.571325362f);
    EXPECT_EQ(g.Value(), 0.206900641f);
    EXPECT_EQ(g.Value(), 0.347188234f);
}

TEST(RandomTest, InitStateRestartsTheSequence) {
    RandomSource r(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(r.Value());
    // The reseed comes after five draws, so it has to discard the stream's position as well as set
    // the seed.
    r.InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Value(), first[i]);
    r.InitState(8);
    EXPECT_EQ(r.Seed(), 8u);
    EXPECT_NE(r.Value(), first[0]);
}

TEST(RandomTest, SharedStreamMatchesAnOwnSource) {
    Random::InitState(1234);
    EXPECT_EQ(Random::Seed(), 1234u);
    RandomSource own(1234);
    for (int i = 0; i < 100; ++i) {
        // Mixing the three kinds of draw shows that the shared stream and the own source use up
        // raw numbers at the same rate. A difference in one kind would put the others out of step.
        switch (i % 3) {
            case 0:
                EXPECT_EQ(Random::Range(-3, 9), own.Range(-3, 9));
                break;
            case 1:
                EXPECT_EQ(Random::Range(-1.f, 1.f), own.Range(-1.f, 1.f));
                break;
            default:
                EXPECT_EQ(Random::Value(), own.Value());
                break;
        }
    }
}

TEST(RandomTest, SourcesAreIndependent) {
    RandomSource a(99), b(99);
    const float a0 = a.Value();
    for (int i = 0; i < 10; ++i) RandomSource(99).Value();  // others drawing
    EXPECT_EQ(b.Value(), a0);
}

TEST(RandomTest, IntRangeTable) {
    struct Case {
        int min, max;
    };
    // The upper bound is exclusive, so {0, 1} can give only 0. The full int range has a width of
    // 4294967295, which does not fit in an int, and the last two rows put the bounds at the ends
    // of the type, where signed arithmetic could overflow.
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {-10, 10},
                          {5, 6},
                          {-100, -90},
                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::max() - 3, std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 2}};
    RandomSource r(42);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesMin) {
    RandomSource r(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    // With the bounds reversed the result is still the first argument, not the smaller one.
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(-1, -2), -1);
    // Such calls draw nothing: the stream is where it was.
    RandomSource fresh(1);
    EXPECT_EQ(r.NextUInt(), fresh.NextUInt());
}

TEST(RandomTest, IntRangeHitsEveryValueEvenly) {
    RandomSource r(2024);
    constexpr int kBuckets = 7, kDraws = 70000;
    int counts[kBuckets] = {};
    // The draw is used directly as an index, so this also depends on the upper bound being
    // exclusive: a 7 would write past the array.
    for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, kBuckets)];
    // Chi-square with 6 degrees of freedom; 22.46 is the 0.1% critical value. The
    // seed is fixed, so this cannot flake; it catches a biased mapping.
    double chi = 0;
    const double expected = double(kDraws) / kBuckets;
    // Each bucket expects 10000 hits. A bucket with 10100 would add 100 * 100 / 10000 = 1 to the
    // sum.
    for (int c : counts) chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 22.46);
}

TEST(RandomTest, FloatRangeKeepsItsBoundsInEitherOrder) {
    struct Case {
        float a, b;
    };
    // {1, 0} has its ends reversed. {-3e38, 3e38} is 6e38 wide, more than a float can hold, so a
    // width computed in float would become infinite.
    const Case cases[] = {{0.f, 1.f},   {-80.f, -40.f}, {40.f, 80.f},     {-20.f, 20.f},  {1.f, 0.f},
                          {0.1f, 0.2f}, {-5.f, 5.f},    {1e-30f, 2e-30f}, {-3e38f, 3e38f}};
    RandomSource r(5);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            float v = r.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            // Unlike the int range, the upper end is allowed, because Value can be exactly 1.
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(r.Range(3.f, 3.f), 3.f);
}

TEST(RandomTest, ValueCoversTheUnitInterval) {
    RandomSource r(11);
    // Both start at the opposite end of the interval, so the first draw replaces them.
    float lo = 1, hi = 0;
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // The mean of 100000 even draws has a standard error of about 0.0009, so a tolerance of 0.01
    // leaves wide room while still catching a skewed mapping.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace engine
