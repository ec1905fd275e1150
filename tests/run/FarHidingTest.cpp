// Only the stretch within reach ahead is active: far enemies and items are
// hidden and come back as the player nears them, the dead stay hidden, and
// whatever comes back animates at the game's current pace.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

class FarHidingTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
    }
    Kestrun::Enemy* AnimatedEnemy(float z) {
        // The template's settings name the animator, as the unit templates do.
        return MakeEnemy(5, z, 0.f, [](Kestrun::EnemyInitializer& init) {
            init.animator = init.gameObject()->AddComponent<engine::Animator>();
        });
    }
    void MovePlayerTo(float z) { player->transform()->SetPosition({0.f, 0.f, z}); }
};

TEST_F(FarHidingTest, AnEnemy251AheadWaitsUntilThePlayerComesTwoCloser) {
    Kestrun::Enemy* e = MakeEnemy(5, 251.f);
    Kestrun::BattleItem* dia = MakeDiamond(251.f);
    Step(2);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_FALSE(dia->gameObject()->activeSelf());
    MovePlayerTo(2.f);
    Step();
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_TRUE(dia->gameObject()->activeSelf());
    MovePlayerTo(0.f);  // back out of reach: hidden again
    Step();
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(FarHidingTest, ADeadEnemyIsNeverBroughtBackButAnItemIs) {
    Kestrun::Enemy* e = MakeEnemy(5, 100.f);
    Kestrun::BattleItem* dia = MakeDiamond(100.f);
    Step();
    e->EnsureInitialized();
    e->isAlive(false);  // dead but still registered
    bm->RegistEnemy(e);
    e->gameObject()->SetActive(false);
    dia->gameObject()->SetActive(false);
    Step(2);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_TRUE(dia->gameObject()->activeSelf());
    bm->ShowAllHidedFarEnemies();  // this one brings back everything hidden
    EXPECT_TRUE(e->gameObject()->activeSelf());
}

TEST_F(FarHidingTest, AnEnemyComingIntoReachDuringASlowMotionAnimatesSlowly) {
    Kestrun::Enemy* e = AnimatedEnemy(300.f);
    Step(2);
    ASSERT_FALSE(e->gameObject()->activeSelf());
    Kestrun::TimeManager* tm = Kestrun::TimeManager::Shared();
    ASSERT_NE(tm, nullptr);
    tm->AddTimeScaleMult("test", 0.25f);
    Step();
    MovePlayerTo(60.f);
    Step();
    ASSERT_TRUE(e->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(e->animator->speed, 0.25f);
}

TEST_F(FarHidingTest, TheTimeScaleReachesEveryActiveEnemyAndThePlayer) {
    Kestrun::Enemy* near = AnimatedEnemy(20.f);
    Kestrun::Enemy* far = AnimatedEnemy(400.f);
    player->animator = player->gameObject()->AddComponent<engine::Animator>();
    Step(2);
    bm->UpdateAllAnimSpeed(0.4f);
    EXPECT_FLOAT_EQ(near->animator->speed, 0.4f);
    EXPECT_FLOAT_EQ(player->animator->speed, 0.4f);
    EXPECT_FLOAT_EQ(far->animator->speed, 1.f);  // hidden: set when it comes back
}

}  // namespace
}  // namespace stage_test
