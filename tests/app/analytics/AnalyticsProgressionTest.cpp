// Stage events: what each kit receives for a start, a completion and a fail,
// in which order, with which parameters; the tutorial stages' design events;
// the attribution tokens by stage; and the three events of the game's helper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AnalyticsTestSupport.h"
#include "app/analytics/AnalyticsHelper.h"

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::Json;
using analytics_test::ParamNames;
using Quillnest::Core::Analytics;
using Quillnest::Core::User;
using QuillnestAssets::Common::AnalyticsHelper;
using Strings = std::vector<std::string>;

class AnalyticsProgressionTest : public AnalyticsTest {
  protected:
    // The order matters: the base installs the kits, the social kit must be up before app events
    // are let through, and the mark comes last so that the social kit's own record stays out of
    // SinceMark().
    void SetUp() override {
        AnalyticsTest::SetUp();
        InitSocial();
        Mark();
    }
};

TEST_F(AnalyticsProgressionTest, CompletingStageOneSendsFiveEventsInOrder) {
    // After the name and stage come the score, the play time, the fail count, the level type and
    // the click count. The -1 and the last two zeros mean "not given" and leave their parameters
    // out.
    Analytics::Event_Complete("level", 1, 10, 0, -1, 0, 0);
    EXPECT_EQ(SinceMark(),
              (Strings{"game progression Complete level_1", "app level_end", "app tutorial_complete",
                       "game design Tutorial:Level01:End", "attribution tok_level_1_end"}));
}

TEST_F(AnalyticsProgressionTest, StageFifteenHasNoDesignOrAttributionEventButTwentyHasItsToken) {
    Analytics::Event_Complete("level", 15, 10, 0, -1, 0, 0);
    EXPECT_EQ(SinceMark(), (Strings{"game progression Complete level_15", "app level_end"}));
    Mark();
    Analytics::Event_Complete("level", 20, 10, 0, -1, 0, 0);
    EXPECT_EQ(SinceMark(), (Strings{"game progression Complete level_20", "app level_end",
                                    "attribution tok_level_20_end"}));
}

