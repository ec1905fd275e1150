// The mediation adapter against a scripted service: one answer per request
// whatever order the service's events come in, and the banner's flags.
#include <gtest/gtest.h>

#include "app/AdsTestSupport.h"
#include "app/ads/MediationAdapter.h"

namespace {

using namespace ads_test;
using Quillnest::Ads::AdCode;
using Quillnest::Ads::AdRealTimeWaits;
using Quillnest::Ads::AdServiceError;
using Quillnest::Ads::BannerPosiiton;
using Quillnest::Ads::Adapter::MediationAdapter;

// The test plays the service's part: it sets what the service has available, raises events through
// kit(), and moves the clock with Wait. Answers and sink lines are then checked for each request.
class MediationAdapterTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        auto service = std::make_unique<ScriptedAdService>();
        // Taken before the move, since the unique_ptr is empty afterwards. The adapter owns the
        // service, so this pointer is valid only while adapter_ lives.
        service_ = service.get();
        adapter_ = std::make_unique<MediationAdapter>(std::move(service), waits_, false);
        adapter_->Init();
        waits_.PumpAt(0);
    }
    void TearDown() override {
        // The adapter goes before the base fixture takes down what it set up.
        adapter_.reset();
        AdsTest::TearDown();
    }
    // Real time moves on by `seconds`, in frames of 1/60 s.
    void Wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one: 0.4 s gives 24 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            waits_.PumpAt(now_ += 1.0 / 60.0);
    }
    // Valid once the adapter has registered itself as the listener during SetUp.
    Quillnest::Ads::IAdServiceListener& kit() { return *service_->listener; }

    // Declared before adapter_, so it is destroyed after it; the adapter's timers run on this
    // clock.
    AdRealTimeWaits waits_;
    double now_ = 0;
    ScriptedAdService* service_ = nullptr;
    std::unique_ptr<MediationAdapter> adapter_;
    Answers answers_;
};

// The reward event alone does not answer; the close starts a pause and the answer follows it. The
// checks at 0.4 s and 0.6 s bracket that pause.
TEST_F(MediationAdapterTest, RewardedWatchedToTheEndIsRewardedAfterTheShortPause) {
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "shop_color", true, 5.f);
    EXPECT_EQ(service_->Count("ShowRewardedVideo shop_color"), 1u);
    kit().RewardedVideoAdOpenedEvent();
    kit().RewardedVideoAdRewardedEvent({"coin", 1});
    kit().RewardedVideoAdClosedEvent();
    Wait(0.4);
    EXPECT_TRUE(answers_.codes.empty()) << "answered before the pause after the close";
    Wait(0.2);
    EXPECT_EQ(answers_.codes, std::vector<AdCode>{AdCode::REWARED});
    EXPECT_EQ(sink_->Count("UserEarnedReward shop_color"), 1u);
    EXPECT_FALSE(adapter_->rewardedInProgress());
}

// A close with no reward event before it still counts as a shown video, but the caller must be
// able to tell it from an earned reward, hence SUCCESS and no UserEarnedReward line.
TEST_F(MediationAdapterTest, RewardedClosedEarlyIsSuccessWithoutReward) {
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "offline", true, 5.f);
    kit().RewardedVideoAdClosedEvent();
    Wait(1);
    EXPECT_EQ(answers_.codes, std::vector<AdCode>{AdCode::SUCCESS});
    EXPECT_EQ(sink_->Count("UserEarnedReward"), 0u);
}

// The show failure ends the request, so the reward and close that follow have nothing left to
// answer. Waiting a second would expose a delayed second answer started by the close.
TEST_F(MediationAdapterTest, ShowFailureAnswersOnceEvenWhenTheServiceLaterReportsAClose) {
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "shop_gem", true, 5.f);
    kit().RewardedVideoAdShowFailedEvent(AdServiceError{520, "broken"});
    kit().RewardedVideoAdRewardedEvent({"coin", 1});
    kit().RewardedVideoAdClosedEvent();
    Wait(1);
    EXPECT_EQ(answers_.codes, std::vector<AdCode>{AdCode::LOAD_FAIL});
    EXPECT_EQ(sink_->Count("LatestRewardedVideoError 520"), 1u);
    EXPECT_FALSE(adapter_->rewardedInProgress()) << "the failed request still blocks interstitials";
}

