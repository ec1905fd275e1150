// Interstitial pacing: the remote configuration's rows, the least interval and
// the "n shows in n seconds" window, on UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/AdsTestSupport.h"

namespace {

using namespace ads_test;
using Quillnest::Ads::AdManager;
using Quillnest::Core::User;

// Every check these tests make goes through the static AdManager, which the base fixture resets
// for each test, so no window or counter carries over from the test before. The base SetUp puts
// the last ad an hour in the past, which keeps the interval from refusing anything until a test
// sets a last ad time itself.
class AdsPacingTest : public AdsTest {
  protected:
    // Asks n times for stage 5 and keeps each answer in order. The clock moves after every check,
    // the last one too, so Checks(4, 1) asks at 0, 1, 2 and 3 seconds and leaves the clock at 4.
    std::vector<bool> Checks(int n, double secondsApart = 0) {
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(AdManager::CheckInterstitial(5));
            AdvanceUtc(secondsApart);
        }
        return out;
    }
};

// With "60;2" the check that opens the window is allowed on top of the two counted ones, so three
// pass and the fourth is refused with its counter at 3. The clock then stands at 4 seconds, and 60
// more make 64, past the window. The check that opens the next window leaves the counter at 0,
// since it isn't counted itself.
TEST_F(AdsPacingTest, FirstCheckOpensAWindowThenNShowMoreWithinIt) {
    SetPacingRows("1", "1", "0", "60;2");
    EXPECT_EQ(Checks(4, 1), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "CheckInterstitial - false : N_SEC_N 3 < 2"));
    AdvanceUtc(60);
    EXPECT_TRUE(AdManager::CheckInterstitial(5)) << "a new window opens once the old one has passed";
    EXPECT_EQ(AdManager::Pacing().adCounter(), 0);
}

TEST_F(AdsPacingTest, WindowStartIsNoneUntilTheFirstCheck) {
    EXPECT_FALSE(AdManager::Pacing().prvTime().has_value());
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
    EXPECT_EQ(AdManager::Pacing().prvTime(), utcNow_);
}

TEST_F(AdsPacingTest, IntervalBelowTenStillHoldsAdsForTenSeconds) {
    SetPacingRows("1", "1", "3", "600;9");
    User::SetLastAdTime(utcNow_);
    AdvanceUtc(5);
    EXPECT_FALSE(AdManager::CheckInterstitial(5));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "CheckInterstitial - false : interval 5 < 3"));
    AdvanceUtc(5.5);
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
}

// The start level is compared with the stage passed to the check: with a start of 7, stage 6 is
// refused and 7 itself is allowed. The stored User stage, 4 here, appears in the log line but
// doesn't decide the answer, or the last check would fail too.
TEST_F(AdsPacingTest, SwitchAndStartStageAreObeyed) {
    SetPacingRows("0", "1", "0", "600;3");
    EXPECT_FALSE(AdManager::CheckInterstitial(5));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "CheckInterstitial - false"));
    SetPacingRows("1", "7", "0", "600;3");
    User::SetStage(4);
    EXPECT_FALSE(AdManager::CheckInterstitial(6));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "CheckInterstitial - false : User.Stage 4"));
    EXPECT_TRUE(AdManager::CheckInterstitial(7));
}

// With "60;1" the window opened at 23:59:30 still holds at 00:00:10, so the check there uses up
// its one counted show and the next is refused. Had midnight opened a new window, that third check
// would have passed as the counted one.
TEST_F(AdsPacingTest, WindowRunsOnAcrossAUtcDayChange) {
    SetPacingRows("1", "1", "0", "60;1");
    EXPECT_TRUE(AdManager::CheckInterstitial(5));  // 23:59:30 UTC
    AdvanceUtc(40);                                // 00:00:10 UTC, the next day
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
    EXPECT_FALSE(AdManager::CheckInterstitial(5)) << "the new day opened a new window";
    AdvanceUtc(25);  // 65 seconds after the window opened
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
}

