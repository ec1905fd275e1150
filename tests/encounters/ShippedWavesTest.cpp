// Every shipped stage, placed in a game scene as the stage number picks it:
// it builds without a warning, has its boss, the three finish lines in order
// and the point bars between them, enemies that grow stronger along the
// track, and a way through on which a player taking the strongest enemy it
// can beat in every row meets the boss strong enough to beat it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/profile/PlayerDataManager.h"
#include "encounters/AI_FinishLine.h"
#include "encounters/BattleBossSkin.h"
#include "encounters/BattleBossSpawnManager.h"
#include "encounters/BossEnemy.h"
#include "encounters/EndGame_PointBar.h"
#include "encounters/WaveInfo.h"
#include "engine/ObjectApi.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

struct StageCase {
    int stage;
    int wave;
};

std::vector<StageCase> AllStages() {
    std::vector<StageCase> out;
    for (int s = 1; s <= 20; ++s) out.push_back({s, s});
    out.push_back({21, 1});  // the stages cycle through the twenty waves
    out.push_back({40, 20});
    return out;
}

class ShippedWavesTest : public StageTest, public testing::WithParamInterface<StageCase> {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        // The shipped stage count, not the small fixture record.
        engine::Resources::RemoveMemoryText(Kestrun::SO_StageConfigData::kAssetPath);
        Kestrun::PlayerDataManager::Shared()->curStageNum(GetParam().stage);
        // The game scene's boss spawner, which the boss asks for its skin.
        auto* spawner = engine::GameObject::Create("BossSpawner");
        spawner->SetActive(false);
        auto* sm = spawner->AddComponent<Kestrun::BattleBossSpawnManager>();
        for (const char* skin : {"Prefabs/Units/BossSkin_1", "Prefabs/Units/BossSkin_2"})
            if (auto* t = engine::Resources::LoadTemplate(skin))
                sm->_bossSkinList.push_back(t->GetComponent<Kestrun::BattleBossSkin>());
        spawner->SetActive(true);
        logs_.clear();
        BuildStage();
        Step(3);
    }

    std::string Problems() const {
        std::string out;
        for (const auto& e : logs_)
            // This fixture has no ads service; that line is not the stage's.
            if (e.level >= engine::LogLevel::Warning && e.message.rfind("[PlayerDataManager", 0) != 0)
                out += "\n  " + e.message;
        return out;
    }

    template <class T>
    static std::vector<float> ZOf() {
        std::vector<float> out;
        for (auto* c : engine::FindObjectsOfType<T>(true)) out.push_back(c->transform()->position().z);
        std::sort(out.begin(), out.end());
        return out;
    }

    struct Placed {
        float z;
        float x;
        int level;
    };
    // The enemies to fight before the first finish line, along z.
    std::vector<Placed> RunEnemies(float finishZ) const {
        std::vector<Placed> out;
        for (const auto& ref : bm->enemies) {
            Kestrun::Enemy* e = ref.Get();
            if (!e) continue;
            if (e->unitType == Kestrun::E_UnitType::E_FINISHLINE ||
                e->unitType == Kestrun::E_UnitType::E_BOSS || e->unitType == Kestrun::E_UnitType::E_PORTAL ||
                e->unitType == Kestrun::E_UnitType::E_PORTAL_OUT)
                continue;
            const glm::vec3 p = e->transform()->position();
            // The other world beside the track is a route of its own.
            if (p.x > Kestrun::WaveInfo::anotherDimensionPosX / 2) continue;
            if (p.z < finishZ) out.push_back({p.z, p.x, e->level});
        }
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.z < b.z; });
        return out;
    }
};

TEST_P(ShippedWavesTest, BuildsAStageThatCanBeCleared) {
    const StageCase& c = GetParam();
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(Kestrun::BattleManager::WaveNumberForStage(c.stage, bm->config().totalWaveCount), c.wave);
    Kestrun::WaveInfo* wave = bm->curWaveObj.Get();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->gameObject()->name(), "Wave_" + std::to_string(c.wave) + "(Clone)");
    Kestrun::BossEnemy* boss = wave->bossEnemy();
    ASSERT_NE(boss, nullptr);

    const auto first = ZOf<Kestrun::AI_FinishLine>();
    const auto second = ZOf<Kestrun::AI_FinishLine_FinalAttack>();
    const auto third = ZOf<Kestrun::AI_FinishLine_Real>();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    const float bossZ = boss->transform()->position().z;
    EXPECT_LT(bossZ, first[0]);
    EXPECT_LT(first[0], second[0]);
    EXPECT_LT(second[0], third[0]);
    const auto bars = ZOf<Kestrun::EndGame_PointBar>();
    ASSERT_FALSE(bars.empty());
    EXPECT_GT(bars.front(), first[0]);
    EXPECT_LT(bars.back(), second[0]);

    // A run of 40 to 60 seconds at the run speed, up to the goal.
    const float seconds = third[0] / bm->config().Player_RunSpeed;
    EXPECT_GE(seconds, 40.f);
    EXPECT_LE(seconds, 60.f);

    const auto enemies = RunEnemies(first[0]);
    ASSERT_GT(enemies.size(), 40u);
    const float maxX = bm->config().Player_MoveMaxX;
    for (const Placed& e : enemies) EXPECT_LE(std::abs(e.x), maxX) << "an enemy off the lane at z " << e.z;

    // The strongest enemy of each quarter of the track beats the last one's.
    int lastQuarterMax = 0;
    for (int q = 0; q < 4; ++q) {
        int best = 0;
        for (const Placed& e : enemies)
            if (e.z >= bossZ * q / 4.f && e.z < bossZ * (q + 1) / 4.f) best = std::max(best, e.level);
        EXPECT_GT(best, lastQuarterMax) << "quarter " << q;
        lastQuarterMax = best;
    }

    // Rows are the enemies side by side at one z; in each the player takes
    // the strongest it can beat and gains its level.
    int level = player->level;
    for (size_t i = 0; i < enemies.size();) {
        size_t j = i;
        int take = 0;
        while (j < enemies.size() && enemies[j].z - enemies[i].z < 1.f) {
            if (enemies[j].level <= level) take = std::max(take, enemies[j].level);
            ++j;
        }
        EXPECT_GT(take, 0) << "nothing to beat in the row at z " << enemies[i].z << " at level " << level;
        level += take;
        i = j;
    }
    EXPECT_GE(level, boss->level) << "the boss cannot be beaten";
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedWavesTest, testing::ValuesIn(AllStages()),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

// Across the twenty stages each boss stands above the one before.
class ShippedWaveCurveTest : public testing_support::EngineTest {};

TEST_F(ShippedWaveCurveTest, EachStageIsHarderThanTheOneBefore) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    int lastBoss = 0;
    for (int n = 1; n <= 20; ++n) {
        engine::GameObject* wave =
            engine::Resources::LoadTemplate("Prefabs/EnemyWave/Wave_" + std::to_string(n));
        ASSERT_NE(wave, nullptr) << n;
        engine::Transform* boss = wave->transform()->Find("Boss");
        ASSERT_NE(boss, nullptr) << n;
        const int level = boss->gameObject()->GetComponent<Kestrun::BossEnemy>()->level;
        EXPECT_GT(level, lastBoss) << "Wave_" << n;
        lastBoss = level;
    }
}

}  // namespace
}  // namespace stage_test
