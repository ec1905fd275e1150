// A fresh engine on the shipped assets with what the game scene needs around
// it: a scratch profile and settings store (bought upgrades and options live in
// the settings, so one test's purchases must not reach the next), the shipped
// tables (the lobby reads them), the build list and a portrait screen. Tests open "GameScene" themselves; the
// pools and the popups' click player are given back after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/input/InputDevice.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "support/EngineFixture.h"

namespace game_scene_test {

class GameSceneTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Kestrun::ObjectPoolingManager::ReleasePool();  // no pool of an earlier test's engine
        profile_.Open();
        engine::Settings::Open(profile_.dir / "settings.json");
        Kestrun::Common::UserData::ResetCache();
        Quillnest::Core::User::Init();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        Quillnest::Statics::DataBase::Reset();
        Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
        engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
        input().SetScreenSize(540, 960);
    }
    void TearDown() override {
        Quillnest::Statics::DataBase::Reset();
        input().ReleaseAll();
        Kestrun::ObjectPoolingManager::ReleasePool();
        Kestrun::BasePopup::SetClickSoundPlayer(nullptr);
        EngineTest::TearDown();
        engine::Settings::Close();
        Kestrun::Common::UserData::ResetCache();
        profile_.Close();
    }

    engine::InputDevice& input() { return engine_->Service<engine::InputDevice>(); }

  private:
    profile_test::ScratchProfile profile_;
};

}  // namespace game_scene_test
