// How patterns and continuous vibrations feel on a two-motor rumble.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/haptics/RumbleTable.h"

using engine::HapticPattern;
using engine::Rumble;
using engine::RumbleForContinuous;
using engine::RumbleForPattern;

namespace {

// Checks how haptic requests become a strength for the low and the high motor plus a length in
// milliseconds. Named patterns are compared with each other, by total strength and duration, so
// their exact values can be tuned while the order holds. Continuous vibrations are checked against
// exact numbers, including rounding, and a table of bad inputs shows that each one still gives a
// defined result. The two constants here feed that table.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Adds both motors into one number for comparing patterns; how the strength is split between them
// is lost.
int Strength(const Rumble& r) {
    return r.low + r.high;
}

}  // namespace

TEST(RumbleTable, EveryPatternButNoneIsAShortFeltPulse) {
    // Casts the numbers 0 to 8 straight to patterns, so a pattern with a higher value is tested
    // only if this bound grows with it.
    for (int n = 0; n <= 8; ++n) {
        const Rumble r = RumbleForPattern(static_cast<HapticPattern>(n));
        SCOPED_TRACE("pattern " + std::to_string(n));
        EXPECT_GT(r.ms, 0u);
        EXPECT_LE(r.ms, 300u) << "a one-shot pulse must not outlast the moment it marks";
        EXPECT_GT(Strength(r), 0);
    }
    EXPECT_EQ(RumbleForPattern(HapticPattern::None), Rumble{}) << "none sends nothing at all";
}

TEST(RumbleTable, ImpactsGrowWithTheirWeightAndOutcomesWithTheirGravity) {
    const Rumble light = RumbleForPattern(HapticPattern::LightImpact);
    const Rumble medium = RumbleForPattern(HapticPattern::MediumImpact);
    const Rumble heavy = RumbleForPattern(HapticPattern::HeavyImpact);
    EXPECT_LT(Strength(light), Strength(medium));
    EXPECT_LT(Strength(medium), Strength(heavy));
    EXPECT_LT(light.ms, heavy.ms);

    const Rumble success = RumbleForPattern(HapticPattern::Success);
    const Rumble warning = RumbleForPattern(HapticPattern::Warning);
    const Rumble failure = RumbleForPattern(HapticPattern::Failure);
    // Outcomes are ordered by length as well as strength, success below warning below failure.
    EXPECT_LT(Strength(success), Strength(warning));
    EXPECT_LT(Strength(warning), Strength(failure));
    EXPECT_LT(success.ms, warning.ms);
    EXPECT_LT(warning.ms, failure.ms);

    EXPECT_LT(Strength(RumbleForPattern(HapticPattern::Selection)), Strength(light))
        << "a selection tick is the faintest pulse";
}

TEST(RumbleTable, RigidIsSharpAndSoftIsDull) {
    const Rumble rigid = RumbleForPattern(HapticPattern::RigidImpact);
    const Rumble soft = RumbleForPattern(HapticPattern::SoftImpact);
    // Sharpness shows in the balance of the motors: the high one leads for a rigid impact, the low
    // one for a soft impact.
    EXPECT_GT(rigid.high, rigid.low);
    EXPECT_GT(soft.low, soft.high);
}

TEST(RumbleTable, ContinuousSplitsIntensityBySharpness) {
    const Rumble preset = RumbleForContinuous(0.4f, 0.6f, 1.5f);
    // At sharpness 0.6 the low motor gets 1 - 0.6 / 2 = 0.7 of the intensity and the high motor
    // 0.5 + 0.6 / 2 = 0.8. That gives 0.28 * 65535 = 18350 and 0.32 * 65535 = 20971 after
    // rounding.
    EXPECT_EQ(preset.low, std::lround(0.4 * 0.7 * 65535));
    EXPECT_EQ(preset.high, std::lround(0.4 * 0.8 * 65535));
    EXPECT_EQ(preset.ms, 1500u);

    const Rumble dull = RumbleForContinuous(1.f, 0.f, 1.f);
    const Rumble sharp = RumbleForContinuous(1.f, 1.f, 1.f);
    EXPECT_EQ(dull.low, 65535);
    // The weaker motor never falls below half: 65535 / 2 = 32767.5, which rounds up to 32768.
    EXPECT_EQ(dull.high, 32768);
    EXPECT_EQ(sharp.low, 32768);
    EXPECT_EQ(sharp.high, 65535);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct ContinuousCase {
    const char* name;
    float intensity, sharpness, seconds;
    Rumble expected;
};

class RumbleForBadContinuous : public testing::TestWithParam<ContinuousCase> {};

TEST_P(RumbleForBadContinuous, StaysInTheMotorsRange) {
    const ContinuousCase& c = GetParam();
    EXPECT_EQ(RumbleForContinuous(c.intensity, c.sharpness, c.seconds), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RumbleForBadContinuous,
    testing::Values(ContinuousCase{"NaNIntensityIsNothing", kNaN, 0.5f, 1.f, {0, 0, 0}},
                    ContinuousCase{"NegativeIntensityIsNothing", -2.f, 0.5f, 1.f, {0, 0, 0}},
                    ContinuousCase{"OverfullIntensityIsFull", 7.f, 1.f, 1.f, {32768, 65535, 1000}},
                    ContinuousCase{"NaNSharpnessIsDull", 1.f, kNaN, 1.f, {65535, 32768, 1000}},
                    ContinuousCase{"OverSharpIsSharp", 1.f, 3.f, 1.f, {32768, 65535, 1000}},
                    ContinuousCase{"NaNSecondsSendNothing", 1.f, 0.f, kNaN, {65535, 32768, 0}},
                    ContinuousCase{"InfiniteSecondsSendNothing", 1.f, 0.f, kInf, {65535, 32768, 0}},
                    ContinuousCase{"NegativeSecondsSendNothing", 1.f, 0.f, -1.f, {65535, 32768, 0}},
                    ContinuousCase{"ZeroSecondsSendNothing", 1.f, 0.f, 0.f, {65535, 32768, 0}},
                    ContinuousCase{"TinyLengthIsOneMillisecond", 1.f, 0.f, 1e-6f, {65535, 32768, 1}},
                    ContinuousCase{
                        "HugeLengthIsTheLongestRumble", 1.f, 0.f, 1e30f, {65535, 32768, 0xFFFFFFFFu}}),
    [](const testing::TestParamInfo<ContinuousCase>& info) { return std::string(info.param.name); });
