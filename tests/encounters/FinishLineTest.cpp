// The three lines at the end of a wave: each switches the phase only from the
// phase before it, the first clears the stage once and celebrates, and a line
// the player really runs into acts through its enemy's touch event.
#include <gtest/gtest.h>

#include <string>

#include "data/profile/PlayerDataManager.h"
#include "encounters/AI_FinishLine.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::E_GamePhase;

// Selects which of the three line behaviours MakeLine attaches.
enum class Line { Finish, FinalAttack, Real };

struct LineCase {
    const char* name;
    Line line;
    E_GamePhase before;
    E_GamePhase after;
    int stageRise;
};

// Tries every line in the phase it waits for and in two others. The phases advance from RUNNING
// through ENDGAME and ENDGAME_CLIMAX to ENDGAME_FINISH, one line for each step, and only the first
// of these steps raises the stage number.
const LineCase kLineCases[] = {
    {"FinishWhileRunningStartsTheEndGame", Line::Finish, E_GamePhase::RUNNING, E_GamePhase::ENDGAME, 1},
    {"FinishAgainInTheEndGameDoesNothing", Line::Finish, E_GamePhase::ENDGAME, E_GamePhase::ENDGAME, 0},
    {"FinishAfterTheRunDoesNothing", Line::Finish, E_GamePhase::RESULT_DIA_CALCULATE,
     E_GamePhase::RESULT_DIA_CALCULATE, 0},
    {"FinalAttackWhileRunningDoesNothing", Line::FinalAttack, E_GamePhase::RUNNING, E_GamePhase::RUNNING, 0},
    {"FinalAttackInTheEndGameStartsTheClimax", Line::FinalAttack, E_GamePhase::ENDGAME,
     E_GamePhase::ENDGAME_CLIMAX, 0},
    {"FinalAttackInTheClimaxDoesNothing", Line::FinalAttack, E_GamePhase::ENDGAME_CLIMAX,
     E_GamePhase::ENDGAME_CLIMAX, 0},
    {"GoalInTheEndGameDoesNothing", Line::Real, E_GamePhase::ENDGAME, E_GamePhase::ENDGAME, 0},
    {"GoalInTheClimaxFinishes", Line::Real, E_GamePhase::ENDGAME_CLIMAX, E_GamePhase::ENDGAME_FINISH, 0},
    {"GoalWhileRunningDoesNothing", Line::Real, E_GamePhase::RUNNING, E_GamePhase::RUNNING, 0},
};

// Gives the manager its applause and firework clips before the first frame and then starts the
// run. The clips carry the names under which the played sounds are later counted.
class FinishLineTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        bmApplause();
        Step();
        StartRunning();
    }
    void bmApplause() {
        bm->applauseSFX_Small = Clip("applauseSFX_Small");
        bm->fireWorkSFX = Clip("fireWorkSFX");
    }

    // A line as the wave templates make it: an enemy the player always
    // passes, with the line's behaviour beside it.
    Kestrun::Enemy* MakeLine(Line line, float z) {
        Kestrun::Enemy* e = MakePassableEnemy(Kestrun::E_UnitType::E_FINISHLINE, z);
        engine::GameObject* go = e->gameObject();
        // Inactive while it is fitted out, so the line's behaviour finds its confetti already
        // assigned when it becomes active.
        go->SetActive(false);
        go->GetComponent<engine::BoxCollider>()->size = {8.4f, 3.f, 1.f};  // across the track
        switch (line) {
            case Line::Finish: {
                auto* ai = go->AddComponent<Kestrun::AI_FinishLine>();
                // Goes through the addresses of the two members, so every pass stores a new child
                // in the line itself and not in a copy of the pointer.
                for (auto* side : {&ai->confetti_R, &ai->confetti_L}) {
                    auto* c = engine::GameObject::Create("Confetti");
                    c->transform()->SetParent(go->transform(), false);
                    *side = c;
                }
                break;
            }
            case Line::FinalAttack:
                go->AddComponent<Kestrun::AI_FinishLine_FinalAttack>();
                break;
            case Line::Real:
                go->AddComponent<Kestrun::AI_FinishLine_Real>();
                break;
        }
        go->SetActive(true);
        return e;
    }
    // Kept in the shared player data, so tests compare it with an earlier reading and do not
    // expect a fixed number.
    static int Stage() { return Kestrun::PlayerDataManager::Shared()->curStageNum(); }
};

class FinishLineOrderTest : public FinishLineTest, public testing::WithParamInterface<LineCase> {};

TEST_P(FinishLineOrderTest, ALineSwitchesOnlyFromThePhaseBeforeIt) {
    const LineCase& c = GetParam();
    Kestrun::Enemy* line = MakeLine(c.line, 200.f);
    Step();
    // Written directly and not through SwitchPhase, so the line meets the phase without the
    // effects of entering it. At 200 units the player does not reach the line, and the call below
    // is the only contact.
    bm->phase = c.before;
    const int stage = Stage();
    line->CollisedWithPlayer();
    EXPECT_EQ(bm->phase, c.after);
    EXPECT_EQ(Stage(), stage + c.stageRise);
}

