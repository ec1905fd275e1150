// The autoplay bot on the shipped game: an attempt that cannot end in time
// ends the run with the attempts actually played in its record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ads/DesktopAdSettings.h"
#include "app/core/App.h"
#include "app/core/Loader.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "engine/DataPaths.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "host/autoplay/AutoplayBot.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Kestrun::Autoplay::AutoplayBot;
using Kestrun::Autoplay::BotConfig;

const fs::path kAssets = KESTRUN_SOURCE_ASSETS;

class AutoplayBotTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({kAssets});
        engine::DataPaths::SetPersistent(scratch_.path());
        engine::Settings::Open(scratch_ / "settings.json");
        std::ifstream buildList(kAssets / "Scenes" / "BuildList.json");
        engine::SceneManager::SetBuildScenes(
            nlohmann::json::parse(buildList).get<std::vector<std::string>>());
        Quillnest::Core::Loader::ResetForTests();
        Quillnest::Core::App::ResetProcessStateForTests();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(true);
    }
    void TearDown() override {
        engine_.reset();
        Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(false);
        Quillnest::Core::Loader::ResetForTests();
        Quillnest::Statics::DataBase::Reset();
        EngineTest::TearDown();
        Quillnest::Core::User::Unload();
        engine::Settings::Close();
        engine::DataPaths::SetPersistent({});
    }
    // Steps until the bot is done or `frames` have run.
    void PlayUntilDone(AutoplayBot& bot, int frames) {
        for (int i = 0; i < frames && !bot.finished(); ++i) Step();
    }

    testing_support::ScratchDir scratch_{"autoplay-bot"};
};

TEST_F(AutoplayBotTest, AStuckAttemptEndsTheRunWithTheAttemptsPlayed) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loader"));
    BotConfig config;
    config.stages = 2;
    config.attemptSecondsLimit = 2.0;  // far less than a run takes
    AutoplayBot bot(*engine_, config);
    PlayUntilDone(bot, 3000);
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.records().size(), 1u);
    EXPECT_FALSE(bot.records()[0].cleared);
    EXPECT_EQ(bot.records()[0].attempts, 1) << "one attempt was played, not the most allowed";
    EXPECT_TRUE(bot.anyStageFailed());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "did not end within 2 s of play"));
}

// A window that draws faster than 60 frames a second steps the game by shorter
// frames; the stuck check follows the time played, so such a run gets as long
// as a headless one before it is given up.
TEST_F(AutoplayBotTest, TheStuckCheckCountsTimePlayedNotFrames) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loader"));
    BotConfig config;
    config.stages = 2;
    config.attemptSecondsLimit = 2.0;
    AutoplayBot bot(*engine_, config);
    for (int i = 0; i < 4000 && !bot.finished(); ++i) engine_->Step(1.0 / 240.0);
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.records().size(), 1u);
    EXPECT_GE(bot.records()[0].frames, 2 * 240 - 10) << "two seconds of quarter-length frames";
    EXPECT_LE(bot.records()[0].frames, 2 * 240 + 10);
}

}  // namespace
