// The per-engine vibration output and its recorder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "support/EngineFixture.h"

using engine::HapticPattern;
using engine::HapticsSystem;
using engine::RecordingHapticsBackend;

namespace {

// An output that only counts how often it was told to stop everything.
class CountingBackend final : public engine::HapticsBackend {
  public:
    // Counts into the caller's variable, because the tests read the count after the output has
    // been handed over and replaced or destroyed. That variable must outlive the output.
    explicit CountingBackend(int& stops) : stops_(stops) {}
    void PlayPattern(HapticPattern) override {}
    void PlayContinuous(float, float, float) override {}
    void StopContinuous() override {}
    void StopAll() override { ++stops_; }

  private:
    int& stops_;
};

}  // namespace

// Gives each test a running engine, and with it a current haptics system to swap outputs in.
class HapticsSystemTest : public testing_support::EngineTest {};

TEST_F(HapticsSystemTest, RecordsByDefaultAndAgainAfterAnOutputIsRemoved) {
    ASSERT_NE(HapticsSystem::Current(), nullptr);
    EXPECT_NE(HapticsSystem::Current()->recording(), nullptr);
    int stops = 0;
    HapticsSystem::Current()->SetBackend(std::make_unique<CountingBackend>(stops));
    // recording() gives null while another output is installed, so callers have to check it before
    // use.
    EXPECT_EQ(HapticsSystem::Current()->recording(), nullptr);
    // Passing null does not leave the system without an output; it brings back a recorder.
    HapticsSystem::Current()->SetBackend(nullptr);
    EXPECT_NE(HapticsSystem::Current()->recording(), nullptr);
}

TEST_F(HapticsSystemTest, AReplacedOrDestroyedOutputIsStoppedFirst) {
    int replacedStops = 0;
    HapticsSystem::Current()->SetBackend(std::make_unique<CountingBackend>(replacedStops));
    HapticsSystem::Current()->SetBackend(nullptr);
    EXPECT_EQ(replacedStops, 1) << "a rumble started through the old output must not run on";

    int shutdownStops = 0;
    HapticsSystem::Current()->SetBackend(std::make_unique<CountingBackend>(shutdownStops));
    // Ends the engine inside the test, so HapticsSystem::Current() must not be used after this.
    // The counter is a local variable and can still be read.
    engine_.reset();
    EXPECT_EQ(shutdownStops, 1) << "the engine going away stops the vibration";
}

TEST_F(HapticsSystemTest, RecorderKeepsOrderValuesAndGameTime) {
    RecordingHapticsBackend& rec = *HapticsSystem::Current()->recording();
    Step(6);
    rec.PlayPattern(HapticPattern::HeavyImpact);
    rec.PlayContinuous(0.4f, 0.6f, 0.5f);
    // 6 steps at 60 frames a second put the request at 0.1 s. Later checks are relative to this
    // recorded start.
    const double started = rec.records().back().time;
    EXPECT_NEAR(started, 0.1, 1e-6);
    EXPECT_TRUE(rec.ContinuousRunning(started + 0.49));
    // The end is exclusive: a 0.5 s vibration runs at start + 0.49 but no longer at start + 0.5.
    EXPECT_FALSE(rec.ContinuousRunning(started + 0.5)) << "its time is up";
    rec.PlayPattern(HapticPattern::SoftImpact);
    EXPECT_TRUE(rec.ContinuousRunning(started + 0.1)) << "a pattern plays beside it";
    rec.StopContinuous();
    // The same moment answered true two lines of calls earlier, so it is the stop and not the
    // elapsed time that changes the answer.
    EXPECT_FALSE(rec.ContinuousRunning(started + 0.1));

    EXPECT_EQ(rec.patterns(),
              (std::vector<HapticPattern>{HapticPattern::HeavyImpact, HapticPattern::SoftImpact}));
    ASSERT_EQ(rec.Count(RecordingHapticsBackend::Kind::Continuous), 1u);
    // Index 1 because the heavy impact was recorded first.
    const auto& c = rec.records()[1];
    EXPECT_EQ(c.intensity, 0.4f);
    EXPECT_EQ(c.sharpness, 0.6f);
    EXPECT_EQ(c.seconds, 0.5f);
    rec.Clear();
    EXPECT_TRUE(rec.records().empty());
}

// A plain TEST without the engine fixture, so there is no current system and the result is null.
TEST(HapticsSystemWithoutEngine, HasNoOutput) {
    EXPECT_EQ(HapticsSystem::Current(), nullptr);
}

namespace {

// A session of hours: the record keeps the newest requests only, and a
// continuous vibration started long before is still known to run until its
// time is up or it is stopped.
TEST(RecordingHapticsBackendTest, LongSessionKeepsTheNewestRequestsAndTheContinuousState) {
    RecordingHapticsBackend output;
    constexpr size_t kLimit = RecordingHapticsBackend::HISTORY_LIMIT;
    output.PlayContinuous(0.5f, 0.5f, 100.f);
    // Many times the limit, so old entries are dropped repeatedly. 20 * kLimit is even and adding
    // 7 makes the count odd, which gives the last index an even value.
    constexpr size_t kPatterns = 20 * kLimit + 7;
    for (size_t i = 0; i < kPatterns; ++i) {
        output.PlayPattern(i % 2 ? HapticPattern::Success : HapticPattern::Failure);
        // The record may grow past the limit before it is cut back, but must stay below twice the
        // limit. The check after the loop sets the lower bound.
        ASSERT_LT(output.records().size(), 2 * kLimit) << "after pattern " << i;
    }
    ASSERT_GE(output.records().size(), kLimit);
    EXPECT_EQ(output.Count(RecordingHapticsBackend::Kind::Continuous), 0u);  // dropped from the record
    EXPECT_TRUE(output.ContinuousRunning(50.0));
    // The vibration lasts 100 s and was started with no engine running, so 50 is inside its time
    // and 100.5 is past it.
    EXPECT_FALSE(output.ContinuousRunning(100.5));
    // The newest requests are the last ones made, in order.
    const auto patterns = output.patterns();
    EXPECT_EQ(patterns.back(), HapticPattern::Failure);  // the last i is even
    // Success and Failure were sent in turn, so two equal neighbours would mean that an entry
    // between them was lost or out of order.
    for (size_t i = 1; i < patterns.size(); ++i) ASSERT_NE(patterns[i], patterns[i - 1]) << "at " << i;

    output.StopContinuous();
    // Enough further requests to push the stop itself out of the record. The vibration must still
    // count as stopped, though 50 is within its original 100 s.
    for (size_t i = 0; i < 3 * kLimit; ++i) output.PlayPattern(HapticPattern::Selection);
    EXPECT_FALSE(output.ContinuousRunning(50.0));
}

}  // namespace