INSTANTIATE_TEST_SUITE_P(Lines, FinishLineOrderTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FinishLineTest, RunningIntoTheFinishLineClearsTheStageOnceCentresAndCelebrates) {
    player->transform()->SetPosition({2.f, 0.f, 0.f});
    Kestrun::Enemy* line = MakeLine(Line::Finish, 6.f);
    auto* ai = line->gameObject()->GetComponent<Kestrun::AI_FinishLine>();
    const int stage = Stage();
    Step();
    // The first frame hides the confetti, so finding it active later proves that the line was
    // crossed.
    EXPECT_FALSE(ai->confetti_R->activeSelf());
    for (int i = 0; i < 90 && bm->phase == E_GamePhase::RUNNING; ++i) Step();
    ASSERT_EQ(bm->phase, E_GamePhase::ENDGAME);
    EXPECT_EQ(Stage(), stage + 1);
    EXPECT_TRUE(ai->confetti_R->activeSelf());
    EXPECT_TRUE(ai->confetti_L->activeSelf());
    // From the end game on the player can die, while a loss during the run is survived.
    EXPECT_FALSE(player->isNotDie);
    EXPECT_TRUE(line->isAlive());  // the player passes a line, never attacks it
    Step(40);
    EXPECT_NEAR(player->transform()->position().x, 0.f, 1e-4f);
    // A second contact notice neither clears another stage nor celebrates again.
    line->CollisedWithPlayer();
    EXPECT_EQ(Stage(), stage + 1);
    // Counts the sounds of the whole test, including those of the second contact, so a repeated
    // celebration would show as 2.
    size_t applause = 0, fireworks = 0;
    for (const auto& r : audio().played()) {
        if (r.clip == "applauseSFX_Small") {
            ++applause;
            EXPECT_FLOAT_EQ(r.volume, 0.6f);
        }
        if (r.clip == "fireWorkSFX") {
            ++fireworks;
            EXPECT_FLOAT_EQ(r.volume, 0.3f);
        }
    }
    EXPECT_EQ(applause, 1u);
    EXPECT_EQ(fireworks, 1u);
}

TEST_F(FinishLineTest, TheGoalEndsTheRunAndTheResultFollowsTwoSecondsLater) {
    bm->phase = E_GamePhase::ENDGAME_CLIMAX;
    Kestrun::Enemy* goal = MakeLine(Line::Real, 300.f);
    Step();
    goal->CollisedWithPlayer();
    ASSERT_EQ(bm->phase, E_GamePhase::ENDGAME_FINISH);
    // Two seconds are 120 frames: the result is still missing after 115 and there after 125.
    Step(115);
    EXPECT_EQ(lobby->resultShown, 0);
    Step(10);
    EXPECT_EQ(bm->phase, E_GamePhase::RESULT_DIA_CALCULATE);
    EXPECT_EQ(lobby->resultShown, 1);
    goal->CollisedWithPlayer();  // too late: nothing changes
    // Longer than another two seconds, so a second result started by the late contact would have
    // appeared by now.
    Step(130);
    EXPECT_EQ(lobby->resultShown, 1);
}

TEST_F(FinishLineTest, ADefeatInTheEndGameIsDeadOnceAndTheResultFollowsOnce) {
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    player->SetLevel(3);
    MakeEnemy(50, 5.f);
    // The defeat's slow fall (1.5 s of real time) comes before the dead phase.
    for (int i = 0; i < 60 + 100 && bm->phase == E_GamePhase::ENDGAME; ++i) Step();
    ASSERT_EQ(bm->phase, E_GamePhase::DEAD);
    EXPECT_TRUE(player->isDead());
    bm->SwitchPhase(E_GamePhase::DEAD);  // a second notice of the same death
    // The result follows the dead phase after 1.5 s, or 90 frames, so it is missing after 85 and
    // there after 95. The repeated notice must neither restart that wait nor queue a second
    // result, which the last 120 frames would reveal.
    Step(85);
    EXPECT_EQ(lobby->resultShown, 0);
    Step(10);
    EXPECT_EQ(bm->phase, E_GamePhase::RESULT_DIA_CALCULATE);
    Step(120);
    EXPECT_EQ(lobby->resultShown, 1);
}

TEST_F(FinishLineTest, ALossWhileRunningNeitherKillsNorEndsTheRun) {
    // The same level 3 against 50 as in the defeat above, but in the running phase, where the
    // player survives the contact and the phase does not change.
    player->SetLevel(3);
    MakeEnemy(50, 5.f);
    Step(60);
    EXPECT_TRUE(player->isAlive());
    EXPECT_EQ(bm->phase, E_GamePhase::RUNNING);
}

}  // namespace
}  // namespace stage_test
