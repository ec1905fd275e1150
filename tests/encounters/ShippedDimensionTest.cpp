// The shipped stages' worlds: each stage starts with its own theme's sky and
// fog on screen, and the stages that carry a portal lead a player at the
// portal's level through the other world, growing, to an exit across the
// track that the wave names as its way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/profile/PlayerDataManager.h"
#include "encounters/AI_Portal.h"
#include "encounters/BossEnemy.h"
#include "encounters/WaveInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/RenderSettings.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::E_UnitType;
using Kestrun::WaveInfo;

class ShippedDimensionTest : public StageTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        engine::Resources::RemoveMemoryText(Kestrun::SO_StageConfigData::kAssetPath);
        Kestrun::PlayerDataManager::Shared()->curStageNum(GetParam());
        BuildStage();
        fog = engine::GameObject::Create("Main Camera")->AddComponent<engine::CameraFogEffect>();
        bm->fogFX_Camera = fog;
        Step(2);
        wave = bm->curWaveObj.Get();
    }

    std::vector<Kestrun::Enemy*> OfType(E_UnitType type) const {
        std::vector<Kestrun::Enemy*> out;
        for (const auto& ref : bm->enemies)
            if (Kestrun::Enemy* e = ref.Get(); e && e->unitType == type) out.push_back(e);
        return out;
    }

    engine::CameraFogEffect* fog = nullptr;
    WaveInfo* wave = nullptr;
};

bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.003f && std::abs(a.g - b.g) < 0.003f && std::abs(a.b - b.b) < 0.003f;
}

TEST_P(ShippedDimensionTest, TheStageStartsWithItsOwnSkyAndFogOnScreen) {
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(wave->ref_skyBoxMat_Origin, nullptr);
    const auto& sky = engine::RenderSettings::Get().skybox;
    ASSERT_NE(sky, nullptr);
    for (const char* c : {"_SkyColor", "_HorizonColor", "_GroundColor"})
        EXPECT_TRUE(Near(sky->GetColor(c), wave->ref_skyBoxMat_Origin->GetColor(c))) << c;
    EXPECT_NE(sky.get(), wave->ref_skyBoxMat_Origin.get());  // the drawn sky is a copy
    EXPECT_TRUE(Near(fog->shaderState().DistanceAt(fog->endDistance), wave->ref_camFog_Origin_A));
    EXPECT_TRUE(Near(fog->shaderState().HeightAt(fog->heightBottom), wave->ref_camFog_Origin_B));
    EXPECT_FALSE(Near(wave->ref_camFog_Origin_A, wave->ref_camFog_Gate_A));
    ASSERT_NE(wave->bg_Origin.Get(), nullptr);
    EXPECT_TRUE(wave->bg_Origin->activeSelf());
}

TEST_P(ShippedDimensionTest, APortalLeadsThroughTheOtherWorldAndBack) {
    ASSERT_NE(wave, nullptr);
    const auto entries = OfType(E_UnitType::E_PORTAL);
    const auto exits = OfType(E_UnitType::E_PORTAL_OUT);
    if (GetParam() < 4) {
        EXPECT_TRUE(entries.empty());
    }
    // From the fourth stage on, every third one crosses over, late stages too.
    const bool crossing = GetParam() >= 4 && (GetParam() - 4) % 3 == 0;
    EXPECT_EQ(entries.size(), crossing ? 1u : 0u);
    if (entries.empty()) {
        EXPECT_TRUE(exits.empty());
        EXPECT_EQ(wave->portalObj(), nullptr);
        return;  // a stage in one world
    }
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    Kestrun::Enemy* entry = entries[0];
    Kestrun::Enemy* exit = exits[0];
    EXPECT_EQ(wave->portalObj(), exit);
    EXPECT_NE(entry->GetComponent<Kestrun::AI_Portal>(), nullptr);
    EXPECT_NE(exit->GetComponent<Kestrun::AI_Portal_Out>(), nullptr);
    const float M = bm->config().Player_MoveMaxX;
    const glm::vec3 in = entry->transform()->position(), out = exit->transform()->position();
    EXPECT_LE(std::abs(in.x), M);
    EXPECT_NEAR(out.x, WaveInfo::anotherDimensionPosX, 0.01f);
    EXPECT_LT(in.z, out.z);
    EXPECT_LT(out.z + 8.f, wave->bossEnemy()->transform()->position().z);
    // Nobody runs past the exit: it spans the whole steering range.
    EXPECT_GE(exit->GetComponent<engine::BoxCollider>()->size.x, 2.f * M);
    // The other world's ground and track are there, waiting for the crossing.
    ASSERT_NE(wave->bg_Gate.Get(), nullptr);
    EXPECT_FALSE(wave->bg_Gate->activeSelf());
    EXPECT_GT(wave->bg_Gate->transform()->childCount(), 10u);

    // A player at the portal's level takes the strongest enemy it can beat in
    // every row of the other world and arrives well above where it crossed.
    std::vector<std::tuple<float, int>> rows;  // z, level
    int diamonds = 0;
    for (const auto& ref : bm->enemies) {
        Kestrun::Enemy* e = ref.Get();
        if (!e || e->unitType != E_UnitType::E_BASIC) continue;
        const glm::vec3 p = e->transform()->position();
        if (std::abs(p.x - WaveInfo::anotherDimensionPosX) > M) continue;
        EXPECT_GT(p.z, in.z);
        EXPECT_LT(p.z, out.z);
        rows.emplace_back(p.z, e->level);
    }
    for (const auto& ref : bm->items)
        if (auto* i = ref.Get();
            i && std::abs(i->transform()->position().x - WaveInfo::anotherDimensionPosX) <= M)
            ++diamonds;
    EXPECT_GE(diamonds, 10);
    std::sort(rows.begin(), rows.end());
    int level = entry->initialLevel;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        int take = 0;
        while (j < rows.size() && std::get<0>(rows[j]) - std::get<0>(rows[i]) < 1.f) {
            if (std::get<1>(rows[j]) <= level) take = std::max(take, std::get<1>(rows[j]));
            ++j;
        }
        EXPECT_GT(take, 0) << "nothing to beat in the other world at z " << std::get<0>(rows[i]);
        level += take;
        i = j;
    }
    EXPECT_GE(level, entry->initialLevel * 8);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedDimensionTest, testing::Range(1, 21),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Stage" + std::to_string(i.param);
                         });

// Stages look different: across the twenty there are several skies.
class ShippedLooksTest : public testing_support::EngineTest {};

TEST_F(ShippedLooksTest, TheStagesShowSeveralThemesAndSomeCarryAPortal) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    std::set<std::string> skies;
    int portals = 0;
    for (int n = 1; n <= 20; ++n) {
        engine::GameObject* t =
            engine::Resources::LoadTemplate("Prefabs/EnemyWave/Wave_" + std::to_string(n));
        ASSERT_NE(t, nullptr) << n;
        auto* w = t->GetComponent<WaveInfo>();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->ref_skyBoxMat_Origin, nullptr) << n;
        skies.insert(w->ref_skyBoxMat_Origin->name() + "/" +
                     std::to_string(w->ref_skyBoxMat_Origin->GetColor("_SkyColor").r));
        if (w->portalObj()) ++portals;
    }
    EXPECT_GE(skies.size(), 5u);
    EXPECT_GE(portals, 3);
    EXPECT_LT(portals, 20);  // some stages, not all
}

}  // namespace
}  // namespace stage_test
