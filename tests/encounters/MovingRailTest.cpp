// The sliding rail: its triangle wave, where the enemy starts, the grey bar,
// and the rails that must not move (no range, no cycle), in game time.
#include <gtest/gtest.h>

#include <string>

#include "encounters/E_MovingObjectLine.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::E_DIR;
using Kestrun::E_MovingObjectLine;

// With a cycle of 2 the rate climbs from 0 to 1 in the first second and falls back in the next, so
// times 0.5 and 1.5 both give 0.5. A cycle of 0 has no slope to divide by and must give 0.
TEST(RailRateTest, RisesThenFallsOverOneCycle) {
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(0.f, 2.f), 0.f);
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(0.5f, 2.f), 0.5f);
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(1.f, 2.f), 1.f);
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(1.5f, 2.f), 0.5f);
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(2.f, 2.f), 0.f);
    EXPECT_FLOAT_EQ(E_MovingObjectLine::RateAt(1.f, 0.f), 0.f);
}

class MovingRailTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
    }
    // The object stays inactive until every field is filled in, so whatever the rail does on
    // activation sees the final range, cycle, start and direction.
    E_MovingObjectLine* MakeRail(float range, float cycle, float startRate, E_DIR dir) {
        auto* go = engine::GameObject::Create("Rail");
        go->SetActive(false);
        auto* bar = engine::GameObject::Create("GreyLine");
        bar->transform()->SetParent(go->transform(), false);
        Kestrun::Enemy* e = MakeEnemy(50, 0.f);
        e->transform()->SetParent(go->transform(), false);
        auto* rail = go->AddComponent<E_MovingObjectLine>();
        rail->movingEnemyObject = e;
        rail->greyLine = bar;
        rail->moveRange = range;
        rail->cycleTime = cycle;
        rail->startPosRate = startRate;
        rail->moveStartDir = dir;
        go->SetActive(true);
        return rail;
    }
    static float X(E_MovingObjectLine* r) { return r->movingEnemyObject->transform()->localPosition().x; }
    // Adding a half before the cast rounds to the nearest frame at 60 a second, so 0.7 s is 42
    // frames and a product just under a whole number loses none.
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(MovingRailTest, SlidesAcrossItsRangeAndBackOverOneCycle) {
    E_MovingObjectLine* rail = MakeRail(4.f, 2.f, 0.f, E_DIR::RIGHT);
    Step();
    // The range is centred on the rail, so 4 runs from -2 to 2. One frame moves the enemy about
    // 0.067, which the tolerance of 0.15 absorbs.
    EXPECT_NEAR(X(rail), -2.f, 0.15f);
    EXPECT_TRUE(rail->greyLine->activeSelf());
    EXPECT_FLOAT_EQ(rail->greyLine->transform()->localScale().x, 4.8f);
    // Half of the 2 s cycle brings the wave to its peak at the far end, and the next second brings
    // it back.
    StepSeconds(1.f);
    EXPECT_NEAR(X(rail), 2.f, 0.15f);
    StepSeconds(1.f);
    EXPECT_NEAR(X(rail), -2.f, 0.15f);
}

TEST_F(MovingRailTest, LeftRunsTheOtherWay) {
    E_MovingObjectLine* rail = MakeRail(4.f, 2.f, 0.f, E_DIR::LEFT);
    Step();
    EXPECT_NEAR(X(rail), 2.f, 0.15f);
    StepSeconds(1.f);
    EXPECT_NEAR(X(rail), -2.f, 0.15f);
}

TEST_F(MovingRailTest, StartsWhereItsStartingTimerPutsItSoTheFirstFrameDoesNotJump) {
    E_MovingObjectLine* rail = MakeRail(4.f, 2.f, 0.25f, E_DIR::RIGHT);
    Step();
    // A quarter into the cycle the wave is at half way: the middle of the rail.
    EXPECT_NEAR(X(rail), 0.f, 0.1f);
    // At 4 units a second a frame covers about 0.067, so 0.1 allows ordinary travel but not a
    // jump.
    const float before = X(rail);
    Step();
    EXPECT_NEAR(X(rail), before, 0.1f);
}

TEST_F(MovingRailTest, ALongFrameWrapsTheTimerIntoTheCycle) {
    E_MovingObjectLine* rail = MakeRail(4.f, 2.f, 0.f, E_DIR::RIGHT);
    Step();
    engine_->Step(7.3);
    EXPECT_GE(rail->timer, 0.f);
    EXPECT_LE(rail->timer, 2.f);
}

struct StillCase {
    const char* name;
    float range;
    float cycle;
    bool barShown;
    float x;
};

const StillCase kStillCases[] = {
    {"NegativeRangeIsNoRange", -3.f, 2.f, false, 0.f},
    {"ZeroRange", 0.f, 2.f, false, 0.f},
    {"NoCycleStaysAtItsStart", 4.f, 0.f, true, 0.f},
    {"NegativeCycleStaysAtItsStart", 4.f, -1.f, true, 0.f},
};

// WithParamInterface adds only the parameter, because MovingRailTest already brings the one
// testing::Test base a fixture may have.
class StillRailTest : public MovingRailTest, public testing::WithParamInterface<StillCase> {};

TEST_P(StillRailTest, DoesNotMove) {
    const StillCase& c = GetParam();
    // RateAt gives 0 for a zero cycle, which would put a range of 4 at its end, x -2. Expecting 0
    // shows that such a rail is not placed by the wave.
    E_MovingObjectLine* rail = MakeRail(c.range, c.cycle, 0.5f, E_DIR::RIGHT);
    Step();
    // The rail corrects its own field, so a range of -3 must no longer read as negative after the
    // first step.
    EXPECT_GE(rail->moveRange, 0.f);
    EXPECT_EQ(rail->greyLine->activeSelf(), c.barShown);
    EXPECT_NEAR(X(rail), c.x, 1e-4f);
    StepSeconds(0.7f);
    EXPECT_NEAR(X(rail), c.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rails, StillRailTest, testing::ValuesIn(kStillCases),
                         [](const testing::TestParamInfo<StillCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace stage_test
