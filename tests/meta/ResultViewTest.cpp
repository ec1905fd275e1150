// The result view from its shipped template: the count-up, the reward panel's
// timing, the arrow sweep and the multiplier under it, the video offer's yes
// and no paths through the desktop ad service, the payment into the profile
// and the save, the coins flying into the counter, and the hand-over to the
// next stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/profile/PlayerDataManager.h"
#include "meta/MetaUiTestSupport.h"
#include "meta/lobby/CoinHud.h"
#include "meta/lobby/ResultView.h"
#include "meta/lobby/ResultViewGauge.h"

namespace {

using Kestrun::Lobby::UI::CoinHud;
using Kestrun::Lobby::UI::ResultView;
using Kestrun::Lobby::UI::ResultViewRequest;
using Quillnest::Ads::AdServiceMode;
using Quillnest::Core::User;
using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;
namespace Gauge = Kestrun::Lobby::UI::ResultViewGauge;

// The two bonuses differ so that swapped rows or a missing part change the result. Together they
// make 450, so the plain payment ends on 1450 and the fivefold one on 1000 + 450 x 5 = 3250.
constexpr int32_t kBonus = 250;
constexpr int32_t kBoss = 200;
constexpr int32_t kStartCoins = 1000;

// The multiplier caption: "x" and the number.
std::string Times(int32_t multiplier) {
    std::string caption = "x";
    caption += std::to_string(multiplier);
    return caption;
}

// Each test works on a live view and counter with a known balance. Opening the view does not
// advance time, so a test has to step before it reads what the frame draws.
class ResultViewTest : public meta_test::MetaUiTest {
  protected:
    void SetUp() override {
        MetaUiTest::SetUp();
        // The balance is set and saved before the counter is made, so the counter starts from 1000
        // and the file agrees with memory. The later checks after an unload compare against this
        // starting point.
        User::SetCoin(kStartCoins);
        User::Save();
        hud_ = FromTemplate<CoinHud>("UI/CoinHud");
        view_ = FromTemplate<ResultView>("UI/ResultView");
        ASSERT_NE(hud_, nullptr);
        ASSERT_NE(view_, nullptr);
        view_->Init(hud_);
        Step(2);  // the counter's start takes two frames
    }

    // The callback counts its calls instead of setting a flag, so a second hand-over to the next
    // stage shows up as 2. It captures the fixture, which has to outlive the request.
    void Open(int32_t bonus = kBonus, int32_t boss = kBoss, bool bossDefeated = true) {
        ResultViewRequest request;
        request.bonusDiaCount = bonus;
        request.bonusKillBoss = boss;
        request.isBossDefeated = bossDefeated;
        request.onNextStage = [this] { ++nextCalls_; };
        view_->ShowResultView(std::move(request));
    }
    bool Choosing() const { return view_->GO_RewardInfoGroup->activeInHierarchy(); }
    bool NextShown() const { return view_->BTN_NextStage->gameObject()->activeInHierarchy(); }
    // The anchored position is in the gauge's own units, 0 to 400, which is the range ZoneAt
    // expects. A world position would depend on the screen size.
    float ArrowX() const {
        return view_->IMG_GaugePoint->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    }
    // Gives the index of the single active chest picture, -1 when none is active and -2 when
    // several are. Neither negative value is a picture index, so both fail a comparison with
    // ChestPictureOf.
    int ShownChest() const {
        int shown = -1;
        for (size_t i = 0; i < view_->LIST_IMG_Chest.size(); ++i)
            if (view_->LIST_IMG_Chest[i]->gameObject()->activeSelf()) {
                if (shown != -1) return -2;  // more than one
                shown = static_cast<int>(i);
            }
        return shown;
    }
    // Six seconds leave room for the longer timeline, where the panel comes after 4.5 seconds. A
    // fatal assertion ends only this helper and not the calling test, which still runs its next
    // line.
    void OpenToChoice(int32_t bonus = kBonus, int32_t boss = kBoss, bool bossDefeated = true) {
        Open(bonus, boss, bossDefeated);
        ASSERT_GE(StepUntil([this] { return Choosing(); }, 6), 0);
    }
    // Steps the sweep until the arrow is over `zone` on its way right.
    void StepToZone(int zone) {
        // The condition is checked before the first step, so an arrow already over the zone does
        // not move. The helper does not look at the direction itself; a call soon after the panel
        // opens meets the arrow on its first pass from the left.
        ASSERT_GE(StepUntil([&] { return Gauge::ZoneAt(ArrowX()) == zone; }, 3), 0);
    }

