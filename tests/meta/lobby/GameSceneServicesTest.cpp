// The shipped game scene with the ad manager and the haptics output: the
// interstitial asked for at the next-stage step is cancelled by the press on
// the start area of the reloaded scene, and the run's first kill vibrates.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdClock.h"
#include "app/ads/AdManager.h"
#include "app/ads/DesktopAdService.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/ads/MediationAdapter.h"
#include "app/ads/RecordingAdAnalyticsSink.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/SceneManager.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/ui/UITestDriver.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::E_GamePhase;
using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdServiceMode;

// Runs the shipped game scene with ads and haptics that can be observed: the scripted viewer is
// on, a recording sink keeps the ad events and the ad clock stands still at utcNow_. SetUp
// prepares only this static state; each test then calls OpenGameScene, which sets the ad mode and
// stage before the ad manager and the scene are made. TearDown takes the overrides back for the
// next test.
class GameSceneServicesTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        profile_.Open();
        Quillnest::Core::User::Init();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
        AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
        sink_ = std::make_shared<Quillnest::Ads::RecordingAdAnalyticsSink>();
        Quillnest::Ads::AdAnalytics::Install(sink_);
        // The lambda reads utcNow_ through this, so TearDown has to remove the override before the
        // fixture is destroyed.
        Quillnest::Ads::AdClock::Override([this] { return utcNow_; });
        Quillnest::Core::User::SetLastAdTime(utcNow_ - std::chrono::hours(1));
        using Quillnest::Statics::RemoteConfig;
        Quillnest::Statics::DataBase::Reset();
        // The keys are spliced in from the RemoteConfig constants, so the JSON follows them if
        // they change. The last ad lies 3600 seconds back against an interval of 0, and the stages
        // opened below, 3 and 1, are not under the start level of 1.
        Quillnest::Statics::DataBase::Parse<RemoteConfig>(
            std::string(R"([{"key": "string"}, {"key": ")") + RemoteConfig::ENABLE_INTERSTITIAL +
            R"(", "value": "1"}, {"key": ")" + RemoteConfig::INTERSTIAL_START_LEVEL +
            R"(", "value": "1"}, {"key": ")" + RemoteConfig::INTERSTIAL_INTERVAL +
            R"(", "value": "0"}, {"key": ")" + RemoteConfig::INTERSTIAL_N_SEC_N_SHOW +
            R"(", "value": "600;3"}])");
    }
    void TearDown() override {
        AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(std::nullopt);
        Quillnest::Ads::AdAnalytics::Install(nullptr);
        Quillnest::Ads::AdClock::Override({});
        Quillnest::Statics::DataBase::Reset();
        Kestrun::ObjectPoolingManager::ReleasePool();
        Kestrun::BasePopup::SetClickSoundPlayer(nullptr);
        engine_.reset();
        EngineTest::TearDown();
        profile_.Close();
    }

    // The game scene in its lobby, the ad manager made as the start-up makes it.
    BattleManager* OpenGameScene(AdServiceMode mode, int stage) {
        Quillnest::Ads::DesktopAdSettings::OverrideMode(mode);
        Quillnest::Core::User::SetStage(stage);
        AdManager::Init();
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot return from a function that has
        // a result; the callers check the returned manager for null.
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(2);
        return BattleManager::Find();
    }

    // A missing adapter or one of another type reads as no card. The service is cast by reference,
    // so an unexpected service throws std::bad_cast instead of passing as closed.
    bool CardOpen() {
        auto* adapter =
            dynamic_cast<Quillnest::Ads::Adapter::MediationAdapter*>(AdManager::singleton->adapter());
        return adapter && dynamic_cast<Quillnest::Ads::DesktopAdService&>(adapter->service()).card().IsOpen();
    }

    std::shared_ptr<Quillnest::Ads::RecordingAdAnalyticsSink> sink_;
    std::chrono::system_clock::time_point utcNow_ =
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::June / 15} + std::chrono::hours{12};

  private:
    profile_test::ScratchProfile profile_;
};

TEST_F(GameSceneServicesTest, PressingStartInTheReloadedSceneCancelsThePendingInterstitial) {
    BattleManager* first = OpenGameScene(AdServiceMode::slow, 3);
    ASSERT_NE(first, nullptr);
    // The reload destroys the first manager, so its raw pointer cannot tell when it is gone, but
    // the Ref can. Asking Find before that could return the old manager and end the wait too
    // early.
    engine::Ref<BattleManager> firstRef(first);
    first->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
    BattleManager* next = nullptr;
    for (int i = 0; i < 60 && !next; ++i) {
        Step();
        if (!firstRef) next = BattleManager::Find();
    }
    ASSERT_NE(next, nullptr) << "the game scene did not come back";
    Step(2);
    // The press proves something only while the ad is still pending: one prompt has been recorded
    // and no dismissal, which is why this test runs in slow mode.
    ASSERT_EQ(sink_->Count("AdInterstitial prompt levelend"), 1u);
    ASSERT_EQ(sink_->Count("AdInterstitial dismissed"), 0u) << "the slow ad answered before the press";

    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    EXPECT_EQ(next->phase, E_GamePhase::RUNNING);
    EXPECT_EQ(sink_->Count("AdInterstitial dismissed levelend"), 1u);
    bool cardSeen = false;
    // These are 720 frames, twelve seconds at 60 a second; the |= keeps a card that was open for
    // just one of them.
    for (int i = 0; i < 60 * 12; ++i) {
        Step();
        cardSeen |= CardOpen();
    }
    EXPECT_FALSE(cardSeen) << "an interstitial came up over the run";
}

TEST_F(GameSceneServicesTest, TheFirstKillOfTheRunVibrates) {
    BattleManager* bm = OpenGameScene(AdServiceMode::fill, 1);
    ASSERT_NE(bm, nullptr);
    auto& rec = *engine::HapticsSystem::Current()->recording();
    rec.Clear();
    const size_t enemiesAtStart = bm->enemies.size();
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    // No key is injected here. A change in the size of the enemy list ends the wait, and after 600
    // frames the loop gives up and the next check fails.
    for (int i = 0; i < 60 * 10 && bm->enemies.size() == enemiesAtStart; ++i) Step();
    ASSERT_LT(bm->enemies.size(), enemiesAtStart) << "no kill in ten seconds";
    const auto patterns = rec.patterns();
    ASSERT_FALSE(patterns.empty());
    for (engine::HapticPattern p : patterns)
        EXPECT_TRUE(p == engine::HapticPattern::LightImpact || p == engine::HapticPattern::SoftImpact ||
                    p == engine::HapticPattern::HeavyImpact)
            << engine::HapticPatternName(p);
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), engine::HapticPattern::LightImpact),
              patterns.end());
}

}  // namespace
