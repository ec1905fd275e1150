// The shipped game scene played headless from the lobby to the boss, steered
// only through injected input: the start area is pressed, the keys pick lanes,
// weak enemies fall, one strong one is run into on purpose, diamonds are
// collected, the level passes a hundred and the boss dies. Then the end
// game: the finish line, the point bars, the final-attack line, the goal and
// the result; and a defeat in the end game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/profile/PlayerDataManager.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "encounters/BattleItem.h"
#include "encounters/BossEnemy.h"
#include "encounters/DiaHelper.h"
#include "encounters/EndGame_PointBar.h"
#include "encounters/SO_StageConfigData.h"
#include "encounters/WaveInfo.h"
#include "engine/ObjectApi.h"
#include "engine/SceneManager.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "meta/lobby/GameSceneFixture.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::Enemy;
using Kestrun::Player;

class GameSceneRunTest : public game_scene_test::GameSceneTest {
  protected:
    // Steps until the battle manager is in `phase`, at most `maxFrames`;
    // the frames it took, or -1.
    int StepUntil(BattleManager* bm, Kestrun::E_GamePhase phase, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (bm->phase == phase) return f;
            Step();
        }
        return bm->phase == phase ? maxFrames : -1;
    }

    static int StageNumber() { return Kestrun::PlayerDataManager::Shared()->curStageNum(); }

    // The bars the stage built, in order along the track.
    static std::vector<Kestrun::EndGame_PointBar*> Bars() {
        std::vector<Kestrun::EndGame_PointBar*> bars;
        for (auto* b : engine::FindObjectsOfType<Kestrun::EndGame_PointBar>()) bars.push_back(b);
        std::sort(bars.begin(), bars.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        return bars;
    }

    // Holds the arrow key toward `x`, or none when close enough.
    void SteerToward(float x, float playerX) {
        const bool right = x > playerX + 0.3f, left = x < playerX - 0.3f;
        if (right != rightHeld_)
            right ? input().PressKey(engine::KeyCode::RightArrow)
                  : input().ReleaseKey(engine::KeyCode::RightArrow);
        if (left != leftHeld_)
            left ? input().PressKey(engine::KeyCode::LeftArrow)
                 : input().ReleaseKey(engine::KeyCode::LeftArrow);
        rightHeld_ = right;
        leftHeld_ = left;
    }

    // The lane to be in: the next weak enemy, else the next diamond, else
    // where the player is; one chosen strong enemy is aimed at on purpose.
    float PickTarget(BattleManager* bm, Player* p, const std::string& strongOnPurpose) {
        const glm::vec3 at = p->transform()->position();
        float best = 1e9f, target = at.x;
        for (const auto& ref : bm->enemies) {
            Enemy* e = ref.Get();
            if (!e || !e->isAlive()) continue;
            const glm::vec3 ep = e->transform()->position();
            if (ep.z < at.z || ep.z > at.z + 30.f) continue;
            const bool wanted = e->gameObject()->name() == strongOnPurpose || p->level >= e->level;
            if (wanted && ep.z < best) {
                best = ep.z;
                target = ep.x;
            }
        }
        if (best < 1e9f) return target;
        for (const auto& ref : bm->items) {
            if (!ref) continue;
            const glm::vec3 ip = ref->transform()->position();
            if (ip.z > at.z && ip.z < at.z + 25.f && ip.z < best) {
                best = ip.z;
                target = ip.x;
            }
        }
        return target;
    }

  private:
    bool rightHeld_ = false, leftHeld_ = false;
};

TEST_F(GameSceneRunTest, ARunFromTheLobbyStartThroughKillsALossDiamondsAndATranscendToTheBoss) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    Step(2);
    BattleManager* bm = BattleManager::Shared();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(bm->curWaveObj.Get(), nullptr);
    Kestrun::BossEnemy* boss = bm->curWaveObj->bossEnemy();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(bm->phase, Kestrun::E_GamePhase::LOBBY);
    const size_t enemiesAtStart = bm->enemies.size();
    EXPECT_GT(enemiesAtStart, 40u);

    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    ASSERT_EQ(bm->phase, Kestrun::E_GamePhase::RUNNING);

    const int coinsAtStart = Quillnest::Core::User::Coin();
    bool lostLevels = false, pushedBack = false;
    int frames = 0;
    for (; frames < 60 * 70 && boss->isAlive(); ++frames) {
        const int before = p->level;
        SteerToward(PickTarget(bm, p, "Row03_Dodge"), p->transform()->position().x);
        Step();
        if (p->level < before) lostLevels = true;
        if (p->moveSpeed < 0.f) pushedBack = true;
    }
    const float seconds = frames / 60.f;
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("level", p->level);
    RecordProperty("kills", static_cast<int>(enemiesAtStart - bm->enemies.size()));
    RecordProperty("diamonds", Quillnest::Core::User::Coin() - coinsAtStart);
    EXPECT_TRUE(boss->isDead()) << "level " << p->level << " against the boss's " << boss->level;
    EXPECT_TRUE(bm->isBossDefeated);
    EXPECT_GE(seconds, 40.f);
    EXPECT_LE(seconds, 60.f);
    EXPECT_TRUE(lostLevels);
    EXPECT_TRUE(pushedBack);
    EXPECT_LT(bm->enemies.size(), enemiesAtStart - 20);
    EXPECT_GT(p->level, 100);
    EXPECT_GE(p->TranscendLevel(), 1);
    EXPECT_GT(Quillnest::Core::User::Coin(), coinsAtStart + 10);
    for (const auto& e : logs_) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace

