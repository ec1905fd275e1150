// What a run asks of the services around it: the vibration of kills and
// pick-ups, the interstitial after a stage and its cancel when the next run
// starts, the rating prompt after stage five, and the stage analytics lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdClock.h"
#include "app/ads/AdManager.h"
#include "app/ads/DesktopAdService.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/ads/MediationAdapter.h"
#include "app/ads/RecordingAdAnalyticsSink.h"
#include "app/analytics/AdjustEvents.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsClock.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AnalyticsLogReader.h"
#include "app/review/DesktopReviewService.h"
#include "app/review/InappReview.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/SceneManager.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "run/StageFixture.h"
#include "support/ScratchDir.h"

namespace stage_test {
namespace {

using engine::HapticPattern;
using Kestrun::E_GamePhase;
using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdServiceMode;
using Patterns = std::vector<HapticPattern>;
using Strings = std::vector<std::string>;

// A stage on its first run, with the ad manager over the desktop ad service,
// the scripted review service, and the local analytics kits writing to a
// scratch file.
class BattleServicesTest : public StageTest {
  protected:
    // The order matters: settings, clock and pacing rows are in place before a test calls
    // OpenStage, which creates the ad manager. Much of this is process-wide state, so whatever is
    // installed here needs its counterpart in TearDown.
    void SetUp() override {
        StageTest::SetUp();
        // Ads: every stage may show one, no pause between them.
        AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(AdServiceMode::fill);
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
        adSink_ = std::make_shared<Quillnest::Ads::RecordingAdAnalyticsSink>();
        Quillnest::Ads::AdAnalytics::Install(adSink_);
        // The clock reads a member of this fixture, so it must be taken out again before the
        // fixture is destroyed.
        Quillnest::Ads::AdClock::Override([this] { return utcNow_; });
        // An hour since the last ad keeps a recent one from holding back the first interstitial.
        Quillnest::Core::User::SetLastAdTime(utcNow_ - std::chrono::hours(1));
        SetPacingRows();
        // Review: a scripted player who rates at once.
        Quillnest::Core::DesktopReviewService::SetScriptedPlayer(true);
        // Analytics: the local kits, with the social kit ready for app events.
        AddText(Quillnest::Core::AdjustEvents::RESOURCE_PATH, "{}");
        // Clears what an earlier test left in the analytics before the new kits go in; TearDown
        // does the same on the way out.
        Quillnest::Core::Analytics::ResetProcessState();
        Quillnest::Core::AnalyticsKits::InstallLocal(analyticsFile_);
        Quillnest::Core::AnalyticsKits::Social().Init({});

        // A restart passes through the empty scene to the game scene, so both names must be
        // registered. Each load of the game scene replaces bm, player and lobby, and pointers kept
        // from before it are stale.
        engine::SceneManager::RegisterScene("EmptyScene", [](engine::Scene&) {});
        engine::SceneManager::RegisterScene("GameScene", [this](engine::Scene&) { BuildStage(); });
    }
    // Undoes the process-wide settings so that the next test starts from the defaults. The hooks
    // into this fixture, such as the clock, go while its members still exist.
    void TearDown() override {
        Quillnest::Core::AnalyticsKits::Reset();
        Quillnest::Core::Analytics::ResetProcessState();
        Quillnest::Core::AdjustEvents::Unload();
        Quillnest::Core::InappReview::SetManagerFactory({});
        AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::OverrideMode(std::nullopt);
        Quillnest::Ads::AdAnalytics::Install(nullptr);
        Quillnest::Ads::AdClock::Override({});
        Quillnest::Statics::DataBase::Reset();
        engine_.reset();  // the ad and review objects go with their engine, before the profile folder
        StageTest::TearDown();
    }

    // The game scene on its first stage, in the lobby, with the ad manager
    // made as the program's start-up makes it.
    void OpenStage(int stage) {
        // The stage is saved before the scene loads, because the scene reads it as it is built;
        // setting it afterwards would leave the run on the previous stage.
        Quillnest::Core::User::SetStage(stage);
        AdManager::Init();
        engine::SceneManager::LoadSceneNow("GameScene");
        Step(10);
    }

