// The game's vibration calls against the engine's recorder: which pulses
// play, how light ones are spaced on game time, and how the user's haptics
// option gates the continuous vibration.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "data/profile/UserData.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "presentation/HapticUtil.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

using engine::HapticPattern;
using engine::RecordingHapticsBackend;
using engine::Settings;
using Kestrun::Common::EContinuousType;
using Kestrun::Common::HapticUtil;
using Kestrun::Common::UserData;
using Kind = RecordingHapticsBackend::Kind;

namespace {

// Durations no vibration can have, used by the bad duration cases below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Pattern numbers as Haptic takes them. The tests below expect 4 to play LightImpact and 6 to play
// HeavyImpact; soft and light pulses are held to the spacing, heavy ones are not.
constexpr int kSoft = 8;
constexpr int kLight = 4;
constexpr int kHeavy = 6;

}  // namespace

class HapticUtilTest : public testing_support::EngineTest {
  protected:
    // Each test begins with an empty settings file of its own. The cache is reset after the
    // deletion, because UserData could otherwise still answer with a value from an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Open(dir_ / "settings.json");
        Settings::DeleteAll();
        UserData::ResetCache();
        // Past the spacing of the first pulse (the last pulse counts as sent at 0).
        Step(6);
    }
    // The time scale and the settings are shared by all tests in the process, so a scale of 0.5
    // left behind would slow the next test's clock. The settings are closed here, before the
    // scratch directory goes away with the fixture.
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        Settings::Close();
        UserData::ResetCache();
        EngineTest::TearDown();
    }

    // Looks up the current engine's recorder on each call, so it stays right when a test replaces
    // engine_. A reference kept across that change would dangle.
    RecordingHapticsBackend& rec() { return *engine::HapticsSystem::Current()->recording(); }

    testing_support::ScratchDir dir_{"haptics"};
};

class HapticPatternNumber : public HapticUtilTest, public testing::WithParamInterface<int> {};

// The option is off after SetUp, so a pulse that plays here shows that one-shots are not gated by
// it. The count over all records rules out any extra output.
TEST_P(HapticPatternNumber, PlaysThatPatternOnceWithTheOptionOff) {
    ASSERT_FALSE(UserData::Option::Haptic());
    HapticUtil::Haptic(GetParam());
    EXPECT_EQ(rec().patterns(), std::vector<HapticPattern>{static_cast<HapticPattern>(GetParam())});
    EXPECT_EQ(rec().records().size(), 1u);
}

// Covers the pattern numbers 0 to 9, as the range leaves out its end. The tests are named after
// the patterns.
INSTANTIATE_TEST_SUITE_P(AllTen, HapticPatternNumber, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(
                                 engine::HapticPatternName(static_cast<HapticPattern>(info.param)));
                         });

TEST_F(HapticUtilTest, PatternNumbersOutsideTheKitsAreLoggedAndPlayNothing) {
    // -1 and 10 lie just outside the valid 0 to 9, and the two extremes catch a check that
    // overflows or looks at one side only.
    for (int bad : {-1, 10, INT_MAX, INT_MIN}) HapticUtil::Haptic(bad);
    EXPECT_TRUE(rec().records().empty());
    EXPECT_EQ(CountLogged("[HapticUtil.Haptic]"), 4u) << "one line per refused call";
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "type: 10"));
    HapticUtil::Haptic(kLight);
    EXPECT_EQ(rec().patterns().size(), 1u) << "a refused number does not restart the spacing";
}

// The dropped pulse must not restart the spacing. It comes at 0.033 s, so if it counted, the third
// pulse at 0.05 s would be only 0.017 s behind it and would be dropped too. The third also shows
// that a gap of exactly three steps is enough.
TEST_F(HapticUtilTest, TwoSoftPulsesInsideTheSpacingGiveOne) {
    HapticUtil::Haptic(kSoft);
    Step(2);  // 0.033 s of game time
    HapticUtil::Haptic(kSoft);
    EXPECT_EQ(rec().patterns().size(), 1u);
    Step(1);  // 0.05 s since the first: the spacing is over
    HapticUtil::Haptic(kSoft);
    EXPECT_EQ(rec().patterns().size(), 2u);
}

// All three calls fall in the same step. The second heavy pulse plays at no distance from the
// first, while the light one is dropped because the heavy pulse has just restarted the spacing.
TEST_F(HapticUtilTest, StrongerPulsesAreNeverDroppedButRestartTheSpacing) {
    HapticUtil::Haptic(kHeavy);
    HapticUtil::Haptic(kHeavy);
    HapticUtil::Haptic(kLight);
    EXPECT_EQ(rec().patterns(),
              (std::vector<HapticPattern>{HapticPattern::HeavyImpact, HapticPattern::HeavyImpact}));
    Step(4);  // 0.067 s after the heavy one
    HapticUtil::Haptic(kLight);
    EXPECT_EQ(rec().patterns().back(), HapticPattern::LightImpact);
}

// At half speed four steps bring only 0.033 s of game time, less than the 0.05 s needed. Measured
// in real time the second pulse would have played.
TEST_F(HapticUtilTest, SpacingCountsGameTimeNotRealTime) {
    engine::Time::SetTimeScale(0.5f);
    HapticUtil::Haptic(kLight);
    Step(4);  // 0.067 s of real time, 0.033 s of game time
    HapticUtil::Haptic(kLight);
    EXPECT_EQ(rec().patterns().size(), 1u);
}

TEST_F(HapticUtilTest, ANewEngineStartsWithFreshSpacing) {
    Step(600);  // late in the first engine's clock
    HapticUtil::Haptic(kHeavy);
    // The old engine is destroyed before the new one is made, so the two never exist together. A
    // plain assignment would build the second while the first is still alive.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    // The new clock reads about 0.067 s, past the spacing from 0. The earlier pulse was sent after
    // more than 10 s, so a time kept from it would lie in the future and hold back this light
    // pulse.
    Step(4);
    HapticUtil::Haptic(kLight);
    EXPECT_EQ(rec().patterns(), std::vector<HapticPattern>{HapticPattern::LightImpact})
        << "the pulse of an earlier engine at a later clock must not silence this one";
}

TEST_F(HapticUtilTest, ContinuousWithTheOptionOffDoesNothing) {
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    Settings::SetInt(UserData::KEY_HAPTIC, 2);  // only exactly 1 means on
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    EXPECT_TRUE(rec().records().empty());
    EXPECT_FALSE(HapticUtil::IsPlayingContinuous());
}

TEST_F(HapticUtilTest, ContinuousPlaysThePresetAndASecondCallStopsTheFirst) {
    // Uses the key as literal text, which pins the name stored in the settings file. Renaming it
    // would lose the choice a user has saved.
    Settings::SetInt("ud_ht", 1);
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.5f);
    EXPECT_TRUE(HapticUtil::IsPlayingContinuous());
    HapticUtil::PlayContinuous(EContinuousType::CoinFX, 0.25f);
    const auto& r = rec().records();
    // Three records for two calls: start, stop, start. The stop has to come before the new start,
    // or it would end the new vibration instead of the old one.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, Kind::Continuous);
    EXPECT_EQ(r[0].intensity, 0.4f);
    EXPECT_EQ(r[0].sharpness, 0.6f);
    EXPECT_EQ(r[0].seconds, 1.5f);
    EXPECT_EQ(r[1].kind, Kind::StopContinuous);
    EXPECT_EQ(r[2].kind, Kind::Continuous);
    EXPECT_EQ(r[2].intensity, 0.4f);
    EXPECT_EQ(r[2].sharpness, 0.4f);
    EXPECT_EQ(r[2].seconds, 0.25f);
}

TEST_F(HapticUtilTest, TheOptionIsReadFromTheSavedSettings) {
    UserData::Option::SetHaptic(true);
    // Saving, closing and dropping the cache leaves the file as the only place the value can come
    // from once it is opened again.
    ASSERT_TRUE(Settings::Save());
    Settings::Close();
    UserData::ResetCache();
    Settings::Open(dir_ / "settings.json");
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    EXPECT_EQ(rec().Count(Kind::Continuous), 1u);

    UserData::Option::SetHaptic(false);
    // Stopped first so that nothing is running when the next call is made. The unchanged count
    // then comes from the option alone.
    HapticUtil::StopContinuous();
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    EXPECT_EQ(rec().Count(Kind::Continuous), 1u) << "turned off again: nothing new starts";
}

