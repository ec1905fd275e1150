#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/RecordingParser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/StaticsTest.h"
#include "data/statics/Upgrade.h"
#include "engine/Resources.h"

namespace {

using namespace Quillnest::Statics;

class HelperTest : public statics_test::StaticsTest {
  protected:
    void UseFixture(const std::string& name) {
        engine::Resources::SetRoots({std::string(KESTRUN_TEST_FIXTURES) + "/data/statics/" + name});
    }
    std::optional<bool> Load() {
        parser_ = std::make_shared<statics_test::RecordingParser>();
        Helper* helper = Helper::Init(parser_);
        std::optional<bool> result;
        helper->Load([&](bool ok) { result = ok; });
        return result;
    }
    std::shared_ptr<statics_test::RecordingParser> parser_;
};

TEST_F(HelperTest, TablePathNamesTheTableAndItsVersion) {
    EXPECT_EQ(Helper::TablePath("ShopItem", 3), "text/statics/ShopItem_3");
}

TEST_F(HelperTest, LoadsEveryListedTableInVersionsOrder) {
    UseFixture("loader");
    EXPECT_EQ(Load(), true);
    // "Mystery" reaches the parser (which ignores it); CharacterSkin_4 does not exist.
    EXPECT_EQ(parser_->parsed, (std::vector<std::string>{"RemoteConfig", "Mystery", "Upgrade", "Locale"}));
    EXPECT_EQ(DataBase::Get<RemoteConfig>("UPGRADE_OPEN_STAGE")->value, "3");
    // The version written as text ("2") picks Upgrade_2, not Upgrade_1.
    ASSERT_EQ(DataBase::GetCount<Upgrade>(), 2);
    EXPECT_EQ(DataBase::Get<Upgrade>(2)->cost, "1,250");
    EXPECT_EQ(DataBase::Get<Locale>("RESULT_COMPLETE")->en, "Complete!");
}

TEST_F(HelperTest, MissingTableIsNamedInOneErrorAndTheLoadStillSucceeds) {
    UseFixture("loader");
    EXPECT_EQ(Load(), true);
    EXPECT_EQ(CountLogged("CharacterSkin"), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "text/statics/CharacterSkin_4"));
    EXPECT_EQ(DataBase::GetCount<Upgrade>(), 2);
}

TEST_F(HelperTest, OnlyTheListedVersionIsLoaded) {
    UseFixture("only_locale");
    EXPECT_EQ(Load(), true);
    EXPECT_EQ(parser_->parsed, std::vector<std::string>{"Locale"});
    EXPECT_EQ(DataBase::GetCount<Upgrade>(), 0);  // shipped in the folder but not listed
}

TEST_F(HelperTest, MissingVersionsFileFailsTheLoadAndParsesNothing) {
    UseFixture("no_such_folder");
    EXPECT_EQ(Load(), false);
    EXPECT_TRUE(parser_->parsed.empty());
    EXPECT_EQ(Helper::singleton()->staticVersions(), "");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "text/statics/versions"));
}

TEST_F(HelperTest, VersionsThatAreNotAnObjectFailTheLoad) {
    UseFixture("broken_versions");
    EXPECT_EQ(Load(), false);
    EXPECT_TRUE(parser_->parsed.empty());
    EXPECT_EQ(Helper::singleton()->staticVersions(), "");
}

TEST_F(HelperTest, StaticVersionsKeepsTheFileOrder) {
    UseFixture("loader");
    Load();
    EXPECT_EQ(Helper::singleton()->staticVersions(),
              R"({"RemoteConfig":1,"Mystery":1,"CharacterSkin":4,"Upgrade":"2","Locale":2})");
}

TEST_F(HelperTest, LoadWithoutACallbackStillLoads) {
    UseFixture("only_locale");
    Helper::Init(std::make_shared<Parser>())->Load(nullptr);
    EXPECT_NE(DataBase::Get<Locale>("RESULT_COMPLETE"), nullptr);
}

}  // namespace
