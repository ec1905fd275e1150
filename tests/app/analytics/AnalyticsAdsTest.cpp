// Ad events and the adapter's hooks: what an interstitial and a rewarded video
// report, how long a rewarded video played (its timer stops when the video
// closes or rewards, and pauses leave the count), impression milestones, the
// revenue of an impression, clicks, and the error categories.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::Json;
using analytics_test::ParamNames;
using Quillnest::Core::Analytics;
using Quillnest::Core::ImpressionData;
using Quillnest::Core::User;
using Ad_Action = Analytics::Ad_Action;
using Strings = std::vector<std::string>;

// The tests call the hooks and events in the order an ad would, move a fake clock between them,
// and read the records back. A rewarded video's opening hook starts a timer for its placement, the
// close or reward hook stops it, and the result event takes the time and uses it up. The latest
// error codes, the profile's impression count and the saved once-only markers are state shared
// between calls, so tests set the values they depend on.
class AnalyticsAdsTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        InitSocial();
        Mark();
    }

    // The adapter's and the ads helper's calls for one rewarded video that plays
    // `watched` seconds, closes, and 0.5 s later gives its result.
    void PlayRewarded(const std::string& placement, double watched, bool rewarded) {
        // Read before the video and set only after a reward, so both events of one video carry the
        // same flag, and a video closed early leaves the next one still counted as first.
        const bool isFirst = !User::IsRewardShown();
        Analytics::EVENT_AdReward(Ad_Action::start, placement, isFirst);
        Analytics::HandleRewardedAdOpening(placement);
        Advance(watched);
        Analytics::HandleRewardedAdClosed(placement);
        // This gap must not reach the play time: 6.0 s watched reports 6000, not 6500.
        Advance(0.5);
        // The reward hook comes before the result event. It also counts an impression, so a
        // rewarded play raises the profile's count by one.
        if (rewarded) Analytics::HandleUserEarnedReward(placement);
        Analytics::EVENT_AdReward(rewarded ? Ad_Action::rewarded : Ad_Action::close, placement, isFirst);
        if (rewarded) User::SetIsRewardShown(true);
    }

    // Keeps the game kit's ad records in the order sent. Calling back() on the result is valid
    // only once such an event has been sent.
    std::vector<Json> GameAds() const {
        std::vector<Json> ads;
        for (const auto& r : Records())
            if (r["kit"] == "game" && r["type"] == "ad") ads.push_back(r);
        return ads;
    }
};

TEST_F(AnalyticsAdsTest, ARewardedVideoReportsItsPlayTimeWhenItRewards) {
    PlayRewarded("upgrade_ad_level", 6.0, true);
    const auto ads = GameAds();
    // Only the start and the result are game ad events; the opening, close and reward hooks add
    // none.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]["action"], "Show");
    EXPECT_FALSE(ads[0].contains("duration_ms"));  // it has only just begun
    EXPECT_EQ(ads[1]["action"], "RewardReceived");
    EXPECT_EQ(ads[1]["ad_type"], "RewardedVideo");
    EXPECT_EQ(ads[1]["sdk"], "applovin");
    EXPECT_EQ(ads[1]["placement"], "upgrade_ad_level");
    // Stopped when the video closed: the half second before the result is not counted.
    EXPECT_EQ(ads[1]["duration_ms"], 6000);
}

TEST_F(AnalyticsAdsTest, AClosedVideoReportsItsPlayTimeAndTheErrorCategory) {
    // Set before the video because the closing event turns the latest code into its reason: 509
    // gives NoFill.
    Analytics::latestRewardedVideoError = 509;
    PlayRewarded("shop_gem", 2.0, false);
    const auto ads = GameAds();
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[1]["action"], "FailedShow");
    EXPECT_EQ(ads[1]["no_ad_reason"], "NoFill");
    EXPECT_EQ(ads[1]["duration_ms"], 2000);
}

TEST_F(AnalyticsAdsTest, TheTimerStopsAtTheRewardEvenWithoutACloseHook) {
    Analytics::HandleRewardedAdOpening("offline");
    Advance(3.0);
    Analytics::HandleUserEarnedReward("offline");
    // The reward hook already stopped the timer at 3.0 s, so these 30 s change nothing and 3000 is
    // reported.
    Advance(30.0);
    Analytics::EVENT_AdReward(Ad_Action::rewarded, "offline", true);
    EXPECT_EQ(GameAds().back()["duration_ms"], 3000);
}

