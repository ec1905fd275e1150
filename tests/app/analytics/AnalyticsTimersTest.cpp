// Named ad timers on the analytics clock: pauses are left out of the count, a
// stopped timer is gone, and a restart counts from zero.
#include "app/analytics/AnalyticsTimers.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/analytics/AnalyticsClock.h"

namespace {

using Quillnest::Core::AnalyticsTimers;
namespace clock_ = Quillnest::Core::AnalyticsClock;

class AnalyticsTimersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_::Override([this] { return now_; });
    }
    void TearDown() override { clock_::Override({}); }
    void Advance(int ms) { now_ += std::chrono::milliseconds(ms); }

    std::chrono::steady_clock::time_point now_{std::chrono::hours(5)};
    AnalyticsTimers timers_;
};

TEST_F(AnalyticsTimersTest, CountsRunningTimeOnlyAndForgetsOnStop) {
    timers_.Start("shop_color");
    Advance(1500);
    timers_.Pause("shop_color");
    timers_.Pause("shop_color");  // a second pause changes nothing
    Advance(60000);
    timers_.Resume("shop_color");
    timers_.Resume("shop_color");  // nor does a second resume
    Advance(500);
    EXPECT_TRUE(timers_.IsRunning("shop_color"));
    EXPECT_EQ(timers_.Stop("shop_color"), 2000);
    EXPECT_FALSE(timers_.IsRunning("shop_color"));
    EXPECT_EQ(timers_.Stop("shop_color"), std::nullopt);
}

TEST_F(AnalyticsTimersTest, StoppingWhilePausedGivesTheCountSoFar) {
    timers_.Start("offline");
    Advance(700);
    timers_.Pause("offline");
    Advance(9000);
    EXPECT_EQ(timers_.Stop("offline"), 700);
}

TEST_F(AnalyticsTimersTest, StartingAgainCountsFromZeroAndTimersAreSeparate) {
    timers_.Start("a");
    Advance(1000);
    timers_.Start("b");
    Advance(1000);
    timers_.Start("a");
    Advance(250);
    EXPECT_EQ(timers_.Stop("a"), 250);
    EXPECT_EQ(timers_.Stop("b"), 1250);
}

TEST_F(AnalyticsTimersTest, UnknownTimersAreIgnored) {
    timers_.Pause("none");
    timers_.Resume("none");
    EXPECT_EQ(timers_.Stop("none"), std::nullopt);
    EXPECT_FALSE(timers_.IsRunning("none"));
}

}  // namespace