// Uses heavy pulses because the spacing never drops them, so a missing one could only be due to
// the option.
TEST_F(HapticUtilTest, OneShotsIgnoreTheOptionInBothStates) {
    UserData::Option::SetHaptic(true);
    HapticUtil::Haptic(kHeavy);
    UserData::Option::SetHaptic(false);
    HapticUtil::Haptic(kHeavy);
    EXPECT_EQ(rec().patterns().size(), 2u);
}

// The running vibration is stopped even though the new request is refused, so a bad type leaves
// silence and not the old vibration.
TEST_F(HapticUtilTest, UnknownContinuousTypeStopsTheRunningOneAndPlaysNothing) {
    UserData::Option::SetHaptic(true);
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    HapticUtil::PlayContinuous(static_cast<EContinuousType>(7), 1.f);
    EXPECT_EQ(rec().Count(Kind::Continuous), 1u);
    EXPECT_EQ(rec().Count(Kind::StopContinuous), 1u);
    EXPECT_FALSE(HapticUtil::IsPlayingContinuous());
    EXPECT_EQ(CountLogged("[HapticUtil.PlayContinuous]"), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "type: 7"));
}

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, so the value is spelled out.
struct DurationCase {
    const char* name;
    float seconds;
};

class HapticBadDuration : public HapticUtilTest, public testing::WithParamInterface<DurationCase> {};

TEST_P(HapticBadDuration, IsLoggedOnceAndVibratesNothing) {
    // Switched on so that the refusal has to come from the duration. With the option off nothing
    // would play for any value, and the test would prove little.
    UserData::Option::SetHaptic(true);
    HapticUtil::PlayContinuous(EContinuousType::CoinFX, GetParam().seconds);
    EXPECT_EQ(rec().Count(Kind::Continuous), 0u);
    EXPECT_FALSE(HapticUtil::IsPlayingContinuous());
    EXPECT_EQ(CountLogged("[HapticUtil.PlayContinuous]"), 1u);
}

// NaN needs its own case because every ordered comparison with it is false: a test for zero or
// less would let it through.
INSTANTIATE_TEST_SUITE_P(Durations, HapticBadDuration,
                         testing::Values(DurationCase{"NaN", kNaN}, DurationCase{"Infinite", kInf},
                                         DurationCase{"MinusInfinity", -kInf}, DurationCase{"Negative", -1.f},
                                         DurationCase{"Zero", 0.f}),
                         [](const testing::TestParamInfo<DurationCase>& info) {
                             return std::string(info.param.name);
                         });

// With nothing running, the call must not reach the output at all. The second stop is made with
// the option off again, so a vibration started earlier can still be ended after the user turns
// haptics off.
TEST_F(HapticUtilTest, StopContinuousStopsOnlyWhatRuns) {
    HapticUtil::StopContinuous();
    EXPECT_TRUE(rec().records().empty()) << "nothing runs: the output is not bothered";
    UserData::Option::SetHaptic(true);
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    UserData::Option::SetHaptic(false);
    HapticUtil::StopContinuous();  // stopping is never gated
    EXPECT_EQ(rec().Count(Kind::StopContinuous), 1u);
    EXPECT_FALSE(HapticUtil::IsPlayingContinuous());
}

// StopAllHaptic does not clear the flag, so IsPlayingContinuous still answers true afterwards. The
// output sees start, stop all, stop continuous, start. Code that reads the flag must not take it
// as proof that the device is vibrating.
TEST_F(HapticUtilTest, StopAllStopsTheOutputAndLeavesTheFlag) {
    UserData::Option::SetHaptic(true);
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    HapticUtil::StopAllHaptic();
    EXPECT_EQ(rec().Count(Kind::StopAll), 1u);
    EXPECT_TRUE(HapticUtil::IsPlayingContinuous());
    HapticUtil::PlayContinuous(EContinuousType::Default, 1.f);
    EXPECT_EQ(rec().Count(Kind::StopContinuous), 1u)
        << "the flag still stands, so the next start stops first";
}
