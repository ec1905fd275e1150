// The in-app review request: its two steps and every log line, against the
// desktop review service's scripted outcomes and its rating card.
#include <gtest/gtest.h>

#include "app/AdsTestSupport.h"
#include "app/review/DesktopReviewService.h"
#include "app/review/InappReview.h"
#include "engine/Settings.h"

namespace {

using namespace ads_test;
using Quillnest::Core::DesktopReviewService;
using Quillnest::Core::InappReview;
using Quillnest::Core::ReviewErrorCode;

// Adds the desktop review service to the ad fixture. The manager factory, the scripted player and
// the two settings keys are shared by the whole process, so TearDown puts them back, or one test's
// choices would decide the outcome of the next.
class ReviewTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        DesktopReviewService::SetScriptedPlayer(true);
    }
    void TearDown() override {
        InappReview::SetManagerFactory({});
        DesktopReviewService::SetScriptedPlayer(true);
        engine::Settings::DeleteKey(DesktopReviewService::MODE_KEY);
        engine::Settings::DeleteKey(DesktopReviewService::RATING_KEY);
        AdsTest::TearDown();
    }
    // The review lines logged, in order.
    std::vector<std::string> ReviewLines() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It leaves out lines such as those beginning with "[DesktopReviewService]".
        for (const auto& e : logs_)
            if (e.message.rfind("Review - ", 0) == 0) out.push_back(e.message);
        return out;
    }
};

// What the scripted service answers at each of the two steps, and what must come of it. The launch
// result and the rating matter only if the request succeeds, and a rating of 0 stands for a player
// who put the review off.
struct Outcome {
    const char* name;
    ReviewErrorCode request;
    ReviewErrorCode launch;
    int rating;
    std::vector<std::string> lines;
    std::vector<std::string> reports;
};

class ReviewOutcomeTest : public ReviewTest, public ::testing::WithParamInterface<Outcome> {};

// Both lists are compared whole, so an extra line or report fails the test as surely as a missing
// one. The last two checks make sure that no card and no unfinished operation is left after the 3
// seconds, whichever step failed.
TEST_P(ReviewOutcomeTest, LogsEachStep) {
    // This is a reference into the shared service, so the assignments below change what Show will
    // meet. They have to be made before the call.
    Quillnest::Core::DesktopReviewScript& script = DesktopReviewService::Shared().script;
    script.requestResult = GetParam().request;
    script.launchResult = GetParam().launch;
    script.rating = GetParam().rating;
    InappReview::Show();
    StepSeconds(3);
    EXPECT_EQ(ReviewLines(), GetParam().lines);
    EXPECT_EQ(sink_->lines, GetParam().reports);
    EXPECT_FALSE(DesktopReviewService::Shared().IsCardOpen());
    EXPECT_EQ(DesktopReviewService::Shared().pending(), 0);
}

// The log of a flow in which both steps succeed. It is the same whether the player rates or puts
// it off, so only the ReviewRated report tells the two apart.
const std::vector<std::string> kGranted = {"Review - Request", "Review - Wait", "Review - Complete",
                                           "Review - LaunchReviewFlow",
                                           "Review - LaunchReviewFlow - complete"};

