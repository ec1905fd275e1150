// The shipped lobby canvas in the game scene, driven by presses on its
// buttons: the start area, the upgrades for coins and by video in each
// scripted ad mode, the colour wheel, the shop entries and the result screen.
#include <gtest/gtest.h>

#include <string>

#include "app/ads/AdsHelper.h"
#include "app/ads/DesktopAdSettings.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "meta/MetaUiTestSupport.h"
#include "meta/lobby/BottomView.h"
#include "meta/lobby/LobbyUIMain.h"
#include "meta/lobby/MiddleView.h"
#include "meta/lobby/ResultView.h"
#include "meta/shop/ShopHelper.h"
#include "meta/shop/ShopOpenParam.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::Common::UserData;
using Kestrun::Lobby::UI::BottomView;
using Kestrun::Lobby::UI::LobbyUIMain;
using Kestrun::Lobby::UI::MiddleView;
using Quillnest::Ads::AdServiceMode;
using Quillnest::Core::User;
using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;

// Buttons are addressed by their full path from the canvas root. The same string serves the press
// and the Active check, so a renamed object in the scene has to be renamed here too.
constexpr const char* kStartLevel = "LobbyCanvas/BottomView/StartLevel";
constexpr const char* kOfflineReward = "LobbyCanvas/BottomView/OfflineReward";

// Each test writes a profile, loads the game scene through OpenLobby, presses buttons by path and
// then compares the saved profile with what the screen shows. OpenLobby has to come first, since
// it fills the four pointers the tests work with.
class LobbyUIMainTest : public meta_test::MetaUiTest {
  protected:
    // The base fixture is set up first. The shop helper is reached through static calls, so it is
    // reset before and after a test to keep an opened shop from carrying over into the next one.
    void SetUp() override {
        MetaUiTest::SetUp();
        Kestrun::Shop::ShopHelper::Reset();
        // Both scenes the tests move to by name, GameScene in OpenLobby and Shop in the shop entry
        // tests, have to be in this list.
        engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene", "Shop"});
    }
    void TearDown() override {
        // The pools are released before the base fixture is taken down, the reverse of the order
        // in which things came up.
        Kestrun::ObjectPoolingManager::ReleasePool();
        Kestrun::Shop::ShopHelper::Reset();
        MetaUiTest::TearDown();
    }

    // Opens the game scene on `stage` with `coins`, the start level at `level`.
    void OpenLobby(int32_t stage, int32_t coins, int32_t level = 1, int32_t adStage = 0) {
        // The profile is written before the scene loads, because the lobby's first texts and the
        // player's level are built from it. A value set after the load reaches the code but not
        // the buttons already drawn, which one test below relies on.
        User::SetStage(stage);
        User::SetCoin(coins);
        UserData::SetUpgradeStartLevel(level);
        UserData::SetUpgradeStartLevelAdStage(adStage);
        User::Save();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(3);
        bm_ = BattleManager::Shared();
        ASSERT_NE(bm_, nullptr);
        // The cast gives null when the manager holds another kind of UI, so the check after it
        // covers both a missing and a wrong object.
        lobby_ = dynamic_cast<LobbyUIMain*>(bm_->_uiMain.Get());
        ASSERT_NE(lobby_, nullptr);
        bottom_ = lobby_->_bottomView.Get();
        middle_ = lobby_->_middleView.Get();
        ASSERT_NE(bottom_, nullptr);
        ASSERT_NE(middle_, nullptr);
    }
    static bool Active(const char* path) {
        // A path that finds nothing counts as inactive, so false means hidden or absent.
        engine::GameObject* go = engine::ui::FindByPath(path);
        return go && go->activeInHierarchy();
    }