// One row of the table: the tokens expected for a stage, and whether it has tutorial design
// events.
struct StageTokens {
    int stage;
    const char* startToken;  // "" for none
    const char* endToken;
    bool tutorial;
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the fixture's.
class StageTokenTest : public AnalyticsProgressionTest, public ::testing::WithParamInterface<StageTokens> {};

TEST_P(StageTokenTest, StartAndEndTokensAndTutorialEventsFollowTheStage) {
    const auto& c = GetParam();
    const std::string level = std::to_string(c.stage);
    // Design events pad the stage to two digits, so 3 becomes "03" while 10 and 100 stay as they
    // are.
    const std::string two = (c.stage < 10 ? "0" : "") + level;
    Analytics::Event_Start("level", c.stage, -1, 0);
    Analytics::Event_Complete("level", c.stage, 0, 0, -1, 0, 0);
    // For a stage without a token this counts the bare "attribution ", which is how Describe shows
    // an event with an empty token. None may be written.
    EXPECT_EQ(Count(std::string("attribution ") + c.startToken), *c.startToken ? 1u : 0u);
    EXPECT_EQ(Count(std::string("attribution ") + c.endToken), *c.endToken ? 1u : 0u);
    EXPECT_EQ(Count("game design Tutorial:Level" + two + ":Start"), c.tutorial ? 1u : 0u);
    EXPECT_EQ(Count("game design Tutorial:Level" + two + ":End"), c.tutorial ? 1u : 0u);
    // The total catches what the exact names above would miss, such as a token that belongs to
    // another stage.
    size_t attribution = 0;
    for (const auto& r : Records()) attribution += r["kit"] == "attribution";
    EXPECT_EQ(attribution, (*c.startToken ? 1u : 0u) + (*c.endToken ? 1u : 0u));
}

// The rows sit on both sides of each change: start tokens stop after 3, tutorial events after 6,
// and end tokens for every stage after 10. From then on tens have one up to 100, but 110 does not.
// Stage 0 has nothing.
INSTANTIATE_TEST_SUITE_P(Stages, StageTokenTest,
                         ::testing::Values(StageTokens{1, "tok_level_1_start", "tok_level_1_end", true},
                                           StageTokens{3, "tok_level_3_start", "tok_level_3_end", true},
                                           StageTokens{4, "", "tok_level_4_end", true},
                                           StageTokens{6, "", "tok_level_6_end", true},
                                           StageTokens{7, "", "tok_level_7_end", false},
                                           StageTokens{10, "", "tok_level_10_end", false},
                                           StageTokens{11, "", "", false},
                                           StageTokens{90, "", "tok_level_90_end", false},
                                           StageTokens{100, "", "tok_level_100_end", false},
                                           StageTokens{110, "", "", false}, StageTokens{0, "", "", false}),
                         [](const ::testing::TestParamInfo<StageTokens>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

TEST_F(AnalyticsProgressionTest, StartParametersArePaddedAndOptionalOnesLeftOut) {
    Analytics::Event_Start("level", 7, -1, 0);
    Json e = LastAppEvent("level_start");
    // The whole object is compared, so an unexpected parameter fails the test too. The app kit
    // gets the stage padded to three digits, the game kit gets it plain.
    EXPECT_EQ(e["params"], Json({{"level_name", "007"}}));
    EXPECT_EQ(LastOf("game", "progression")["progression01"], "level_7");
    EXPECT_FALSE(LastOf("game", "progression").contains("score"));

    Analytics::Event_Start("level", 12, 3, 2);
    e = LastAppEvent("level_start");
    // The item is padded like the stage, 3 to "003", while the level type is passed as the bare
    // text "2".
    EXPECT_EQ(e["params"], Json({{"level_name", "012"}, {"item_name", "003"}, {"level_type", "2"}}));
}

TEST_F(AnalyticsProgressionTest, CompleteParametersAndTheirKinds) {
    Analytics::Event_Complete("level", 8, 23, 41.5, 2, 1, 5);
    const Json e = LastAppEvent("level_end");
    EXPECT_EQ(ParamNames(e),
              (Strings{"level_name", "success", "timespent", "fail", "level_type", "click_count"}));
    EXPECT_EQ(e["params"]["level_name"], "008");
    // Score, fail count and level type travel as text, while play time and click count stay
    // numbers. The game kit gets the same score as a number.
    EXPECT_EQ(e["params"]["success"], "23");
    EXPECT_DOUBLE_EQ(e["params"]["timespent"].get<double>(), 41.5);
    EXPECT_EQ(e["params"]["fail"], "2");
    EXPECT_EQ(e["params"]["level_type"], "1");
    EXPECT_TRUE(e["params"]["click_count"].is_number_integer());
    EXPECT_EQ(e["params"]["click_count"], 5);
    EXPECT_EQ(LastOf("game", "progression")["score"], 23);

    Analytics::Event_Complete("level", 8, 0, 3, -1, 0, 0);
    EXPECT_EQ(ParamNames(LastAppEvent("level_end")), (Strings{"level_name", "success", "timespent"}));
}

TEST_F(AnalyticsProgressionTest, AZeroPlayTimeIsTheTimeSinceTheLastStart) {
    Analytics::Event_Start("level", 2, -1, 0);
    // The fixture's clock moves only through Advance, so the measured time is exact and does not
    // depend on how fast the test runs.
    Advance(12.25);
    Analytics::Event_Complete("level", 2, 10, 0, -1, 0, 0);
    EXPECT_DOUBLE_EQ(LastAppEvent("level_end")["params"]["timespent"].get<double>(), 12.25);

    // These three seconds lie between the two stages and must not count. Measured from the first
    // start, the second stage would show 17.25 instead of 2.
    Advance(3);
    Analytics::Event_Start("level", 3, -1, 0);
    Advance(2);
    Analytics::Event_Complete("level", 3, 10, 0, -1, 0, 0);
    EXPECT_DOUBLE_EQ(LastAppEvent("level_end")["params"]["timespent"].get<double>(), 2.0);
}

TEST_F(AnalyticsProgressionTest, FailIsOneGameEventWithItsScore) {
    Analytics::Event_Fail("level", 9, 0);
    EXPECT_EQ(SinceMark(), (Strings{"game progression Fail level_9"}));
    // A score of zero is a real value here and is written, unlike the optional parameters that
    // zero leaves out.
    EXPECT_EQ(LastOf("game", "progression")["score"], 0);
}

TEST_F(AnalyticsProgressionTest, AppEventsWaitForTheSocialKit) {
    // Installing the kits again undoes the InitSocial of SetUp but keeps writing to the same file.
    Quillnest::Core::AnalyticsKits::InstallLocal(file_);  // a social kit not yet initialised
    Mark();
    Analytics::Event_Start("level", 1, -1, 0);
    Analytics::Event_Complete("level", 1, 10, 0, -1, 0, 0);
    for (const auto& d : SinceMark()) EXPECT_NE(d.rfind("app ", 0), 0u) << d;
    // Only the app kit's events are held back; the attribution token still goes out.
    EXPECT_EQ(Count("attribution tok_level_1_end"), 1u);
}

TEST_F(AnalyticsProgressionTest, TheHelperReportsTheCurrentStage) {
    User::SetStage(5);
    AnalyticsHelper::SendEvent_StartIngame();
    EXPECT_EQ(LastOf("game", "progression")["progression01"], "level_5");
    EXPECT_EQ(LastAppEvent("level_start")["params"], Json({{"level_name", "005"}}));

    AnalyticsHelper::SendEvent_FailIngame();
    EXPECT_EQ(LastOf("game", "progression")["status"], "Fail");
    EXPECT_EQ(LastOf("game", "progression")["progression01"], "level_5");
}

TEST_F(AnalyticsProgressionTest, TheHelperReportsAWonStageAsTheOneBeforeTheCurrent) {
    User::SetStage(8);  // already the next stage
    AnalyticsHelper::SendEvent_SuccessIngame(2.35f);
    // The stage was already moved on to 8, so the helper takes one off and reports 7. The
    // multiplier 2.35 becomes a score of 23: whole tenths, with the rest dropped.
    const Json p = LastOf("game", "progression");
    EXPECT_EQ(p["progression01"], "level_7");
    EXPECT_EQ(p["score"], 23);
    EXPECT_EQ(LastAppEvent("level_end")["params"]["success"], "23");
    EXPECT_EQ(ParamNames(LastAppEvent("level_end")), (Strings{"level_name", "success", "timespent"}));
}

TEST_F(AnalyticsProgressionTest, AMultiplierThatIsNotANumberReportsZero) {
    User::SetStage(3);
    // Converting such a float straight to an integer is undefined in C++, so each case needs a
    // defined result. Infinity counts as no number and gives 0, whereas the finite but far too
    // large 1e30 is held at the largest 32-bit value.
    AnalyticsHelper::SendEvent_SuccessIngame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(LastOf("game", "progression")["score"], 0);
    AnalyticsHelper::SendEvent_SuccessIngame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(LastOf("game", "progression")["score"], 0);
    AnalyticsHelper::SendEvent_SuccessIngame(1e30f);
    EXPECT_EQ(LastOf("game", "progression")["score"], INT32_MAX);
}

TEST_F(AnalyticsProgressionTest, TheDayFormsNameDayThemeAndStep) {
    Analytics::Event_StartV2("ignored", 2, 3, 4, "jump", 0, 0);
    const Json start = LastOf("game", "progression");
    // The same day is written in three ways: "Day02" for the game kit's progression, "002" for the
    // app kit and plain "Day2" in the design event.
    EXPECT_EQ(start["progression01"], "Day02");
    EXPECT_EQ(start["progression02"], "Theme03-Step04");
    EXPECT_EQ(LastAppEvent("level_start")["params"], Json({{"level_name", "002"}}));
    EXPECT_EQ(Count("game design Tutorial:Day2:Step4_jump:Start"), 1u);
    EXPECT_EQ(Count("attribution tok_level_2_start"), 0u);  // not the day's first step

    // Step 0 is the day's first step, so now the start token goes out. With no step name given,
    // the design event is just the day, without a step part.
    Analytics::Event_StartV2("ignored", 2, 3, 0, "", 0, 0);
    EXPECT_EQ(Count("attribution tok_level_2_start"), 1u);
    EXPECT_EQ(Count("game design Tutorial:Day2:Start"), 1u);

    Mark();
    // The flag after the score tells whether the step completes the day. While it is false, only
    // the game kit hears of the step.
    Analytics::Event_CompleteV2("ignored", 1, 1, 2, "run", 10, false, 5, -1, 0);
    EXPECT_EQ(SinceMark(), (Strings{"game progression Complete Day01 Theme01-Step02",
                                    "game design Tutorial:Day1:Step2_run:End"}));
    Mark();
    // With the flag set, the token and the app events are added. Their order is not that of
    // Event_Complete: here the token and the design event come before the app events.
    Analytics::Event_CompleteV2("ignored", 1, 1, 2, "run", 10, true, 5, -1, 0);
    EXPECT_EQ(SinceMark(),
              (Strings{"game progression Complete Day01 Theme01-Step02", "attribution tok_level_1_end",
                       "game design Tutorial:Day1:Step2_run:End", "app level_end", "app tutorial_complete"}));
}

}  // namespace
