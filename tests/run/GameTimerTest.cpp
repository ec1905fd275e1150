// The alarm timer and the indexed timer set.
#include <gtest/gtest.h>

#include "run/GameTimer.h"
#include "run/MultiGameTimer.h"
#include "support/EngineFixture.h"

using Kestrun::GameTimer;
using Kestrun::MultiGameTimer;

// An alarm that is reached exactly does not count as passed: 0.5 + 0.5 leaves the timer at 1.0 and
// silent, and the next 0.01 fires it. The time is then held at the alarm's 1.0 instead of 1.01,
// and later calls do not fire it again.
TEST(GameTimerTest, AlarmFiresOnlyWhenStrictlyPassed) {
    GameTimer t;
    int fired = 0;
    t.AddAlarmListener([&] { ++fired; });
    t.StartTimer(1.f);
    // Two halves add up to exactly 1.0 in binary floating point, so this really tests equality.
    // Steps of 0.1 could land slightly to either side.
    t.ElapsedTime(0.5f);
    t.ElapsedTime(0.5f);
    EXPECT_EQ(fired, 0);  // exactly at the alarm is not past it
    EXPECT_FALSE(t.timeOver);
    t.ElapsedTime(0.01f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(t.timeOver);
    EXPECT_FLOAT_EQ(t.time, 1.f);
    t.ElapsedTime(5.f);
    EXPECT_EQ(fired, 1);
}

TEST(GameTimerTest, RepeatingTimerFiresOncePerCallAndCarriesTheExcess) {
    GameTimer t;
    int fired = 0;
    t.AddAlarmListener([&] { ++fired; });
    t.SetRepeat(true);
    t.StartTimer(1.f);
    // One call takes off one period only: 2.5 - 1 leaves 1.5, which is still past the alarm. The
    // next call fires even with no time added and leaves 0.5.
    t.ElapsedTime(2.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(t.time, 1.5f);
    EXPECT_FALSE(t.timeOver);
    t.ElapsedTime(0.f);
    EXPECT_EQ(fired, 2);  // still past the alarm: the next period fires
    EXPECT_FLOAT_EQ(t.time, 0.5f);
}

TEST(GameTimerTest, StateOperations) {
    GameTimer t;
    EXPECT_TRUE(t.timeOver);
    // A rate of -1 marks a timer that has no alarm to measure against; with an alarm of 2 the
    // later 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(t.elapsedRate(), -1.f);
    t.StartTimer(2.f);
    t.ElapsedTime(0.5f);
    EXPECT_FLOAT_EQ(t.remainTime(), 1.5f);
    EXPECT_FLOAT_EQ(t.elapsedRate(), 0.25f);

    t.Stop();
    t.ElapsedTime(1.f);
    EXPECT_FLOAT_EQ(t.time, 0.5f);  // a stopped timer keeps its time
    EXPECT_FLOAT_EQ(t.alarmTime(), 2.f);

    t.ResetTimer();  // running without an alarm: counts, never fires
    int fired = 0;
    t.AddAlarmListener([&] { ++fired; });
    t.ElapsedTime(100.f);
    EXPECT_FALSE(t.timeOver);
    EXPECT_FLOAT_EQ(t.time, 100.f);
    EXPECT_EQ(fired, 0);

    t.ResetAndStop();
    EXPECT_TRUE(t.timeOver);
    EXPECT_FLOAT_EQ(t.time, 0.f);
    EXPECT_FLOAT_EQ(t.alarmTime(), 0.f);
}

TEST(GameTimerTest, ListenersCanBeRemoved) {
    GameTimer t;
    int a = 0, b = 0;
    auto idA = t.AddAlarmListener([&] { ++a; });
    t.AddAlarmListener([&] { ++b; });
    t.RemoveAlarmListener(idA);
    t.StartTimer(0.1f);
    t.ElapsedTime(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    t.RemoveAllAlarmListener();
    // A timer that has fired stays quiet, so without a new start an unchanged b would prove
    // nothing about the removal.
    t.StartTimer(0.1f);
    t.ElapsedTime(1.f);
    EXPECT_EQ(b, 1);
}

class MultiGameTimerTest : public testing_support::EngineTest {};

TEST_F(MultiGameTimerTest, AddGetAndAdvanceInInsertionOrder) {
    MultiGameTimer timers;
    std::vector<int> order;
    // The indices are out of numeric order on purpose, so a set that advanced its timers sorted by
    // index would give 2, 5, 7 and fail.
    for (int index : {7, 2, 5}) {
        GameTimer* t = timers.Add(index);
        t->StartTimer(0.5f);
        t->AddAlarmListener([&order, index] { order.push_back(index); });
    }
    timers.ElapsedTime(1.f);
    EXPECT_EQ(order, (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(timers.Get(2), timers.Get(2));
}

TEST_F(MultiGameTimerTest, UsedIndexAndMissingIndexAreReported) {
    MultiGameTimer timers;
    GameTimer* first = timers.Add(1);
    first->StartTimer(3.f);
    // Adding under a used index logs an error yet still returns a usable timer, and its running
    // alarm of 3 is kept.
    EXPECT_EQ(timers.Add(1), first);  // the existing timer, untouched
    EXPECT_FLOAT_EQ(first->alarmTime(), 3.f);
    EXPECT_EQ(timers.Count(), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "index already in use: 1"));
    EXPECT_EQ(timers.Get(9), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no timer under index 9"));
}