    // Plain pointers to objects that live in the engine. The base class's TearDown resets the
    // engine, so they must not be used after that.
    CoinHud* hud_ = nullptr;
    ResultView* view_ = nullptr;
    int nextCalls_ = 0;
};

TEST_F(ResultViewTest, CountsUpTheBonusThenTheBossBonusWithLocalisedCaptions) {
    Open();
    Step();
    EXPECT_EQ(Shown("BonusCaption"), ExtensionMethod::Locale(LocaleKey::RESULT_BONUS_CAPTION));
    EXPECT_EQ(Shown("BossCaption"), ExtensionMethod::Locale(LocaleKey::RESULT_BOSS_CAPTION));
    EXPECT_NE(Shown("BonusCaption"),
              std::string(LocaleKey::RESULT_BONUS_CAPTION));  // a real row, not the key
    EXPECT_EQ(Shown("Title"), ExtensionMethod::Locale(LocaleKey::RESULT_COMPLETE));
    EXPECT_EQ(Shown("BossValue"), "0");
    EXPECT_FALSE(Drawn("Gauge"));

    // Half a second into a one-second count the value has to lie strictly between 0 and 250. An
    // exact number would tie the test to the frame on which the count began.
    StepSeconds(0.5);
    const int half = std::stoi(Shown("BonusValue").value_or("-1"));
    EXPECT_GT(half, 0);
    EXPECT_LT(half, kBonus);
    StepSeconds(0.3);
    EXPECT_GT(std::stoi(Shown("BonusValue").value_or("-1")), half);  // rising
    // About 1.1 seconds have passed, so the bonus has reached its end value while the boss row has
    // not begun.
    StepSeconds(0.3);
    EXPECT_EQ(Shown("BonusValue"), std::to_string(kBonus));
    EXPECT_EQ(Shown("BossValue"), "0");  // the boss count waits a second
    // This brings the time to about 2.6 seconds. The boss count runs from about second 2 to second
    // 3, so it is caught part way; the next 0.6 seconds carry it past its end.
    StepSeconds(1.5);
    const int boss = std::stoi(Shown("BossValue").value_or("-1"));
    EXPECT_GT(boss, 0);
    EXPECT_LT(boss, kBoss);
    StepSeconds(0.6);
    EXPECT_EQ(Shown("BossValue"), std::to_string(kBoss));
    EXPECT_EQ(Shown("BonusValue"), std::to_string(kBonus));

    ASSERT_GE(StepUntil([this] { return Choosing(); }, 2), 0);
    Step();
    EXPECT_FALSE(Shown("BonusValue"));  // the counting panel gives way
    EXPECT_TRUE(Drawn("Gauge"));
    EXPECT_TRUE(Drawn("Dim"));
    EXPECT_EQ(Shown("EarnedMsg"), ExtensionMethod::Locale(LocaleKey::RESULT_EARNEDMSG));
    EXPECT_EQ(Shown("EarnedAmount"), std::to_string(kBonus + kBoss));
    EXPECT_EQ(view_->totalIncreaseCoin(), kBonus + kBoss);
}

// Without a boss the panel comes 1.5 seconds after the one-second bonus count, at 2.5. A defeated
// boss adds a one-second wait and a one-second count, which gives 4.5.
struct TimelineCase {
    const char* name;
    bool bossDefeated;
    double panelAt;  // seconds after opening
};

class ResultTimelineTest : public ResultViewTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(ResultTimelineTest, RewardPanelThenTheNextStageButtonTwoSecondsLater) {
    Open(kBonus, kBoss, GetParam().bossDefeated);
    // StepUntil returns the number of frames stepped, so 150 frames are 2.5 seconds. A time-out
    // returns -1, which lands far from the expected time and fails the check as well. The
    // tolerance of 0.05 seconds is three frames.
    const int panel = StepUntil([this] { return Choosing(); }, 8);
    EXPECT_NEAR(panel / 60.0, GetParam().panelAt, 0.05);
    EXPECT_FALSE(NextShown());
    // The request carries the boss bonus in both cases; only the defeated flag decides whether it
    // joins the total, 450 against 250.
    EXPECT_EQ(view_->totalIncreaseCoin(), GetParam().bossDefeated ? kBonus + kBoss : kBonus);
    const int next = StepUntil([this] { return NextShown(); }, 3);
    EXPECT_NEAR(next / 60.0, 2.0, 0.05);
    Step();
    EXPECT_EQ(Shown("Caption"), ExtensionMethod::Locale(LocaleKey::RESULT_NOTHANKS));
}

INSTANTIATE_TEST_SUITE_P(Runs, ResultTimelineTest,
                         ::testing::Values(TimelineCase{"WithoutBoss", false, 2.5},
                                           TimelineCase{"WithBoss", true, 4.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count-up asks for a light pulse every frame; the view spaces them a
// tenth of a second apart, closer than the haptics helper's own spacing.
TEST_F(ResultViewTest, CountUpHapticsComeAtMostEveryTenthOfASecond) {
    // Without the boss there is a single count of one second, so 1.2 seconds hold all its pulses
    // and nothing of a second count.
    Open(kBonus, kBoss, false);
    StepSeconds(1.2);
    const auto& records = engine::HapticsSystem::Current()->recording()->records();
    double last = -1.0;
    int light = 0;
    for (const auto& r : records) {
        if (r.pattern != engine::HapticPattern::LightImpact) continue;
        if (last >= 0.0) {
            // The millisecond of slack absorbs rounding in the summed frame times.
            EXPECT_GE(r.time - last, 0.1 - 1e-3);
        }
        last = r.time;
        ++light;
    }
    // One second at a tenth apart gives about ten pulses; whether the first and last moments both
    // pulse moves that between 9 and 11. The lower bound also fails a run with no pulses, which
    // the spacing check alone would pass.
    EXPECT_GE(light, 9);
    EXPECT_LE(light, 11);
}

TEST_F(ResultViewTest, TheMultiplierFollowsTheZoneUnderTheSweepingArrow) {
    OpenToChoice();
    EXPECT_EQ(view_->multiValue(), 2);
    EXPECT_TRUE(view_->isArrowSweeping());
    float highest = 0.f;
    bool cameBack = false;
    // At 60 frames a second this is 2.5 seconds, enough to reach the right end and turn back.
    // Arrow, multiplier, chest and both texts are read after the same step, so a value lagging one
    // frame behind the arrow fails at a zone border.
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        const float x = ArrowX();
        ASSERT_GE(x, 0.f);
        ASSERT_LE(x, 400.f);
        // A drop of more than one unit below the furthest point counts as turning back, so
        // rounding near the end does not.
        if (x < highest - 1.f) cameBack = true;
        highest = std::max(highest, x);
        const int zone = Gauge::ZoneAt(x);
        ASSERT_EQ(view_->multiValue(), Gauge::MultiplierOf(zone)) << "x " << x;
        ASSERT_EQ(ShownChest(), Gauge::ChestPictureOf(zone)) << "x " << x;
        ASSERT_EQ(view_->TMP_RewardAdd->text, Times(view_->multiValue()));
        // The amount is the whole total times the multiplier: 450 gives 900, 1350 or 2250.
        ASSERT_EQ(view_->TMP_RewardAddGemValue->text, std::to_string((kBonus + kBoss) * view_->multiValue()));
    }
    EXPECT_GE(highest, 395.f);  // reaches the right end
    EXPECT_TRUE(cameBack);      // and sweeps back
    Step();
    EXPECT_EQ(Shown("Multiplier"), Times(view_->multiValue()));
}

TEST_F(ResultViewTest, AWatchedVideoPaysTheZoneMultiplierSavesAndMovesOn) {
    OpenToChoice();
    StepToZone(2);
    // Two frames past the border the arrow is still in the middle zone, so the press does not fall
    // on its edge.
    Step(2);
    ASSERT_EQ(view_->multiValue(), 5);
    const float frozenAt = ArrowX();
    ASSERT_TRUE(view_->BTN_Ads->Click());
    EXPECT_TRUE(view_->lockedButtons());
    EXPECT_FALSE(view_->isArrowSweeping());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ArrowX(), frozenAt);
    // Twelve seconds leave time for the video to run. The wait ends on the first change of the
    // balance, so the exact check after it also catches a payment made in parts or with another
    // multiplier.
    const int paid = StepUntil([] { return User::Coin() != kStartCoins; }, 12);
    ASSERT_GE(paid, 0);
    EXPECT_EQ(User::Coin(), kStartCoins + (kBonus + kBoss) * 5);
    EXPECT_EQ(view_->multiValue(), 5);  // stayed where the arrow stopped

    // On disk, not just in memory.
    User::Unload();
    EXPECT_EQ(User::Coin(), kStartCoins + (kBonus + kBoss) * 5);

    // The hand-over comes about 1.5 seconds after the payment: not yet at 1.4, done at 1.6. The
    // three seconds after that show that it is not repeated.
    StepSeconds(1.4);
    EXPECT_EQ(nextCalls_, 0);
    StepSeconds(0.2);
    EXPECT_EQ(nextCalls_, 1);
    StepSeconds(3);
    EXPECT_EQ(nextCalls_, 1);
}

class ResultVideoRefusedTest : public ResultViewTest, public ::testing::WithParamInterface<AdServiceMode> {};

TEST_P(ResultVideoRefusedTest, ARefusedVideoToastsRestartsTheArrowAndPaysNothing) {
    // SetUp chose the mode that fills, so the refusing mode has to replace it before the button
    // asks for a video. UseAdMode resets the ad manager and starts it again under the new mode.
    UseAdMode(GetParam());
    OpenToChoice();
    StepToZone(2);
    ASSERT_TRUE(view_->BTN_Ads->Click());
    ASSERT_TRUE(view_->lockedButtons());
    // The unlocked buttons mark the end of the refusal, whichever of the three modes caused it.
    // The arrow is read right on that frame, before the new sweep carries it away from the left
    // end.
    ASSERT_GE(StepUntil([this] { return !view_->lockedButtons(); }, 12), 0);
    EXPECT_EQ(User::Coin(), kStartCoins);
    EXPECT_TRUE(view_->isArrowSweeping());
    EXPECT_EQ(view_->multiValue(), 2);  // back at the left end
    EXPECT_LT(ArrowX(), 20.f);
    Step();
    EXPECT_EQ(Shown("Message"), ExtensionMethod::Locale(LocaleKey::TOAST_FAIELD_LOAD_ADS));
    EXPECT_EQ(nextCalls_, 0);

    // The choice is open again: the plain reward still pays.
    ASSERT_GE(StepUntil([this] { return NextShown(); }, 3), 0);
    ASSERT_TRUE(view_->BTN_NextStage->Click());
    // Ends on 1450: the refused video neither paid nor used up the one payment, and its multiplier
    // is not applied.
    EXPECT_EQ(User::Coin(), kStartCoins + kBonus + kBoss);
}

INSTANTIATE_TEST_SUITE_P(Modes, ResultVideoRefusedTest,
                         ::testing::Values(AdServiceMode::nofill, AdServiceMode::skip, AdServiceMode::fail),
                         [](const auto& info) {
                             return std::string(Quillnest::Ads::AdServiceModeName(info.param));
                         });

TEST_F(ResultViewTest, NextStagePaysThePlainBonusOnceFromItsButton) {
    OpenToChoice();
    ASSERT_GE(StepUntil([this] { return NextShown(); }, 3), 0);
    // No frame is stepped between the three clicks, so the lock has to be set inside the first
    // click. Their results are not asserted; what counts is that the balance grows by 450 once.
    view_->BTN_NextStage->Click();
    view_->BTN_NextStage->Click();  // pressed twice in one frame
    view_->BTN_Ads->Click();        // and the video while paying
    EXPECT_EQ(User::Coin(), kStartCoins + kBonus + kBoss);
    EXPECT_FALSE(view_->isArrowSweeping());
    // The coins burst from the pressed button.
    const glm::vec3 button = view_->BTN_NextStage->transform()->position();
    const glm::vec3 centre = hud_->m_SpreadCoinCenter->transform()->position();
    EXPECT_NEAR(centre.x, button.x, 0.5f);
    EXPECT_NEAR(centre.y, button.y, 0.5f);
    // Only x and y follow the button. The local depth stays 0, so a difference in depth between
    // the two objects is not carried over.
    EXPECT_FLOAT_EQ(hud_->m_SpreadCoinCenter->transform()->localPosition().z, 0.f);

    StepSeconds(1.4);
    EXPECT_EQ(nextCalls_, 0);
    StepSeconds(0.2);
    EXPECT_EQ(nextCalls_, 1);
    StepSeconds(5);
    EXPECT_EQ(User::Coin(), kStartCoins + kBonus + kBoss);
    EXPECT_EQ(nextCalls_, 1);
    User::Unload();
    EXPECT_EQ(User::Coin(), kStartCoins + kBonus + kBoss);
}

TEST_F(ResultViewTest, PaidCoinsFlyIntoTheCounterWhichEndsOnTheNewBalance) {
    OpenToChoice();
    ASSERT_GE(StepUntil([this] { return NextShown(); }, 3), 0);
    EXPECT_EQ(Shown("Coin"), std::to_string(kStartCoins));
    view_->BTN_NextStage->Click();
    Step(3);
    // Three frames after the press the whole burst of 35 sprites is out. When the show ends none
    // may remain active, and the label must stand on 1450.
    EXPECT_EQ(hud_->ActiveSprites(), 35);
    EXPECT_TRUE(hud_->IsShowRunning());
    ASSERT_GE(StepUntil([this] { return !hud_->IsShowRunning(); }, 4), 0);
    EXPECT_EQ(hud_->ActiveSprites(), 0);
    Step();
    EXPECT_EQ(Shown("Coin"), std::to_string(kStartCoins + kBonus + kBoss));
}

TEST_F(ResultViewTest, AZeroBonusShowsZeroPaysNothingAndStillMovesOn) {
    Open(0, 0, true);
    // The rows are checked on each counting frame, so a brief wrong number is caught too. The loop
    // leaves once the choice is open, because the counting panel is no longer the one on show.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        if (Choosing()) break;
        ASSERT_EQ(view_->CLS_IncreaseCoin.TMP_BonusValue->text, "0");
        ASSERT_EQ(view_->CLS_IncreaseCoin.TMP_BossValue->text, "0");
    }
    ASSERT_GE(StepUntil([this] { return NextShown(); }, 6), 0);
    EXPECT_EQ(view_->TMP_RewardAddGemValue->text, "0");
    view_->BTN_NextStage->Click();
    StepSeconds(1.6);
    EXPECT_EQ(User::Coin(), kStartCoins);
    EXPECT_EQ(nextCalls_, 1);
}

TEST_F(ResultViewTest, AHugeBonusTimesTheMultiplierStaysWithinTheBalanceLimit) {
    // The total is already at the limit, so five times it must be cut back to DIA_MAX. The boss is
    // left out to keep the total at exactly that value.
    OpenToChoice(Kestrun::PlayerDataManager::DIA_MAX, 0, false);
    StepToZone(2);
    EXPECT_EQ(view_->TMP_RewardAddGemValue->text, std::to_string(Kestrun::PlayerDataManager::DIA_MAX));
}

TEST_F(ResultViewTest, HidingTheViewStopsTheSweepAndShowingAgainStartsOver) {
    OpenToChoice();
    view_->CloseResultView();
    EXPECT_FALSE(view_->isArrowSweeping());
    EXPECT_FALSE(Drawn("Gauge"));
    // The second opening has no boss, so its total must be 250. A total kept from the first
    // opening would show as 450 or more.
    Open(kBonus, kBoss, false);
    Step();
    EXPECT_FALSE(Choosing());
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(view_->lockedButtons());
    EXPECT_TRUE(Shown("BonusValue"));
    EXPECT_EQ(view_->totalIncreaseCoin(), kBonus);
}

TEST_F(ResultViewTest, OpeningTurnsTheCounterToAnimatedRefresh) {
    // The opposite setting is put in first, so the change made by opening is visible. No frame is
    // stepped: opening itself has to switch it.
    hud_->UseImmediatelyRefresh(true);
    Open();
    EXPECT_FALSE(hud_->UseImmediatelyRefresh());
}

}  // namespace

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class ResultLayoutTest : public ResultViewTest, public ::testing::WithParamInterface<ScreenCase> {};

