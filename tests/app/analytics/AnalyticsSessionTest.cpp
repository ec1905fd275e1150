// A short scripted session from start-up to a second stage, through the calls
// the app, the run and the ads make, checked as the file reads back. With
// KESTRUN_PRINT_ANALYTICS_SESSION set, the file is printed too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "AnalyticsTestSupport.h"
#include "app/analytics/AnalyticsHelper.h"

namespace {

using analytics_test::AnalyticsTest;
using Quillnest::Core::Analytics;
using Quillnest::Core::AnalyticsKits;
using Quillnest::Core::User;
using QuillnestAssets::Common::AnalyticsHelper;
using Strings = std::vector<std::string>;
using Ad_Action = Analytics::Ad_Action;

// Nothing is added to the base fixture, whose SetUp leaves the social kit uninitialised; the test
// makes the start-up calls itself.
class AnalyticsSessionTest : public AnalyticsTest {};

TEST_F(AnalyticsSessionTest, FirstSessionFromStartUpToTheSecondStage) {
    // Swaps the made-up "tok_" tokens for the asset in the source tree and drops what was already
    // loaded. It has to come before the first event that needs a token. The expected list below
    // therefore shows names such as "level_1_start" without the prefix.
    ReplaceTokens(testing_support::ReadFileBytes(std::filesystem::path(KESTRUN_SOURCE_ASSETS) / "Quillnest" /
                                                 "AdjustEvents.json"));
    // The third value is left empty, and the start record then says app_secret is false.
    AnalyticsKits::Attribution().Start({"app-token", true, std::nullopt});
    // Activation is asked for from the callback of Init, so its record follows the one for the
    // initialisation.
    AnalyticsKits::Social().Init([] { AnalyticsKits::Social().ActivateApp(); });
    AnalyticsKits::Social().SetAdvertiserTrackingEnabled(true);
    Analytics::Init();

    // Stage 1: started, won with a 2.35 multiplier, the bonus tripled by a rewarded video.
    User::SetStage(1);
    AnalyticsHelper::SendEvent_StartIngame();
    Advance(42.0);
    // The stage moves on before the win is reported, since the helper reports a win for the stage
    // before the current one. It also makes the later start and fail count for stage 2.
    User::SetStage(2);
    Analytics::EVENT_AdReward(Ad_Action::start, "levelend_ad3x", true);
    Analytics::HandleRewardedAdOpening("levelend_ad3x");
    // Only the time between opening and closing is the video's length, so the half second before
    // the reward is not part of the 15000 ms checked below.
    Advance(15.0);
    Analytics::HandleRewardedAdClosed("levelend_ad3x");
    Advance(0.5);
    Analytics::HandleUserEarnedReward("levelend_ad3x");
    // One impression is passed on to all four kits, giving the social and app impression records,
    // the attribution revenue and the game impression.
    Quillnest::Core::ImpressionData impression;
    impression.adNetwork = "house";
    impression.adUnit = "rewarded_video";
    impression.placement = "levelend_ad3x";
    impression.revenue = 0.02;
    Analytics::HandleImpressionSuccessEvent(&impression);
    // The reward is reported before the win, so its two records stand ahead of the completion of
    // stage 1.
    Analytics::EVENT_AdReward(Ad_Action::rewarded, "levelend_ad3x", true);
    AnalyticsHelper::SendEvent_SuccessIngame(2.35f);

    // Stage 2: lost.
    AnalyticsHelper::SendEvent_StartIngame();
    AnalyticsHelper::SendEvent_FailIngame();

    // The full list is compared, so a record that is missing, extra or out of place fails the
    // test. A deliberate change to what any of these calls sends has to be made here too.
    EXPECT_EQ(Descriptions(), (Strings{"attribution start",
                                       "social init",
                                       "social activate_app",
                                       "social advertiser_tracking",
                                       "game init",
                                       "attribution first_open",
                                       "game design Tutorial:Firstopen:Start",
                                       "game custom_dimension NEW",
                                       "game progression Start level_1",
                                       "app level_start",
                                       "attribution level_1_start",
                                       "game design Tutorial:Level01:Start",
                                       "app ad_rewarded",
                                       "game ad Show RewardedVideo levelend_ad3x",
                                       "attribution ad_impression_1",
                                       "social AdImpression",
                                       "app ad_impression",
                                       "attribution ad_revenue",
                                       "game impression",
                                       "app ad_rewarded",
                                       "game ad RewardReceived RewardedVideo levelend_ad3x",
                                       "game progression Complete level_1",
                                       "app level_end",
                                       "app tutorial_complete",
                                       "game design Tutorial:Level01:End",
                                       "attribution level_1_end",
                                       "game progression Start level_2",
                                       "app level_start",
                                       "attribution level_2_start",
                                       "game design Tutorial:Level02:Start",
                                       "game progression Fail level_2"}));
    EXPECT_EQ(LastOf("game", "ad")["duration_ms"], 15000);
    EXPECT_EQ(LastAppEvent("level_end")["params"]["success"], "23");
    // The play time runs from the start of stage 1 to the report of the win and includes the
    // video: 42 + 15 + 0.5 seconds.
    EXPECT_DOUBLE_EQ(LastAppEvent("level_end")["params"]["timespent"].get<double>(), 57.5);
    EXPECT_EQ(LastOf("attribution", "start")["app_secret"], false);
    EXPECT_EQ(Quillnest::Core::ReadAnalyticsLog(LogPath()).unreadableLines, 0u);

    // Only the presence of the variable counts, so even an empty value prints the file.
    if (std::getenv("KESTRUN_PRINT_ANALYTICS_SESSION"))
        std::cout << testing_support::ReadFileBytes(LogPath());
}

}  // namespace