TEST_F(AnalyticsAdsTest, TimeSpentPausedIsNotCounted) {
    Analytics::HandleRewardedAdOpening("shop_color");
    Advance(1.0);
    Analytics::OnApplicationPause(true, "shop_color");
    // Two minutes in the background fall out of the sum: 1.0 s before the pause and 4.0 s after it
    // make 5000 ms.
    Advance(120.0);
    Analytics::OnApplicationPause(false, "shop_color");
    Advance(4.0);
    Analytics::HandleRewardedAdClosed("shop_color");
    Analytics::EVENT_AdReward(Ad_Action::close, "shop_color", false);
    EXPECT_EQ(GameAds().back()["duration_ms"], 5000);
}

TEST_F(AnalyticsAdsTest, APlayTimeIsReportedOnceAndNeverLeaksIntoTheNextRequest) {
    PlayRewarded("offline", 4.0, true);
    // The first result took the 4.0 s with it. A second one finds no time and leaves the key out
    // instead of sending 0.
    Analytics::EVENT_AdReward(Ad_Action::close, "offline", false);  // a second result for the same video
    EXPECT_FALSE(GameAds().back().contains("duration_ms"));

    // A video that timed out before it opened has no play time, even after an
    // earlier video of the same placement was stopped and not yet reported.
    Analytics::HandleRewardedAdOpening("offline");
    Advance(2.0);
    Analytics::HandleRewardedAdClosed("offline");
    // The start event throws away the 2.0 s left by the stopped video. Otherwise the close below,
    // which had no opening, would report 2000.
    Analytics::EVENT_AdReward(Ad_Action::start, "offline", false);
    EXPECT_FALSE(GameAds().back().contains("duration_ms"));
    // The code is static and could still hold an earlier value; -1 has no category of its own and
    // maps to Unknown.
    Analytics::latestRewardedVideoError = -1;
    Analytics::EVENT_AdReward(Ad_Action::close, "offline", false);
    EXPECT_FALSE(GameAds().back().contains("duration_ms"));
    EXPECT_EQ(GameAds().back()["no_ad_reason"], "Unknown");
}

TEST_F(AnalyticsAdsTest, TheStartEventLeavesARunningTimerAlone) {
    // A video still playing when the next request starts (its close never came):
    // the start reports no play time, and the new opening counts from zero.
    Analytics::HandleRewardedAdOpening("shop_gem");
    Advance(3.0);
    Analytics::EVENT_AdReward(Ad_Action::start, "shop_gem", false);
    EXPECT_FALSE(GameAds().back().contains("duration_ms"));
    // Opening again restarts the count, so the 3.0 s from before are dropped and the result is
    // 1000, not 4000.
    Analytics::HandleRewardedAdOpening("shop_gem");
    Advance(1.0);
    // No close or reward hook ran here: the result event itself reads the timer while it is still
    // running.
    Analytics::EVENT_AdReward(Ad_Action::rewarded, "shop_gem", false);
    EXPECT_EQ(GameAds().back()["duration_ms"], 1000);
}

TEST_F(AnalyticsAdsTest, RewardedAppEventCarriesPlacementActionAndFirstFlag) {
    PlayRewarded("levelend_ad3x", 1.0, true);
    PlayRewarded("levelend_ad3x", 1.0, true);
    std::vector<Json> events;
    for (const auto& r : Records())
        if (r["kit"] == "app" && r.value("name", "") == "ad_rewarded") events.push_back(r);
    // Two videos with a start and a result each make four events. Indexes 0 and 1 belong to the
    // first video, 2 and 3 to the second, whose flag is 0 because the first reward set the profile
    // flag.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["params"],
              Json({{"placement", "levelend_ad3x"}, {"action", "start"}, {"is_first", 1}}));
    EXPECT_EQ(events[1]["params"]["action"], "rewarded");
    EXPECT_EQ(events[1]["params"]["is_first"], 1);
    EXPECT_EQ(events[3]["params"]["is_first"], 0);
}