// At a time scale of 0.1, five real seconds are only half a second of game time, so a scaled timer
// would still be waiting at 5.1 s. The time-out is recorded with the code -1, as no service error
// exists for it.
TEST_F(MediationAdapterTest, WaitingRequestTimesOutOnRealTimeEvenInSlowMotion) {
    engine::Time::SetTimeScale(0.1f);
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "levelend_ad3x", true, 5.f);
    EXPECT_TRUE(adapter_->rewardedWaiting());
    Wait(4.9);
    EXPECT_TRUE(answers_.codes.empty());
    Wait(0.2);
    EXPECT_EQ(answers_.codes, std::vector<AdCode>{AdCode::TIME_OUT});
    EXPECT_EQ(sink_->Count("LatestRewardedVideoError -1"), 1u);
    EXPECT_EQ(sink_->Count("RewardedAdFailedToShow levelend_ad3x"), 1u);
    // The video that turns up later is neither shown nor answered.
    service_->rewardedAvailable = true;
    kit().RewardedVideoAvailabilityChangedEvent(true);
    Wait(1);
    EXPECT_EQ(service_->Count("ShowRewardedVideo levelend_ad3x"), 0u);
    EXPECT_EQ(answers_.codes.size(), 1u);
    engine::Time::SetTimeScale(1.f);
}

// Only the availability flag changes and no event is raised, so the waiting request has to notice
// the video by itself within 0.1 s. The placement must survive the wait, both in the show call and
// in the sink's line.
TEST_F(MediationAdapterTest, DelayedShowKeepsThePlacement) {
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "upgrade_ad_level", true, 5.f);
    Wait(1);
    service_->rewardedAvailable = true;
    Wait(0.1);
    EXPECT_EQ(service_->Count("ShowRewardedVideo upgrade_ad_level"), 1u);
    EXPECT_EQ(sink_->Count("RewardedAdOpening upgrade_ad_level"), 1u);
    EXPECT_FALSE(adapter_->rewardedWaiting());
}

// With waiting turned off, the answer comes before the call returns; no time is pumped.
TEST_F(MediationAdapterTest, NoVideoAndNoWaitIsLoadFail) {
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "shop_gem", false, 5.f);
    EXPECT_EQ(answers_.codes, std::vector<AdCode>{AdCode::LOAD_FAIL});
}

// The first request is still waiting when the second arrives, so it gets FAIL at once. The reward
// and close that follow belong to the second request only.
TEST_F(MediationAdapterTest, ReplacedRewardedRequestIsAnsweredWithAFailure) {
    Answers first, second;
    adapter_->ShowRewardedVideo(first.Rewarded(), "shop_gem", true, 5.f);
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(second.Rewarded(), "shop_color", true, 5.f);
    EXPECT_EQ(first.codes, std::vector<AdCode>{AdCode::FAIL});
    kit().RewardedVideoAdRewardedEvent({"coin", 1});
    kit().RewardedVideoAdClosedEvent();
    Wait(1);
    EXPECT_EQ(first.codes.size(), 1u);
    EXPECT_EQ(second.codes, std::vector<AdCode>{AdCode::REWARED});
}

TEST_F(MediationAdapterTest, NewRequestDuringTheCloseDelayDoesNotTakeTheEarlierAnswer) {
    Answers first, second;
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(first.Rewarded(), "shop_gem", true, 5.f);
    kit().RewardedVideoAdRewardedEvent({"coin", 1});
    kit().RewardedVideoAdClosedEvent();
    // 0.2 s falls inside the pause after the close, so the first answer is decided but not yet
    // delivered. The new request must deliver it at once as REWARED, and the old timer must not
    // fire again for either caller.
    Wait(0.2);
    adapter_->ShowRewardedVideo(second.Rewarded(), "shop_color", false, 5.f);
    EXPECT_EQ(first.codes, std::vector<AdCode>{AdCode::REWARED}) << "the earned reward is kept";
    EXPECT_EQ(second.codes, std::vector<AdCode>{AdCode::LOAD_FAIL});
    Wait(1);
    EXPECT_EQ(first.codes.size(), 1u);
    EXPECT_EQ(second.codes.size(), 1u);
}

// An interstitial is ready here, so the refusal can only come from the rewarded request in
// progress.
TEST_F(MediationAdapterTest, InterstitialRefusedWhileARewardedVideoIsInProgress) {
    service_->rewardedAvailable = true;
    service_->interstitialReady = true;
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "shop_gem", true, 5.f);
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", true, 5.f);
    EXPECT_EQ(answers_.shown, std::vector<bool>{false});
    EXPECT_EQ(service_->Count("ShowInterstitial levelend"), 0u);
}