namespace {

TEST_F(GameSceneRunTest, PastTheBossTheLinesAndBarsTakeTheRunToTheResultInOrder) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    Step(2);
    BattleManager* bm = BattleManager::Shared();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    const int stageAtStart = StageNumber();
    const float maxMult = bm->config().endGameMaxMult_Dia;
    const auto bars = Bars();
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(bars.front()->multText_R->text, "x1");
    EXPECT_EQ(bars[1]->multText_L->text, "x1.3");
    EXPECT_EQ(bars.back()->multText_R->text, "x4.5");

    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    ASSERT_EQ(bm->phase, Kestrun::E_GamePhase::RUNNING);
    int frames = 0;
    for (; frames < 60 * 80 && bm->phase == Kestrun::E_GamePhase::RUNNING; ++frames) {
        SteerToward(PickTarget(bm, p, ""), p->transform()->position().x);
        Step();
        if (bm->phase == Kestrun::E_GamePhase::RUNNING) {
            EXPECT_EQ(StageNumber(), stageAtStart) << "cleared before the finish line at frame " << frames;
        }
    }
    ASSERT_EQ(bm->phase, Kestrun::E_GamePhase::ENDGAME) << "z " << p->transform()->position().z;
    EXPECT_TRUE(bm->isBossDefeated);
    EXPECT_EQ(StageNumber(), stageAtStart + 1);
    EXPECT_FALSE(p->isNotDie);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), 1.f);
    const int earnedAtLine = Kestrun::DiaHelper::EarnedDiaCount();

    // Through the bars the multiplier only rises, each time to a bar's value.
    float last = Kestrun::DiaHelper::EndGameMultiplyValue();
    for (int f = 0; f < 60 * 10 && bm->phase == Kestrun::E_GamePhase::ENDGAME; ++f) {
        Step();
        const float now = Kestrun::DiaHelper::EndGameMultiplyValue();
        EXPECT_GE(now, last);
        EXPECT_LE(now, maxMult);
        EXPECT_LT(std::abs(p->transform()->position().x), 0.01f + 4.f * (f < 30));
        last = now;
    }
    ASSERT_EQ(bm->phase, Kestrun::E_GamePhase::ENDGAME_CLIMAX);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), maxMult);
    EXPECT_EQ(Kestrun::DiaHelper::EarnedDiaCount() - earnedAtLine, 10);
    for (auto* b : bars) EXPECT_TRUE(b->used);
    EXPECT_TRUE(p->isAlive());

    ASSERT_GE(StepUntil(bm, Kestrun::E_GamePhase::ENDGAME_FINISH, 60 * 5), 0);
    EXPECT_EQ(StageNumber(), stageAtStart + 1);
    const int toResult = StepUntil(bm, Kestrun::E_GamePhase::RESULT_DIA_CALCULATE, 60 * 5);
    EXPECT_NEAR(toResult, 120, 2);
    for (const auto& e : logs_) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(GameSceneRunTest, ADefeatInTheEndGameIsDeadAndTheResultFollowsAndTheStageStaysCleared) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    Step(2);
    BattleManager* bm = BattleManager::Shared();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    const int stageAtStart = StageNumber();
    const auto bars = Bars();
    ASSERT_FALSE(bars.empty());
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    // A weak player placed just before the finish line, off centre.
    p->transform()->SetPosition({2.5f, 0.f, bars.front()->transform()->position().z - 30.f});
    p->SetLevel(5);
    ASSERT_GE(StepUntil(bm, Kestrun::E_GamePhase::ENDGAME, 60 * 3), 0);
    EXPECT_EQ(StageNumber(), stageAtStart + 1);
    ASSERT_GE(StepUntil(bm, Kestrun::E_GamePhase::DEAD, 60 * 3), 0);
    EXPECT_TRUE(p->isDead());
    // Only the first bar was reached before the first end-game enemy won.
    EXPECT_TRUE(bars.front()->used);
    EXPECT_FALSE(bars[1]->used);
    EXPECT_FLOAT_EQ(Kestrun::DiaHelper::EndGameMultiplyValue(), 1.f);
    const int toResult = StepUntil(bm, Kestrun::E_GamePhase::RESULT_DIA_CALCULATE, 60 * 4);
    EXPECT_NEAR(toResult, 90, 2);
    // The run stays over: nothing later switches it back.
    Step(60);
    EXPECT_EQ(bm->phase, Kestrun::E_GamePhase::RESULT_DIA_CALCULATE);
    EXPECT_EQ(StageNumber(), stageAtStart + 1);
}

}  // namespace
