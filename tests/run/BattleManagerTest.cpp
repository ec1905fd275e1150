// The battle manager: the wave a stage plays, combos and their pitches, kill
// points, phases and their entry actions, the lobby hand-over, the stage
// configuration behind the slow motion, and the restart through the empty
// scene that keeps the effect pools.
#include <gtest/gtest.h>

#include "app/core/StartPrefetch.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "engine/ObjectApi.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

using Kestrun::BattleManager;
using Kestrun::E_GamePhase;

// Each row pairs a stage and a wave count with the wave expected from them; zero and negative
// numbers are legal input for both.
struct WaveCase {
    const char* name;
    int stage;
    int count;
    int wave;
};

class WaveNumberTest : public testing_support::EngineTest, public ::testing::WithParamInterface<WaveCase> {};

// The rows describe a cycle that counts from one: stage 45 with 20 waves gives (45 - 1) % 20 + 1 =
// 5. Stages below one fall back to wave 1, and a wave count that is not positive turns the cycle
// off, so the stage number itself is the wave.
TEST_P(WaveNumberTest, CyclesThroughTheWavesAndNeverLeavesTheRange) {
    const WaveCase& c = GetParam();
    EXPECT_EQ(BattleManager::WaveNumberForStage(c.stage, c.count), c.wave);
}

// Stage 20 and stage 21 guard the seam of the cycle: a plain stage % count would turn 20 into wave
// 0, which has to be 20, while 21 starts again at 1.
INSTANTIATE_TEST_SUITE_P(Cases, WaveNumberTest,
                         ::testing::Values(WaveCase{"Stage1", 1, 20, 1}, WaveCase{"Stage20", 20, 20, 20},
                                           WaveCase{"Stage21", 21, 20, 1}, WaveCase{"Stage45", 45, 20, 5},
                                           WaveCase{"StageZeroPlaysTheFirst", 0, 20, 1},
                                           WaveCase{"NegativeStagePlaysTheFirst", -7, 20, 1},
                                           WaveCase{"NoWaveCountUsesTheStage", 5, 0, 5},
                                           WaveCase{"NegativeWaveCountUsesTheStage", 5, -3, 5}),
                         [](const ::testing::TestParamInfo<WaveCase>& i) {
                             // GoogleTest builds the test name from this, so a row's name must be
                             // unique and hold just letters and digits.
                             return std::string(i.param.name);
                         });

class BattleManagerTest : public StageTest {
  protected:
    // The base fixture comes first because the stage is built on what it sets up. One frame is
    // then enough for the lobby to be initialised but too short for the effect pools; the two pool
    // tests below depend on that gap, so a longer wait here would break them.
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
    }
    // Kills without a collision: the enemy is initialised by hand and dies in the same call, with
    // no frame in between. Several kills in a row therefore take no game time and cannot let a
    // combo window run out. The callback changes the enemy's data while it is being made, before
    // its initialisation.
    void Kill(int designLevel = 1, bool exp = true) {
        Kestrun::Enemy* e = MakeEnemy(designLevel, 80.f, 0.f, [exp](auto& i) { i.isCanGetExp = exp; });
        e->EnsureInitialized();
        e->Die();
    }
};

// The effect templates of the stage fixture and the copies each pool starts with.
struct PoolSize {
    const char* name;
    // Compared with the pool's Count(), which still includes a copy that has been handed out.
    size_t copies;
};
// FX_LightningStrike is left out on purpose: the tests expect it to have no template, so it gets
// no pool and one log line.
constexpr PoolSize kFixturePools[] = {
    {"FX_slash_01", 30}, {"FX_hit_01", 30}, {"FX_Lvup_Big", 10}, {"FX_Lvup_Small", 30}, {"FX_Change", 4},
};
// Enough frames for the lobby to make every listed pool.
constexpr int kPoolWarmFrames = 20;

// The check for a missing pool has to stay ahead of the long Step, as it proves that the lobby is
// visible before the pools are there. Afterwards the listed sizes must match exactly, and the
// effect without a template must have been reported once, not once per frame.
TEST_F(BattleManagerTest, StartShowsTheLobbyLabelsTheStageAndMakesThePoolsOfTheTemplatesThere) {
    EXPECT_EQ(lobby->initCalls, 1);
    EXPECT_TRUE(lobby->lobbyVisible);
    EXPECT_FALSE(lobby->stageText.empty());
    auto& pools = Kestrun::ObjectPoolingManager::Instance();
    EXPECT_FALSE(pools.CheckPoolExists("FX_Change")) << "the lobby shows before the pools are made";
    Step(kPoolWarmFrames);
    for (const PoolSize& p : kFixturePools) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(pools.CheckPoolExists(p.name));
        EXPECT_EQ(pools.GetPool(p.name)->Count(), p.copies);
    }
    EXPECT_FALSE(pools.CheckPoolExists("FX_LightningStrike"));
    EXPECT_EQ(CountLogged("Prefabs/Effects/FX_LightningStrike"), 1u);
    EXPECT_TRUE(BattleManager::objectPoolLayer_DontDestroy() != nullptr);
}