TEST_F(AnalyticsAdsTest, AShopRewardSendsItsTokenOncePerInstall) {
    PlayRewarded("shop_color", 1.0, true);
    PlayRewarded("shop_ad_item_sword", 1.0, true);
    // The restart stands for a new process. The once-only marker is saved, so the third shop
    // reward still sends no second token.
    Restart();
    InitSocial();
    PlayRewarded("shop_gem", 1.0, true);
    EXPECT_EQ(Count("attribution tok_first_shop_ad_reward"), 1u);

    // It comes before the game's reward event.
    const auto all = Descriptions();
    // The end check must come before token + 1 is read. Comparing the direct neighbour means that
    // a record slipped in between the token and the reward event fails the test.
    const auto token = std::find(all.begin(), all.end(), "attribution tok_first_shop_ad_reward");
    ASSERT_NE(token, all.end());
    EXPECT_EQ(*(token + 1), "game ad RewardReceived RewardedVideo shop_color");
}

TEST_F(AnalyticsAdsTest, ARewardOutsideTheShopSendsNoShopToken) {
    PlayRewarded("levelend_ad3x", 1.0, true);
    // The token needs both a shop placement and a reward; each of these two videos has only one of
    // them.
    PlayRewarded("shop_color", 1.0, false);  // closed early: no reward
    EXPECT_EQ(Count("attribution tok_first_shop_ad_reward"), 0u);
}

TEST_F(AnalyticsAdsTest, InterstitialShownAndDismissed) {
    // A start is reported to the app kit alone, while shown and dismissed each add a game event
    // after the app one, which makes five records from three calls.
    Analytics::EVENT_AdInterstitial(Ad_Action::start, "levelend");
    Analytics::EVENT_AdInterstitial(Ad_Action::shown, "levelend");
    // The interstitial has its own latest code, apart from the rewarded video's; 520 becomes
    // Offline in the dismissed event.
    Analytics::latestInterstitialError = 520;
    Analytics::EVENT_AdInterstitial(Ad_Action::dismissed, "levelend");
    EXPECT_EQ(SinceMark(),
              (Strings{"app ad_interstitial", "app ad_interstitial", "game ad Show Interstitial levelend",
                       "app ad_interstitial", "game ad FailedShow Interstitial levelend"}));
    EXPECT_EQ(GameAds().back()["no_ad_reason"], "Offline");
    EXPECT_EQ(LastAppEvent("ad_interstitial")["params"],
              Json({{"placement", "levelend"}, {"action", "dismissed"}}));
}

TEST_F(AnalyticsAdsTest, ClicksAndBannerFailures) {
    Analytics::HandleInterstitialLeftApplication("levelend");
    Analytics::HandleBannerOpened();
    // The banner hook gets its code as an argument and reports it at once, without a latest-error
    // field. Banner events have no placement, so their descriptions end in a space.
    Analytics::HandleBannerFailedToLoad(1037);
    Analytics::HandleAdClickedEvent("");
    EXPECT_EQ(SinceMark(), (Strings{"game ad Clicked Interstitial levelend", "game ad Clicked Banner ",
                                    "game ad FailedShow Banner ", "social AdClick"}));
    EXPECT_EQ(GameAds().back()["no_ad_reason"], "InvalidRequest");
}

TEST_F(AnalyticsAdsTest, TheLoadFailureHooksKeepTheirCodes) {
    Analytics::HandleRewardedAdFailedToLoad(524);
    Analytics::HandleInterstitialFailedToLoad(510);
    EXPECT_EQ(Analytics::latestRewardedVideoError, 524);
    EXPECT_EQ(Analytics::latestInterstitialError, 510);
    Analytics::HandleRewardedAdFailedToShow("x");
    Analytics::HandleInterstitialFailedToShow("x");
    // None of the four hooks writes a record. The load failures only store a code, which a later
    // result event turns into a reason.
    EXPECT_TRUE(SinceMark().empty());
}

TEST_F(AnalyticsAdsTest, EachShownInterstitialAndEachRewardCountsOneImpression) {
    // Starting from 0, the opened interstitial makes the count 1, which has a token, and the
    // reward makes it 2, which has none. That is why three records come from two impressions.
    User::SetAdImpressionCount(0);
    Analytics::HandleInterstitialOpened("levelend");
    EXPECT_EQ(User::AdImpressionCount(), 1);
    Analytics::HandleUserEarnedReward("offline");
    EXPECT_EQ(User::AdImpressionCount(), 2);
    EXPECT_EQ(SinceMark(),
              (Strings{"attribution tok_ad_impression_1", "social AdImpression", "social AdImpression"}));

    // The count is in the profile file already: a new process reads 2.
    User::Unload();
    EXPECT_EQ(User::AdImpressionCount(), 2);
}

