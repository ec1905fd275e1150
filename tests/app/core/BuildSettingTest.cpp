// The build settings: read from the shipped asset, with the secrets only from
// the ignored local file and the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/core/BuildSetting.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace {

using Quillnest::BuildTools::BuildSetting;

// Feeds settings documents to the resources as in-memory text, sets environment variables where
// needed, and reads the values back through the static getters. The settings are shared by the
// whole process, so the fixture resets them around each test, and a test adds its documents before
// it calls the first getter. The last test does without the fixture and reads the asset from the
// source tree.
class BuildSettingTest : public ::testing::Test {
  protected:
    // Variables set on the machine and files on disk would leak into the results, so both are
    // taken away: with no roots, the tests see just the text they add.
    void SetUp() override {
        for (const char* name : kVariables) unsetenv(name);
        engine::Resources::SetRoots({});
        engine::Log::SetConsoleOutput(false);
        BuildSetting::Reset();
    }
    void TearDown() override {
        for (const char* name : kVariables) unsetenv(name);
        engine::Resources::RemoveMemoryText(BuildSetting::RESOURCE_PATH);
        engine::Resources::RemoveMemoryText(BuildSetting::LOCAL_RESOURCE_PATH);
        engine::Resources::ClearCache();
        engine::Log::SetConsoleOutput(true);
        BuildSetting::Reset();
    }
    static constexpr const char* kVariables[] = {"KESTRUN_ADJUST_KEY", "KESTRUN_ADJUST_SECRET",
                                                 "KESTRUN_SLACK_CHANNEL", "KESTRUN_SLACK_TOKEN",
                                                 "KESTRUN_SLACK_HOST"};
};

TEST_F(BuildSettingTest, ShippedValuesAreRead) {
    engine::Resources::AddMemoryText(BuildSetting::RESOURCE_PATH,
                                     R"({"_dev": true, "_url": "https://content.test", "_code": "kestrun",
                                         "_interstitial_ios": "int-ios", "_interstitial_aos": "int-aos"})");
    EXPECT_TRUE(BuildSetting::IS_DEV());
    EXPECT_EQ(BuildSetting::FIREBASE_URL(), "https://content.test");
    EXPECT_EQ(BuildSetting::CODE(), "kestrun");
    EXPECT_EQ(BuildSetting::INTERSTITIAL_AD_ID(), "int-ios") << "not Android: the _ios fields";
    // The asset above names no host, so this is the default.
    EXPECT_EQ(BuildSetting::SLACK_HOST(), "https://slack.com");
}

TEST_F(BuildSettingTest, SecretsInTheShippedAssetAreIgnored) {
    engine::Resources::AddMemoryText(
        BuildSetting::RESOURCE_PATH,
        R"({"_adjust": "committed-key", "_slack": "#leak", "_slack_token": "xoxb-leak"})");
    EXPECT_EQ(BuildSetting::ADJUST_KEY(), "");
    EXPECT_EQ(BuildSetting::SLACK(), "") << "an empty value switches the reporter off";
    EXPECT_EQ(BuildSetting::SLACK_TOKEN(), "");
}

TEST_F(BuildSettingTest, LocalFileThenEnvironmentSupplyTheSecrets) {
    engine::Resources::AddMemoryText(BuildSetting::RESOURCE_PATH, R"({"_code": "kestrun"})");
    engine::Resources::AddMemoryText(
        BuildSetting::LOCAL_RESOURCE_PATH,
        R"({"_slack": "#local", "_slack_token": "local-token", "_adjust": "local-key"})");
    // The last argument lets setenv replace a value that is already there. The token now stands in
    // both sources, while the channel and the key come from the local file alone.
    setenv("KESTRUN_SLACK_TOKEN", "env-token", 1);
    EXPECT_EQ(BuildSetting::SLACK(), "#local");
    EXPECT_EQ(BuildSetting::ADJUST_KEY(), "local-key");
    EXPECT_EQ(BuildSetting::SLACK_TOKEN(), "env-token") << "the environment wins";
    EXPECT_EQ(BuildSetting::CODE(), "kestrun");
}

TEST_F(BuildSettingTest, MissingAssetIsAReleaseBuildWithoutServices) {
    EXPECT_FALSE(BuildSetting::IS_DEV());
    EXPECT_EQ(BuildSetting::SLACK(), "");
}

TEST(BuildSettingShippedTest, TheRepositoryAssetCarriesNoSecrets) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    // Read as raw text, since the getters give an empty string for a secret in this asset and
    // would hide it.
    const auto text = engine::Resources::ReadText(BuildSetting::RESOURCE_PATH);
    ASSERT_TRUE(text);
    const auto doc = engine::Json::parse(*text);
    // A secret may be absent or empty. The contains() test has to come first: on a const document,
    // operator[] must not be asked for a missing key.
    for (const char* secret : {"_adjust", "_adjust_secret", "_slack", "_slack_token"})
        EXPECT_TRUE(!doc.contains(secret) || doc[secret] == "") << secret;
    engine::Resources::SetRoots({});
    engine::Resources::ClearCache();
}

}  // namespace
