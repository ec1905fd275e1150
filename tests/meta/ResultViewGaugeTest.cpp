// The gauge's zones, multipliers and chest pictures, and the value a count-up
// shows part way through.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "meta/lobby/ResultViewGauge.h"

namespace {

namespace Gauge = Kestrun::Lobby::UI::ResultViewGauge;

// One arrow position with the three results it must give. The multiplier and the chest are looked
// up from the zone that ZoneAt returned, so each row checks the chain and not three separate
// calls.
struct ZoneCase {
    const char* name;
    float x;
    int zone;
    int32_t multiplier;
    int chest;
};

class GaugeZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(GaugeZoneTest, ArrowPositionGivesZoneMultiplierAndChest) {
    const ZoneCase& c = GetParam();
    const int zone = Gauge::ZoneAt(c.x);
    EXPECT_EQ(zone, c.zone);
    EXPECT_EQ(Gauge::MultiplierOf(zone), c.multiplier);
    EXPECT_EQ(Gauge::ChestPictureOf(zone), c.chest);
}

// The rows fit zones 86 wide: 85.9 is still zone 0, 86 opens zone 1, and 257.9 is just short of
// 258, where zone 3 would begin. The right end gives 400 / 86 = 4.65, so zone 4. Multipliers and
// chests mirror around the middle zone.
INSTANTIATE_TEST_SUITE_P(
    Positions, GaugeZoneTest,
    ::testing::Values(ZoneCase{"LeftEnd", 0.f, 0, 2, 0}, ZoneCase{"EndOfFirst", 85.9f, 0, 2, 0},
                      ZoneCase{"SecondStarts", 86.f, 1, 3, 1}, ZoneCase{"Middle", 172.f, 2, 5, 2},
                      ZoneCase{"EndOfMiddle", 257.9f, 2, 5, 2}, ZoneCase{"Fourth", 300.f, 3, 3, 1},
                      ZoneCase{"RightEnd", 400.f, 4, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GaugeZoneOutside, AnyOtherZoneGivesTwoAndTheFirstChest) {
    for (int zone : {-1, 5, 99, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(Gauge::MultiplierOf(zone), 2) << zone;
        EXPECT_EQ(Gauge::ChestPictureOf(zone), 0) << zone;
    }
    // Converting NaN to an integer is undefined in C++, so this position needs an answer that does
    // not depend on such a cast.
    EXPECT_EQ(Gauge::ZoneAt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Gauge::ZoneAt(100.f, 0.f), 0);  // no zone width: no division by zero
}

struct CountCase {
    const char* name;
    int32_t bonus;
    float elapsed;
    int32_t shown;
};

class CountUpTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountUpTest, ShowsTheFloorOfTheShareAndTheBonusAtTheEnd) {
    const CountCase& c = GetParam();
    EXPECT_EQ(Gauge::CountUpValue(c.bonus, c.elapsed, 1.f), c.shown);
}

// The share is cut, not rounded: 7 x 0.5 = 3.5 shows 3, and 250 x 0.999 = 249.75 shows 249. Past
// the end the bonus holds at 250 instead of growing to 375. The large row stays close to the
// int32_t limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Values, CountUpTest,
    ::testing::Values(CountCase{"FirstFrame", 250, 0.f, 0}, CountCase{"Half", 250, 0.5f, 125},
                      CountCase{"Floored", 7, 0.5f, 3}, CountCase{"AlmostDone", 250, 0.999f, 249},
                      CountCase{"Done", 250, 1.f, 250}, CountCase{"Past", 250, 1.5f, 250},
                      CountCase{"ZeroBonus", 0, 0.5f, 0}, CountCase{"Large", 2000000000, 0.5f, 1000000000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
