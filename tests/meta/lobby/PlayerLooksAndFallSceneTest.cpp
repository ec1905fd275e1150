// The shipped game scene with the app's tables loaded: the lobby's character
// wears the profile's skin, weapons and colour instead of the plain stand-in,
// and a fall off the track during the run drops the ragdoll, shows the fall
// emote and brings the stage back after three seconds, same stage, pools kept.
#include <gtest/gtest.h>

#include <memory>

#include "data/profile/PlayerDataManager.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "meta/lobby/GameSceneFixture.h"
#include "presentation/BasePopup.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::Player;
using Quillnest::Statics::DataBase;

// The tests drive the real scene and then read the player and manager directly. Anything the
// profile should contribute has to be set before Open.
class PlayerLooksAndFallSceneTest : public game_scene_test::GameSceneTest {
  protected:
    BattleManager* Open() {
        // An EXPECT is used because gtest's ASSERT macros return without a value and do not fit a
        // function that returns one. Callers check the pointer for null instead.
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(2);
        return BattleManager::Find();
    }
};

TEST_F(PlayerLooksAndFallSceneTest, TheLobbyCharacterWearsTheProfilesSkinWeaponsAndColour) {
    // Ids are picked by their position in the loaded tables, so no id is written into the test. A
    // table with too few rows makes at() throw.
    const int skinId = DataBase::GetIds<Quillnest::Statics::CharacterSkin>().at(6);
    const int weaponId = DataBase::GetIds<Quillnest::Statics::CharacterWeapon>().at(2);
    const int colorId = DataBase::GetIds<Quillnest::Statics::CharacterColor>().at(3);
    Quillnest::Core::User::SetSkin(skinId);
    Quillnest::Core::User::SetItem(weaponId);
    Kestrun::Common::UserData::SetSkinColorId(colorId);
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    Kestrun::Common::CharacterSkin* skin = p->Skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->gameObject()->activeInHierarchy());
    const auto* prefab = engine::Resources::LoadTemplate<Kestrun::Common::CharacterSkin>(
        DataBase::Get<Quillnest::Statics::CharacterSkin>(skinId)->resource_path);
    ASSERT_NE(prefab, nullptr);
    // Only the start of the name is compared, which lets the made object carry a suffix after the
    // prefab's name.
    EXPECT_EQ(skin->gameObject()->name().rfind(prefab->gameObject()->name(), 0), 0u);
    // Only the made skin shows under the body's container.
    engine::Transform* root = p->skinRoot.Get();
    ASSERT_NE(root, nullptr);
    for (size_t i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        EXPECT_EQ(child->gameObject()->activeSelf(), child == skin->transform())
            << child->gameObject()->name();
    }
    ASSERT_NE(p->WeaponL(), nullptr);
    ASSERT_NE(p->WeaponR(), nullptr);
    EXPECT_TRUE(p->WeaponL()->gameObject()->activeInHierarchy());
    EXPECT_EQ(skin->_bodyRenderer->sharedMaterial(),
              DataBase::Get<Quillnest::Statics::CharacterColor>(colorId)->ColorMaterial<engine::Material>());
    // The end camera's pivot has to follow the bone of the skin just made, not one belonging to
    // the body it replaced.
    EXPECT_EQ(bm->endgame_CamFollowY_PlayerPivot.Get(), skin->RootBoneTransform());
    // An error in the log fails the test too, even when the character looks right.
    for (const auto& e : logs_) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(PlayerLooksAndFallSceneTest, AFallRestartsTheSameStageAfterThreeSecondsKeepingThePools) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    // Remembered before the fall, to show later that the restart neither advanced nor lost the
    // stage.
    const int stage = Kestrun::PlayerDataManager::Shared()->curStageNum();
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step(30);
    Player* p = bm->player.Get();
    ASSERT_EQ(bm->phase, Kestrun::E_GamePhase::RUNNING);
    p->Die_Fall();
    p->Die_Fall();  // a second fall of the same life is ignored
    EXPECT_TRUE(p->isDead());
    EXPECT_EQ(p->DieType(), Kestrun::E_DieType::DIE_FALL);
    ASSERT_NE(p->Skin(), nullptr);
    EXPECT_TRUE(p->Skin()->EnableRagdoll());
    EXPECT_FALSE(p->VisibleCanvas());
    EXPECT_EQ(bm->phase, Kestrun::E_GamePhase::RUNNING);  // the phase is left as it is
    auto& pools = Kestrun::ObjectPoolingManager::Instance();
    ASSERT_TRUE(pools.CheckPoolExists("FX_FallEmo"));
    // The pool's address is kept so that the end of the test can tell a pool that survived from
    // one built anew under the same name.
    const Kestrun::ObjectPool* emoPool = pools.GetPool("FX_FallEmo");

    // Watches the old manager's life; the raw pointer would not show that it had been destroyed.
    engine::Ref<BattleManager> oldRef(bm);
    // At 60 steps a second three seconds are 180 steps. After 175 the old manager must still be
    // there.
    Step(60 * 3 - 5);
    EXPECT_TRUE(oldRef) << "the stage came back before three seconds";
    BattleManager* next = nullptr;
    // Up to 30 more steps are allowed, 205 in all. A manager is looked up only once the old one is
    // gone, since the search could otherwise return the old one.
    for (int i = 0; i < 30 && !next; ++i) {
        Step();
        if (!oldRef) next = BattleManager::Find();
    }
    ASSERT_NE(next, nullptr) << "the stage did not come back";
    Step(2);
    EXPECT_EQ(Kestrun::PlayerDataManager::Shared()->curStageNum(), stage);
    ASSERT_NE(next->player.Get(), nullptr);
    EXPECT_TRUE(next->player->isAlive());
    EXPECT_EQ(next->phase, Kestrun::E_GamePhase::LOBBY);
    // Pointers are compared, so a pool that was released and made again during the restart is
    // meant to show up here.
    EXPECT_EQ(pools.GetPool("FX_FallEmo"), emoPool);
}

}  // namespace
