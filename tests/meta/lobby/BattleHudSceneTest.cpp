// The run's heads-up display in the shipped game scene, read through the UI
// frame: what it shows in the lobby and once the run starts, the developer
// stage panel in release and development builds, a developer stage jump
// (which changes the stage and reports no stage result), and the result
// panel's counting and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ads/AdManager.h"
#include "app/ads/AdRealTimeWaits.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/ads/EditorAdapter.h"
#include "app/analytics/AnalyticsTestSupport.h"
#include "app/core/BuildSetting.h"
#include "data/profile/PlayerDataManager.h"
#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "encounters/BattleUIManager.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/SceneManager.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiFrame.h"
#include "meta/lobby/GameSceneFixture.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::BattleUIManager;
using Kestrun::E_GamePhase;
using Quillnest::BuildTools::BuildSetting;

// The tests take this text in the frame as the sign that the developer panel is showing.
constexpr const char* kCheatCaption = "DEV STAGE";

// Loads the shipped scene with analytics going to a scratch file, so a test can compare what the
// screen shows with what was reported. The build kind has to be chosen before the scene is loaded.
class BattleHudSceneTest : public game_scene_test::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Quillnest::Core::Analytics::ResetProcessState();
        Quillnest::Core::AnalyticsKits::InstallLocal(analyticsFile_);
    }
    // The analytics state and the build setting belong to the process, not to the scene, so values
    // left here would reach the next test.
    void TearDown() override {
        GameSceneTest::TearDown();
        Quillnest::Core::AnalyticsKits::Reset();
        Quillnest::Core::Analytics::ResetProcessState();
        BuildSetting::Reset();
    }

    // Works on a copy of the current setting and changes only the development flag, so the other
    // build values stay as they are.
    static void SetDevBuild(bool dev) {
        BuildSetting s = BuildSetting::singleton();
        s._dev = dev;
        BuildSetting::Override(s);
    }

    // The load is checked with EXPECT because a fatal assertion cannot be used in a function that
    // returns a value. Callers test the returned pointer before they go on.
    BattleManager* LoadGameScene() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(2);
        return BattleManager::Find();
    }

    // Every text the canvases draw this frame.
    static std::vector<std::string> ShownTexts() {
        // Takes the text draws as collected, without the visibility and alpha checks that the
        // result view tests make.
        std::vector<std::string> texts;
        for (const auto& d : engine::UiFrame::Collect().draws)
            if (d.kind == engine::UiDraw::Kind::Text) texts.push_back(d.text);
        return texts;
    }
    // Compares whole texts, so "20" does not match inside "1,200".
    static bool Shows(const std::string& text) {
        const auto texts = ShownTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    size_t StageSuccessEvents() const {
        size_t n = 0;
        // Reads the log file again on each call, so it counts what has been written up to now. The
        // rfind from position 0 is a prefix test: the details after the event's name do not
        // matter.
        for (const auto& r : Quillnest::Core::ReadAnalyticsLog(analyticsLog_).records)
            if (analytics_test::Describe(r).rfind("game progression Complete", 0) == 0) ++n;
        return n;
    }

    static int Stage() { return Kestrun::PlayerDataManager::Shared()->curStageNum(); }

  private:
    // Members are initialised in the order they are declared: the folder, the path inside it, then
    // the log file that uses the path. Changing the order would build one from another that does
    // not exist yet. The lambda keeps its own copy of the path.
    testing_support::ScratchDir scratch_{"battle_hud"};
    std::filesystem::path analyticsLog_ = scratch_ / "analytics.jsonl";
    std::shared_ptr<Quillnest::Core::AnalyticsLogFile> analyticsFile_ =
        std::make_shared<Quillnest::Core::AnalyticsLogFile>([p = analyticsLog_] { return p; });
};

