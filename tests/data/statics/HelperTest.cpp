/*
 * Checks how static tables travel from a resource folder into DataBase: the versions text is read,
 * each name and version listed there becomes a resource path, and the text found at that path goes
 * to the parser. UseFixture points the resource root at a folder before Load starts the run. Load
 * hands back the callback's answer, while parser_ holds the table names in the order they arrived,
 * so a test can compare outcome, order and stored rows. A separate parameterized suite feeds
 * single JSON values to the version conversion.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // The callback writes to a local by reference, so the answer counts only if it arrives before
    // Helper's Load returns. If it has not been called by then, the result stays empty and equals
    // neither true nor false, which fails both kinds of expectation.
    std::optional<bool> Load() {
        parser_ = std::make_shared<statics_test::RecordingParser>();
        Helper* helper = Helper::Init(parser_);
        std::optional<bool> result;
        helper->Load([&](bool ok) { result = ok; });
        return result;
    }
    // Shared with the Helper, so the names recorded during the load can still be read here
    // afterwards.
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
    // Expecting exactly one entry also rules out a second report of the same gap.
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
    // CharacterSkin stays in the text although its table cannot be found, and the quoted "2" is
    // not rewritten as a number.
    EXPECT_EQ(Helper::singleton()->staticVersions(),
              R"({"RemoteConfig":1,"Mystery":1,"CharacterSkin":4,"Upgrade":"2","Locale":2})");
}

TEST_F(HelperTest, LoadWithoutACallbackStillLoads) {
    UseFixture("only_locale");
    Helper::Init(std::make_shared<Parser>())->Load(nullptr);
    EXPECT_NE(DataBase::Get<Locale>("RESULT_COMPLETE"), nullptr);
}

struct VersionCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold no
    // spaces or punctuation.
    const char* name;
    const char* json;  // "NaN" and "Infinity" stand for values JSON text cannot hold
    std::int64_t expected;
};

class TableVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Numbers beyond the 64-bit range have no version to convert to: they read as 0
// like unreadable text, instead of an undefined conversion.
TEST_P(TableVersionTest, ReadsNumbersInRangeAndNothingElse) {
    const VersionCase& c = GetParam();
    const std::string_view text = c.json;
    nlohmann::ordered_json value;
    // These two are built by hand, since the JSON parser rejects both words.
    if (text == "NaN")
        value = std::numeric_limits<double>::quiet_NaN();
    else if (text == "Infinity")
        value = std::numeric_limits<double>::infinity();
    else
        value = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(Helper::TableVersion(value), c.expected) << c.json;
}

// 3.7 is cut to 3. The upper edge lies between 9223372036854775807, which is kept, and 2^63, which
// reads as 0 both as an integer and as a double. The lower edge, -2^63, is exact in a double, so
// both spellings give INT64_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableVersionTest,
    ::testing::Values(VersionCase{"Integer", "3", 3}, VersionCase{"Fraction", "3.7", 3},
                      VersionCase{"Text", R"("4")", 4}, VersionCase{"Null", "null", 0},
                      VersionCase{"Huge", "1e300", 0}, VersionCase{"HugeNegative", "-1e300", 0},
                      VersionCase{"Infinite", "Infinity", 0}, VersionCase{"NaN", "NaN", 0},
                      VersionCase{"TwoToThe63AsDouble", "9223372036854775808.0", 0},
                      VersionCase{"TwoToThe63AsInteger", "9223372036854775808", 0},
                      VersionCase{"LargestUnsigned", "18446744073709551615", 0},
                      VersionCase{"Largest", "9223372036854775807", INT64_MAX},
                      VersionCase{"SmallestAsDouble", "-9223372036854775808.0", INT64_MIN},
                      VersionCase{"Smallest", "-9223372036854775808", INT64_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
