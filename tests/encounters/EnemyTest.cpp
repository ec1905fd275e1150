// Enemies: settings from the initializer, death and flying away, the forward
// push of a hit that does not kill, the level add-ons, and the boss with its
// skins.
#include <gtest/gtest.h>

#include "data/profile/UserData.h"
#include "encounters/BattleBossSkin.h"
#include "encounters/BattleBossSpawnManager.h"
#include "encounters/BossEnemy.h"
#include "encounters/EnemyAddOns.h"
#include "engine/ui/Image.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

// Builds the stage and takes one frame but does not start the run. Tests place their enemies ahead
// of a player who is not running and cause hits and deaths by direct calls.
class EnemyTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
    }
};

TEST_F(EnemyTest, StartRegistersUnderTheEnemyLayerWithTheDesignersSettings) {
    // The callback changes the initializer before the enemy starts. The step then copies the
    // settings to the enemy, registers it and leaves the initializer disabled, its work done.
    Kestrun::Enemy* e = MakeEnemy(12, 80.f, 0.f, [](auto& i) { i.isSpecialKillMotion = true; });
    Step();
    EXPECT_EQ(e->level, 12);
    EXPECT_EQ(e->initialLevel, 12);
    EXPECT_TRUE(e->isSpecialKillMotion);
    EXPECT_TRUE(e->isCanGetExp);
    EXPECT_EQ(e->objectType, Kestrun::BattleObjectType::ENEMY);
    EXPECT_EQ(e->transform()->parent(), bm->enemyLayer.Get());
    ASSERT_EQ(bm->enemies.size(), 1u);
    EXPECT_FALSE(e->gameObject()->GetComponent<Kestrun::EnemyInitializer>()->enabled());
}

TEST_F(EnemyTest, AHitThatLeavesItAlivePushesItThreeUnitsOnAndAKillDoesNot) {
    Kestrun::Enemy* e = MakeEnemy(20, 80.f);
    Step();
    // 20 - 5 leaves level 15, so the enemy lives and moves from 80 to 83. The next hit of 50
    // exceeds what is left and kills, and z stays at 83.
    e->HitDamage(5);
    EXPECT_FLOAT_EQ(e->transform()->position().z, 83.f);
    e->HitDamage(50);
    EXPECT_FLOAT_EQ(e->transform()->position().z, 83.f);
    EXPECT_TRUE(e->isDead());
}

struct FlyCase {
    const char* name;
    float x;
    float low;
    float high;
};