    // The colour piece drawn highest on the screen.
    static std::string TopPiece() {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        std::string top;
        // The start value lies below any screen position, so the first piece found replaces it.
        // Larger y is higher up, equal heights keep the piece drawn first, and a frame without
        // pieces gives an empty string.
        float best = -1e30f;
        for (const engine::UiDraw& d : frame.draws)
            if (d.object.rfind("Piece_", 0) == 0 && d.screen.y > best) {
                best = d.screen.y;
                top = d.object;
            }
        return top;
    }

    // Borrowed from the loaded scene and not owned. They hold while that scene lives, so a test
    // that leaves it must not follow them afterwards.
    BattleManager* bm_ = nullptr;
    LobbyUIMain* lobby_ = nullptr;
    BottomView* bottom_ = nullptr;
    MiddleView* middle_ = nullptr;
};

TEST_F(LobbyUIMainTest, ShowsTheLocalisedTextsThroughTheUiFrame) {
    OpenLobby(3, 500, 2);
    EXPECT_EQ(Shown("Stage"), ExtensionMethod::Locale(LocaleKey::INGAME_STAGE_NUM, 3));
    EXPECT_EQ(Shown("Message"), ExtensionMethod::Locale(LocaleKey::LOBBY_TUTORIAL));
    // Guards the comparison above: if the lookup merely handed back its key, both sides there
    // would still be equal.
    EXPECT_NE(Shown("Message"), std::string(LocaleKey::LOBBY_TUTORIAL));
    EXPECT_EQ(Shown("StartLevelValue"), "等级.2");  // the start level row
    EXPECT_TRUE(Shown("StartLevelCost").has_value());
    EXPECT_TRUE(Drawn("Piece_0"));
    EXPECT_EQ(bm_->player->level, 2);  // the run starts at the bought level
}

// The 5000 coins rule out a lack of money as the reason for the hidden buttons. Stage 1 is below
// the opening, while the test above sees the start level row on stage 3.
TEST_F(LobbyUIMainTest, BelowTheOpeningStageTheUpgradesAreHiddenButTheStartLevelHolds) {
    OpenLobby(1, 5000, 4);
    EXPECT_FALSE(Active(kStartLevel));
    EXPECT_FALSE(Active(kOfflineReward));
    EXPECT_EQ(bm_->player->level, 4);
}

TEST_F(LobbyUIMainTest, TheStartAreaStartsTheRunOnceHoweverOftenPressed) {
    OpenLobby(1, 0);
    ASSERT_EQ(bm_->phase, Kestrun::E_GamePhase::LOBBY);
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));
    // The lock is checked before any frame is stepped, so it has to be set by the press itself and
    // not by a later update.
    EXPECT_TRUE(lobby_->lockedButtons());
    EXPECT_FALSE(engine::ui::PressButton("LobbyCanvas/Lobby/StartArea"));  // the lobby hid itself
    Step(5);
    EXPECT_NE(bm_->phase, Kestrun::E_GamePhase::LOBBY);
    EXPECT_FALSE(lobby_->VisibleLobbyUI());
}

// One row of the coin test: the profile to open with, the price text expected before the press,
// and whether the press should buy.
struct CoinCase {
    const char* name;
    int32_t coins;
    int32_t level;
    int32_t adStage;  // the stage of the last start-level video
    bool bought;
    const char* costShown;
};

class LobbyCoinUpgradeTest : public LobbyUIMainTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(LobbyCoinUpgradeTest, PressBuysOnlyWhatTheCoinsAndTableAllow) {
    const CoinCase& c = GetParam();
    OpenLobby(5, c.coins, c.level, c.adStage);
    EXPECT_EQ(Shown("StartLevelCost"), c.costShown);
    // Pulses is a running count, so the refusal is measured as a difference of one from here.
    const size_t failuresBefore = Pulses(engine::HapticPattern::Failure);
    ASSERT_TRUE(engine::ui::PressButton(kStartLevel));
    Step();
    // With 1000 coins at level 1 the price is 100, so the press leads to level 2 and the player in
    // the open lobby rises with it. A refusal must leave level and coins alone and give one
    // failure pulse.
    if (c.bought) {
        EXPECT_EQ(UserData::UpgradeStartLevel(), c.level + 1);
        EXPECT_EQ(bm_->player->level, c.level + 1);
        EXPECT_LT(User::Coin(), c.coins);
        EXPECT_EQ(Shown("StartLevelValue"), "等级." + std::to_string(c.level + 1));
    } else {
        EXPECT_EQ(UserData::UpgradeStartLevel(), c.level);
        EXPECT_EQ(User::Coin(), c.coins);
        EXPECT_EQ(Pulses(engine::HapticPattern::Failure), failuresBefore + 1);
    }
    // No row ends with a video on offer: the buyer can still pay the next price, the poor one has
    // used the video of stage 5, and past the table there is nothing left to sell.
    EXPECT_FALSE(bottom_->startLevelAdOn());
}