    // Builds the remote configuration as JSON text and parses it like a shipped table, so the
    // pacing rules are read by the same route as in the game.
    static void SetPacingRows() {
        using Quillnest::Statics::RemoteConfig;
        // The array opens with one element that is not a value row, so each added row can begin
        // with a comma.
        std::string json = R"([{"key": "string"})";
        // The texts are joined in as they are, without escaping, so keys and values must not
        // contain quotes or backslashes.
        auto add = [&json](const char* key, const char* value) {
            json += std::string(R"(, {"key": ")") + key + R"(", "value": ")" + value + "\"}";
        };
        add(RemoteConfig::ENABLE_INTERSTITIAL, "1");
        add(RemoteConfig::INTERSTIAL_START_LEVEL, "1");
        add(RemoteConfig::INTERSTIAL_INTERVAL, "0");
        add(RemoteConfig::INTERSTIAL_N_SEC_N_SHOW, "600;3");
        json += "]";
        // Earlier contents are cleared first, so the rules rest on these four rows alone.
        Quillnest::Statics::DataBase::Reset();
        Quillnest::Statics::DataBase::Parse<RemoteConfig>(json);
    }

    // Needs a current haptics system with the recording backend; the result is dereferenced
    // without a check.
    engine::RecordingHapticsBackend& haptics() { return *engine::HapticsSystem::Current()->recording(); }

    // Goes from the manager through its adapter to the desktop service, to reach the ad card.
    // Valid after OpenStage, which creates the manager, and with the desktop service behind a
    // mediation adapter.
    Quillnest::Ads::DesktopAdService& AdService() {
        auto* adapter =
            dynamic_cast<Quillnest::Ads::Adapter::MediationAdapter*>(AdManager::singleton->adapter());
        return dynamic_cast<Quillnest::Ads::DesktopAdService&>(adapter->service());
    }

    // The stage lines of the analytics file: "<kit> <status> <level>".
    Strings StageLines() const {
        // The file is read afresh at each call, so the list grows during a test and is compared
        // whole, order included. A record with status "Start" and progression01 "level_4" becomes
        // "Start level_4"; the empty defaults let records without these fields pass by instead of
        // throwing.
        Strings out;
        for (const auto& r : Quillnest::Core::ReadAnalyticsLog(analyticsPath_).records)
            if (r.value("kit", "") == "game" && r.value("type", "") == "progression")
                out.push_back(r.value("status", "") + " " + r.value("progression01", ""));
        return out;
    }