// A "complete" line marks the end of a step, not its success: both failing steps log it first and
// the error after it. A failed request never reaches LaunchReviewFlow. PromptRatings is reported
// in every case, ReviewRated only when both steps succeed, so the scripted 5 in the failing cases
// must not show up in the reports.
INSTANTIATE_TEST_SUITE_P(Script, ReviewOutcomeTest,
                         ::testing::Values(Outcome{"RatedFive",
                                                   ReviewErrorCode::NoError,
                                                   ReviewErrorCode::NoError,
                                                   5,
                                                   kGranted,
                                                   {"PromptRatings", "ReviewRated 5"}},
                                           Outcome{"PutOff",
                                                   ReviewErrorCode::NoError,
                                                   ReviewErrorCode::NoError,
                                                   0,
                                                   kGranted,
                                                   {"PromptRatings", "ReviewRated 0"}},
                                           Outcome{"RequestFails",
                                                   ReviewErrorCode::ErrorRequestingFlow,
                                                   ReviewErrorCode::NoError,
                                                   5,
                                                   {"Review - Request", "Review - Wait", "Review - Complete",
                                                    "Review - ErrorCode : $ErrorRequestingFlow"},
                                                   {"PromptRatings"}},
                                           Outcome{"StoreNotFound",
                                                   ReviewErrorCode::StoreNotFound,
                                                   ReviewErrorCode::NoError,
                                                   5,
                                                   {"Review - Request", "Review - Wait", "Review - Complete",
                                                    "Review - ErrorCode : $StoreNotFound"},
                                                   {"PromptRatings"}},
                                           Outcome{"LaunchFails",
                                                   ReviewErrorCode::NoError,
                                                   ReviewErrorCode::ErrorLaunchingFlow,
                                                   5,
                                                   {"Review - Request", "Review - Wait", "Review - Complete",
                                                    "Review - LaunchReviewFlow",
                                                    "Review - LaunchReviewFlow - complete",
                                                    "Review - LaunchReviewFlow - ErrorLaunchingFlow"},
                                                   {"PromptRatings"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the scripted player off, the card stays open through 10 seconds of frames. No frame is
// stepped after Pick(3), so closing the card, the remaining log lines and the rating report must
// all happen within that call.
TEST_F(ReviewTest, PlayerPicksTheStarsOnTheCard) {
    DesktopReviewService::SetScriptedPlayer(false);
    InappReview::Show();
    StepSeconds(0.5);
    ASSERT_TRUE(DesktopReviewService::Shared().IsCardOpen());
    StepSeconds(10);
    EXPECT_TRUE(DesktopReviewService::Shared().IsCardOpen()) << "the card waits for the player";
    ASSERT_TRUE(DesktopReviewService::Shared().Pick(3));
    EXPECT_FALSE(DesktopReviewService::Shared().IsCardOpen());
    EXPECT_EQ(ReviewLines(), kGranted);
    EXPECT_EQ(sink_->Count("ReviewRated 3"), 1u);
}

// Each call reads the settings afresh, so the second sees the changed values. An unknown mode
// falls back to success at both steps and a rating of 9 comes out as 5. Over both reads exactly
// two lines about settings are logged, matching the two unusable values.
TEST_F(ReviewTest, ScriptComesFromTheSettings) {
    engine::Settings::SetString(DesktopReviewService::MODE_KEY, "store_not_found");
    engine::Settings::SetInt(DesktopReviewService::RATING_KEY, 2);
    auto script = DesktopReviewService::ScriptFromSettings();
    EXPECT_EQ(script.requestResult, ReviewErrorCode::StoreNotFound);
    EXPECT_EQ(script.rating, 2);
    engine::Settings::SetString(DesktopReviewService::MODE_KEY, "sometimes");
    engine::Settings::SetInt(DesktopReviewService::RATING_KEY, 9);
    script = DesktopReviewService::ScriptFromSettings();
    EXPECT_EQ(script.requestResult, ReviewErrorCode::NoError);
    EXPECT_EQ(script.launchResult, ReviewErrorCode::NoError);
    EXPECT_EQ(script.rating, 5);
    EXPECT_EQ(CountLogged("[DesktopReviewService] setting"), 2u);
}

TEST_F(ReviewTest, WithoutAReviewKitShowEndsAfterAsking) {
    // This factory exists but returns a null manager, which is different from the empty factory
    // TearDown passes to clear it. Show must stop after the wait line, with neither a completion
    // nor an error logged.
    InappReview::SetManagerFactory([] { return std::shared_ptr<Quillnest::Core::IReviewManager>(); });
    InappReview::Show();
    StepSeconds(2);
    EXPECT_EQ(ReviewLines(), (std::vector<std::string>{"Review - Request", "Review - Wait"}));
}

TEST_F(ReviewTest, RequestInFlightWhenTheEngineEndsIsDroppedCleanly) {
    InappReview::Show();
    // One frame leaves the request under way but unanswered, which is the state the engine has to
    // be ended in.
    Step();
    // The engine goes early here, ahead of TearDown, whose own reset then finds an empty pointer
    // and does nothing. The logged lines can still be read because they belong to the fixture.
    engine_.reset();  // the service and its pending request go; nothing answers, nothing leaks
    EXPECT_EQ(ReviewLines(), (std::vector<std::string>{"Review - Request", "Review - Wait"}));
}

}  // namespace
