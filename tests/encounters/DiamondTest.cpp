// Diamonds on the track and from enemies, the end-game bonus formulas, and the
// flash-strike bullet.
#include <gtest/gtest.h>

#include "data/profile/User.h"
#include "encounters/BulletAI_Ilsum.h"
#include "encounters/DiaHelper.h"
#include "encounters/EnemyGiveDiaWhenDie.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Quillnest::Core::User;

// Takes one frame between building the stage and starting the run, so a test body begins with the
// player already running. The tests then step once after creating a diamond or an enemy, which
// lets the new object start and register before it is touched.
class DiamondTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
        StartRunning();
    }
};

TEST_F(DiamondTest, RunningThroughADiamondPaysOneOnceAndHidesItsModel) {
    const int before = User::Coin();
    Kestrun::BattleItem* dia = MakeDiamond(3.f);
    Step();
    EXPECT_EQ(bm->items.size(), 1u);
    // Sixty frames are a second of running, enough to cover the 3 units to the diamond and to show
    // that later frames add no second coin.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(User::Coin(), before + 1);
    EXPECT_TRUE(bm->items.empty());
    auto* ai = dia->gameObject()->GetComponent<Kestrun::ItemAI_Diamond>();
    EXPECT_FALSE(ai->model->activeSelf());
    EXPECT_TRUE(dia->gameObject()->activeSelf());  // stays while its sparkle plays
}

TEST_F(DiamondTest, TwoContactsInOneStepPayOnce) {
    const int before = User::Coin();
    Kestrun::BattleItem* dia = MakeDiamond(80.f);
    Step();
    // At 80 units the running player cannot reach the diamond in one frame, so the two direct
    // calls are the only contacts.
    dia->CollisionProc();
    dia->CollisionProc();
    EXPECT_EQ(User::Coin(), before + 1);
    EXPECT_EQ(bm->diaCombo, 1);
}

TEST_F(DiamondTest, TwoDiamondsCloseTogetherPayTwoAndSoundOnce) {
    const int before = User::Coin();
    Kestrun::BattleItem* a = MakeDiamond(80.f);
    Kestrun::BattleItem* b = MakeDiamond(81.f);
    Step();
    // Counted before the contacts and compared as a difference. The step after them also catches a
    // sound that would only start on the next frame.
    const size_t sounds = audio().CountPlayed("diaSFX");
    a->CollisionProc();
    b->CollisionProc();
    Step();
    EXPECT_EQ(User::Coin(), before + 2);
    EXPECT_EQ(audio().CountPlayed("diaSFX") - sounds, 1u);
}

TEST_F(DiamondTest, ANegativeEnemyRewardPaysNothingButStillCountsTowardTheCombo) {
    Kestrun::Enemy* e = MakeEnemy(1, 80.f);
    auto* reward = e->gameObject()->AddComponent<Kestrun::EnemyGiveDiaWhenDie>();
    reward->_rewardDiaAmount = -3;
    Step();
    // Read after the step, so the comparison covers only the death. The combo still rises to 1
    // although the reward of -3 takes nothing from the balance.
    const int before = User::Coin();
    e->Die();
    EXPECT_EQ(User::Coin(), before);
    EXPECT_EQ(bm->diaCombo, 1);
}

struct BonusCase {
    const char* name;
    const char* constant;
    float multiplier;
    int bonus;
};
class BonusFormulaTest : public ::testing::TestWithParam<BonusCase> {};

// The constant arrives as text. For "10" and 1.25 the product 12.5 is floored to 12; text that is
// no number gives 0, and 3e9 times 4.5 does not fit an int and also gives 0 instead of a clamped
// value.
TEST_P(BonusFormulaTest, EndGameBonusIsTheFloorOfConstantTimesBestMultiplier) {
    const BonusCase& c = GetParam();
    EXPECT_EQ(Kestrun::DiaHelper::BonusDiaCountFor(c.constant, c.multiplier), c.bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BonusFormulaTest,
    ::testing::Values(BonusCase{"HundredTimesTwoAndAHalf", "100", 2.5f, 250},
                      BonusCase{"NoBarBroken", "77", 1.f, 77}, BonusCase{"Fraction", "10", 1.25f, 12},
                      BonusCase{"NotANumber", "lots", 2.f, 0}, BonusCase{"BeyondTheBalance", "3e9", 4.5f, 0}),
    [](const ::testing::TestParamInfo<BonusCase>& i) { return std::string(i.param.name); });

TEST(DiaHelperTest, ClearingStartsTheRunFromMultiplierOneAndTheBossBonusIsAWholeNumber) {
    // The helper's state is static and outlives a test, so it is first moved off its starting
    // values; otherwise the checks after the clear could pass without it.
    Kestrun::DiaHelper::EndGameMultiplyValue(3.f);
    Kestrun::DiaHelper::IncreaseEarnedDiaCount(4);
    Kestrun::DiaHelper::ClearEarnedDiaCount();
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), 1.f);
    EXPECT_EQ(Kestrun::DiaHelper::EarnedDiaCount(), 0);
    EXPECT_EQ(Kestrun::DiaHelper::BonusKillBossFor("200"), 200);
    EXPECT_EQ(Kestrun::DiaHelper::BonusKillBossFor(""), 0);
    EXPECT_EQ(Kestrun::DiaHelper::BonusKillBossFor("x9"), 0);
}

TEST_F(DiamondTest, TheBulletKillsAttackableEnemiesOfAnyLevelAndPassesTheOthersAndTheDead) {
    Kestrun::Enemy* strong = MakeEnemy(500, 80.f);
    Kestrun::Enemy* immune = MakeEnemy(5, 81.f, 0.f, [](auto& i) { i.isPlayerCanAttackThis = false; });
    Step();
    Kestrun::BulletAI_Ilsum bullet;
    bullet.hitEvent(strong);
    EXPECT_TRUE(strong->isDead());
    // Taken after the first kill, so a second kill of the same enemy would show as a higher combo.
    const int combo = bm->shortCombo;
    bullet.hitEvent(strong);  // already dead: no second kill
    EXPECT_EQ(bm->shortCombo, combo);
    bullet.hitEvent(immune);
    EXPECT_TRUE(immune->isAlive());
    bullet.hitEvent(nullptr);
}

}  // namespace
}  // namespace stage_test
