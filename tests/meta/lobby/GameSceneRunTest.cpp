// The shipped game scene played headless from the lobby to the boss, steered
// only through injected input: the start area is pressed, the keys pick lanes,
// weak enemies fall, one strong one is run into on purpose, diamonds are
// collected, the level passes a hundred and the boss dies.
#include <gtest/gtest.h>

#include <cmath>

#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "encounters/BattleItem.h"
#include "encounters/BossEnemy.h"
#include "encounters/WaveInfo.h"
#include "engine/ObjectApi.h"
#include "engine/SceneManager.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UITestDriver.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::Enemy;
using Kestrun::Player;

class GameSceneRunTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        profile_.Open();
        Quillnest::Core::User::Init();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
        input().SetScreenSize(540, 960);
    }
    void TearDown() override {
        input().ReleaseAll();
        Kestrun::ObjectPoolingManager::ReleasePool();
        Kestrun::BasePopup::SetClickSoundPlayer(nullptr);
        EngineTest::TearDown();
        profile_.Close();
    }
    engine::InputDevice& input() { return engine_->Service<engine::InputDevice>(); }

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
    profile_test::ScratchProfile profile_;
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
