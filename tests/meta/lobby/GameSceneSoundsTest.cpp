// The shipped game scene's sounds: every clip the battle manager plays is a
// real recording under Sounds/SFX, and a popup's click reaches the speakers
// through the sound manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "meta/lobby/GameSceneFixture.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::BattleManager;
using ClipField = std::shared_ptr<engine::AudioClip> BattleManager::*;

// Loads the game scene in SetUp and keeps its battle manager in bm for the tests. A fatal
// assertion in SetUp makes gtest skip the test body, so the tests can use bm without a null check
// of their own.
class GameSceneSoundsTest : public game_scene_test::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(2);
        bm = BattleManager::Find();
        ASSERT_NE(bm, nullptr);
    }

    BattleManager* bm = nullptr;
};

// The name has to match in two places, the loaded clip's own name and the recording's file name,
// and it also labels the test. The field is a pointer to member, read through the bm of the
// running test.
struct Clip {
    const char* name;
    ClipField field;
};

class GameSceneClipTest : public GameSceneSoundsTest, public ::testing::WithParamInterface<Clip> {};

TEST_P(GameSceneClipTest, TheFieldHoldsTheRecordingOfItsName) {
    const auto& clip = bm->*GetParam().field;
    ASSERT_NE(clip, nullptr) << GetParam().name << " is not set";
    // A clip can be set and still hold no samples, so a non-null field is not enough; data and
    // length are checked as well.
    EXPECT_TRUE(clip->hasData()) << "a silent stand-in instead of the recording";
    EXPECT_GT(clip->length(), 0.f);
    EXPECT_EQ(clip->name(), GetParam().name);
    // A matching clip name does not show that a file exists, so the path is looked up too: for
    // sfx_hit it is Sounds/SFX/sfx_hit with the extension .wav.
    EXPECT_TRUE(engine::Resources::Locate(std::string("Sounds/SFX/") + GetParam().name, {".wav"}))
        << "no recording shipped under Sounds/SFX";
}

// A further clip needs only another line here. Its name becomes part of the test's name, so gtest
// requires it to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BattleManager, GameSceneClipTest,
                         ::testing::Values(Clip{"sfx_hit", &BattleManager::sfx_hit},
                                           Clip{"sfx_hit2", &BattleManager::sfx_hit2},
                                           Clip{"sfx_hit_final", &BattleManager::sfx_hit_final},
                                           Clip{"sfx_jump", &BattleManager::sfx_jump},
                                           Clip{"sfx_skill", &BattleManager::sfx_skill},
                                           Clip{"sfx_ilsum", &BattleManager::sfx_ilsum},
                                           Clip{"applauseSFX", &BattleManager::applauseSFX},
                                           Clip{"applauseSFX_Small", &BattleManager::applauseSFX_Small},
                                           Clip{"fireWorkSFX", &BattleManager::fireWorkSFX},
                                           Clip{"deadSFX", &BattleManager::deadSFX},
                                           Clip{"deadSFX_Fall", &BattleManager::deadSFX_Fall},
                                           Clip{"diaSFX", &BattleManager::diaSFX},
                                           Clip{"koSFX", &BattleManager::koSFX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneSoundsTest, APopupsCloseClickPlaysTheShippedClickClip) {
    auto* go = engine::GameObject::Create("Popup");
    go->AddComponent<Kestrun::BasePopup>()->Close();
    Step();
    // The count must be exactly one, so a click that gets lost and a click that plays twice both
    // fail.
    EXPECT_EQ(engine::AudioSystem::Current()->nullBackend()->CountPlayed("UI_Click_Negative2"), 1u);
    for (const auto& e : logs_) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace
