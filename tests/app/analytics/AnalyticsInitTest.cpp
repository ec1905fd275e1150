// Start-up of the analytics: the game kit comes up with the build number, the
// first-open events go out once per install (surviving restarts through the
// saved markers), and the install's cohort is "NEW" until an update, "OLD"
// ever after.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"

namespace {

using analytics_test::AnalyticsTest;
using Quillnest::Core::Analytics;
using Strings = std::vector<std::string>;

class AnalyticsInitTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        Analytics::SetBuildInfo({"2.4.0", "240", false});
    }
    void TearDown() override {
        Analytics::SetBuildInfo({KESTRUN_VERSION, KESTRUN_VERSION, false});
        AnalyticsTest::TearDown();
    }
};

TEST_F(AnalyticsInitTest, AFirstInstallSendsTheFirstOpenEventsOnce) {
    Analytics::Init();
    EXPECT_EQ(Descriptions(), (Strings{"game init", "attribution tok_first_open",
                                       "game design Tutorial:Firstopen:Start", "game custom_dimension NEW"}));
    EXPECT_EQ(LastOf("game", "init")["build"], "240");

    Mark();
    Analytics::Init();
    EXPECT_EQ(SinceMark(), (Strings{"game init", "game custom_dimension NEW"}));
}

TEST_F(AnalyticsInitTest, TheOnceOnlyMarkersSurviveARestart) {
    Analytics::Init();
    EXPECT_EQ(engine::Settings::GetInt("Firstopen"), 1);
    EXPECT_EQ(engine::Settings::GetInt("tok_first_open"), 1);

    Restart();
    Mark();
    Analytics::Init();
    EXPECT_EQ(SinceMark(), (Strings{"game init", "game custom_dimension NEW"}));
}

TEST_F(AnalyticsInitTest, TheMarkersAreOnDiskAsSoonAsTheEventIsSent) {
    // Read the settings file after each once-only event, as a new process would
    // after a crash, without the store being saved for any other reason.
    const auto onDisk = [this](const char* key) {
        return testing_support::ReadFileBytes(SettingsPath()).find(std::string("\"") + key + "\"") !=
               std::string::npos;
    };
    Analytics::EVENT_ShopAdRewared();
    EXPECT_TRUE(onDisk("tok_first_shop_ad_reward"));
    Analytics::EVENT_FirstTap();
    EXPECT_TRUE(onDisk("f_first_tap"));
    Analytics::SetSendedEvent("rated");
    EXPECT_TRUE(onDisk("rated"));
    Analytics::Init();
    EXPECT_TRUE(onDisk("Firstopen"));
    EXPECT_TRUE(onDisk("tok_first_open"));
    EXPECT_TRUE(onDisk("C_V"));
}

TEST_F(AnalyticsInitTest, AnUpdatedInstallIsOldOnEveryLaterStart) {
    engine::Settings::SetString("C_V", "2.3.9");
    Analytics::Init();
    EXPECT_EQ(LastOf("game", "custom_dimension")["value"], "OLD");
    EXPECT_EQ(engine::Settings::GetString("C_V"), "2.3.9");

    Restart();
    Analytics::Init();
    EXPECT_EQ(LastOf("game", "custom_dimension")["value"], "OLD");
}

TEST_F(AnalyticsInitTest, AFreshInstallIsNewAndSavesItsVersion) {
    Analytics::Init();
    EXPECT_EQ(engine::Settings::GetString("C_V"), "2.4.0");
    Restart();
    Analytics::SetBuildInfo({"2.5.0", "250", false});
    Analytics::Init();
    EXPECT_EQ(LastOf("game", "custom_dimension")["value"], "OLD");
}

TEST_F(AnalyticsInitTest, GameEventsCarryTheCohortOnceSet) {
    Analytics::Init();
    Analytics::Event_Fail("level", 4, 0);
    EXPECT_EQ(LastOf("game", "progression")["custom_01"], "NEW");
}

TEST_F(AnalyticsInitTest, AnEmptyFirstOpenTokenSendsNothingAndKeepsItsMarkerUnset) {
    ReplaceTokens(analytics_test::TokenAsset({"first_open"}));
    Analytics::Init();
    EXPECT_EQ(Count("attribution tok_first_open"), 0u);
    EXPECT_EQ(LastOf("attribution", "event"), analytics_test::Json());
    EXPECT_FALSE(engine::Settings::HasKey(""));
    // The design event has its own marker and still goes out once.
    EXPECT_EQ(Count("game design Tutorial:Firstopen:Start"), 1u);
}

TEST_F(AnalyticsInitTest, WithAnalyticsOffNothingIsWrittenButTheInstallIsStillMarked) {
    engine::Settings::SetInt(Quillnest::Core::AnalyticsSwitch::SETTINGS_KEY, 0);
    Analytics::Init();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(engine::Settings::GetInt("Firstopen"), 1);

    engine::Settings::SetInt(Quillnest::Core::AnalyticsSwitch::SETTINGS_KEY, 1);
    Analytics::Init();
    EXPECT_EQ(Descriptions(), (Strings{"game init", "game custom_dimension NEW"}));
}

}  // namespace