// Asking early makes the pool on demand, by two routes: TakeEffect and GetObject. Both must use
// the listed size, and the lobby's later pass must skip what exists. If it did not, FX_Change
// would end with more than 4 copies or be made afresh.
TEST_F(BattleManagerTest, AnEffectAskedForBeforeItsPoolIsMadeGetsThePoolItWouldHaveHad) {
    auto& pools = Kestrun::ObjectPoolingManager::Instance();
    ASSERT_FALSE(pools.CheckPoolExists("FX_Change"));
    ASSERT_FALSE(pools.CheckPoolExists("FX_Lvup_Big"));
    // The two assertions above make sure this call is what creates the pool; had the lobby got
    // there first, the test would prove nothing.
    engine::GameObject* change = bm->TakeEffect("FX_Change");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->name(), "FX_Change(Clone)");
    EXPECT_EQ(pools.GetPool("FX_Change")->Count(), 4u)
        << "the listed size, not the size for unlisted effects";
    // The lobby's upgrade effects ask by name without making pools themselves.
    ASSERT_NE(bm->GetObject("FX_Lvup_Big"), nullptr);
    EXPECT_EQ(pools.GetPool("FX_Lvup_Big")->Count(), 10u);
    // Lets the lobby finish its own pass, so that a second creation would show up in the counts
    // below.
    Step(kPoolWarmFrames);
    for (const PoolSize& p : kFixturePools) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(pools.CheckPoolExists(p.name));
        EXPECT_EQ(pools.GetPool(p.name)->Count(), p.copies) << "made once, not again by the lobby";
    }
    EXPECT_EQ(CountLogged("Prefabs/Effects/FX_LightningStrike"), 1u);
}

// The path announced for early reading must equal the one worked out from the stage number, or the
// early read would fetch a wave the stage does not use. The stage changes inside the loop without
// a rebuild, so Paths() has to follow the saved stage at the time of the call.
TEST_F(BattleManagerTest, TheWaveReadAtStartIsTheOneTheStageLoads) {
    for (int stage : {1, 7, 23}) {
        SCOPED_TRACE(stage);
        Quillnest::Core::User::SetStage(stage);
        // The wave count comes from the built stage's configuration, so the expectation follows
        // that value instead of repeating it.
        const std::string wave =
            std::string(BattleManager::kWavePathPrefix) +
            std::to_string(BattleManager::WaveNumberForStage(stage, bm->config().totalWaveCount));
        EXPECT_EQ(Quillnest::Core::StartPrefetch::Paths(), std::vector<std::string>{wave});
    }
}

// The manager and the player keep separate phases, and both must have moved to running.
TEST_F(BattleManagerTest, PlayingHidesTheLobbyAndStartsTheRun) {
    StartRunning();
    EXPECT_FALSE(lobby->lobbyVisible);
    EXPECT_EQ(bm->phase, E_GamePhase::RUNNING);
    EXPECT_EQ(player->Phase(), Kestrun::E_PlayerPhase::RUNNING);
    EXPECT_TRUE(player->VisibleCanvas());
}

// At 60 frames a second, 12 frames are 0.2 s, inside the 0.3 s window, so the second kill makes 2.
// Another 24 frames are 0.4 s, past the window, and the count must be back at 0 before the next
// kill, not merely restarted by it.
TEST_F(BattleManagerTest, KillsWithinThreeTenthsOfASecondChainAndALaterOneStartsAgain) {
    StartRunning();  // the combo windows run with the run
    Kill();
    EXPECT_EQ(bm->shortCombo, 1);
    Step(12);  // 0.2 s
    Kill();
    EXPECT_EQ(bm->shortCombo, 2);
    Step(24);  // 0.4 s
    EXPECT_EQ(bm->shortCombo, 0);
    Kill();
    EXPECT_EQ(bm->shortCombo, 1);
}