// The middle row has its last video on stage 5, the stage the test opens, which is what closes the
// way round the missing coins. Level 999 lies past the price table, so even a million coins buy
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, LobbyCoinUpgradeTest,
                         testing::Values(CoinCase{"EnoughCoins", 1000, 1, 0, true, "100"},
                                         CoinCase{"NotEnoughAndVideoUsedThisStage", 50, 1, 5, false, "100"},
                                         CoinCase{"PastTheLastTableRow", 1000000, 999, 0, false, "MAX"}),
                         [](const testing::TestParamInfo<CoinCase>& info) {
                             // The name becomes part of the test's name, where gtest accepts
                             // letters, digits and underscores but no spaces.
                             return std::string(info.param.name);
                         });

TEST_F(LobbyUIMainTest, CoinsSpentElsewhereAfterTheRefreshAreCheckedAtThePress) {
    OpenLobby(5, 100);
    // The button was drawn with exactly the price of 100 in hand. One coin less makes the purchase
    // fail if the press reads the current coins, and succeed if it trusts the drawn state.
    User::SetCoin(99);  // e.g. spent since the buttons were drawn
    ASSERT_TRUE(engine::ui::PressButton(kStartLevel));
    EXPECT_EQ(UserData::UpgradeStartLevel(), 1);
    EXPECT_EQ(User::Coin(), 99);
    EXPECT_TRUE(bottom_->startLevelAdOn());  // the refresh now offers the video
}

TEST_F(LobbyUIMainTest, TwoPressesInOneFrameBuyOnlyWhatTheCoinsCover) {
    OpenLobby(5, 150);  // level 1 costs 100, level 2 costs 160
    // No frame passes between the two presses. The first takes 100 of the 150 coins, and the 50
    // left fall short of 160, so the second must not raise the level again, whether or not it is
    // accepted.
    ASSERT_TRUE(engine::ui::PressButton(kStartLevel));
    (void)engine::ui::PressButton(kStartLevel);
    EXPECT_EQ(UserData::UpgradeStartLevel(), 2);
    EXPECT_EQ(User::Coin(), 50);
}

TEST_F(LobbyUIMainTest, TheOfflineRewardStaysClosedWithItsToast) {
    // So many coins are given that the price cannot be what stops the press; level and coins must
    // stay as they were.
    OpenLobby(5, 100000);
    const size_t failuresBefore = Pulses(engine::HapticPattern::Failure);
    ASSERT_TRUE(engine::ui::PressButton(kOfflineReward));
    EXPECT_EQ(UserData::UpgradeOfflineReward(), 1);
    EXPECT_EQ(User::Coin(), 100000);
    EXPECT_EQ(Pulses(engine::HapticPattern::Failure), failuresBefore + 1);
}

struct VideoCase {
    AdServiceMode mode;
    bool rewarded;
};

