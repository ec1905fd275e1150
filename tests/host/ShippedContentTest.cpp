// Every template and scene the game ships loads with the whole game linked in:
// no unknown component type, no unknown or mistyped field, no broken reference.
// A renamed type or field that a content generator still writes the old way
// fails here, not in a player's run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/DataPaths.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = KESTRUN_SOURCE_ASSETS;

// Resource paths (no extension) of the JSON documents below `folder`.
std::vector<std::string> DocumentsUnder(const fs::path& folder) {
    std::vector<std::string> paths;
    if (!fs::is_directory(folder)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        paths.push_back(fs::relative(entry.path(), kAssets).replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ShippedContentTest : public testing_support::EngineTest {
  protected:
    // The start-up scene loads the profile and opens the next scene of the
    // build, so the data folder is a scratch one and the build list is the
    // shipped one.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({kAssets});
        Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())
            ->Load({});  // the lobby reads the tables
        engine::DataPaths::SetPersistent(scratch_.path());
        engine::Settings::Open(scratch_ / "settings.json");
        std::ifstream buildList(kAssets / "Scenes" / "BuildList.json");
        engine::SceneManager::SetBuildScenes(
            nlohmann::json::parse(buildList).get<std::vector<std::string>>());
    }
    void TearDown() override {
        Quillnest::Statics::DataBase::Reset();
        EngineTest::TearDown();
        Quillnest::Core::User::Unload();
        engine::Settings::Close();
        engine::DataPaths::SetPersistent({});
    }

    testing_support::ScratchDir scratch_{"shipped-content"};

    std::string Problems() const {
        std::string out;
        for (const auto& e : logs_)
            if (e.level >= engine::LogLevel::Warning) out += "\n  " + e.message;
        return out;
    }
};

TEST_F(ShippedContentTest, EveryTemplateLoadsWithoutAProblem) {
    const auto templates = DocumentsUnder(kAssets / "Prefabs");
    ASSERT_FALSE(templates.empty());
    for (const auto& path : templates) {
        logs_.clear();
        EXPECT_NE(engine::Resources::LoadTemplate(path), nullptr) << path;
        EXPECT_EQ(Problems(), "") << path;
    }
}

TEST_F(ShippedContentTest, EverySceneLoadsWithoutAProblem) {
    for (const auto& path : DocumentsUnder(kAssets / "Scenes")) {
        const std::string name = fs::path(path).filename().string();
        if (name == "BuildList") continue;
        logs_.clear();
        ASSERT_TRUE(engine::SceneManager::LoadScene(name)) << name;
        Step(2);
        ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr) << name;
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), name);
        EXPECT_EQ(Problems(), "") << name;
    }
}

}  // namespace