// The pitch is read before the kill, so steps[k] belongs to a combo of k: it climbs 0, 1, 2 up to
// 14, and at 15 drops back to 10, giving a loop of five from 10 to 14. No frame is stepped, which
// keeps the combo unbroken.
TEST_F(BattleManagerTest, PitchStepsRiseToTenThenRotateThroughTheTopFive) {
    std::vector<int> steps;
    for (int i = 0; i < 16; ++i) {
        steps.push_back(bm->shortCombo_Pitch());  // what the k-th kill's blow sounds at
        Kill();
    }
    EXPECT_EQ(steps[0], 0);
    EXPECT_EQ(steps[10], 10);  // the 11th kill
    EXPECT_EQ(steps[14], 14);
    EXPECT_EQ(steps[15], 10);
    // The combo stays at 3 for both calls, yet the answer goes from 10 to 11: asking for this
    // pitch moves it on, so an extra call would shift the next sound.
    bm->combo = 3;
    EXPECT_EQ(bm->continueCombo_Pitch(), 10);
    EXPECT_EQ(bm->continueCombo_Pitch(), 11);
    std::vector<int> dia;
    // Diamonds have a shorter scale: it rises from 0 to 6, and the eighth pick-up steps back to 5.
    for (int i = 0; i < 8; ++i) {
        dia.push_back(bm->diaCombo_Pitch());
        bm->GetDia(1, false);
    }
    EXPECT_EQ(dia, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5}));
}

// Starting at level 1, a kill without experience leaves the level alone but still counts for the
// combo. The same kill with experience adds its design level, 1 + 7 = 8.
TEST_F(BattleManagerTest, KillPointsAreTheDesignLevelOrOneAndOnlyCountWithExperience) {
    player->SetLevel(1);
    Kill(7, false);
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(bm->shortCombo, 1);
    Kill(7, true);
    EXPECT_EQ(player->level, 8);
    // The flag overrides the design level of 50, so the kill adds one point: 8 + 1 = 9. Kill() has
    // no way to set it, hence the steps by hand.
    Kestrun::Enemy* e = MakeEnemy(50, 80.f, 0.f, [](auto& i) { i.isExpIsAlways1 = true; });
    e->EnsureInitialized();
    e->Die();
    EXPECT_EQ(player->level, 9);
}

// The balance is read again with no frame in between, so the coins must be added inside the call.
// One pick-up of 3 raises the combo by 1: it counts pick-ups, not diamonds. It lapses within the
// 20 frames, a third of a second.
TEST_F(BattleManagerTest, DiamondsGoIntoTheBalanceAtOnce) {
    StartRunning();
    const int before = Quillnest::Core::User::Coin();
    bm->GetDia(3, true);
    EXPECT_EQ(Quillnest::Core::User::Coin(), before + 3);
    EXPECT_EQ(bm->diaCombo, 1);
    Step(20);
    EXPECT_EQ(bm->diaCombo, 0);
}

// The two checks enclose the delay of 90 frames: after 80 (1.33 s) there is no result yet, after
// 95 (1.58 s) it has been shown once.
TEST_F(BattleManagerTest, ADeathInTheEndGameReachesTheResultOneAndAHalfSecondsLater) {
    StartRunning();
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    bm->SwitchPhase(E_GamePhase::DEAD);
    Step(80);
    EXPECT_EQ(lobby->resultShown, 0);
    Step(15);
    EXPECT_EQ(lobby->resultShown, 1);
    EXPECT_EQ(bm->phase, E_GamePhase::RESULT_DIA_CALCULATE);
}

TEST_F(BattleManagerTest, TheFinishCelebratesAndTheResultFollowsTwoSecondsLater) {
    auto* confetti = engine::GameObject::Create("Confetti");
    bm->confetties.emplace_back(confetti);
    StartRunning();
    bm->SwitchPhase(E_GamePhase::ENDGAME_FINISH);
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(player->Phase(), Kestrun::E_PlayerPhase::VICTORY);
    // Two seconds are 120 frames; the five extra leave room for the frame in which the wait ends.
    Step(125);
    EXPECT_EQ(lobby->resultShown, 1);
}

// The count is compared with its earlier value, since it belongs to the user data and need not
// start at zero.
TEST_F(BattleManagerTest, TheBossKillCountsAndMarksTheBossDefeated) {
    const int kills = Kestrun::Common::UserData::BossKillCount();
    bm->KillStageBoss();
    EXPECT_TRUE(bm->isBossDefeated);
    EXPECT_EQ(Kestrun::Common::UserData::BossKillCount(), kills + 1);
}