TEST_F(BattleHudSceneTest, TheRunShowsOneStageLabelTheLobbysTopBar) {
    SetDevBuild(false);
    BattleManager* bm = LoadGameScene();
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(BattleUIManager::Find(), nullptr);
    const std::string hudLabel = "STAGE  " + std::to_string(Stage());
    ASSERT_EQ(bm->phase, E_GamePhase::LOBBY);
    // Counts any text that holds both the word and the stage number, wherever they stand, so a
    // second label is found even if it is spaced differently from the first.
    const auto stageTexts = [&] {
        size_t n = 0;
        for (const auto& t : ShownTexts())
            if (t.find(std::to_string(Stage())) != std::string::npos && t.find("STAGE") != std::string::npos)
                ++n;
        return n;
    };
    EXPECT_EQ(stageTexts(), 1u) << "the lobby's top bar";
    EXPECT_FALSE(Shows("BONUS")) << "the result panel is dormant";

    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    ASSERT_EQ(bm->phase, E_GamePhase::RUNNING);
    EXPECT_EQ(stageTexts(), 1u) << "the run's own label would repeat the top bar's";
    EXPECT_FALSE(Shows(hudLabel));
    EXPECT_FALSE(Shows("BONUS"));
    // The loading and the start of the run must also pass without an error in the engine's log.
    for (const auto& e : logs_) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

struct CheatPanelCase {
    const char* name;
    bool devBuild;
    bool shownInLobby;
};

class BattleHudCheatPanelTest : public BattleHudSceneTest,
                                public ::testing::WithParamInterface<CheatPanelCase> {};

TEST_P(BattleHudCheatPanelTest, ShowsInTheLobbyOfADevelopmentBuildOnlyAndHidesWhenTheRunStarts) {
    SetDevBuild(GetParam().devBuild);
    BattleManager* bm = LoadGameScene();
    ASSERT_NE(bm, nullptr);
    // The scene's own switch is on in both cases, so the build kind alone makes the difference.
    ASSERT_TRUE(bm->config().enableCheat_OnlyDev);
    EXPECT_EQ(BattleUIManager::CheatPanelAllowed(), GetParam().devBuild);
    EXPECT_EQ(Shows(kCheatCaption), GetParam().shownInLobby);

    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    Step();
    ASSERT_EQ(bm->phase, E_GamePhase::RUNNING);
    EXPECT_FALSE(Shows(kCheatCaption));
}

INSTANTIATE_TEST_SUITE_P(Builds, BattleHudCheatPanelTest,
                         ::testing::Values(CheatPanelCase{"Release", false, false},
                                           CheatPanelCase{"Development", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleHudSceneTest, AStageJumpChangesTheStageAndReportsNoStageSuccess) {
    SetDevBuild(true);
    ASSERT_NE(LoadGameScene(), nullptr);
    ASSERT_TRUE(Shows(kCheatCaption));
    // The field belongs to the loaded scene, and the jump reloads that scene. It is used only
    // before the press; afterwards the manager is looked up afresh.
    engine::InputField* field = BattleUIManager::Find()->_cheat_StageInputField.Get();
    ASSERT_NE(field, nullptr);
    field->SetText("7");
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/StageCheat/Go"));
    Step(5);
    EXPECT_EQ(Stage(), 7);
    // The jump has to reach the saved profile as well as the running game's data, so both are
    // read.
    EXPECT_EQ(Quillnest::Core::User::Stage(), 7);
    ASSERT_NE(BattleManager::Find(), nullptr);
    EXPECT_EQ(BattleManager::Find()->phase, E_GamePhase::LOBBY) << "the scene was reloaded";

    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/StageCheat/Next"));
    Step(5);
    EXPECT_EQ(Stage(), 8);
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/StageCheat/Prev"));
    Step(5);
    EXPECT_EQ(Stage(), 7);
    // Three jumps have gone by, two of them forward, and none may count as a cleared stage.
    EXPECT_EQ(StageSuccessEvents(), 0u);

    // The sink is live: a real stage clear does report its success.
    BattleManager::Find()->RestartBattle(true);
    Step(5);
    EXPECT_EQ(StageSuccessEvents(), 1u);
}

TEST_F(BattleHudSceneTest, TextThatIsNotAStageNumberJumpsNowhere) {
    SetDevBuild(true);
    ASSERT_NE(LoadGameScene(), nullptr);
    // The stage is compared with its value before typing, so the test does not depend on where the
    // profile starts.
    const int before = Stage();
    engine::InputField* field = BattleUIManager::Find()->_cheat_StageInputField.Get();
    ASSERT_NE(field, nullptr);
    // Neither text gives a number. As no jump follows, the scene is not reloaded and the same
    // field serves both rounds.
    for (const char* typed : {"", "abc"}) {
        field->SetTextWithoutNotify(typed);
        ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/StageCheat/Go"));
        Step(3);
        EXPECT_EQ(Stage(), before) << "typed '" << typed << "'";
        EXPECT_EQ(BattleManager::Find()->phase, E_GamePhase::LOBBY);
    }
}

TEST_F(BattleHudSceneTest, TheResultPanelCountsShowsTheButtonsInTurnAndPaysOnce) {
    SetDevBuild(false);
    ASSERT_NE(LoadGameScene(), nullptr);
    BattleUIManager* hud = BattleUIManager::Find();
    ASSERT_NE(hud, nullptr);
    const int coinsBefore = Kestrun::PlayerDataManager::Shared()->dia();
    hud->AddDia(37);
    hud->StartResultUIProc(true);
    Step();
    EXPECT_TRUE(Shows("BONUS"));
    // With the step before it this makes 131 frames, a little over two seconds: both counts are
    // done, and the half-second wait for the video offer is still running.
    Step(60 * 2 + 10);  // both counts (about a second each)
    EXPECT_TRUE(Shows("166"));
    EXPECT_TRUE(Shows("500"));
    // The two counts add up, 166 + 500 = 666. With the 37 earned in the run the counter stands 703
    // above the old balance.
    EXPECT_EQ(hud->bonusCoin(), 666);
    EXPECT_EQ(hud->totalDiaCountText->text, std::to_string(coinsBefore + 37 + 666))
        << "the counter climbs along";
    EXPECT_FALSE(Shows("1,406")) << "the video offer waits half a second";
    // At 171 frames the half second is over and the offer shows, but the next-stage button is not
    // due yet. The 95 frames after that bring it in and end the routine.
    Step(40);
    EXPECT_TRUE(Shows("1,406"));  // (37 + 666) x 2
    EXPECT_FALSE(Shows("NEXT"));
    Step(95);
    EXPECT_TRUE(Shows("NEXT"));
    EXPECT_FALSE(hud->isResultRunning());

    // Both presses come without a frame between them, so the first has to block the second. The
    // balance grows by 703 and not by 1406, which is also the amount the video would have paid.
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/Result/Next"));
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/Result/Next"));
    EXPECT_EQ(Kestrun::PlayerDataManager::Shared()->dia(), coinsBefore + 37 + 666);
}

}  // namespace

namespace {

// The rewarded video of the result panel: a video that rewards while the
// next-stage button is still waiting ends the routine and pays double; one
// that is refused leaves both buttons usable.
class BattleHudVideoTest : public BattleHudSceneTest {
  protected:
    // The scripted viewer is a static setting that outlives the test, so it is switched off here
    // along with the ad manager's reset.
    void TearDown() override {
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(false);
        BattleHudSceneTest::TearDown();
    }
    // Init comes last, after the old manager state is cleared and both the viewer and the adapter
    // factory are in place. The reset has to come first so that it does not undo the new setup.
    static void UseAnsweringAdapter() {
        Quillnest::Ads::AdManager::ResetForTests();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
        Quillnest::Ads::AdManager::SetAdapterFactory([](Quillnest::Ads::AdRealTimeWaits& waits) {
            return std::make_unique<Quillnest::Ads::Adapter::EditorAdapter>(waits);
        });
        Quillnest::Ads::AdManager::Init();
    }
    // Until the video offer shows (the counts and the half second).
    BattleUIManager* ResultUpToTheVideoOffer(int earned) {
        BattleUIManager* hud = BattleUIManager::Find();
        hud->AddDia(earned);
        hud->StartResultUIProc(false);
        // These 105 frames are 1.75 seconds: a run without success has one count of about a
        // second, then the half-second wait. That leaves the offer open with the next-stage button
        // still to come.
        Step(60 * 1 + 45);
        return hud;
    }
};

TEST_F(BattleHudVideoTest, ARewardDuringTheWaitStopsTheRoutineAndPaysDouble) {
    SetDevBuild(false);
    ASSERT_NE(LoadGameScene(), nullptr);
    UseAnsweringAdapter();
    const int coinsBefore = Kestrun::PlayerDataManager::Shared()->dia();
    BattleUIManager* hud = ResultUpToTheVideoOffer(10);  // bonus 45
    // The offer doubles the earned coins together with the bonus: (10 + 45) x 2 = 110.
    ASSERT_TRUE(Shows("110"));
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/Result/Ads"));
    // Ends as soon as the balance moves, or after three seconds. Checking before each step proves
    // that the reward came while the button was still waiting, so the routine was cut short and
    // did not simply finish.
    for (int f = 0; f < 60 * 3 && Kestrun::PlayerDataManager::Shared()->dia() == coinsBefore; ++f) {
        EXPECT_FALSE(Shows("NEXT")) << "frame " << f;
        Step();
    }
    EXPECT_EQ(Kestrun::PlayerDataManager::Shared()->dia(), coinsBefore + 110);
    EXPECT_FALSE(hud->isResultRunning());
}

TEST_F(BattleHudVideoTest, ARefusedVideoUnlocksTheButtons) {
    SetDevBuild(false);
    ASSERT_NE(LoadGameScene(), nullptr);
    const int coinsBefore = Kestrun::PlayerDataManager::Shared()->dia();
    // The answering adapter is not installed in this test, so the request has to end without a
    // reward.
    ResultUpToTheVideoOffer(0);  // bonus 10, offer 20
    ASSERT_TRUE(Shows("20"));
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/Result/Ads"));
    Step(60 * 7);  // past the video's time-out
    EXPECT_EQ(Kestrun::PlayerDataManager::Shared()->dia(), coinsBefore);
    ASSERT_TRUE(Shows("NEXT"));
    ASSERT_TRUE(engine::ui::PressButton("BattleUIMain/Result/Next"));
    // Pays the plain 10 and not the offered 20, and only through the button: the balance was still
    // unchanged after the refusal.
    EXPECT_EQ(Kestrun::PlayerDataManager::Shared()->dia(), coinsBefore + 10);
}

}  // namespace
