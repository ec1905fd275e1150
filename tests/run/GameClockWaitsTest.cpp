// Routine waits on the game clock: slow motion stretches them, stop motion
// holds them, the engine clock does not count.
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

#include "engine/Reflect.h"
#include "run/GameClockWaits.h"
#include "run/TimeManager.h"
#include "support/EngineFixture.h"

using Kestrun::TimeManager;

namespace {

// Waits once, then notes the frame it woke in.
class Sleeper : public engine::Component {
  public:
    int wokeAtFrame = -1;
    int frame = 0;
    void Update() override { ++frame; }
    engine::Routine SleepGameSeconds(float seconds) {
        co_await Kestrun::WaitForGameSeconds(seconds);
        wokeAtFrame = frame;
    }
    engine::Routine SleepUntil(double gameTime) {
        co_await Kestrun::WaitUntilGameTime(gameTime);
        wokeAtFrame = frame;
    }
};

}  // namespace

ENGINE_REGISTER_TYPE(Sleeper, "Test::Sleeper") {}

// What runs while a routine sleeps, and when (in frames of 1/60 s from the
// start of the sleep) it must wake.
struct GameWaitCase {
    const char* name;
    float slowMotionMult;  // 1: no slow motion
    float stopMotionSeconds;
    float seconds;
    int earliestFrame, latestFrame;
};

// ctest lists a case by its name rather than its bytes.
[[maybe_unused]] void PrintTo(const GameWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class GameClockWaitsTest : public testing_support::EngineTest,
                           public testing::WithParamInterface<GameWaitCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TimeManager::SetSlowMotionMultSource(nullptr);
        tm = TimeManager::Shared();
        sleeper = engine::GameObject::Create("Sleeper")->AddComponent<Sleeper>();
        Step();
    }
    // Frames from now until the sleeper wakes (at most `limit`).
    int FramesUntilAwake(int limit) {
        const int start = sleeper->frame;
        for (int i = 0; i < limit && sleeper->wokeAtFrame < 0; ++i) Step();
        return sleeper->wokeAtFrame < 0 ? -1 : sleeper->wokeAtFrame - start;
    }
    TimeManager* tm = nullptr;
    Sleeper* sleeper = nullptr;
};

TEST_P(GameClockWaitsTest, WaitsGameSecondsUnderSlowAndStopMotion) {
    const GameWaitCase& c = GetParam();
    if (c.slowMotionMult != 1.f) tm->SlowMotion(100.f, c.slowMotionMult);
    if (c.stopMotionSeconds > 0.f) tm->StopMotion(c.stopMotionSeconds);
    sleeper->StartCoroutine(sleeper->SleepGameSeconds(c.seconds));
    const int frames = FramesUntilAwake(600);
    EXPECT_GE(frames, c.earliestFrame);
    EXPECT_LE(frames, c.latestFrame);
}

INSTANTIATE_TEST_SUITE_P(Motions, GameClockWaitsTest,
                         testing::Values(
                             // 0.5 s of game time is 30 frames at full speed.
                             GameWaitCase{"FullSpeed", 1.f, 0.f, 0.5f, 30, 31},
                             // At half speed each frame counts half: twice the frames.
                             GameWaitCase{"HalfSpeed", 0.5f, 0.f, 0.5f, 60, 61},
                             // A 0.5 s stop motion first holds the clock still for its 30 or 31 frames.
                             GameWaitCase{"AfterAStopMotion", 1.f, 0.5f, 0.5f, 60, 62},
                             GameWaitCase{"ZeroWaitsOneFrame", 1.f, 0.f, 0.f, 1, 1},
                             GameWaitCase{"ZeroWaitsOneFrameEvenInAStop", 1.f, 1.f, 0.f, 1, 1}),
                         [](const testing::TestParamInfo<GameWaitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameClockWaitsTest, GameTimeStandsStillDuringAStopMotionAndRunsSlowInASlowMotion) {
    const double before = TimeManager::gameTime();
    tm->StopMotion(0.25f);
    Step(10);
    EXPECT_DOUBLE_EQ(TimeManager::gameTime(), before);
    tm->EndStopMotion();
    tm->SlowMotion(5.f, 0.25f);
    Step(60);
    EXPECT_NEAR(TimeManager::gameTime() - before, 0.25, 1e-4);
}

TEST_F(GameClockWaitsTest, WaitsUntilTheGameClockReachesATime) {
    const double target = TimeManager::gameTime() + 1.0;
    sleeper->StartCoroutine(sleeper->SleepUntil(target));
    tm->StopMotion(0.5f);  // 30 or 31 frames of no game time, then 60 of game time
    EXPECT_GE(FramesUntilAwake(200), 90);
    EXPECT_GE(TimeManager::gameTime(), target);
    EXPECT_LT(TimeManager::gameTime(), target + 1.0 / 60.0 + 1e-6);
}

TEST_F(GameClockWaitsTest, AWaitThatCouldNeverEndLastsOneFrameAndSaysSo) {
    sleeper->StartCoroutine(sleeper->SleepGameSeconds(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(FramesUntilAwake(5), 1);
    EXPECT_EQ(CountLogged("[WaitForGameSeconds] the game clock never reaches"), 1u);

    sleeper->wokeAtFrame = -1;
    sleeper->StartCoroutine(sleeper->SleepUntil(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(FramesUntilAwake(5), 1);
    EXPECT_EQ(CountLogged("[WaitUntilGameTime] the game clock never reaches inf"), 1u);
}

TEST_F(GameClockWaitsTest, ATimeAlreadyPassedWakesInTheNextFrame) {
    Step(30);
    sleeper->StartCoroutine(sleeper->SleepUntil(0.1));
    EXPECT_EQ(FramesUntilAwake(5), 1);
}