TEST_F(AdsPacingTest, LocalTimeZoneChangeNeitherOpensNorClosesTheWindow) {
    // The value is copied because setenv may invalidate the pointer getenv returned. The pointer
    // itself is tested later only for null, to tell a variable that was set from one that was
    // absent.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    SetPacingRows("1", "1", "20", "60;1");
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    // The 21 seconds clear the 20-second interval, so the two checks that follow open the window
    // and use up its one counted show. The check after the zone change can then pass only if a new
    // window was opened.
    User::SetLastAdTime(utcNow_);
    AdvanceUtc(21);
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
    EXPECT_TRUE(AdManager::CheckInterstitial(5));
    // Flying to another zone moves the local clock back nine hours (and more).
    ::setenv("TZ", "America/Los_Angeles", 1);
    ::tzset();
    AdvanceUtc(1);
    // The answers are kept in variables so that the process-wide time zone is put back before
    // anything is reported.
    const bool third = AdManager::CheckInterstitial(5);
    User::SetLastAdTime(utcNow_);
    AdvanceUtc(5);
    const bool soonAfterAnAd = AdManager::CheckInterstitial(5);
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_FALSE(third) << "the window was reopened by the zone change";
    EXPECT_FALSE(soonAfterAnAd) << "the interval was skipped by the zone change";
}

// The stored last ad is now 86400 seconds ahead of the clock, and 31 seconds later still 86369
// ahead. Measured plainly from that time, ads would stay blocked for about a day, so the wait has
// to run from the moved clock instead.
TEST_F(AdsPacingTest, ClockSetBackBehindTheLastAdHoldsAdsForOneIntervalOnly) {
    SetPacingRows("1", "1", "30", "600;9");
    User::SetLastAdTime(utcNow_);
    AdvanceUtc(-86400);  // the player sets the clock a day back
    EXPECT_FALSE(AdManager::CheckInterstitial(5));
    AdvanceUtc(31);
    EXPECT_TRUE(AdManager::CheckInterstitial(5)) << "ads stayed blocked until the clock caught up";
}

// One set of pacing rows with a single unusable value. A null pointer leaves the row out
// altogether, while an empty string keeps the row with an empty value, and both cases must be
// refused.
struct BadRow {
    const char* name;
    const char* enable;
    const char* startLevel;
    const char* interval;
    const char* window;
    const char* key;  // the row the log line names
};

class AdsPacingBadRowTest : public AdsTest, public ::testing::WithParamInterface<BadRow> {};

// The second check must be refused like the first but add no log line, so a broken row doesn't
// fill the log each time an ad is considered.
TEST_P(AdsPacingBadRowTest, AllowsNoInterstitialAndLogsOnce) {
    const BadRow& p = GetParam();
    SetPacingRows(p.enable, p.startLevel, p.interval, p.window);
    EXPECT_FALSE(AdManager::CheckInterstitial(5));
    EXPECT_FALSE(AdManager::CheckInterstitial(5));
    EXPECT_EQ(CountLogged(std::string("원격 설정 ") + p.key), 1u);
}

// Each case spoils one value and keeps the other three usable, with the switch on and stage 5 past
// the start level, so the refusal can come only from the row named in key.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdsPacingBadRowTest,
    ::testing::Values(BadRow{"MissingWindow", "1", "1", "0", nullptr, "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"WindowWithoutCount", "1", "1", "0", "600", "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"WindowCountNotANumber", "1", "1", "0", "600;x", "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"WindowWithThreeParts", "1", "1", "0", "600;3;1", "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"WindowNegative", "1", "1", "0", "-5;2", "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"EmptyWindow", "1", "1", "0", "", "INTERSTIAL_N_SEC_N_SHOW"},
                      BadRow{"MissingSwitch", nullptr, "1", "0", "600;3", "ENABLE_INTERSTITIAL"},
                      BadRow{"StartLevelNotANumber", "1", "three", "0", "600;3", "INTERSTIAL_START_LEVEL"},
                      BadRow{"MissingInterval", "1", "1", nullptr, "600;3", "INTERSTIAL_INTERVAL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsPacingTest, ConditionalInterstitialCallsBackAtOnceShownOrNot) {
    int called = 0;
    AdManager::ShowInterstitialByCondition([&] { ++called; }, "");  // no manager: nothing to show
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sink_->lines, (std::vector<std::string>{"AdInterstitial start levelend",
                                                      "AdInterstitial dismissed levelend"}))
        << "an empty placement is levelend, and the request without a manager is answered";
    // With a manager present the callback still runs inside the call. No frame has been stepped,
    // so it can't have come from a finished interstitial, and no shown report exists yet.
    AdManager::Init();
    AdManager::ShowInterstitialByCondition([&] { ++called; }, "levelend");
    EXPECT_EQ(called, 2) << "the callback waited for the interstitial";
    EXPECT_EQ(sink_->Count("AdInterstitial shown"), 0u);
}

}  // namespace
