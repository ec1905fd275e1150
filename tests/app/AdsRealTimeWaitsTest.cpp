// The ad code's real-time waits: they run in the order they began, one stopped
// by another during a pump does not run, and one begun during a pump starts
// with the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ads/AdRealTimeWaits.h"

namespace {

using Quillnest::Ads::AdRealTimeWaits;

TEST(AdsRealTimeWaitsTest, AfterRunsOnceItsSecondsHavePassed) {
    AdRealTimeWaits waits;
    int ran = 0;
    waits.PumpAt(10.0);
    const auto id = waits.After(1.0, [&] { ++ran; });
    waits.PumpAt(10.5);
    EXPECT_EQ(ran, 0);
    waits.PumpAt(11.0);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(waits.IsRunning(id));
    waits.PumpAt(20.0);
    EXPECT_EQ(ran, 1);
}

TEST(AdsRealTimeWaitsTest, StopsAndStartsDuringAPumpTakeEffectInOrder) {
    AdRealTimeWaits waits;
    std::vector<std::string> ran;
    AdRealTimeWaits::Id second = 0;
    waits.PumpAt(0);
    waits.EachFrame([&](double) {
        ran.push_back("first");
        waits.Stop(second);
        waits.EachFrame([&](double) {
            ran.push_back("started");
            return true;
        });
        return true;
    });
    second = waits.EachFrame([&](double) {
        ran.push_back("second");
        return true;
    });
    waits.PumpAt(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    waits.PumpAt(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "started"}));
    EXPECT_EQ(waits.Count(), 0u);
}

TEST(AdsRealTimeWaitsTest, AClockGoingBackwardsCountsAsNoTime) {
    AdRealTimeWaits waits;
    double seen = -1;
    waits.PumpAt(5.0);
    waits.EachFrame([&](double delta) {
        seen = delta;
        return true;
    });
    waits.PumpAt(4.0);
    EXPECT_EQ(seen, 0.0);
}

}  // namespace
