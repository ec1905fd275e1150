// The fight by level as the player runs into enemies: wins, losses with
// push-back and invincibility, the level label and pop-ups, transcendence, and
// the hit and diamond sounds.
#include <gtest/gtest.h>

#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

// Each test starts with the player already running on a built stage. Enemies placed at 3 are met
// by running into them; those placed at 50 or beyond are out of the way, and the test calls
// CollisionProc itself, so the result does not depend on the approach.
class PlayerCombatTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
        StartRunning();
    }
    // Runs until the player has passed `z` (or two seconds went by).
    void RunPast(float z) {
        // The limit of 120 frames lets a player who is stopped or pushed back fail the test's
        // checks instead of looping forever.
        for (int i = 0; i < 120 && player->transform()->position().z < z; ++i) Step();
    }
    std::string Label() const { return player->levelText->text; }
    std::string Popup(Kestrun::UI_PlayerAddLevelText* p) const { return p->levelDeltaText->text; }
};

// Equal levels count as a win, and the winner adds the enemy's level: 10 + 10 = 20.
TEST_F(PlayerCombatTest, ATieIsAWinThatKillsInOneBlowAndGainsTheDesignLevel) {
    player->SetLevel(10);
    Kestrun::Enemy* e = MakeEnemy(10, 3.f);
    RunPast(4.f);
    EXPECT_TRUE(e->isDead());
    EXPECT_EQ(player->level, 20);
    EXPECT_EQ(bm->shortCombo, 1);
    EXPECT_TRUE(player->invincibleTimer.timeOver);  // no damage taken
    EXPECT_TRUE(bm->enemies.empty());
    EXPECT_GE(audio().CountPlayed("sfx_hit"), 1u);
}

// The player loses down to a floor of 1 and no further. From 9 that is 8 levels, so the pop-up
// reads -8 and not the enemy's 10.
TEST_F(PlayerCombatTest, ALossDuringTheRunLeavesLevelOnePushesBackAndShowsTheLevelsReallyLost) {
    player->SetLevel(9);
    Kestrun::Enemy* e = MakeEnemy(10, 3.f);
    // The loop ends in the frame the invincibility starts, so the push-back is checked before the
    // player has accelerated forward again.
    for (int i = 0; i < 120 && player->invincibleTimer.timeOver; ++i) Step();
    ASSERT_TRUE(e->isAlive());
    EXPECT_EQ(player->level, 1);
    EXPECT_TRUE(player->isAlive());
    EXPECT_LT(player->moveSpeed, 0.f);  // sliding back from -10
    EXPECT_FALSE(player->invincibleTimer.timeOver);
    EXPECT_TRUE(player->minusLevelText->gameObject()->activeSelf());
    EXPECT_EQ(Popup(player->minusLevelText.Get()), "-8<size=40> 等级</size>");
    // A second touch within the 1.3 s costs nothing.
    player->CollisionProc(e->gameObject());
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(Popup(player->minusLevelText.Get()), "-8<size=40> 等级</size>");
}

// Taking 40 from 30 would go below zero, so the level stops at 1. Unlike an ordinary loss, the
// speed must not drop.
TEST_F(PlayerCombatTest, AnEnemyThatKillsWhenStrongerTakesItsDesignLevelAndDoesNotPush) {
    player->SetLevel(30);
    Kestrun::Enemy* e = MakeEnemy(40, 50.f, 0.f, [](auto& i) { i.isThisKillsMeWhenMyLevelIsLow = true; });
    Step();
    const float speed = player->moveSpeed;
    player->CollisionProc(e->gameObject());
    EXPECT_EQ(player->level, 1);
    EXPECT_GE(player->moveSpeed, speed);
}

TEST_F(PlayerCombatTest, InTheEndGameALossKillsAndTheLabelGivesWayToTheDeadIcon) {
    player->SetLevel(9);
    Kestrun::Enemy* e = MakeEnemy(10, 50.f);
    Step();
    // The levels are the same 9 against 10 that the player survives during the run; only the phase
    // makes the loss deadly.
    bm->SwitchPhase(Kestrun::E_GamePhase::ENDGAME);
    player->CollisionProc(e->gameObject());
    EXPECT_TRUE(player->isDead());
    EXPECT_FALSE(player->levelText->gameObject()->activeSelf());
    EXPECT_TRUE(player->deadLevelIcon->activeSelf());
}

// The level 1 player would lose to level 50 by the numbers. With the win forced and the attack
// forbidden, neither the enemy's life nor either level may change.
TEST_F(PlayerCombatTest, AlwaysWinWithoutAttackTouchesNeitherSide) {
    player->SetLevel(1);
    Kestrun::Enemy* e = MakeEnemy(50, 50.f, 0.f, [](auto& i) {
        i.isAlwaysPlayerWinThis = true;
        i.isPlayerCanAttackThis = false;
    });
    Step();
    player->CollisionProc(e->gameObject());
    EXPECT_TRUE(e->isAlive());
    EXPECT_EQ(e->level, 50);
    EXPECT_EQ(player->level, 1);
}

