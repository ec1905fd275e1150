// The bridge from the ad layer's sink to the analytics: what the ads and the
// review card report lands in the analytics file as the matching events.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "app/ads/AdAnalyticsForwarder.h"

namespace {

using analytics_test::AnalyticsTest;
using Quillnest::Ads::AdAction;
namespace AdAnalytics = Quillnest::Ads::AdAnalytics;
using Quillnest::Ads::AdAnalyticsForwarder;
using Quillnest::Ads::AdImpressionData;

// Each test calls the ad layer's global sink and reads back what the analytics recorded. SetUp
// brings up the social kit, installs the forwarder as that sink, then sets the mark. TearDown puts
// null in its place before the base fixture goes down, so the forwarder doesn't stay installed for
// whichever test runs next.
class AdAnalyticsForwarderTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        InitSocial();
        AdAnalyticsForwarder::Install();
        Mark();
    }
    void TearDown() override {
        AdAnalytics::Install(nullptr);
        AnalyticsTest::TearDown();
    }
};

TEST_F(AdAnalyticsForwarderTest, ARewardedVideoReachesTheGameAdEventsWithItsPlayTime) {
    auto& sink = AdAnalytics::Sink();
    sink.AdReward(AdAction::start, "levelend_ad3x", true);
    sink.RewardedAdOpening("levelend_ad3x");
    // The clock is moved between the opening and the reward, so the result must carry 4.0 s as
    // 4000 ms.
    Advance(4.0);
    sink.UserEarnedReward("levelend_ad3x");
    sink.AdReward(AdAction::rewarded, "levelend_ad3x", true);

    const auto rewarded = LastOf("game", "ad");
    ASSERT_FALSE(rewarded.is_null());
    EXPECT_EQ(rewarded["action"], "RewardReceived");
    EXPECT_EQ(rewarded["placement"], "levelend_ad3x");
    EXPECT_EQ(rewarded["duration_ms"], 4000);
}

TEST_F(AdAnalyticsForwarderTest, AnImpressionLeavesOutTheFieldsTheServiceDidNotGive) {
    // The format is left unset, so its key must be absent, not present with an empty value.
    AdImpressionData impression;
    impression.adNetwork = "house";
    impression.adUnit = "interstitial";
    impression.revenue = 0.0125;
    AdAnalytics::Sink().ImpressionSuccess(impression);

    const auto event = LastAppEvent("ad_impression");
    ASSERT_FALSE(event.is_null());
    EXPECT_EQ(event["params"]["ad_source"], "house");
    EXPECT_EQ(event["params"]["ad_unit_name"], "interstitial");
    EXPECT_FALSE(event["params"].contains("ad_format"));
    EXPECT_DOUBLE_EQ(event["params"]["value"].get<double>(), 0.0125);
}

TEST_F(AdAnalyticsForwarderTest, TheRatingPromptAndTheChosenStarsAreAppEvents) {
    AdAnalytics::Sink().PromptRatings();
    AdAnalytics::Sink().ReviewRated(4);
    EXPECT_FALSE(LastAppEvent("prompt_ratings").is_null());
    const auto rated = LastAppEvent("review_rating");
    ASSERT_FALSE(rated.is_null());
    // The stars go out as text: the number 4 would not compare equal to "4".
    EXPECT_EQ(rated["params"]["value"], "4");
}

TEST_F(AdAnalyticsForwarderTest, ErrorCodesAreKeptForTheFailedShowEvents) {
    AdAnalytics::Sink().LatestRewardedVideoError(520);
    AdAnalytics::Sink().LatestInterstitialError(509);
    // Both codes land in static fields that outlive the call, where a later failed show can pick
    // them up: 520 becomes Offline and 509 becomes NoFill.
    EXPECT_EQ(Quillnest::Core::Analytics::latestRewardedVideoError, 520);
    EXPECT_EQ(Quillnest::Core::Analytics::latestInterstitialError, 509);
}

}  // namespace