// Everything the result screen and the counter draw stays on screen, from a
// tall phone to a wide desktop window.
TEST_P(ResultLayoutTest, EveryElementFitsOnTheScreen) {
    // The size changes after SetUp has made the views, so the layout has to follow on live
    // objects.
    input().SetScreenSize(GetParam().width, GetParam().height);
    OpenToChoice();
    // Waiting for the last button puts the gauge, both buttons and the counter into the frame that
    // is measured.
    ASSERT_GE(StepUntil([this] { return NextShown(); }, 3), 0);
    Step();
    const engine::UiFrame frame = engine::UiFrame::Collect();
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    int checked = 0;
    for (const engine::UiDraw& d : frame.draws) {
        if (!frame.IsVisible(d)) continue;
        ++checked;
        // Half a pixel of slack on each side allows for rounding in the scaled layout.
        EXPECT_GE(d.screen.x, -0.5f) << d.object;
        EXPECT_GE(d.screen.y, -0.5f) << d.object;
        EXPECT_LE(d.screen.x + d.screen.width, w + 0.5f) << d.object;
        EXPECT_LE(d.screen.y + d.screen.height, h + 0.5f) << d.object;
    }
    // Guards the loop above, which would pass on a frame that draws nothing.
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultLayoutTest,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960},
                                           ScreenCase{"TallPhone1080x2340", 1080, 2340},
                                           ScreenCase{"Desktop1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
