// The character's looks, skills and deaths on a small stage with the shipped
// character tables: the skin, weapons and colour come from the profile (or the
// first rows when the profile's are missing), the outfit follows
// transcendence, the clips' events reach the catcher, the flash strike kills
// live enemies only, and a defeat slows time before the run is over.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "encounters/BulletAI_Ilsum.h"
#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "engine/animation/AnimationEvent.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"
#include "run/CharacterTablesFixture.h"
#include "run/PlayerSkillObject.h"
#include "run/Player_AnimEventCatcher.h"
#include "run/TimeManager.h"

namespace {

using Kestrun::E_GamePhase;
using Kestrun::Common::CharacterSkin;
using Kestrun::Common::CharacterWeapon;
using Quillnest::Statics::DataBase;

// The tests pick the profile's choices before building, because the player reads them while the
// stage starts up. The shipped tables are parsed by the base fixture, so results are compared with
// the rows themselves and not with copied paths.
class PlayerSkinTest : public stage_test::CharacterTablesTest {
  protected:
    template <class Row>
    static int Id(size_t index) {
        // Rows are picked by their position, which keeps the tests free of fixed ids; at() throws
        // when a table has too few rows.
        return DataBase::GetIds<Row>().at(index);
    }
    // The battle with the player built and started.
    void Build() {
        BuildStage();
        Step();
        ASSERT_NE(player->Skin(), nullptr);
    }
    // Whether `made` is a copy of the template at `path`.
    template <class T>
    static bool MadeFrom(const T* made, const std::string& path) {
        const T* prefab = engine::Resources::LoadTemplate<T>(path);
        // The copy's name only has to begin with the template's name, so a suffix added on copying
        // does no harm. A null object or a template that fails to load gives false.
        return made && prefab && made->gameObject()->name().rfind(prefab->gameObject()->name(), 0) == 0;
    }
    static bool Under(engine::Transform* t, engine::Transform* parent) { return t && t->IsChildOf(parent); }
};

// Follows one choice from the profile to the scene: the row's path decides which template is
// copied, the skin goes under the skin root and the weapons under its hand transforms. The second
// half changes only the weapon and asks again, which must leave the skin object in place.
TEST_F(PlayerSkinTest, TheSkinWeaponsAndColourComeFromTheProfileAndReplaceTheStandIn) {
    using SkinRow = Quillnest::Statics::CharacterSkin;
    using WeaponRow = Quillnest::Statics::CharacterWeapon;
    using ColorRow = Quillnest::Statics::CharacterColor;
    // None of these is the first row, so a silent fall back to the first rows would be noticed.
    const int skinId = Id<SkinRow>(3), weaponId = Id<WeaponRow>(5), colorId = Id<ColorRow>(2);
    Quillnest::Core::User::SetSkin(skinId);
    Quillnest::Core::User::SetItem(weaponId);
    Kestrun::Common::UserData::SetSkinColorId(colorId);
    // The stand-in body the template carries.
    BuildStage();
    // Added after the build but before the first Step, so it is already under the skin root when
    // the real skin takes over. It must end up switched off, not shown through the new body.
    auto* standIn = engine::GameObject::Create("StandInBody");
    standIn->transform()->SetParent(player->skinRoot.Get(), false);
    Step();
    CharacterSkin* skin = player->Skin();
    ASSERT_NE(skin, nullptr);
    const std::string expected = DataBase::Get<SkinRow>(skinId)->resource_path;
    EXPECT_TRUE(MadeFrom(skin, expected)) << skin->gameObject()->name();
    EXPECT_TRUE(skin->gameObject()->activeInHierarchy());
    EXPECT_FALSE(standIn->activeSelf());
    EXPECT_TRUE(Under(skin->transform(), player->skinRoot.Get()));
    EXPECT_EQ(player->animator.Get(), skin->Animator());
    ASSERT_NE(skin->Animator(), nullptr);
    // The catcher has to sit on the animator's own object, where the other tests look it up to
    // raise clip events.
    EXPECT_NE(skin->Animator()->gameObject()->GetComponent<Kestrun::Player_AnimEventCatcher>(), nullptr);
    EXPECT_EQ(player->ModelRootBoneTransform(), skin->RootBoneTransform());

    ASSERT_NE(player->WeaponL(), nullptr);
    ASSERT_NE(player->WeaponR(), nullptr);
    EXPECT_TRUE(Under(player->WeaponL()->transform(), skin->WeaponTransform_Left()));
    EXPECT_TRUE(Under(player->WeaponR()->transform(), skin->WeaponTransform_Right()));
    const std::string leftPath = DataBase::Get<WeaponRow>(weaponId)->resource_path_left;
    EXPECT_TRUE(MadeFrom(player->WeaponL(), leftPath));

    const auto colour = DataBase::Get<ColorRow>(colorId)->ColorMaterial<engine::Material>();
    ASSERT_NE(colour, nullptr);
    // Compares the shared material itself, so a copy with equal colours would not pass.
    EXPECT_EQ(skin->_bodyRenderer->sharedMaterial(), colour);

    // Asking again keeps the skin and makes the weapons of the current choice.
    Quillnest::Core::User::SetItem(Id<WeaponRow>(0));
    // Kept only to compare addresses afterwards; the old weapon may be gone by then, so it must
    // not be used.
    CharacterWeapon* oldLeft = player->WeaponL();
    EXPECT_TRUE(player->TryCreateSkin());
    Step();
    EXPECT_EQ(player->Skin(), skin);
    ASSERT_NE(player->WeaponL(), nullptr);
    EXPECT_NE(player->WeaponL(), oldLeft);
    const std::string firstLeft = DataBase::Get<WeaponRow>(Id<WeaponRow>(0))->resource_path_left;
    EXPECT_TRUE(MadeFrom(player->WeaponL(), firstLeft));
    // A single child shows that the earlier weapon was taken off the hand and not left beside the
    // new one.
    EXPECT_EQ(skin->WeaponTransform_Left()->childCount(), 1u);
}

// An id without a row must not stop the start-up: the player gets the first skin and still has
// both weapons, and the run can begin.
TEST_F(PlayerSkinTest, MissingSkinAndWeaponRowsFallBackToTheFirstRows) {
    Quillnest::Core::User::SetSkin(987654);
    Quillnest::Core::User::SetItem(987654);
    Build();
    const auto* first =
        DataBase::Get<Quillnest::Statics::CharacterSkin>(Id<Quillnest::Statics::CharacterSkin>(0));
    EXPECT_TRUE(MadeFrom(player->Skin(), first->resource_path));
    EXPECT_NE(player->WeaponL(), nullptr);
    EXPECT_NE(player->WeaponR(), nullptr);
    // One message for the skin and one for the weapon; both use the same missing id, so they are
    // counted together.
    EXPECT_EQ(CountLogged("id: 987654"), 2u);
    // The start-up went on: the run starts and the player steers.
    StartRunning();
    Step();
    EXPECT_EQ(player->Phase(), Kestrun::E_PlayerPhase::RUNNING);
}

TEST_F(PlayerSkinTest, TheOutfitGradeFollowsTranscendenceAndStopsAtTheFullest) {
    Build();
    CharacterSkin* skin = player->Skin();
    EXPECT_EQ(skin->Grade(), 0);
    player->Transcend(1);
    EXPECT_EQ(skin->Grade(), 1);
    player->Transcend(2);
    EXPECT_EQ(skin->Grade(), 2);
    // Asks for four steps more than the skin has grades, however many it has, to reach the upper
    // limit.
    player->Transcend(skin->MaxGrade() + 4);
    EXPECT_EQ(skin->Grade(), skin->MaxGrade());
    player->Transcend(1);  // never back down
    EXPECT_EQ(skin->Grade(), skin->MaxGrade());
}

// One enemy ahead of the player, alive or already dead.
struct StrikeCase {
    const char* name;
    // The enemy is killed before the strike is thrown, so it is dead when hit.
    bool alreadyDead;
    // Passed on to the enemy's isPlayerCanAttackThis.
    bool attackable;
    // Whether the strike itself must cause a death, not whether the enemy ends up dead.
    bool diesByStrike;
};

class FlashStrikeTest : public PlayerSkinTest, public ::testing::WithParamInterface<StrikeCase> {};

// Raises the skill event by hand on the catcher, finds the strike it throws and hits the enemy
// with it directly. That leaves clip timing and physics contact out of the cases; two later tests
// cover them.
TEST_P(FlashStrikeTest, TheSkillEventThrowsTheStrikeThatKillsOnlyLiveAttackableEnemies) {
    Build();
    StartRunning();
    Step();
    const StrikeCase& c = GetParam();
    // An enemy 500 levels above the player would win an ordinary collision, so its death shows
    // that the strike does not compare levels.
    Kestrun::Enemy* enemy =
        MakeEnemy(player->level + 500, player->transform()->position().z + 1.5f, 0.f,
                  [&](Kestrun::EnemyInitializer& init) { init.isPlayerCanAttackThis = c.attackable; });
    Step();
    if (c.alreadyDead) {
        ASSERT_TRUE(enemy->Die(true));
    }
    int deaths = 0;
    // Subscribed after the earlier kill, so the counter sees only deaths from the strike. A dead
    // enemy that died a second time would raise it to 1.
    enemy->dieEvent.Subscribe(enemy, [&] { ++deaths; });

    auto* catcher =
        player->Skin()->Animator()->gameObject()->GetComponent<Kestrun::Player_AnimEventCatcher>();
    ASSERT_NE(catcher, nullptr);
    engine::AnimationEvent event;
    event.name = "Create_IlsumBullet";
    catcher->OnAnimationEvent(event);
    Kestrun::PlayerSkillObject* strike = nullptr;
    // Strikes are pooled, so one that is waiting switched off must not be taken for the one just
    // thrown.
    for (auto* s : engine::FindObjectsOfType<Kestrun::PlayerSkillObject>())
        if (s->gameObject()->activeInHierarchy()) strike = s;
    ASSERT_NE(strike, nullptr);
    EXPECT_NE(strike->gameObject()->GetComponent<Kestrun::BulletAI_Ilsum>(), nullptr);
    EXPECT_EQ(strike->hostPlayer.Get(), player);
    strike->HitObject(enemy->gameObject());
    EXPECT_EQ(deaths, c.diesByStrike ? 1 : 0);
    // The enemy that was already dead is still dead here although its counter stayed at 0.
    EXPECT_EQ(enemy->isDead(), c.alreadyDead || c.diesByStrike);
    // The strike lasts a quarter of a second, then goes back to its pool.
    Step(20);
    // 20 frames are 0.33 s, safely past the strike's 0.25 s.
    EXPECT_FALSE(strike->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, FlashStrikeTest,
                         ::testing::Values(StrikeCase{"LiveStrongerEnemyDies", false, true, true},
                                           StrikeCase{"DeadEnemyIsPassedThrough", true, true, false},
                                           StrikeCase{"UnattackableEnemyIsPassedThrough", false, false,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Active flash strikes in the scene.
int LiveStrikes() {
    // Counts only active objects, since a strike that has gone back to its pool still exists.
    int n = 0;
    for (auto* s : engine::FindObjectsOfType<Kestrun::BulletAI_Ilsum>())
        if (s->gameObject()->activeInHierarchy()) ++n;
    return n;
}

// Plays the real clip instead of raising the event by hand, so it also covers the event's name and
// time in the clip.
TEST_F(PlayerSkinTest, TheStrikeJumpsClipThrowsTheStrikeAtItsEventThroughTheCatcher) {
    Build();
    StartRunning();
    Step();
    engine::Animator* animator = player->Skin()->Animator();
    ASSERT_TRUE(animator->HasState(0, "Jump_Ilsum"));
    // These states are looked up by name, so one that was renamed in the animator would be
    // reported here.
    for (const char* state : {"Run", "Jump", "Change", "finish4", "Victory"})
        EXPECT_TRUE(animator->HasState(0, state)) << state;
    EXPECT_TRUE(animator->HasState(1, "Attack1"));
    EXPECT_TRUE(animator->HasState(1, "Attack2"));
    animator->Play("Jump_Ilsum", 0, 0.f);
    // The throw is at 0.4 of a 0.8 s clip: 0.32 s in.
    Step(15);
    // After 15 frames the clip is at 0.25 s, before the throw at 0.32 s. After 25 it is at 0.42 s,
    // when the strike is about 0.1 s old and has not yet run out.
    EXPECT_EQ(LiveStrikes(), 0);
    Step(10);
    EXPECT_EQ(LiveStrikes(), 1);
    Step(30);  // once per play
    EXPECT_LE(LiveStrikes(), 1);
    // The counted text is the catcher's message for an event name it does not know; none may
    // appear while the clip plays.
    EXPECT_EQ(CountLogged("알 수 없는 애니메이션 이벤트"), 0u);
}

// Here the strike finds its targets by itself during the steps. Both enemies have the same level
// and depth and differ only in the offset of 6, so the one left alive is spared by distance alone.
TEST_F(PlayerSkinTest, TheThrownStrikeKillsTheLiveEnemyItTouchesAndLeavesOnesFarAway) {
    Build();
    StartRunning();
    Step();
    const float z = player->transform()->position().z;
    Kestrun::Enemy* near = MakeEnemy(player->level + 400, z + 1.5f);
    Kestrun::Enemy* far = MakeEnemy(player->level + 400, z + 1.5f, 6.f);
    Step();
    player->DoSkill_Ilsum();
    Step(3);
    EXPECT_TRUE(near->isDead());
    EXPECT_TRUE(far->isAlive());
}

TEST_F(PlayerSkinTest, TheClipEventsReachTheBattleAndTheClock) {
    Build();
    auto* catcher =
        player->Skin()->Animator()->gameObject()->GetComponent<Kestrun::Player_AnimEventCatcher>();
    ASSERT_NE(catcher, nullptr);
    // Sends an event the way a clip would, with or without a number, since some events carry none.
    auto raise = [&](const char* name, std::optional<float> value) {
        engine::AnimationEvent event;
        event.name = name;
        event.floatParameter = value;
        catcher->OnAnimationEvent(event);
    };
    raise("OverridePlayerMoveSpeed", 7.f);
    EXPECT_FLOAT_EQ(bm->playerSpeedOverride(), 7.f);
    raise("OverridePlayerMoveSpeed", 0.f);
    EXPECT_FLOAT_EQ(bm->playerSpeedOverride(), 0.f);

    raise("StartSlowMotion_WithCamAniSlow", 0.4f);
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 0.4f);
    // Two seconds pass without a change, so the slow motion has no time limit of its own and needs
    // the EndSlowMotion event.
    Step(120);  // lasts until ended
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 0.4f);
    raise("EndSlowMotion", std::nullopt);
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 1.f);

    bm->SwitchPhase(E_GamePhase::ENDGAME);
    // The event is ignored in the plain end game and moves the battle on only after the switch to
    // the climax, so the order of these two attempts matters.
    raise("FinishGame", std::nullopt);  // only from the climax
    EXPECT_EQ(bm->phase, E_GamePhase::ENDGAME);
    bm->SwitchPhase(E_GamePhase::ENDGAME_CLIMAX);
    raise("FinishGame", std::nullopt);
    EXPECT_EQ(bm->phase, E_GamePhase::ENDGAME_FINISH);

    raise("NoSuchEvent", std::nullopt);
    // An unknown name is logged once and otherwise does nothing.
    EXPECT_EQ(CountLogged("알 수 없는 애니메이션 이벤트입니다. name: NoSuchEvent"), 1u);
}

// Does for an ordinary skill object what the strike cases do for the flash strike: the live enemy
// dies although it is 300 levels stronger, and the dead one does not die again.
TEST_F(PlayerSkinTest, PlainSkillDamageSkipsDeadEnemies) {
    Build();
    StartRunning();
    Step();
    player->DoSkill_IceSpread();
    Kestrun::PlayerSkillObject* spread = nullptr;
    for (auto* s : engine::FindObjectsOfType<Kestrun::PlayerSkillObject>())
        if (s->gameObject()->activeInHierarchy()) spread = s;
    ASSERT_NE(spread, nullptr);
    Kestrun::Enemy* live = MakeEnemy(player->level + 300, 40.f);
    Kestrun::Enemy* dead = MakeEnemy(2, 45.f);
    Step();
    ASSERT_TRUE(dead->Die(true));
    int deadDeaths = 0;
    // Subscribed only after the enemy's own death, so the count stays 0 unless the skill kills it
    // a second time.
    dead->dieEvent.Subscribe(dead, [&] { ++deadDeaths; });
    spread->HitObject(live->gameObject());
    spread->HitObject(dead->gameObject());
    EXPECT_TRUE(live->isDead());
    EXPECT_EQ(deadDeaths, 0);
    // It slides sideways at 30 per second.
    const float x0 = spread->transform()->position().x;
    Step(6);
    // Six frames at 30 per second make 3 units; the tolerance of 0.05 is well below the 0.5
    // covered in one frame.
    EXPECT_NEAR(spread->transform()->position().x - x0, 30.f * 6.f / 60.f, 0.05f);
}

// The defeat has two stages. The player is dead at once, with the ragdoll on and the animator off,
// but the battle stays in the end game until the slow motion has run out. Only then does the phase
// become DEAD and the time scale return to 1.
TEST_F(PlayerSkinTest, ADefeatInTheEndGameRagdollsInSlowMotionThenTheRunIsDead) {
    Build();
    StartRunning();
    Step();
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    player->SetLevel(3);
    MakeEnemy(50, player->transform()->position().z + 3.f);
    int frames = 0;
    // Level 3 runs into level 50 a short way ahead; the frame limit ends the loop if they never
    // meet.
    while (player->isAlive() && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(player->isDead());
    EXPECT_EQ(player->DieType(), Kestrun::E_DieType::DIE_ENDLEVEL);
    EXPECT_TRUE(player->Skin()->EnableRagdoll());
    EXPECT_FALSE(player->Skin()->Animator()->enabled());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), Kestrun::Player::kDefeatTimeScale);
    EXPECT_EQ(bm->phase, E_GamePhase::ENDGAME);
    // A second death is ignored.
    EXPECT_FALSE(player->Die());
    player->Die_Fall();
    EXPECT_EQ(player->DieType(), Kestrun::E_DieType::DIE_ENDLEVEL);
    // 0.3 s of scaled time at 0.2: 1.5 s of real time, 90 frames.
    Step(85);
    EXPECT_EQ(bm->phase, E_GamePhase::ENDGAME);
    Step(8);
    EXPECT_EQ(bm->phase, E_GamePhase::DEAD);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

// The time scale belongs to the whole engine and would outlive the player. Destroying the player
// in the middle of the slow motion must therefore put it back to 1, and this is checked before the
// fixture's own reset could hide a miss.
TEST_F(PlayerSkinTest, ADefeatCutShortByTheSceneClosingGivesTheNormalTimeBack) {
    Build();
    // Starts the defeat directly, without an enemy, since only its ending matters here.
    player->DieProc(Kestrun::E_DieType::DIE_ENDLEVEL);
    Step();
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), Kestrun::Player::kDefeatTimeScale);
    engine::Destroy(player->gameObject());
    Step();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

}  // namespace
