// The way down the track the stage checker looks for: rows are choices,
// steering has a reach, walls cost levels, jump pads clear what lies under
// the jump, portals need their level and lead back, sliders can be met
// anywhere on their rail, grind rails carry their riders, fall zones drop
// a body on the track.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/stagecheck/PathModel.h"

namespace {

using Kestrun::E_UnitType;
using Kestrun::StageCheck::StageFacts;
using Kestrun::StageCheck::UnitFacts;

UnitFacts Fighter(int level, float x, float z) {
    UnitFacts u;
    u.type = E_UnitType::E_BASIC;
    u.x = x;
    u.z = z;
    u.fight.level = u.fight.initialLevel = level;
    u.fight.canGetExp = true;
    return u;
}

// Jump pads and portals are touched and never fought.
UnitFacts Piece(E_UnitType type, float x, float z, int level = 1) {
    UnitFacts u = Fighter(level, x, z);
    u.type = type;
    u.halfWidth = 4.5f;  // across the whole lane
    u.fight.canAttack = false;
    u.fight.alwaysWin = true;
    u.fight.canGetExp = false;
    return u;
}

std::vector<UnitFacts> Wall(int level, float z, float centre = 0.f) {
    std::vector<UnitFacts> out;
    for (int i = -4; i <= 4; ++i) out.push_back(Fighter(level, centre + static_cast<float>(i), z));
    return out;
}

UnitFacts Slider(int level, float x, float halfRange, float z) {
    UnitFacts u = Fighter(level, x, z);
    u.slideHalfRange = halfRange;
    return u;
}

std::vector<UnitFacts> Join(std::vector<std::vector<UnitFacts>> parts) {
    std::vector<UnitFacts> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Puts a level-1000 boss at z 150 and checks whether the best path reaches it,
// and with which level.
void ExpectAtBoss(StageFacts s, bool reached, int best) {
    UnitFacts boss = Fighter(1000, 0.f, 150.f);
    boss.type = E_UnitType::E_BOSS;
    s.boss = boss;
    const auto result = Kestrun::StageCheck::BestLevelAtBoss(s);
    EXPECT_EQ(result.bossReached, reached);
    if (reached) {
        EXPECT_EQ(result.bestLevel, best);
    }
}

struct PathCase {
    const char* name;
    int startLevel;
    float startX;
    float startZ;
    std::vector<UnitFacts> units;
    std::optional<float> portalObjZ;
    bool reached;
    int best;
};

[[maybe_unused]] void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class StageCheckPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(StageCheckPathTest, FindsTheBestLevelAtTheBoss) {
    const PathCase& c = GetParam();
    StageFacts s;
    s.startLevel = c.startLevel;
    s.startX = c.startX;
    s.startZ = c.startZ;
    s.units = c.units;
    s.portalObjZ = c.portalObjZ;
    ExpectAtBoss(s, c.reached, c.best);
}

const PathCase kCases[] = {
    {"NothingOnTheTrack", 3, 0, 0, {}, {}, true, 3},
    {"ARowAcrossIsOneChoice", 1, 0, 0, {Fighter(1, -3, 50), Fighter(1, 3, 50)}, {}, true, 2},
    {"ARowCloseBehindIsOutOfSteeringReach", 1, 0, 0, {Fighter(1, -4, 50), Fighter(1, 4, 52)}, {}, true, 2},
    {"ARowFarBehindIsInSteeringReach", 1, 0, 0, {Fighter(1, -4, 50), Fighter(1, 4, 80)}, {}, true, 3},
    {"KillsGrowTheLevelForTheNextRow",
     1,
     0,
     0,
     {Fighter(1, 0, 30), Fighter(2, 0, 60), Fighter(4, 0, 90)},
     {},
     true,
     8},
    {"AnEnemyTooStrongIsPassedBy", 1, 0, 0, {Fighter(5, 0, 50), Fighter(1, 3, 50)}, {}, true, 2},
    {"AWallAcrossTheLaneCostsTenLevels", 15, 0, 0, Wall(50, 50), {}, true, 5},
    {"AWallLeavesALowPlayerAtOne", 5, 0, 0, Wall(50, 50), {}, true, 1},
    {"AJumpPadClearsTheWallUnderTheJump",
     15,
     0,
     0,
     Join({{Piece(E_UnitType::E_JUMPPAD, 0, 40)}, Wall(50, 55)}),
     {},
     true,
     15},
    {"AJumpLandsBeforeTheNextWall",
     15,
     0,
     0,
     Join({{Piece(E_UnitType::E_JUMPPAD, 0, 40)}, Wall(50, 80)}),
     {},
     true,
     5},
    {"APortalAtItsLevelLeadsAcrossAndBack",
     5,
     0,
     0,
     {Piece(E_UnitType::E_PORTAL, 0, 50, 5), Fighter(3, 1000, 60), Piece(E_UnitType::E_PORTAL_OUT, 1000, 100),
      Fighter(1, 0, 70)},
     50.f,
     true,
     9},
    {"APortalBelowItsLevelKeepsThePlayerHere",
     4,
     0,
     0,
     {Piece(E_UnitType::E_PORTAL, 0, 50, 5), Fighter(3, 1000, 60), Piece(E_UnitType::E_PORTAL_OUT, 1000, 100),
      Fighter(1, 0, 70)},
     50.f,
     true,
     5},
    {"LeavingWithoutAPortalObjectKeepsTheZ",
     5,
     0,
     0,
     {Piece(E_UnitType::E_PORTAL, 0, 50, 5), Piece(E_UnitType::E_PORTAL_OUT, 1000, 100), Fighter(1, 0, 70),
      Fighter(2, 0, 120)},
     {},
     true,
     7},
    {"AnOtherWorldWithoutAnExitNeverReachesTheBoss",
     5,
     0,
     0,
     {Piece(E_UnitType::E_PORTAL, 0, 50, 5), Fighter(3, 1000, 60)},
     {},
     false,
     0},
    {"ASliderIsMetAnywhereOnItsRail", 1, 3.5f, 45, {Slider(1, 0, 3, 47)}, {}, true, 2},
    {"AStandingEnemyOutOfReachIsMissed", 1, 3.5f, 45, {Fighter(1, 0, 47)}, {}, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Paths, StageCheckPathTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// The pads that are not plain jumps move the body their own way: the flash
// strike leaps lower and shorter, the wall ride holds the body on the wall,
// out of steering, until the wall's end.
UnitFacts Pad(Kestrun::StageCheck::PadMove move, float z) {
    UnitFacts u = Piece(E_UnitType::E_JUMPPAD, 0, z);
    u.pad = move;
    return u;
}

struct PadCase {
    const char* name;
    int startLevel;
    std::vector<UnitFacts> units;
    std::vector<float> wallRideEnds;
    int best;
};

[[maybe_unused]] void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class StageCheckPadMoveTest : public testing::TestWithParam<PadCase> {};

TEST_P(StageCheckPadMoveTest, MovesTheBodyAsThePadThrowsIt) {
    const PadCase& c = GetParam();
    StageFacts s;
    s.startLevel = c.startLevel;
    s.units = c.units;
    s.wallRideEnds = c.wallRideEnds;
    UnitFacts boss = Fighter(1000, 0.f, 150.f);
    boss.type = E_UnitType::E_BOSS;
    s.boss = boss;
    const auto result = Kestrun::StageCheck::BestLevelAtBoss(s);
    ASSERT_TRUE(result.bossReached);
    EXPECT_EQ(result.bestLevel, c.best);
}

using Kestrun::StageCheck::PadMove;

const PadCase kPadCases[] = {
    // 20 past the pad a plain jump is six units up; the flash strike is
    // coming down into the row (two of its enemies under the body).
    {"AJumpFliesOverTheRowBehind", 1, Join({{Pad(PadMove::Jump, 40)}, Wall(1, 60)}), {}, 1},
    {"AFlashStrikeComesDownOnTheRowBehind", 1, Join({{Pad(PadMove::FlashStrike, 40)}, Wall(1, 60)}), {}, 3},
    {"AFlashStrikeHasLandedBeforeAJumpWould",
     15,
     Join({{Pad(PadMove::FlashStrike, 40)}, Wall(50, 64)}),
     {},
     5},
    // The rider is up on the wall beside the lane until the wall's end.
    {"AWallRideCarriesOverARowAJumpWouldMeet",
     15,
     Join({{Pad(PadMove::WallRideRight, 40)}, Wall(50, 75)}),
     {80},
     15},
    {"AWallRiderCannotSteerToTheTrack", 1, {Pad(PadMove::WallRideLeft, 40), Fighter(1, 0, 70)}, {100}, 1},
    {"AWallRiderSteersAgainOnTheWayDown", 1, {Pad(PadMove::WallRideRight, 40), Fighter(1, -3, 72)}, {60}, 2},
    {"AWallWithoutAnEndHoldsTheRiderToTheBoss",
     1,
     {Pad(PadMove::WallRideRight, 40), Fighter(1, 0, 120)},
     {},
     1},
};

INSTANTIATE_TEST_SUITE_P(Pads, StageCheckPadMoveTest, testing::ValuesIn(kPadCases),
                         [](const testing::TestParamInfo<PadCase>& info) { return info.param.name; });

// A grind rail takes on whoever touches its start and carries it along its
// curve without steering, over or into what the curve passes; past its end
// the rider hops off and steers again. A body on the track over a fall zone
// falls and never reaches the boss.
using Kestrun::StageCheck::FallZoneFacts;
using Kestrun::StageCheck::RailFacts;

// A straight rail 52 long from just past z, at height y and across place x.
RailFacts Rail(float z, float y, float x = 0.f) {
    RailFacts r;
    r.z = z;
    r.length = 52.f;
    for (float d = 0.f; d <= r.length + 1e-3f; d += r.pathStep) r.path.push_back({x, y, z + 1.f + d});
    return r;
}

FallZoneFacts Gap(float from, float to) {
    FallZoneFacts f;
    f.zFrom = from;
    f.zTo = to;
    return f;
}

struct RailCase {
    const char* name;
    int startLevel;
    std::vector<UnitFacts> units;
    std::vector<RailFacts> rails;
    std::vector<FallZoneFacts> falls;
    bool reached;
    int best;
};

[[maybe_unused]] void PrintTo(const RailCase& c, std::ostream* os) {
    *os << c.name;
}

class StageCheckRailTest : public testing::TestWithParam<RailCase> {};

TEST_P(StageCheckRailTest, RidesAndFallsAsTheGameMovesTheBody) {
    const RailCase& c = GetParam();
    StageFacts s;
    s.startLevel = c.startLevel;
    s.units = c.units;
    s.rails = c.rails;
    s.fallZones = c.falls;
    ExpectAtBoss(s, c.reached, c.best);
}

// A rail from z 40 lets its rider off at about z 90 and lands it about 16
// further on.
const RailCase kRailCases[] = {
    {"ARailCarriesOverAWallUnderIt", 15, Wall(50, 70), {Rail(40, 3)}, {}, true, 15},
    {"ARailRiderMeetsWhatStandsOnItsCurve", 15, {Fighter(50, 3, 70)}, {Rail(40, 0.4f, 3)}, {}, true, 5},
    {"ARailRiderCannotSteerToWhatItPasses", 1, {Fighter(1, -3, 70)}, {Rail(40, 0.4f)}, {}, true, 1},
    {"ARiderSteersAgainAfterTheHopOff", 1, {Fighter(1, -3, 125)}, {Rail(40, 0.4f)}, {}, true, 2},
    {"AJumpOverTheRailsStartMissesTheRail",
     15,
     Join({{Piece(E_UnitType::E_JUMPPAD, 0, 30)}, Wall(50, 75)}),
     {Rail(40, 3)},
     {},
     true,
     5},
    {"RunningOntoAFallZoneNeverReachesTheBoss", 1, {}, {}, {Gap(50, 70)}, false, 0},
    {"AJumpClearsAShortFallZone", 1, {Piece(E_UnitType::E_JUMPPAD, 0, 40)}, {}, {Gap(50, 65)}, true, 1},
    {"ARailHighOverAFallZoneCarriesAcross", 1, {}, {Rail(40, 3)}, {Gap(60, 80)}, true, 1},
    {"ARailLowOverAFallZoneDropsItsRider", 1, {}, {Rail(40, 0.4f)}, {Gap(60, 80)}, false, 0},
    {"ARailThatEndsOverAFallZoneDropsItsRider", 1, {}, {Rail(40, 3)}, {Gap(92, 115)}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Rails, StageCheckRailTest, testing::ValuesIn(kRailCases),
                         [](const testing::TestParamInfo<RailCase>& info) { return info.param.name; });

TEST(StageCheckPathTest, NoBossNoWay) {
    StageFacts s;
    EXPECT_FALSE(Kestrun::StageCheck::BestLevelAtBoss(s).bossReached);
}

}  // namespace
