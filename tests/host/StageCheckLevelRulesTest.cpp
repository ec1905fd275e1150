// The checker's contact arithmetic against the game's own: the player at a
// level touches a real enemy built from an initializer, and its level after
// the contact, and whether the enemy died, are what the rules predicted.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "encounters/EnemyInitializer.h"
#include "host/stagecheck/LevelRules.h"
#include "run/StageFixture.h"

namespace {

// Rows give inputs only; an empty tune leaves the enemy as MakeEnemy builds it, and a row that
// stops there runs with endGame false.
struct ContactCase {
    const char* name;
    int playerLevel;
    int enemyLevel;
    std::function<void(Kestrun::EnemyInitializer&)> tune;
    bool endGame = false;  // past the finish line, where a loss can kill
};

[[maybe_unused]] void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

// StageTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class StageCheckLevelRulesTest : public stage_test::StageTest,
                                 public testing::WithParamInterface<ContactCase> {};

TEST_P(StageCheckLevelRulesTest, PredictsTheGamesContact) {
    const ContactCase& c = GetParam();
    BuildStage();
    Step();
    StartRunning();
    Step();
    if (c.endGame) {
        bm->SwitchPhase(Kestrun::E_GamePhase::ENDGAME);
        Step();
    }
    // Set after the steps that start the run and switch the phase, so those cannot alter the row's
    // level.
    player->SetLevel(c.playerLevel);
    Kestrun::Enemy* e = MakeEnemy(c.enemyLevel, 400.f, 0.f, c.tune);
    Step();
    using Kestrun::StageCheck::LossRule;
    // Predicted before the contact: the facts are read from the live enemy, and CollisionProc
    // below may change the player's level and kill either side.
    const Kestrun::StageCheck::ContactOutcome predicted =
        Kestrun::StageCheck::Contact(c.playerLevel, Kestrun::StageCheck::FightFactsOf(*e),
                                     c.endGame ? LossRule::CanDie : LossRule::KeptAlive);
    // Called directly, so the contact does not wait for the two bodies to meet on the track.
    player->CollisionProc(e->gameObject());
    EXPECT_EQ(player->level, predicted.level);
    EXPECT_EQ(!e->isAlive(), predicted.killed);
    EXPECT_EQ(!player->isAlive(), predicted.dead);
}

// No expected level is written here, so a rule changed on one side alone shows up as a mismatch.
// Levels 15 and 5 against 30 appear both with and without endGame, which sets the two loss rules
// side by side.
const ContactCase kCases[] = {
    {"ATieIsAWinThatAddsTheEnemysLevel", 10, 10, {}},
    {"AWinWithoutExperienceAddsNothing", 10, 4, [](auto& i) { i.isCanGetExp = false; }},
    {"ExperienceOfOneAddsOne", 10, 4, [](auto& i) { i.isExpIsAlways1 = true; }},
    {"ALossTakesTheFixedDamage", 15, 30, {}},
    {"ALossAtALowLevelLeavesOne", 5, 30, {}},
    {"AKillerTakesItsDesignLevel", 40, 45, [](auto& i) { i.isThisKillsMeWhenMyLevelIsLow = true; }},
    {"AHarmlessEnemyCostsNothing", 5, 30,
     [](auto& i) {
         i.isThisAttacksMeWhenMyLevelIsLow = false;
         i.isThisPushesMeWhenMyLevelIsLow = false;
     }},
    {"AnAlwaysWonPieceIsNotFought", 1, 50,
     [](auto& i) {
         // The next row has the same levels and sets only this first flag, so the pair isolates
         // what isPlayerCanAttackThis changes.
         i.isAlwaysPlayerWinThis = true;
         i.isPlayerCanAttackThis = false;
     }},
    {"AnAlwaysWonEnemyDiesWhateverTheLevel", 1, 50, [](auto& i) { i.isAlwaysPlayerWinThis = true; }},
    {"AnAlwaysDefeatingEnemyHurtsEvenWhenBeaten", 50, 10, [](auto& i) { i.isAlwaysPlayerDefeatThis = true; }},
    {"AnEndGameLossTakesTheFixedDamage", 15, 30, {}, true},
    {"AnEndGameLossCanKill", 5, 30, {}, true},
    {"AnEndGameWinStillAdds", 30, 30, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Contacts, StageCheckLevelRulesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

}  // namespace