// The call starts a load, the ready event shows the ad, and only the close answers. Showing must
// also stop the five-second time-out, which the six-second wait checks. The close stamps the
// user's last ad time with the test's clock.
TEST_F(MediationAdapterTest, InterstitialThatWaitedForItsLoadGetsOneAnswerWhenItCloses) {
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", true, 5.f);
    EXPECT_EQ(service_->Count("LoadInterstitial"), 1u);
    Wait(1);
    service_->interstitialReady = true;
    kit().InterstitialAdReadyEvent();
    EXPECT_EQ(service_->Count("ShowInterstitial levelend"), 1u);
    EXPECT_TRUE(answers_.shown.empty()) << "the ready report must not answer the waiting request";
    kit().InterstitialAdOpenedEvent();
    Wait(6);  // longer than the time-out: a shown interstitial is not timed out
    EXPECT_TRUE(answers_.shown.empty());
    kit().InterstitialAdClosedEvent();
    EXPECT_EQ(answers_.shown, std::vector<bool>{true});
    EXPECT_EQ(Quillnest::Core::User::LastAdTime(), utcNow_);
}

// After the time-out both the pending and the waiting state must be cleared; otherwise the late
// ready event would show an ad for a request already answered.
TEST_F(MediationAdapterTest, InterstitialTimeOutAnswersFalseAndALateLoadShowsNothing) {
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", true, 5.f);
    Wait(5.1);
    EXPECT_EQ(answers_.shown, std::vector<bool>{false});
    EXPECT_FALSE(adapter_->interstitialPending());
    EXPECT_FALSE(adapter_->interstitialWaiting());
    service_->interstitialReady = true;
    kit().InterstitialAdReadyEvent();
    EXPECT_EQ(service_->Count("ShowInterstitial levelend"), 0u);
    EXPECT_EQ(answers_.shown.size(), 1u);
}

// A request that does not wait is over when it returns, even though the load that follows may
// still succeed.
TEST_F(MediationAdapterTest, InterstitialWithoutWaitAnswersFalseAndALaterLoadShowsNothing) {
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", false, 5.f);
    EXPECT_EQ(answers_.shown, std::vector<bool>{false});
    service_->interstitialReady = true;
    kit().InterstitialAdReadyEvent();
    EXPECT_EQ(service_->Count("ShowInterstitial levelend"), 0u) << "an ad shown with nobody waiting for it";
}

// Covers three ways for a waiting request to end: replaced, cancelled and hidden. The six-second
// wait passes every time-out, so a timer left running would push the total above three.
TEST_F(MediationAdapterTest, ReplacedCancelledAndHiddenInterstitialsEachAnswerFalseOnce) {
    Answers first, second, third;
    adapter_->ShowInterstitial(first.Interstitial(), "a", true, 5.f);
    adapter_->ShowInterstitial(second.Interstitial(), "b", true, 5.f);
    EXPECT_EQ(first.shown, std::vector<bool>{false});
    adapter_->CancelInterstitial();
    EXPECT_EQ(second.shown, std::vector<bool>{false});
    adapter_->ShowInterstitial(third.Interstitial(), "c", true, 5.f);
    adapter_->HideInterstitial();
    EXPECT_EQ(third.shown, std::vector<bool>{false});
    Wait(6);
    EXPECT_EQ(first.shown.size() + second.shown.size() + third.shown.size(), 3u);
}

// Failing to load and failing to show are separate events, and each must answer false. The load
// error's code also goes to the sink.
TEST_F(MediationAdapterTest, InterstitialLoadAndShowFailuresAnswerFalseAndRecordTheCode) {
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", true, 5.f);
    kit().InterstitialAdLoadFailedEvent(AdServiceError{509, "No fill"});
    EXPECT_EQ(answers_.shown, std::vector<bool>{false});
    EXPECT_EQ(sink_->Count("LatestInterstitialError 509"), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Debug,
                       "I got InterstitialAdLoadFailedEvent, code: 509, description : No fill"));

    Answers again;
    service_->interstitialReady = true;
    adapter_->ShowInterstitial(again.Interstitial(), "levelend", true, 5.f);
    kit().InterstitialAdShowFailedEvent(AdServiceError{520, "broken"});
    // The show failure has already answered, so this close must add nothing.
    kit().InterstitialAdClosedEvent();  // late
    EXPECT_EQ(again.shown, std::vector<bool>{false});
    EXPECT_TRUE(Logged(engine::LogLevel::Debug,
                       "I got InterstitialAdShowFailedEvent, code :  520, description : broken"));
}