    std::shared_ptr<Quillnest::Ads::RecordingAdAnalyticsSink> adSink_;
    // Stands still at noon while frames are stepped, so the ad pacing does not depend on the real
    // date or on how long a test runs.
    std::chrono::system_clock::time_point utcNow_ =
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::June / 15} + std::chrono::hours{12};
    // Must be declared before the path and the log file: members are initialised in declaration
    // order, and both build on this folder.
    testing_support::ScratchDir scratch_{"battle_services"};
    std::filesystem::path analyticsPath_ = scratch_ / "analytics.jsonl";
    // The path is captured by value, so the log file does not depend on the fixture to know where
    // it writes.
    std::shared_ptr<Quillnest::Core::AnalyticsLogFile> analyticsFile_ =
        std::make_shared<Quillnest::Core::AnalyticsLogFile>([p = analyticsPath_] { return p; });
};

// Breaks a circle: FeelCase takes a reference to the test class, and the test class needs FeelCase
// as its parameter type.
class BattleFeelTest;

// One contact of the running player and the vibration it gives.
struct FeelCase {
    const char* name;
    // Sets the player's level and creates the objects, adding them to the list in the order in
    // which they are to be touched.
    std::function<void(BattleFeelTest&, std::vector<engine::GameObject*>&)> make;
    // Compared exactly, order included; an empty list means that no vibration may be given.
    Patterns expected;
};

// The case functions are lambdas outside the class, so the fixture's helpers and the player have
// to be made public for them.
class BattleFeelTest : public BattleServicesTest, public ::testing::WithParamInterface<FeelCase> {
  public:
    using StageTest::MakeDiamond;
    using StageTest::MakeEnemy;
    Kestrun::Player* Player() { return player; }
};

TEST_P(BattleFeelTest, TheContactVibratesWithItsPattern) {
    OpenStage(1);
    StartRunning();
    Step(10);  // past the spacing of the light pulses at the start of the clock
    std::vector<engine::GameObject*> touched;
    GetParam().make(*this, touched);
    // Gives the new objects a frame before they are touched. Clearing comes after it, so pulses
    // from the start of the run do not count.
    Step();
    haptics().Clear();
    // The contacts follow one another within a single frame, which is what lets two diamonds meet
    // the spacing between pulses.
    for (engine::GameObject* go : touched) player->CollisionProc(go);
    EXPECT_EQ(haptics().patterns(), GetParam().expected);
}

// Far ahead, so only the explicit contact reaches them.
constexpr float kAhead = 80.f;

INSTANTIATE_TEST_SUITE_P(
    Contacts, BattleFeelTest,
    ::testing::Values(FeelCase{"AKillIsALightTap",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   // Level 20 against 5 makes the contact a plain kill.
                                   t.Player()->SetLevel(20);
                                   out.push_back(t.MakeEnemy(5, kAhead)->gameObject());
                               },
                               {HapticPattern::LightImpact}},
                      FeelCase{"ALevelLossGivesNoPulseOfItsOwn",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   // Level 5 against 50 turns the contact round: the player loses
                                   // levels, and the expected list is empty.
                                   t.Player()->SetLevel(5);
                                   out.push_back(t.MakeEnemy(50, kAhead)->gameObject());
                               },
                               {}},
                      FeelCase{"AKillThatTranscendsIsAHeavyBlow",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   // The kill is worth 10 points, taking 95 to 105, and the
                                   // enemy's flag allows the transcending.
                                   // TheTranscendingKillTranscendsAndFeelsHeavy checks with the
                                   // same numbers that the level really changes over.
                                   t.Player()->SetLevel(95);
                                   out.push_back(t.MakeEnemy(10, kAhead, 0.f, [](auto& i) {
                                                      i.isPlayerCanTranscendWhenKillThis = true;
                                                  })->gameObject());
                               },
                               {HapticPattern::HeavyImpact}},
                      FeelCase{"ATranscendingKillThatNeverHitsBackIsLight",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   t.Player()->SetLevel(95);
                                   out.push_back(t.MakeEnemy(10, kAhead, 0.f, [](auto& i) {
                                                      i.isPlayerCanTranscendWhenKillThis = true;
                                                      // The sole difference from the heavy case, so it is
                                                      // this flag that brings the pulse down to a light
                                                      // one.
                                                      i.isThisAttacksMeWhenMyLevelIsLow = false;
                                                  })->gameObject());
                               },
                               {HapticPattern::LightImpact}},
                      FeelCase{"ABossKillIsTheFailurePattern",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   // Above the boss's 150, so the contact kills it.
                                   t.Player()->SetLevel(200);
                                   out.push_back(t.MakeEnemy(150, kAhead, 0.f, [](auto& i) {
                                                      i.unitType = Kestrun::E_UnitType::E_BOSS;
                                                  })->gameObject());
                               },
                               {HapticPattern::Failure}},
                      FeelCase{"ADiamondIsASoftPulse",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   out.push_back(t.MakeDiamond(kAhead)->gameObject());
                               },
                               {HapticPattern::SoftImpact}},
                      FeelCase{"TwoDiamondsAtOnceAreOnePulse",
                               [](BattleFeelTest& t, std::vector<engine::GameObject*>& out) {
                                   out.push_back(t.MakeDiamond(kAhead)->gameObject());
                                   // Two units to the side, touched in the same frame as the
                                   // first: the second pulse falls inside the spacing and is
                                   // dropped.
                                   out.push_back(t.MakeDiamond(kAhead, 2.f)->gameObject());
                               },
                               {HapticPattern::SoftImpact}},
                      FeelCase{"AnItemWithoutBehaviourIsASoftPulse",
                               [](BattleFeelTest&, std::vector<engine::GameObject*>& out) {
                                   // Put together by hand because MakeDiamond would bring a
                                   // diamond's behaviour with it. What remains is a bare item with
                                   // a trigger collider, which must still give the pick-up pulse.
                                   auto* go = engine::GameObject::Create("Crate");
                                   go->transform()->SetPosition({0.f, 0.f, kAhead});
                                   go->AddComponent<engine::BoxCollider>()->isTrigger = true;
                                   go->AddComponent<Kestrun::BattleItem>();
                                   out.push_back(go);
                               },
                               {HapticPattern::SoftImpact}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties the heavy pulse to its cause: the contact must raise the transcend level to 1 as well as
// vibrate, which the table of contacts does not check.
TEST_F(BattleServicesTest, TheTranscendingKillTranscendsAndFeelsHeavy) {
    OpenStage(1);
    StartRunning();
    Step(10);
    player->SetLevel(95);
    Kestrun::Enemy* e =
        MakeEnemy(10, kAhead, 0.f, [](auto& i) { i.isPlayerCanTranscendWhenKillThis = true; });
    Step();
    haptics().Clear();
    player->CollisionProc(e->gameObject());
    EXPECT_EQ(player->TranscendLevel(), 1);
    EXPECT_EQ(haptics().patterns(), Patterns{HapticPattern::HeavyImpact});
}

// The next-stage step on a given stage (already raised at the finish line).
struct NextStageCase {
    const char* name;
    // The stage to come, not the one just played: 6 stands for a finished stage five.
    int stage;
    bool interstitial;
    bool review;
};

class NextStageTest : public BattleServicesTest, public ::testing::WithParamInterface<NextStageCase> {};

// The interstitial and the rating prompt exclude each other: in the rows, stage 6 brings the
// prompt and no ad, its neighbours the ad and no prompt.
TEST_P(NextStageTest, AsksForTheInterstitialOrTheRatingPrompt) {
    OpenStage(GetParam().stage);
    bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
    bool cardSeen = false;
    // Watches for 240 frames, four seconds. The card is looked at after each frame and the
    // sighting is kept, because the scripted viewer may have closed it again by the end.
    for (int i = 0; i < 60 * 4; ++i) {
        Step();
        cardSeen |= AdService().card().IsOpen();
    }
    EXPECT_EQ(adSink_->Count("AdInterstitial prompt levelend"), GetParam().interstitial ? 1u : 0u);
    EXPECT_EQ(cardSeen, GetParam().interstitial);
    EXPECT_EQ(CountLogged("Review - Request"), GetParam().review ? 1u : 0u);
    EXPECT_EQ(adSink_->Count("PromptRatings"), GetParam().review ? 1u : 0u);
    // The restart has replaced the manager, so bm is the one from the new scene.
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->phase, E_GamePhase::LOBBY) << "the next stage opens in the lobby";
}