// The count is the value already stored when the event is sent. EVENT_AdImpression reads it
// without raising it; the hooks do the counting.
struct ImpressionCase {
    int count;
    Strings expected;
};

// Deriving from the ads fixture gives each case the social kit and a fresh mark, so the expected
// list holds the whole output of one event.
class ImpressionMilestoneTest : public AnalyticsAdsTest,
                                public ::testing::WithParamInterface<ImpressionCase> {};

TEST_P(ImpressionMilestoneTest, SendsTheMilestonesOfTheCount) {
    User::SetAdImpressionCount(GetParam().count);
    Analytics::EVENT_AdImpression();
    EXPECT_EQ(SinceMark(), GetParam().expected);
}

// The cases cover three outcomes. Counts 1 and 3 add a token only, 10, 70 and 100 add a token and
// a numbered social event, and 4, 110 and 0 send just the plain social event.
INSTANTIATE_TEST_SUITE_P(
    Counts, ImpressionMilestoneTest,
    ::testing::Values(
        ImpressionCase{1, {"attribution tok_ad_impression_1", "social AdImpression"}},
        ImpressionCase{3, {"attribution tok_ad_impression_3", "social AdImpression"}},
        ImpressionCase{4, {"social AdImpression"}},
        ImpressionCase{10,
                       {"attribution tok_ad_impression_10", "social AdImpression", "social AdImpression_10"}},
        ImpressionCase{70,
                       {"attribution tok_ad_impression_70", "social AdImpression", "social AdImpression_70"}},
        ImpressionCase{
            100, {"attribution tok_ad_impression_100", "social AdImpression", "social AdImpression_100"}},
        ImpressionCase{110, {"social AdImpression"}}, ImpressionCase{0, {"social AdImpression"}}),
    [](const ::testing::TestParamInfo<ImpressionCase>& info) {
        // GoogleTest needs a unique name for each case, so every count may appear only once in the
        // list.
        return "Count" + std::to_string(info.param.count);
    });

TEST_F(AnalyticsAdsTest, WithoutTheSocialKitAnImpressionSendsOnlyItsToken) {
    // Installing the local kits again leaves the social kit out. Count 10 would otherwise give
    // three records; only the token is left.
    Quillnest::Core::AnalyticsKits::InstallLocal(file_);
    Mark();
    User::SetAdImpressionCount(10);
    Analytics::EVENT_AdImpression();
    EXPECT_EQ(SinceMark(), (Strings{"attribution tok_ad_impression_10"}));
}

TEST_F(AnalyticsAdsTest, AnImpressionSendsEightParametersAndItsRevenue) {
    ImpressionData data;
    data.adNetwork = "house";
    data.adUnit = "rewarded_video";
    data.instanceName = "fullscreen";
    data.placement = "shop_gem";
    data.precision = "exact";
    data.revenue = 0.0125;
    Analytics::HandleImpressionSuccessEvent(&data);

    const Json e = LastAppEvent("ad_impression");
    // The names are compared in the order sent. The ad format is filled from instanceName, and the
    // same amount goes out under both value and revenue.
    EXPECT_EQ(ParamNames(e), (Strings{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency",
                                      "value", "revenue", "precision"}));
    EXPECT_EQ(e["params"]["ad_platform"], "ironSource");
    EXPECT_EQ(e["params"]["ad_source"], "house");
    EXPECT_EQ(e["params"]["ad_unit_name"], "rewarded_video");
    EXPECT_EQ(e["params"]["ad_format"], "fullscreen");
    EXPECT_EQ(e["params"]["currency"], "USD");
    EXPECT_DOUBLE_EQ(e["params"]["value"].get<double>(), 0.0125);
    EXPECT_DOUBLE_EQ(e["params"]["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(e["params"]["precision"], "exact");

    const Json revenue = LastOf("attribution", "ad_revenue");
    EXPECT_EQ(revenue["source"], "ironsource_sdk");
    EXPECT_DOUBLE_EQ(revenue["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(revenue["currency"], "USD");
    EXPECT_EQ(revenue["network"], "house");
    EXPECT_EQ(revenue["unit"], "rewarded_video");
    EXPECT_EQ(revenue["placement"], "shop_gem");

    // The game kit subscribed to impressions at start-up.
    EXPECT_EQ(LastOf("game", "impression"), Json());
    Analytics::Init();
    Analytics::HandleImpressionSuccessEvent(&data);
    EXPECT_EQ(LastOf("game", "impression")["ad_network"], "house");
}

TEST_F(AnalyticsAdsTest, MissingImpressionFieldsAreLeftOutAndRevenueIsZero) {
    ImpressionData data;  // nothing known
    Analytics::HandleImpressionSuccessEvent(&data);
    const Json e = LastAppEvent("ad_impression");
    // Unknown source, unit and format drop out, but the amounts and the precision are still sent,
    // as 0.0 and NONE, so their keys can be relied on.
    EXPECT_EQ(e["params"], Json({{"ad_platform", "ironSource"},
                                 {"currency", "USD"},
                                 {"value", 0.0},
                                 {"revenue", 0.0},
                                 {"precision", "NONE"}}));
    const Json revenue = LastOf("attribution", "ad_revenue");
    EXPECT_EQ(revenue["revenue"], 0.0);
    EXPECT_FALSE(revenue.contains("network"));
    EXPECT_FALSE(revenue.contains("placement"));
}

TEST_F(AnalyticsAdsTest, NoImpressionDataNoEvent) {
    // A null pointer is accepted and ends the call before any kit is reached, attribution
    // included.
    Analytics::HandleImpressionSuccessEvent(nullptr);
    EXPECT_TRUE(SinceMark().empty());
}

TEST_F(AnalyticsAdsTest, ImpressionRevenueReachesAttributionEvenWithoutTheSocialKit) {
    Quillnest::Core::AnalyticsKits::InstallLocal(file_);
    Mark();
    ImpressionData data;
    data.revenue = 0.5;
    Analytics::HandleImpressionSuccessEvent(&data);
    // The app event goes missing along with the social kit, and the attribution revenue doesn't
    // depend on either.
    EXPECT_EQ(SinceMark(), (Strings{"attribution ad_revenue"}));
}

TEST_F(AnalyticsAdsTest, DevelopmentBuildsLogEachImpression) {
    ImpressionData data;
    data.adNetwork = "house";
    Analytics::HandleImpressionSuccessEvent(&data);
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "ImpressionData"));
    // The third value marks a development build. Build info is static, so it is set back below;
    // otherwise later tests would log impressions too.
    Analytics::SetBuildInfo({KESTRUN_VERSION, KESTRUN_VERSION, true});
    Analytics::HandleImpressionSuccessEvent(&data);
    Analytics::SetBuildInfo({KESTRUN_VERSION, KESTRUN_VERSION, false});
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "ImpressionData {\"adNetwork\":\"house\"}"));
}

// One mediation code and the category it must turn into.
struct ErrorCase {
    int code;
    Quillnest::Core::GAAdError category;
};

// The mapping depends on its argument alone, so the plain GoogleTest base is enough and no kits or
// files are set up.
class AdErrorCategoryTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AdErrorCategoryTest, MapsTheMediationCode) {
    EXPECT_EQ(Analytics::getLatestAdError(GetParam().code), static_cast<int32_t>(GetParam().category));
}

using Quillnest::Core::GAAdError;
// Neighbouring codes can differ: 509 is NoFill while 508 and 510 are InternalError. Codes without
// a category, including 0 and -1, fall back to Unknown.
INSTANTIATE_TEST_SUITE_P(
    Codes, AdErrorCategoryTest,
    ::testing::Values(ErrorCase{508, GAAdError::InternalError}, ErrorCase{509, GAAdError::NoFill},
                      ErrorCase{510, GAAdError::InternalError}, ErrorCase{520, GAAdError::Offline},
                      ErrorCase{524, GAAdError::UnableToPrecache},
                      ErrorCase{526, GAAdError::UnableToPrecache}, ErrorCase{1022, GAAdError::InvalidRequest},
                      ErrorCase{1023, GAAdError::InvalidRequest}, ErrorCase{1036, GAAdError::InvalidRequest},
                      ErrorCase{1037, GAAdError::InvalidRequest}, ErrorCase{600, GAAdError::Unknown},
                      ErrorCase{0, GAAdError::Unknown}, ErrorCase{-1, GAAdError::Unknown}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        // Test names may not contain a minus sign, so -1 becomes CodeMinus1.
        return "Code" + (info.param.code < 0 ? "Minus" + std::to_string(-info.param.code)
                                             : std::to_string(info.param.code));
    });

}  // namespace