// The shown number trails the real level when it rises: 15 frames at 200 per second add about 50
// to the starting 1, hence the range 45 to 56. A fall is shown in the next frame.
TEST_F(PlayerCombatTest, TheLabelCountsUpAtTwoHundredPerSecondAndDropsAtOnce) {
    player->SetLevel(1);
    player->LevelUp(100);
    Step(15);  // a quarter second: about 50 levels
    // The digits follow the first closing bracket of the size tag, and stoi stops at the next tag.
    const int shown = std::stoi(Label().substr(Label().find('>') + 1));
    EXPECT_GE(shown, 45);
    EXPECT_LE(shown, 56);
    Step(60);
    EXPECT_EQ(Label(), "<size=110>101</size> 等级");
    player->level = 7;
    Step();
    EXPECT_EQ(Label(), "<size=110>7</size> 等级");
}

// The second gain comes 6 frames (0.1 s) after the first and joins it as +4. After 20 quiet frames
// (0.33 s) the sum starts again at +2.
TEST_F(PlayerCombatTest, QuickGainsOfTwoAddUpInThePopupAndSingleLevelsShowNone) {
    bm->LevelUp(1);
    EXPECT_FALSE(player->addLevelText->gameObject()->activeSelf());
    bm->LevelUp(2);
    Step(6);
    bm->LevelUp(2);
    EXPECT_EQ(Popup(player->addLevelText.Get()), "+4<size=40> 等级</size>");
    Step(20);  // quiet for more than 0.2 s
    bm->LevelUp(2);
    EXPECT_EQ(Popup(player->addLevelText.Get()), "+2<size=40> 等级</size>");
}

TEST_F(PlayerCombatTest, TranscendenceOnlyGrowsAndStopsAtTheLastBody) {
    const float base = bm->config().Player_BasicBodyScale;
    player->Transcend(1);
    EXPECT_NEAR(player->skinRoot->localScale().x, 1.3f * base, 1e-5);
    // The step and the body size have separate limits: step 5 is stored as it is, while the scale
    // ends at 1.6.
    player->Transcend(5);
    EXPECT_EQ(player->TranscendLevel(), 5);
    EXPECT_NEAR(player->skinRoot->localScale().x, 1.6f * base, 1e-5);
    player->Transcend(1);  // a lower step never shrinks the body
    EXPECT_EQ(player->TranscendLevel(), 5);
    EXPECT_NEAR(player->skinRoot->localScale().x, 1.6f * base, 1e-5);
}

// The first kill takes the player from 95 to 105 and so past a hundred. The second enemy carries
// the same flag, but the player is already above, so 105 + 45 = 150 leaves the step at 1.
TEST_F(PlayerCombatTest, KillingATranscendEnemyPastAHundredTranscendsOnce) {
    player->SetLevel(95);
    auto transcends = [](auto& i) { i.isPlayerCanTranscendWhenKillThis = true; };
    Kestrun::Enemy* first = MakeEnemy(10, 50.f, 0.f, transcends);
    Kestrun::Enemy* second = MakeEnemy(45, 60.f, 0.f, transcends);
    Step();
    player->CollisionProc(first->gameObject());
    EXPECT_EQ(player->level, 105);
    EXPECT_EQ(player->TranscendLevel(), 1);
    EXPECT_FLOAT_EQ(player->ModelScale(), 1.3f);
    Step();  // sounds start in the frame's audio step
    EXPECT_EQ(audio().CountPlayed("sfx_hit_final"), 1u);
    player->CollisionProc(second->gameObject());
    EXPECT_EQ(player->level, 150);
    EXPECT_EQ(player->TranscendLevel(), 1);
}

TEST_F(PlayerCombatTest, TwoHitsWithinThreeHundredthsOfASecondPlayOneHitSound) {
    player->SetLevel(100);
    Kestrun::Enemy* a = MakeEnemy(1, 50.f);
    Kestrun::Enemy* b = MakeEnemy(1, 51.f);
    Step();
    // Both hits fall in one frame. Counting from here leaves out earlier sounds, and the check on
    // the second enemy shows that only its sound is dropped, not its damage.
    const size_t before = audio().CountPlayed("sfx_hit");
    player->CollisionProc(a->gameObject());
    player->CollisionProc(b->gameObject());
    Step();
    EXPECT_EQ(audio().CountPlayed("sfx_hit") - before, 1u);
    EXPECT_TRUE(b->isDead());
}

}  // namespace
}  // namespace stage_test