// Five and seven stand on both sides of six to show that the prompt belongs to that one stage.
INSTANTIATE_TEST_SUITE_P(Stages, NextStageTest,
                         ::testing::Values(NextStageCase{"StageTwo", 2, true, false},
                                           NextStageCase{"StageFive", 5, true, false},
                                           NextStageCase{"StageSixAsksForARating", 6, false, true},
                                           NextStageCase{"StageSeven", 7, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ad request outlives the change of scene, so the start press in the new scene has to call it
// off. Otherwise a load finishing late would open the card over a run in progress.
TEST_F(BattleServicesTest, AStartPressCancelsAPendingInterstitial) {
    // A slow fill keeps the interstitial waiting for its load past the restart.
    Quillnest::Ads::DesktopAdSettings::OverrideMode(AdServiceMode::slow);
    OpenStage(3);
    bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
    Step(30);  // the new game scene is up, the ad still loading
    // Both conditions must hold before the start press: the ad was asked for and is still pending.
    // Otherwise the dismissal counted below could have another cause.
    ASSERT_EQ(adSink_->Count("AdInterstitial prompt levelend"), 1u);
    ASSERT_EQ(adSink_->Count("AdInterstitial dismissed"), 0u);
    StartRunning();
    EXPECT_EQ(adSink_->Count("AdInterstitial dismissed levelend"), 1u) << "cancelled at the start press";
    bool cardSeen = false;
    // Twelve seconds, 720 frames, give the slow load time to finish, so a request that was not
    // really cancelled would show its card.
    for (int i = 0; i < 60 * 12; ++i) {
        Step();
        cardSeen |= AdService().card().IsOpen();
    }
    EXPECT_FALSE(cardSeen) << "an interstitial came up over the run";
    EXPECT_EQ(bm->phase, E_GamePhase::RUNNING);
}

// Follows two runs through one log, comparing the whole list at each point, so a doubled or
// misplaced line fails as well as a missing one.
TEST_F(BattleServicesTest, ARunWritesItsStartAndItsSuccessOrFail) {
    OpenStage(4);
    StartRunning();
    EXPECT_EQ(StageLines(), (Strings{"Start level_4"}));
    // The finish line raised the stage; the success is that of the stage played.
    Quillnest::Core::User::SetStage(5);
    // The saved stage is already 5 here, yet the line must say level_4, so the number cannot
    // simply be read from the user data at this moment.
    bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
    Step(10);
    EXPECT_EQ(StageLines(), (Strings{"Start level_4", "Complete level_4"}));
    // Starts the run in the reloaded scene, where the stage is now 5.
    StartRunning();
    // Leaving a run this way logs a fail for the stage in progress, level_5, with nothing
    // subtracted as there is after a success.
    bm->RestartBattle(false);  // a fall: the stage is unchanged
    Step(10);
    EXPECT_EQ(StageLines(), (Strings{"Start level_4", "Complete level_4", "Start level_5", "Fail level_5"}));
}

}  // namespace
}  // namespace stage_test
