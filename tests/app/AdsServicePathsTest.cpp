// Every ad path end to end: the game-facing helper, the manager, the mediation
// adapter and the desktop ad service in each of its modes, stepped frame by
// frame. Each request gets exactly one answer with the right code and the
// right analytics reports, and nothing more arrives afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AdsTestSupport.h"
#include "app/ads/AdsHelper.h"
#include "app/ads/DesktopAdService.h"
#include "app/ads/MediationAdapter.h"
#include "data/profile/BannerAdRequest.h"

namespace {

using namespace ads_test;
using Quillnest::Ads::AdCode;
using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdServiceMode;
using Quillnest::Ads::BannerPosiiton;
using Quillnest::Ads::DesktopAdService;
using Quillnest::Ads::DesktopAdSettings::OverrideMode;
using Quillnest::Ads::DesktopAdSettings::SetScriptedViewer;
using QuillnestAssets::Common::AdsHelper;

// Reaches the desktop service behind the manager's adapter. AdManager::Init must have run first,
// as the singleton is used directly. The last cast is to a reference, so a different kind of
// service throws std::bad_cast instead of giving null.
DesktopAdService& Service() {
    auto* adapter = dynamic_cast<Quillnest::Ads::Adapter::MediationAdapter*>(AdManager::singleton->adapter());
    return dynamic_cast<DesktopAdService&>(adapter->service());
}

// One service mode with the answer and analytics it must lead to. Entries in reports have to equal
// whole recorded lines, while those in never are counted by part of a line, so "UserEarnedReward"
// covers any placement.
struct RewardedPath {
    const char* name;
    AdServiceMode mode;
    AdCode code;
    std::vector<std::string> reports;  // in this order, among the others
    std::vector<std::string> never;
};

// In the fill case the reward is reported after the close, so a close alone can't be answered at
// once as unrewarded. In the skip case no reward follows the close, and the answer is SUCCESS,
// which here means watched without a reward. Missing and slow ads both end as TIME_OUT with error
// -1, while a failed show ends as LOAD_FAIL.
std::vector<RewardedPath> RewardedPaths() {
    return {
        {"Fill",
         AdServiceMode::fill,
         AdCode::REWARED,
         {"AdReward start shop_color first", "RewardedAdOpening shop_color",
          "ImpressionSuccess rewarded_video shop_color 0.0210", "RewardedAdClosed shop_color",
          "UserEarnedReward shop_color", "AdReward rewarded shop_color first"},
         {"AdReward close"}},
        {"SkipClosesEarly",
         AdServiceMode::skip,
         AdCode::SUCCESS,
         {"AdReward start shop_color first", "RewardedAdOpening shop_color", "RewardedAdClosed shop_color",
          "AdReward close shop_color first"},
         {"UserEarnedReward", "AdReward rewarded"}},
        {"NoFillTimesOut",
         AdServiceMode::nofill,
         AdCode::TIME_OUT,
         {"AdReward start shop_color first", "LatestRewardedVideoError -1",
          "RewardedAdFailedToShow shop_color", "AdReward close shop_color first"},
         {"RewardedAdOpening", "UserEarnedReward"}},
        {"ShowFails",
         AdServiceMode::fail,
         AdCode::LOAD_FAIL,
         {"RewardedAdOpening shop_color", "LatestRewardedVideoError 520", "RewardedAdFailedToShow shop_color",
          "AdReward close shop_color first"},
         {"UserEarnedReward", "RewardedAdClosed"}},
        {"SlowLoadTimesOut",
         AdServiceMode::slow,
         AdCode::TIME_OUT,
         {"LatestRewardedVideoError -1", "AdReward close shop_color first"},
         {"RewardedAdOpening", "UserEarnedReward"}},
    };
}

class RewardedPathTest : public AdsTest, public ::testing::WithParamInterface<RewardedPath> {
  protected:
    // The base SetUp clears the mode override and resets the manager, so the mode and Init have to
    // come after it.
    void SetUp() override {
        AdsTest::SetUp();
        OverrideMode(GetParam().mode);
        AdManager::Init();
    }
    // The reports appear in this order (others may come between).
    void ExpectInOrder(const std::vector<std::string>& wanted) {
        auto it = sink_->lines.begin();
        for (const auto& w : wanted) {
            // The search starts at the last match, not behind it, so the same text listed twice in
            // a row would be met by a single line.
            it = std::find(it, sink_->lines.end(), w);
            // A fatal failure returns only from this helper. The calling test goes on with its
            // remaining checks.
            ASSERT_NE(it, sink_->lines.end()) << "missing or out of order: " << w;
        }
    }
};

TEST_P(RewardedPathTest, OneAnswerWithTheRightCode) {
    // The callback made by Rewarded() holds the address of this object, so it has to stay in scope
    // while frames are stepped.
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_color", true, 5.f);
    const int frames = StepUntil([&] { return !answers.codes.empty(); }, 20);
    ASSERT_GE(frames, 0) << "never answered";
    // The 12 extra seconds are 720 frames in which a second answer could still arrive. Comparing
    // the whole vector then catches a duplicate as well as a wrong code.
    StepSeconds(12);  // late loads, closes and rewards of the service
    EXPECT_EQ(answers.codes, std::vector<AdCode>{GetParam().code});
    EXPECT_FALSE(Service().card().IsOpen());
}

// The sound must be paused as soon as the request is made, before any card opens, and released
// once the answer is in. The helper reduces the code to a bool that is true only for REWARED, so
// SUCCESS from an early close gives false, like a timeout.
TEST_P(RewardedPathTest, HelperAnswersOnceWithTheReportsAndTheSoundPausedMeanwhile) {
    std::vector<bool> done;
    bool pausedWhileOpen = false;
    AdsHelper::ShowRewardedVideo_ChangeSkinColor([&](bool rewarded) { done.push_back(rewarded); });
    EXPECT_TRUE(engine::AudioListener::pause());
    StepUntil(
        [&] {
            // Each frame with an open card overwrites the flag, so it ends up holding the sound's
            // state at the last open frame seen, not at some earlier one.
            if (Service().card().IsOpen()) pausedWhileOpen = engine::AudioListener::pause();
            return !done.empty();
        },
        20);
    StepSeconds(12);
    EXPECT_EQ(done, std::vector<bool>{GetParam().code == AdCode::REWARED});
    EXPECT_FALSE(engine::AudioListener::pause()) << "the sound stayed paused after the answer";
    // Only these two modes are required to have had an open card. In the others the flag may
    // rightly stay false.
    if (GetParam().mode == AdServiceMode::fill || GetParam().mode == AdServiceMode::skip) {
        EXPECT_TRUE(pausedWhileOpen);
    }
    ExpectInOrder(GetParam().reports);
    for (const auto& n : GetParam().never) EXPECT_EQ(sink_->Count(n), 0u) << n;
    // The two closing reports exclude each other, so their sum must be one in every mode.
    EXPECT_EQ(sink_->Count("AdReward rewarded") + sink_->Count("AdReward close"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, RewardedPathTest, ::testing::ValuesIn(RewardedPaths()),
                         [](const auto& info) { return std::string(info.param.name); });

// One service mode and whether its interstitial counts as shown. The reports are matched as whole
// lines in order, with others allowed between, so a line left out of the list isn't checked for
// absence.
struct InterstitialPath {
    const char* name;
    AdServiceMode mode;
    bool shown;
    std::vector<std::string> reports;
};

// Closing early makes no difference to an interstitial: skip counts as shown just as fill does,
// unlike a rewarded video, where it loses the reward. The other three modes all end as dismissed.
std::vector<InterstitialPath> InterstitialPaths() {
    return {
        {"Fill",
         AdServiceMode::fill,
         true,
         {"AdInterstitial start levelend", "InterstitialOpened levelend",
          "ImpressionSuccess interstitial levelend 0.0125", "AdInterstitial shown levelend"}},
        {"SkipStillCountsAsShown",
         AdServiceMode::skip,
         true,
         {"AdInterstitial start levelend", "InterstitialOpened levelend", "AdInterstitial shown levelend"}},
        {"NoFill",
         AdServiceMode::nofill,
         false,
         {"AdInterstitial start levelend", "LatestInterstitialError 509",
          "AdInterstitial dismissed levelend"}},
        {"ShowFails",
         AdServiceMode::fail,
         false,
         {"AdInterstitial start levelend", "LatestInterstitialError 520",
          "AdInterstitial dismissed levelend"}},
        {"SlowLoadTimesOut",
         AdServiceMode::slow,
         false,
         {"AdInterstitial start levelend", "AdInterstitial dismissed levelend"}},
    };
}

class InterstitialPathTest : public AdsTest, public ::testing::WithParamInterface<InterstitialPath> {
  protected:
    // As with rewarded videos, the base SetUp would undo the mode and the manager if it ran later.
    void SetUp() override {
        AdsTest::SetUp();
        OverrideMode(GetParam().mode);
        AdManager::Init();
    }
};

// The caller's callback and the request's outcome are separate here. The callback runs inside the
// call, before a frame is stepped, while the outcome is read from the analytics as either a shown
// or a dismissed report.
TEST_P(InterstitialPathTest, PacedInterstitialAnswersOnce) {
    int called = 0;
    AdsHelper::ShowInterstitial_AfterIngameReward([&] { ++called; });
    EXPECT_EQ(called, 1) << "the caller waits for nothing";
    auto answered = [&] {
        return sink_->Count("AdInterstitial shown") + sink_->Count("AdInterstitial dismissed");
    };
    ASSERT_GE(StepUntil([&] { return answered() > 0; }, 20), 0) << "never answered";
    bool lateCard = false;
    // The frames are stepped one at a time because a late card could open and close again within
    // the 12 seconds, and a single look at the end would miss it.
    for (int i = 0; i < 12 * 60; ++i) {
        Step();
        lateCard |= Service().card().IsOpen();
    }
    EXPECT_EQ(answered(), 1u);
    EXPECT_EQ(sink_->Count(GetParam().shown ? "AdInterstitial shown" : "AdInterstitial dismissed"), 1u);
    // The prompt has to be the very first line, ahead of the start report that opens each mode's
    // list.
    EXPECT_EQ(sink_->lines.front(), "AdInterstitial prompt levelend");
    auto it = sink_->lines.begin();
    for (const auto& w : GetParam().reports) {
        it = std::find(it, sink_->lines.end(), w);
        ASSERT_NE(it, sink_->lines.end()) << "missing or out of order: " << w;
    }
    // For a shown interstitial an open card is no fault, so lateCard matters only when the request
    // was answered as dismissed.
    if (!GetParam().shown) {
        EXPECT_FALSE(lateCard) << "an interstitial came up after its request was answered";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, InterstitialPathTest, ::testing::ValuesIn(InterstitialPaths()),
                         [](const auto& info) { return std::string(info.param.name); });

// Tests in which nobody closes the card by itself. The base SetUp turns the scripted viewer on, so
// it is turned off afterwards, and TearDown turns it on again because the base TearDown leaves
// that setting alone.
class AdsWindowTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        SetScriptedViewer(false);  // the player closes the card
        AdManager::Init();
    }
    void TearDown() override {
        SetScriptedViewer(true);
        AdsTest::TearDown();
    }
};

// One second in, the close button is hidden and a press is refused. At 3.5 seconds the countdown
// reads 3 and the press is accepted, but the video isn't complete, so the answer is SUCCESS with
// no reward reported.
TEST_F(AdsWindowTest, PlayerClosingARewardedVideoEarlyGetsSuccessWithoutReward) {
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "levelend_ad3x", true, 5.f);
    ASSERT_GE(StepUntil([] { return Service().card().IsOpen(); }, 2), 0);
    StepSeconds(1);
    EXPECT_FALSE(Service().card().IsCloseVisible()) << "the close button comes after a few seconds";
    EXPECT_FALSE(Service().card().PressClose());
    StepSeconds(2.5);
    EXPECT_EQ(Service().card().countdownText(), "3");
    ASSERT_TRUE(Service().card().PressClose());
    StepSeconds(1);
    EXPECT_EQ(answers.codes, std::vector<AdCode>{AdCode::SUCCESS});
    EXPECT_EQ(sink_->Count("UserEarnedReward"), 0u);
}

TEST_F(AdsWindowTest, RewardedVideoRewardsWhenItsCountdownCompletes) {
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_gem", true, 5.f);
    ASSERT_GE(StepUntil([] { return Service().card().IsOpen(); }, 2), 0);
    StepSeconds(6.2);
    EXPECT_EQ(Service().card().countdownText(), "0");
    EXPECT_NE(Service().card().statusText().find("Reward earned"), std::string::npos);
    // By now the card has been open for over 16 seconds, far beyond the 5 passed with the request.
    // That limit therefore bounds the wait for an ad to open, not the time the player spends with
    // it, and a reward already earned is still answered only after the close.
    StepSeconds(10);
    EXPECT_TRUE(answers.codes.empty()) << "the card waits for the player";
    ASSERT_TRUE(Service().card().PressClose());
    StepSeconds(1);
    EXPECT_EQ(answers.codes, std::vector<AdCode>{AdCode::REWARED});
}

// Frames go on being stepped while the game is paused, 180 of them, yet the countdown must not
// move. After the pause 1.1 seconds are stepped, a little over one, so that the displayed whole
// number is bound to change.
TEST_F(AdsWindowTest, VideoStandsStillWhileTheGameIsInTheBackground) {
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_gem", true, 5.f);
    ASSERT_GE(StepUntil([] { return Service().card().IsOpen(); }, 2), 0);
    StepSeconds(1);
    const std::string before = Service().card().countdownText();
    engine_->SetPaused(true);
    StepSeconds(3);
    EXPECT_EQ(Service().card().countdownText(), before);
    EXPECT_EQ(sink_->Count("ApplicationPause paused shop_gem"), 1u);
    engine_->SetPaused(false);
    StepSeconds(1.1);
    EXPECT_NE(Service().card().countdownText(), before);
}

TEST_F(AdsWindowTest, ClickingTheHouseAdIsReported) {
    Answers answers;
    AdManager::ShowInterstitial(answers.Interstitial(), "levelend", true, 5.f);
    ASSERT_GE(StepUntil([] { return Service().card().IsOpen(); }, 2), 0);
    ASSERT_TRUE(Service().card().PressAd());
    // The click gets two frames to reach the sink before the report is counted.
    Step(2);
    EXPECT_EQ(sink_->Count("InterstitialLeftApplication levelend"), 1u);
}

// Hiding the strip doesn't keep it for later: showing it again needs a new load, which is why the
// last line steps frames once more instead of expecting the strip at once.
TEST_F(AdsTest, BannerStripComesUpWhenLoadedAndGoesWhenHidden) {
    AdManager::Init();
    AdManager::LoadBanner(BannerPosiiton::BOTTOM);
    AdManager::ShowBanner();
    ASSERT_GE(StepUntil([] { return Service().banner().IsShown(); }, 2), 0);
    Step(2);
    EXPECT_EQ(sink_->Count("ImpressionSuccess banner"), 1u);
    ASSERT_TRUE(Service().banner().PressBanner());
    Step(2);
    EXPECT_EQ(sink_->Count("BannerOpened"), 1u);
    AdManager::HideBanner();
    Step(2);
    EXPECT_FALSE(Service().banner().IsShown());
    AdManager::ShowBanner();  // loads a new one
    ASSERT_GE(StepUntil([] { return Service().banner().IsShown(); }, 2), 0);
}

// Five real seconds are 300 frames at 1/60 s, and two frames either way are tolerated. A wait on
// scaled time would take ten times as many, 3000, which still fits the limit of 3600, so a failure
// would show the stretched count and not merely a missing answer.
TEST_F(AdsTest, RewardedWaitCountsRealTimeInSlowMotion) {
    OverrideMode(AdServiceMode::nofill);
    AdManager::Init();
    engine::Time::SetTimeScale(0.1f);
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_gem", true, 5.f);
    const int frames = StepUntil([&] { return !answers.codes.empty(); }, 60);
    // The time scale is global, so it is put back as soon as the wait is over.
    engine::Time::SetTimeScale(1.f);
    EXPECT_GE(frames, 5 * 60 - 2);
    EXPECT_LE(frames, 5 * 60 + 2) << "the wait was stretched by slow motion";
    EXPECT_EQ(answers.codes, std::vector<AdCode>{AdCode::TIME_OUT});
}

TEST_F(AdsTest, NoBannerWithoutFill) {
    OverrideMode(AdServiceMode::nofill);
    AdManager::Init();
    AdManager::ShowBanner();
    StepSeconds(3);
    EXPECT_FALSE(Service().banner().IsShown());
}

TEST_F(AdsTest, TheProgressStoreReachesTheBannerThroughItsHook) {
    AdManager::Init();
    // The hook is tested before it is called, and a fatal check stops the test here if nothing is
    // installed.
    ASSERT_TRUE(Kestrun::BannerAdRequest::Installed().showBanner);
    Kestrun::BannerAdRequest::Installed().showBanner();
    ASSERT_GE(StepUntil([] { return Service().banner().IsShown(); }, 2), 0);
}

}  // namespace