class LobbyVideoUpgradeTest : public LobbyUIMainTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(LobbyVideoUpgradeTest, TheVideoUpgradeIsOfferedOncePerStageAndSpentOnlyWhenWatched) {
    // The ad mode is set before the scene opens, so the lobby comes up with it already in force.
    UseAdMode(GetParam().mode);
    OpenLobby(7, 0);
    // With no coins and the last video on stage 0, not 7, the button turns to the video offer. Its
    // price and video parts are swapped, never shown together.
    ASSERT_TRUE(bottom_->startLevelAdOn());
    EXPECT_TRUE(Active("LobbyCanvas/BottomView/StartLevel/AdAlign"));
    EXPECT_FALSE(Active("LobbyCanvas/BottomView/StartLevel/PriceAlign"));
    ASSERT_TRUE(engine::ui::PressButton(kStartLevel));
    (void)engine::ui::PressButton(kStartLevel);  // a second press while the video runs buys nothing more
    // A result of zero or more means the condition was met in time, a negative one that the wait
    // ran out. The frames stepped afterwards let the lobby act on the answer.
    const bool answered =
        StepUntil([] { return QuillnestAssets::Common::AdsHelper::OutstandingRewarded() == 0; }, 20) >= 0;
    ASSERT_TRUE(answered);
    Step(2);
    if (GetParam().rewarded) {
        EXPECT_EQ(UserData::UpgradeStartLevel(), 2);
        // Storing the stage is what closes the offer until another stage. An unrewarded video must
        // leave this at 0, or the player would lose the offer for nothing.
        EXPECT_EQ(UserData::UpgradeStartLevelAdStage(), 7);
        EXPECT_FALSE(bottom_->startLevelAdOn());  // not again on this stage
        EXPECT_EQ(Shown("StartLevelValue"), "等级.2");
    } else {
        EXPECT_EQ(UserData::UpgradeStartLevel(), 1);
        EXPECT_EQ(UserData::UpgradeStartLevelAdStage(), 0);
        EXPECT_TRUE(bottom_->startLevelAdOn());  // the offer stands
    }
    EXPECT_EQ(User::Coin(), 0);
}

// Of the four modes only fill ends in a reward; the other three must all leave the profile
// unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, LobbyVideoUpgradeTest,
                         testing::Values(VideoCase{AdServiceMode::fill, true},
                                         VideoCase{AdServiceMode::nofill, false},
                                         VideoCase{AdServiceMode::fail, false},
                                         VideoCase{AdServiceMode::skip, false}),
                         [](const testing::TestParamInfo<VideoCase>& info) {
                             return std::string(Quillnest::Ads::AdServiceModeName(info.param.mode));
                         });

TEST_F(LobbyUIMainTest, TheNextStageOffersTheVideoAgain) {
    // The last video was on stage 7 and the lobby opens on 8, so the stages differ and the offer
    // is back.
    OpenLobby(8, 0, 1, 7);
    EXPECT_TRUE(bottom_->startLevelAdOn());
}

TEST_F(LobbyUIMainTest, AWatchedColourVideoSpinsTheWheelToAnotherColour) {
    UserData::SetSkinColorId(1);
    OpenLobby(1, 0);
    // Colour ids and wheel positions are counted differently: id 1 sits at index 0.
    ASSERT_EQ(middle_->currentColorIndex(), 0);
    EXPECT_EQ(TopPiece(), "Piece_0");
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/MiddleView/Column/ChangeColor"));
    EXPECT_TRUE(lobby_->lockedButtons());
    // The start of the spin is awaited before its end. Waiting for a still wheel alone would
    // succeed at once, while the video is still running.
    ASSERT_GE(StepUntil([this] { return middle_->isSpinning(); }, 20), 0);
    ASSERT_GE(StepUntil([this] { return !middle_->isSpinning(); }, 3), 0);
    Step();
    EXPECT_NE(UserData::SkinColorId(), 1);
    EXPECT_NE(middle_->currentColorIndex(), 0);
    // Pieces lie 45 degrees apart, so index 2 stops at 90 degrees plus the extra turns.
    EXPECT_FLOAT_EQ(middle_->wheelAngle(),
                    middle_->currentColorIndex() * 45.f + MiddleView::EXTRA_TURNS_DEGREES);
    EXPECT_FALSE(lobby_->lockedButtons());
    // The wheel has turned the new colour's piece to the top.
    EXPECT_EQ(TopPiece(), "Piece_" + std::to_string(middle_->currentColorIndex()));
}