// The first LoadInterstitial finds an ad ready and sends no request. Closing that ad must still
// ask for the next, so a note that loading was already requested must not remain after the early
// return.
TEST_F(MediationAdapterTest, ClosingAnInterstitialAsksForTheNextOneEvenWhenTheFirstWasReadyAtOnce) {
    service_->interstitialReady = true;
    adapter_->LoadInterstitial();  // nothing to load: one is ready
    EXPECT_EQ(service_->Count("LoadInterstitial"), 0u);
    adapter_->ShowInterstitial(answers_.Interstitial(), "levelend", true, 5.f);
    kit().InterstitialAdOpenedEvent();
    kit().InterstitialAdClosedEvent();
    EXPECT_EQ(service_->Count("LoadInterstitial"), 1u) << "the next interstitial was never asked for";
}

TEST_F(MediationAdapterTest, ImpressionsAndClicksReachTheSink) {
    Quillnest::Ads::AdImpressionData data;
    data.adUnit = "rewarded_video";
    data.placement = "shop_gem";
    data.revenue = 0.021;
    kit().ImpressionSuccessEvent(data);
    kit().BannerAdClickedEvent();
    // Revenue is written with four decimals, 0.021 as 0.0210. A banner click gives two lines, and
    // the last one ends in a space because no placement follows it.
    EXPECT_EQ(sink_->lines, (std::vector<std::string>{"ImpressionSuccess rewarded_video shop_gem 0.0210",
                                                      "BannerOpened", "AdClicked "}));
}

// The service hears about both pauses, but the sink only about the second, when a rewarded request
// gives it a placement to report.
TEST_F(MediationAdapterTest, PauseIsToldToTheSinkOnlyDuringARewardedRequest) {
    adapter_->OnApplicationPause(true);
    EXPECT_EQ(sink_->Count("ApplicationPause"), 0u);
    service_->rewardedAvailable = true;
    adapter_->ShowRewardedVideo(answers_.Rewarded(), "shop_gem", true, 5.f);
    adapter_->OnApplicationPause(true);
    EXPECT_EQ(sink_->Count("ApplicationPause paused shop_gem"), 1u);
    EXPECT_EQ(service_->Count("Pause"), 2u);
}

// A banner is loaded first and displayed when the loaded event arrives. Hiding destroys it and
// clears all three flags, so the next show has to load again; the display count stays at 1 because
// that second load has not finished.
TEST_F(MediationAdapterTest, BannerFlagsFollowTheServiceAndHidingClearsThem) {
    adapter_->ShowBanner();
    EXPECT_EQ(service_->Count("LoadBanner BOTTOM"), 1u) << "showing an unloaded banner loads it";
    kit().BannerAdLoadedEvent();
    EXPECT_EQ(service_->Count("DisplayBanner"), 1u);
    kit().BannerAdScreenPresentedEvent();
    EXPECT_TRUE(adapter_->bannerLoaded());
    EXPECT_TRUE(adapter_->bannerDisplayed());

    adapter_->HideBanner();
    EXPECT_EQ(service_->Count("DestroyBanner"), 1u);
    EXPECT_FALSE(adapter_->bannerShow());
    EXPECT_FALSE(adapter_->bannerLoaded());
    EXPECT_FALSE(adapter_->bannerDisplayed());

    adapter_->ShowBanner();
    EXPECT_EQ(service_->Count("LoadBanner BOTTOM"), 2u) << "a destroyed banner was displayed again";
    EXPECT_EQ(service_->Count("DisplayBanner"), 1u);
}

// Loading alone does not mean the banner is wanted, so one that appears by itself is hidden. After
// ShowBanner the wish is reversed: a dismissal makes the adapter display it again, which brings
// the count to 2.
TEST_F(MediationAdapterTest, BannerPresentedWhileNotWantedIsHiddenAndDismissedWhileWantedComesBack) {
    adapter_->LoadBanner(BannerPosiiton::TOP);
    kit().BannerAdLoadedEvent();
    kit().BannerAdScreenPresentedEvent();
    EXPECT_EQ(service_->Count("HideBanner"), 1u);
    adapter_->ShowBanner();
    kit().BannerAdLoadedEvent();
    kit().BannerAdScreenPresentedEvent();
    kit().BannerAdScreenDismissedEvent();
    EXPECT_EQ(service_->Count("DisplayBanner"), 2u);
}

// Both calls wait for the service's own report that it has started.
TEST_F(MediationAdapterTest, StartUpGivesConsentAndAsksForAnInterstitial) {
    kit().SdkInitializationCompletedEvent();
    EXPECT_EQ(service_->Count("Consent true"), 1u);
    EXPECT_EQ(service_->Count("LoadInterstitial"), 1u);
}

}  // namespace