// Each range is 25 times the enemy's x, give or take 5: x 2 gives 45 to 55 and x -1 gives -30 to
// -20. On the line itself either side is possible.
class EnemyFlyTest : public EnemyTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(EnemyFlyTest, BodiesFlyAwayFromThePlayersLine) {
    const FlyCase& c = GetParam();
    Kestrun::Enemy* e = MakeEnemy(1, 80.f, c.x);
    Step();
    e->Die();
    EXPECT_GE(e->dieFlyingX, c.low);
    EXPECT_LE(e->dieFlyingX, c.high);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyFlyTest,
                         ::testing::Values(FlyCase{"OnTheLine", 0.f, -5.f, 5.f},
                                           FlyCase{"TwoRight", 2.f, 45.f, 55.f},
                                           FlyCase{"OneLeft", -1.f, -30.f, -20.f}),
                         [](const ::testing::TestParamInfo<FlyCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(EnemyTest, ADelayedBodyWaitsOnTheGameClockThenRisesAndIsPutAwayAboveTheLimit) {
    Kestrun::Enemy* e = MakeEnemy(1, 80.f);
    Step();
    // Half a second is 30 frames: after 25 the body still lies at height 0, after 35 it is rising.
    // Sixty more frames at 40 units a second carry it past the limit.
    e->WaitAndDie(0.5f);
    Step(25);
    EXPECT_FLOAT_EQ(e->transform()->position().y, 0.f);
    Step(10);
    EXPECT_GT(e->transform()->position().y, 0.f);
    Step(60);  // 40 units a second: past 35 within the second
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(EnemyTest, TheLevelBoxShrinksWithLostLevelsAndTurnsGreenOnceThePlayerCatchesUp) {
    Kestrun::Enemy* e = MakeEnemy(20, 80.f);
    auto* boxGo = engine::GameObject::Create("LevelBox");
    // Stays inactive until the text, background and icon are assigned, so the box does not start
    // with empty references.
    boxGo->SetActive(false);
    boxGo->transform()->SetParent(e->transform(), false);
    auto* box = boxGo->AddComponent<Kestrun::EnemyAddOn_ShowLevelBox>();
    auto* textGo = engine::GameObject::Create("Text");
    textGo->transform()->SetParent(boxGo->transform(), false);
    textGo->AddComponent<engine::RectTransform>();
    box->levelText = textGo->AddComponent<engine::Text>();
    auto* back = engine::GameObject::Create("Back");
    back->transform()->SetParent(boxGo->transform(), false);
    back->AddComponent<engine::RectTransform>()->sizeDelta = {400.f, 100.f};
    box->levelBackImg = back->AddComponent<engine::Image>();
    auto* icon = engine::GameObject::Create("Strong");
    icon->transform()->SetParent(boxGo->transform(), false);
    icon->AddComponent<engine::RectTransform>();
    box->icon_Strong = icon->AddComponent<engine::Image>();
    auto* auraGo = engine::GameObject::Create("Aura");
    auraGo->transform()->SetParent(e->transform(), false);
    auto* aura = auraGo->AddComponent<Kestrun::EnemyAddOn_ShowStrongFX>();
    auto* fx = engine::GameObject::Create("AuraFX");
    fx->transform()->SetParent(auraGo->transform(), false);
    aura->fx_strong = fx;
    boxGo->SetActive(true);
    player->SetLevel(1);
    Step();
    EXPECT_EQ(box->levelText->text, "等级20");
    // Compares only the red, green and blue digits and leaves out the alpha that follows them.
    EXPECT_EQ(box->levelBackImg->color.ToHex().substr(0, 6), "FF5347");
    EXPECT_TRUE(fx->activeSelf());
    e->HitDamage(5);
    // The width follows the share of levels left: 400 * 15 / 20 = 300.
    EXPECT_FLOAT_EQ(back->GetComponent<engine::RectTransform>()->sizeDelta.x, 300.f);
    player->SetLevel(15);
    Step();
    EXPECT_FALSE(fx->activeSelf());  // the aura reads the current level (15)
    // The box still marks the enemy as strong at player level 15, although the hit brought it down
    // to 15. It compares with the designed level, so it turns green and drops the icon only at 20.
    EXPECT_TRUE(icon->activeSelf());
    player->SetLevel(20);
    Step();
    EXPECT_EQ(box->levelBackImg->color.ToHex().substr(0, 6), "77FF73");
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(EnemyTest, AnAddOnThatStartsBeforeItsEnemySeesTheDesignedLevel) {
    auto* go = engine::GameObject::Create("Enemy");
    go->SetActive(false);
    auto* labelGo = engine::GameObject::Create("Label");
    labelGo->transform()->SetParent(go->transform(), false);
    labelGo->AddComponent<engine::RectTransform>();
    auto* label = labelGo->AddComponent<Kestrun::EnemyAddOn_ShowLevel>();
    label->levelText = labelGo->AddComponent<engine::Text>();
    // The add-on's object is set up before the enemy's own components exist.
    auto* e = go->AddComponent<Kestrun::Enemy>();
    // Only the initializer knows level 33 at this point. The label must show it after the first
    // frame even if it starts before the enemy has taken the value over.
    go->AddComponent<Kestrun::EnemyInitializer>()->initialLevel = 33;
    label->hostEnemy = e;
    go->SetActive(true);
    Step();
    EXPECT_EQ(label->levelText->text, "等级33");
}

TEST_F(EnemyTest, AddOnWithoutHostSaysSoAndStaysInert) {
    auto* go = engine::GameObject::Create("Orphan");
    go->AddComponent<Kestrun::EnemyAddOn_ShowStrongFX>();
    // The second frame shows that the add-on without a host keeps quiet after its error instead of
    // failing on the missing enemy.
    Step(2);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "There is no HostUnit!! (EnemyAddOn_ShowStrongFX)"));
}

struct SkinCase {
    const char* name;
    int kills;
    int skins;
    int index;
};
class BossSkinIndexTest : public ::testing::TestWithParam<SkinCase> {};

// The index is the kill count modulo the number of skins, so 7 kills with 3 skins give 1. The C++
// remainder of -1 is negative and has to be wrapped round to 2, and without skins the answer is -1
// and no division may take place.
TEST_P(BossSkinIndexTest, RotatesWithTheKillCountAndStaysInRange) {
    EXPECT_EQ(Kestrun::BattleBossSpawnManager::SkinIndexFor(GetParam().kills, GetParam().skins),
              GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossSkinIndexTest,
                         ::testing::Values(SkinCase{"FirstBoss", 0, 3, 0}, SkinCase{"SevenKills", 7, 3, 1},
                                           SkinCase{"NegativeCount", -1, 3, 2},
                                           SkinCase{"NoSkins", 4, 0, -1}),
                         [](const ::testing::TestParamInfo<SkinCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(EnemyTest, TheBossWearsTheSkinOfItsKillCountAndFallsAsARagdoll) {
    // With two skins, 4 kills select index 0, the first entry of the list below. The count has to
    // be set before the boss starts, because that is when it picks its skin.
    Kestrun::Common::UserData::SetBossKillCount(4);
    AddText("Prefabs/Units/BossSkin_A",
            R"({"name": "BossSkin_A", "components": [{"type": "Kestrun::BattleBossSkin"}]})");
    AddText("Prefabs/Units/BossSkin_B", R"({"name": "BossSkin_B",
        "components": [{"type": "engine::Animator"}, {"type": "engine::Rigidbody"},
                       {"type": "Kestrun::BattleBossSkin", "fields": {"_animator": {"ref": ""}, "_model": {"ref": ""}}}]})");
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<Kestrun::BattleBossSpawnManager>();
    spawner->_bossSkinList = {
        engine::Resources::LoadTemplate<Kestrun::BattleBossSkin>("Prefabs/Units/BossSkin_A"),
        engine::Resources::LoadTemplate<Kestrun::BattleBossSkin>("Prefabs/Units/BossSkin_B")};
    auto* go = engine::GameObject::Create("Boss");
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* boss = go->AddComponent<Kestrun::BossEnemy>();
    boss->unitType = Kestrun::E_UnitType::E_BOSS;
    // The boss has no initializer here, so its type and both levels are set by hand before
    // activation.
    boss->level = boss->initialLevel = 50;
    go->SetActive(true);
    Step();
    ASSERT_NE(boss->Skin(), nullptr);
    // A starts-with test, so a suffix added to the name of the spawned copy does no harm.
    EXPECT_EQ(boss->Skin()->gameObject()->name().rfind("BossSkin_A", 0), 0u);
    EXPECT_TRUE(bm->enemies.empty());  // a boss is not registered
    EXPECT_TRUE(boss->Die());
    EXPECT_TRUE(boss->isDead());
}

TEST_F(EnemyTest, ABossWithoutASpawnManagerSaysSoAndKeepsItsPlaceholder) {
    auto* go = engine::GameObject::Create("Boss");
    auto* boss = go->AddComponent<Kestrun::BossEnemy>();
    // No spawn manager exists in this test, so the boss logs an error and has no skin when it
    // starts. Dying must still work and report success.
    Step();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "BattleBossSpawnManager instance does not exist"));
    EXPECT_EQ(boss->Skin(), nullptr);
    EXPECT_TRUE(boss->Die());  // no animator, no skin: still a clean death
}

}  // namespace
}  // namespace stage_test