TEST_F(LobbyUIMainTest, ARefusedColourVideoKeepsTheColourAndUnlocks) {
    UseAdMode(AdServiceMode::nofill);
    UserData::SetSkinColorId(3);
    OpenLobby(1, 0);
    ASSERT_TRUE(engine::ui::PressButton("LobbyCanvas/MiddleView/Column/ChangeColor"));
    // The released lock is the sign that the refusal has come back; the colour is compared only
    // after that.
    ASSERT_GE(StepUntil([this] { return !lobby_->lockedButtons(); }, 20), 0);
    EXPECT_EQ(UserData::SkinColorId(), 3);
    EXPECT_FALSE(middle_->isSpinning());
}

// The button name serves twice, as the last part of the path to press and as the name of the test.
struct ShopCase {
    const char* button;
    Quillnest::Statics::EShopMainCategory category;
};

class LobbyShopEntryTest : public LobbyUIMainTest, public testing::WithParamInterface<ShopCase> {};

TEST_P(LobbyShopEntryTest, OpensTheShopOnItsCategory) {
    OpenLobby(1, 0);
    // Cleared first, so that a category left by an earlier test cannot pass for the one this
    // button sets.
    Kestrun::Shop::ShopOpenParam::MainCategoryEnum = Quillnest::Statics::EShopMainCategory::Unknown;
    ASSERT_TRUE(engine::ui::PressButton(std::string("LobbyCanvas/MiddleView/Column/") + GetParam().button));
    EXPECT_TRUE(Kestrun::Shop::ShopHelper::IsOpenedShop());
    ASSERT_GE(StepUntil(
                  [] {
                      // The scene pointer is tested before its name is read, since there may be no
                      // active scene at that moment.
                      return engine::SceneManager::GetActiveScene() &&
                             engine::SceneManager::GetActiveScene()->name() == "Shop";
                  },
                  5),
              0);
    EXPECT_EQ(Kestrun::Shop::ShopOpenParam::MainCategoryEnum, GetParam().category);
}

INSTANTIATE_TEST_SUITE_P(Entries, LobbyShopEntryTest,
                         testing::Values(ShopCase{"Skin", Quillnest::Statics::EShopMainCategory::Skin},
                                         ShopCase{"Weapon", Quillnest::Statics::EShopMainCategory::Weapon}),
                         [](const testing::TestParamInfo<ShopCase>& info) {
                             return std::string(info.param.button);
                         });

TEST_F(LobbyUIMainTest, TheResultScreenOpensAndItsNextStageLeadsOn) {
    OpenLobby(2, 0);
    lobby_->SetVisibleLobbyUI(false);
    // This reference turns false once the manager is destroyed, which the raw pointer could not
    // tell. It is taken before the click that may replace the scene.
    engine::Ref<BattleManager> bm(bm_);
    lobby_->ShowResultView(false);
    Kestrun::Lobby::UI::ResultView* view = lobby_->_resultView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    EXPECT_FALSE(lobby_->VisibleStageText());
    // The button appears some time after the screen opens, so it is awaited before it is clicked.
    ASSERT_GE(StepUntil([view] { return view->BTN_NextStage->gameObject()->activeInHierarchy(); }, 10), 0);
    ASSERT_TRUE(view->BTN_NextStage->Click());
    // Either the old manager is gone or it waits for the next stage; both count as moving on. The
    // test for a lost manager comes first, so its phase is not read after it is destroyed.
    const int moved =
        StepUntil([&bm] { return !bm || bm->phase == Kestrun::E_GamePhase::WAIT_FOR_NEXT_STAGE; }, 4);
    EXPECT_GE(moved, 0);
}

}  // namespace
