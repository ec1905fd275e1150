// Levels, damage and death of a unit, its camp's physics layer, and effects
// placed on units from the pools.
#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/physics/Physics.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/StageFixture.h"
#include "run/StageLayers.h"
#include "run/Unit.h"

namespace stage_test {
namespace {

// The table-driven test hits a bare unit and compares its level, life, return value and event with
// one row. The other tests look at what death, camp and effects do to colliders, materials, layers
// and pools. Apart from the camp test, which wires its unit by hand, the stage tests call
// BuildStage before they use the player, the enemies or bm.
struct DamageCase {
    const char* name;
    int level;
    int damage;
    bool notDie;
    int levelAfter;
    bool aliveAfter;
    // In these rows the result equals eventArg when the unit dies and is one less when it lives:
    // level 20 hit by 10 returns 9, level 5 hit by 10 returns 5.
    int result;
    // The damage capped at the level before the hit, so 10 on level 5 gives 5. Being kept alive
    // does not lower it: that row still reports 5 although only four levels are lost.
    int eventArg;
};

class UnitDamageTest : public StageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(UnitDamageTest, TakesLevelsAndDiesAtZeroUnlessKeptAlive) {
    const DamageCase& c = GetParam();
    BuildStage();
    Step();
    auto* go = engine::GameObject::Create("U");
    auto* u = go->AddComponent<Kestrun::Unit>();
    u->level = c.level;
    u->isNotDie = c.notDie;
    // Starting arg at -1 keeps an event that was not raised distinct from the real argument 0 in
    // the Level0Hit0 row.
    int events = 0, arg = -1;
    u->hitEvent.Subscribe([&](int d) {
        ++events;
        arg = d;
    });
    EXPECT_EQ(u->HitDamage(c.damage), c.result);
    EXPECT_EQ(u->level, c.levelAfter);
    EXPECT_EQ(u->isAlive(), c.aliveAfter);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(arg, c.eventArg);
}

// The last row shows that a hit of 0 still raises the event and leaves a level 0 unit dead. The
// row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitDamageTest,
    ::testing::Values(DamageCase{"Level5Hit10Dies", 5, 10, false, 0, false, 5, 5},
                      DamageCase{"Level5Hit10KeptAliveAtOne", 5, 10, true, 1, true, 4, 5},
                      DamageCase{"Level20Hit10Survives", 20, 10, false, 10, true, 9, 10},
                      DamageCase{"Level0Hit0Dies", 0, 0, false, 0, false, 0, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST_F(StageTest, DeathTurnsEveryPartOfTheBodyGreyAndSwitchesTheColliderOff) {
    BuildStage();
    Kestrun::Enemy* e = MakeEnemy(5, 50.f);
    Step();
    ASSERT_TRUE(e->hitCollider);
    e->HitDamage(10);
    EXPECT_TRUE(e->isDead());
    EXPECT_FALSE(e->hitCollider->enabled());
    auto* r = e->model->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), bm->deadMat);
}

TEST_F(StageTest, CampMovesObjectColliderAndItsChildrenToTheLayerAndNoneLeavesItAlone) {
    auto* go = engine::GameObject::Create("U");
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* child = engine::GameObject::Create("Part");
    child->transform()->SetParent(go->transform(), false);
    auto* u = go->AddComponent<Kestrun::Unit>();
    // Assigned before camp() is called, because nothing else in this test gives the bare unit a
    // collider.
    u->hitCollider = box;
    u->camp(Kestrun::E_Camp::ENEMY);
    const int enemy = engine::Layers::NameToLayer("Enemy");
    EXPECT_EQ(go->layer(), enemy);
    EXPECT_EQ(child->layer(), enemy);
    // Layer 3 is set by hand so that a change made by NONE would show; the child is not checked
    // again.
    go->SetLayer(3);
    u->camp(Kestrun::E_Camp::NONE);
    EXPECT_EQ(go->layer(), 3);
    // NONE is still stored as the camp even though the layer is left as it was.
    EXPECT_EQ(u->camp(), Kestrun::E_Camp::NONE);
}

TEST_F(StageTest, AllyAndEnemyLayersTouchEachOtherButNotThemselves) {
    BuildStage();
    const int ally = Kestrun::StageLayers::Ally(), enemy = Kestrun::StageLayers::Enemy();
    // The query tells whether a pair is ignored, so false means that the two layers do collide.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(ally, enemy));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(enemy, enemy));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(ally, ally));
}

TEST_F(StageTest, EffectWithoutPositionReferenceSitsAtTheTargetLikePivot) {
    BuildStage();
    Kestrun::Enemy* e = MakeEnemy(5, 50.f, 2.f);
    Step();
    engine::GameObject* fx = player->CreateEffect("FX_hit_01", e, Kestrun::E_PosRef::NONE, false);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->position(), glm::vec3(2.f, 0.f, 50.f));
    EXPECT_EQ(fx->transform()->parent(), bm->effectLayer.Get());
    // Attaching makes the enemy itself the parent instead of effectLayer, and the offset is added
    // to the pivot: (2, 0, 50) plus (0, 1, 0) gives (2, 1, 50).
    engine::GameObject* attached =
        player->CreateEffect("FX_hit_01", glm::vec3(0, 1, 0), e, Kestrun::E_PosRef::PIVOT, true);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->transform()->parent(), e->transform());
    EXPECT_EQ(attached->transform()->position(), glm::vec3(2.f, 1.f, 50.f));
}

TEST_F(StageTest, BodyEffectOnAUnitWithoutBodyPointLogsAndFallsBackToItsPosition) {
    BuildStage();
    Kestrun::Enemy* e = MakeEnemy(5, 50.f, 1.f);
    Step();
    // BODY needs a t_body on the target. Without one the effect is still created, at the unit's
    // own position, and the error is logged.
    engine::GameObject* fx = player->CreateEffect("FX_hit_01", e, Kestrun::E_PosRef::BODY, false);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->position(), glm::vec3(1.f, 0.f, 50.f));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "There is no t_body in Unit!! : Enemy_5"));
}

TEST_F(StageTest, MissingEffectTemplatePlacesNothingAndIsReportedOnce) {
    BuildStage();
    Step();
    // Counted after the stage is built, so the difference below covers only the three calls in the
    // loop.
    const size_t before = CountLogged("Prefabs/Effects/FX_Nowhere");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(player->CreateEffect("FX_Nowhere", player, Kestrun::E_PosRef::PIVOT, false), nullptr);
    EXPECT_EQ(CountLogged("Prefabs/Effects/FX_Nowhere") - before, 1u);
}

TEST_F(StageTest, EffectPoolIsFoundByTheNameAskedForEvenWhenTheTemplateIsNamedOtherwise) {
    // The path and the name inside the template differ on purpose: effects are requested by the
    // first, while the created pool is listed under the second.
    AddText("Prefabs/Effects/FX_Renamed", R"({"name": "SomethingElse"})");
    BuildStage();
    Step();
    engine::GameObject* first = player->CreateEffect("FX_Renamed", player, Kestrun::E_PosRef::PIVOT, false);
    ASSERT_NE(first, nullptr);
    // Deactivating the effect makes it free for reuse, which is why the next request can return
    // the same pointer.
    first->SetActive(false);
    engine::GameObject* again = player->CreateEffect("FX_Renamed", player, Kestrun::E_PosRef::PIVOT, false);
    EXPECT_EQ(again, first);  // the same pool served it: no second pool, no error
    EXPECT_EQ(Kestrun::ObjectPoolingManager::Instance().objectPools.count("SomethingElse"), 1u);
}

}  // namespace
}  // namespace stage_test