// The frame after the request is needed before the scale is read.
TEST_F(BattleManagerTest, SlowMotionUsesTheStageConfigurationsFactor) {
    Kestrun::TimeManager::Shared()->SlowMotion(1.f);
    Step();
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 0.5f);
}

TEST_F(BattleManagerTest, APopupsCloseClickSoundsThroughTheSoundManager) {
    // The clip is supplied as a stub under the path the popup's close sound is looked up by.
    AddText("Sounds/SFX/UI_Click_Negative2", R"({"seconds": 0.2, "stub": true})");
    auto* go = engine::GameObject::Create("Popup");
    go->AddComponent<Kestrun::BasePopup>()->Close();
    Step();
    EXPECT_EQ(audio().CountPlayed("UI_Click_Negative2"), 1u);
}

// The player's move to 200 fixes the reach from both sides: the enemy at 400 is then 200 ahead and
// wakes, while the diamond at 500 is 300 ahead and stays off.
TEST_F(BattleManagerTest, OnlyWhatIsWithinReachAheadIsActive) {
    Kestrun::Enemy* near = MakeEnemy(1, 100.f);
    Kestrun::Enemy* far = MakeEnemy(1, 400.f);
    Kestrun::BattleItem* farDia = MakeDiamond(500.f);
    Step(2);
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_FALSE(farDia->gameObject()->activeSelf());
    player->transform()->SetPosition({0.f, 0.f, 200.f});
    Step();
    EXPECT_TRUE(far->gameObject()->activeSelf());
    EXPECT_FALSE(farDia->gameObject()->activeSelf());
}

// The speed is checked both ways, so an animator left at half speed after the slow motion ends
// would fail. The player has to hold the animator for it to be driven, and a frame must pass after
// each change.
TEST_F(BattleManagerTest, AnimationsFollowTheGameTimeScale) {
    auto* anim = player->gameObject()->AddComponent<engine::Animator>();
    player->animator = anim;
    Kestrun::TimeManager::Shared()->SlowMotion(1.f);
    Step();
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
    Kestrun::TimeManager::Shared()->EndSlowMotion();
    Step();
    EXPECT_FLOAT_EQ(anim->speed, 1.f);
}

// Find() and Shared() both answer null once the object is gone, but Shared() also logs an error.
// Destruction takes effect with the next frame, hence the Step before asking.
TEST_F(BattleManagerTest, TheInstanceIsForgottenWhenItsObjectGoes) {
    EXPECT_EQ(BattleManager::Shared(), bm);
    engine::Destroy(bm->gameObject());
    Step();
    EXPECT_EQ(BattleManager::Find(), nullptr);
    EXPECT_EQ(BattleManager::Shared(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "BattleManager instance does not exist"));
}

// A game scene built by code: what the scene document holds, in small.
class RestartTest : public StageTest {};

TEST_F(RestartTest, RestartLoadsTheGameSceneAgainThroughTheEmptySceneAndKeepsThePools) {
    engine::SceneManager::RegisterScene("EmptyScene", [](engine::Scene&) {});
    // Each load builds a new stage and points the fixture's bm at the new manager, which is why
    // the test keeps the first one apart.
    engine::SceneManager::RegisterScene("GameScene", [this](engine::Scene&) { BuildStage(); });
    engine::SceneManager::LoadSceneNow("GameScene");
    Step();
    BattleManager* first = bm;
    // Becomes empty when the manager is destroyed, whereas the plain pointer would dangle and
    // could not be tested.
    engine::Ref<BattleManager> firstRef(first);
    auto& pools = Kestrun::ObjectPoolingManager::Instance();
    engine::GameObject* fx = first->TakeEffect("FX_Lvup_Small");
    ASSERT_NE(fx, nullptr);
    // Hanging the copy in the old scene is the hard case: unless the restart takes it back first,
    // it is destroyed with its parent and the pool ends one short of 30.
    fx->transform()->SetParent(first->effectLayer.Get(), false);
    first->RestartBattle(false);
    Step(6);
    EXPECT_FALSE(firstRef);  // the old scene is gone with its manager
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(BattleManager::Shared(), bm);
    EXPECT_EQ(bm->phase, E_GamePhase::LOBBY);
    ASSERT_TRUE(pools.CheckPoolExists("FX_Lvup_Small"));
    EXPECT_EQ(pools.GetPool("FX_Lvup_Small")->Count(), 30u);  // the old copies, none lost, none added
    EXPECT_NE(bm->TakeEffect("FX_Lvup_Small"), nullptr);
}

}  // namespace
}  // namespace stage_test
