// The game clock: multipliers, slow motion and stop motion.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "run/TimeManager.h"
#include "support/EngineFixture.h"

using Kestrun::TimeManager;

// Each test takes the manager from TimeManager::Shared() in a fresh engine and collects in raised
// the scales sent through onTimeScaleChanged. It then starts motions or edits the keyed
// multipliers, moves the engine on with Step and compares the scale, the deltas and the timers. A
// motion is one entry in timeScaleMult plus a timer that takes the entry out again when it runs
// down, so the tests watch both.
class TimeManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The source is set through a static call and not on the instance, so it is cleared before
        // each test; the 0.3 expected when no source is set depends on it.
        TimeManager::SetSlowMotionMultSource(nullptr);
        tm = TimeManager::Shared();
        ASSERT_NE(tm, nullptr);
        tm->onTimeScaleChanged.Subscribe([this](float s) { raised.push_back(s); });
        Step();  // the frame delta is 1/60 s from here on
    }
    TimeManager* tm = nullptr;
    std::vector<float> raised;
    static constexpr float kFrame = 1.f / 60.f;
};

TEST_F(TimeManagerTest, NoMultipliersMeansEngineDelta) {
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), engine::Time::DeltaTime());
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame);
}

TEST_F(TimeManagerTest, SlowMotionLastsItsEngineTimeThenEndsByItself) {
    tm->SlowMotion(2.f);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame * 0.3f);
    // The duration counts unscaled engine time: 119 / 60 is 1.983 s, and two more frames give
    // 2.017 s. Counted in slowed time, 2 s would take 400 frames.
    Step(119);  // 119 frames: just under 2 s
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 0.3f);
    Step(2);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 1.f);
    // One raise at the start and one at the end; the frames between add none.
    EXPECT_EQ(raised, (std::vector<float>{0.3f, 1.f}));
}

TEST_F(TimeManagerTest, SlowMotionReadsTheStageMultiplierSource) {
    TimeManager::SetSlowMotionMultSource([] { return 0.5f; });
    tm->SlowMotion(1.f);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 0.5f);
    // An explicit multiplier wins over the source: the result is 0.1, neither 0.5 nor the product
    // 0.05.
    tm->SlowMotion(1.f, 0.1f);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 0.1f);  // restarted, multiplier replaced
    TimeManager::SetSlowMotionMultSource(nullptr);
}

TEST_F(TimeManagerTest, NonPositiveTimesDoNothingAndEndingRaisesAnyway) {
    tm->SlowMotion(0.f);
    tm->StopMotion(-1.f);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(tm->timeScaleMult.empty());
    // No slow motion is running here, yet ending it still raises the unchanged scale 1.
    tm->EndSlowMotion();
    EXPECT_EQ(raised, (std::vector<float>{1.f}));
}

TEST_F(TimeManagerTest, StopMotionFreezesGameDeltaButNotIgnoreStopMotionDelta) {
    // The boost keeps the two deltas apart during the stop: the game delta is 0 while the other
    // one still shows 2/60 s.
    tm->AddTimeScaleMult("boost", 2.f);
    tm->StopMotion(0.1f);
    // 0.1 s is six frames of 1/60 s; the alarm fires once time passes 0.1, so
    // in the sixth or the seventh frame depending on rounding.
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        ASSERT_FALSE(tm->stopMotionTimer.timeOver) << frame;
        EXPECT_FLOAT_EQ(TimeManager::deltaTime(), 0.f) << frame;
        EXPECT_FLOAT_EQ(TimeManager::deltaTime_ignoreStopMotion(), kFrame * 2.f) << frame;
    }
    int extra = 0;
    // The bound of two extra frames makes a timer that does not fire fail the check below instead
    // of looping forever.
    while (!tm->stopMotionTimer.timeOver && extra < 2) {
        EXPECT_FLOAT_EQ(TimeManager::deltaTime(), 0.f) << "frame " << 5 + extra;
        Step();
        ++extra;
    }
    EXPECT_TRUE(tm->stopMotionTimer.timeOver);
    EXPECT_EQ(tm->timeScaleMult.count(TimeManager::kStopMotionKey), 0u);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 2.f);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame * 2.f);
}

TEST_F(TimeManagerTest, AManagerMadeAfterTheFirstWasDestroyedStillEndsItsStopMotion) {
    // The object is gone at once, so tm dangles from here on and only fresh may be used.
    engine::DestroyImmediate(tm->gameObject());
    TimeManager* fresh = TimeManager::Shared();
    ASSERT_NE(fresh, nullptr);
    fresh->StopMotion(0.1f);
    Step(8);
    EXPECT_TRUE(fresh->stopMotionTimer.timeOver);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame);
}

TEST_F(TimeManagerTest, CutShortStopMotionNeverFreezesTheGame) {
    tm->StopMotion(5.f);
    Step(3);
    // Stopping the timer by hand (not through EndStopMotion) leaves its remainder.
    tm->stopMotionTimer.Stop();
    tm->RemoveTimeScaleMult(TimeManager::kStopMotionKey);
    EXPECT_GT(tm->stopMotionTimer.remainTime(), 0.f);
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame);
}

TEST_F(TimeManagerTest, MotionsCombineAndResetTimerStopsThemForGood) {
    tm->SlowMotion(10.f);
    tm->StopMotion(10.f);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 0.f);
    tm->AddTimeScaleMult("other", 0.5f);
    // Drops the raises from starting the motions, so the checks below see only what ResetTimer and
    // later frames cause.
    raised.clear();
    tm->ResetTimer();
    EXPECT_TRUE(raised.empty());  // silently
    EXPECT_TRUE(tm->timeScaleMult.empty());
    EXPECT_TRUE(tm->stopMotionTimer.timeOver);
    EXPECT_TRUE(tm->slowMotionTimer.timeOver);
    EXPECT_FLOAT_EQ(tm->stopMotionTimer.remainTime(), 0.f);
    // 700 frames are 11.67 s, past the end of both 10 s motions, so a leftover alarm would have
    // shown up in raised.
    Step(700);  // no alarm comes back to end a motion that is already gone
    EXPECT_TRUE(raised.empty());
    EXPECT_FLOAT_EQ(TimeManager::deltaTime(), kFrame);
}

TEST_F(TimeManagerTest, RemovingAMissingKeyStillRaises) {
    tm->RemoveTimeScaleMult("never");
    EXPECT_EQ(raised, (std::vector<float>{1.f}));
}
