// The attribution tokens asset: the shipped one names every event, a missing
// one means no attribution events (one log line), and the tokens are read once
// and kept.
#include "app/analytics/AdjustEvents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AnalyticsTestSupport.h"
#include "engine/Reflect.h"

namespace {

using analytics_test::AnalyticsTest;
using Quillnest::Core::AdjustEvents;
using Quillnest::Core::Analytics;

// The tests swap the text behind the tokens resource and check what the shared AdjustEvents record
// then holds. That record is filled on first use and kept, so a test that changes the asset must
// also call Unload before singleton() reads it again. Number lookups and absent tokens give an
// empty string, which the senders treat as nothing to send.
class AdjustEventsTest : public AnalyticsTest {};

TEST_F(AdjustEventsTest, TheShippedAssetHasATokenForEveryEvent) {
    // The in-memory text has to go first so that the file under the source assets is the one read,
    // and Unload drops tokens already held.
    engine::Resources::RemoveMemoryText(AdjustEvents::RESOURCE_PATH);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    AdjustEvents::Unload();
    const AdjustEvents& tokens = AdjustEvents::singleton();

    // The record's fields, in their registered order, are the events in order.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(AdjustEvents));
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields;
    for (const auto& entry : info->Fields()) fields.push_back(entry.field->name());
    EXPECT_EQ(fields, analytics_test::TokenFields());
    const engine::Json saved = info->SaveFields(&tokens);
    for (const auto& name : fields)
        EXPECT_TRUE(saved[name].is_string() && !saved[name].get<std::string>().empty()) << name;
    // The file lists them in the same order.
    const auto file = analytics_test::Json::parse(testing_support::ReadFileBytes(
        std::filesystem::path(KESTRUN_SOURCE_ASSETS) / "Quillnest" / "AdjustEvents.json"));
    // Order is compared as well as names, so a new event needs its field and its key at the same
    // position in both lists.
    std::vector<std::string> inFile;
    for (const auto& [name, value] : file.items()) inFile.push_back(name);
    EXPECT_EQ(inFile, fields);
    // No unknown key or wrong kind in the file either.
    EXPECT_TRUE(logs_.empty()) << logs_.front().message;
}

TEST_F(AdjustEventsTest, TokensByNumber) {
    const AdjustEvents& tokens = AdjustEvents::singleton();
    EXPECT_EQ(tokens.LevelStart(2), "tok_level_2_start");
    // A level with no token of its own gives an empty string, not a neighbour's: 50 has one, 55
    // doesn't, and a negative count is handled the same way.
    EXPECT_EQ(tokens.LevelStart(4), "");
    EXPECT_EQ(tokens.LevelEnd(9), "tok_level_9_end");
    EXPECT_EQ(tokens.LevelEnd(50), "tok_level_50_end");
    EXPECT_EQ(tokens.LevelEnd(55), "");
    EXPECT_EQ(tokens.AdImpression(5), "tok_ad_impression_5");
    EXPECT_EQ(tokens.AdImpression(2), "");
    EXPECT_EQ(tokens.AdImpression(-10), "");
}

TEST_F(AdjustEventsTest, AMissingAssetIsLoggedOnceAndSendsNoTokens) {
    engine::Resources::RemoveMemoryText(AdjustEvents::RESOURCE_PATH);
    AdjustEvents::Unload();
    InitSocial();
    Analytics::Init();
    Analytics::Event_Complete("level", 1, 0, 0, -1, 0, 0);
    for (const auto& r : Records()) EXPECT_NE(r["kit"], "attribution") << r.dump();
    size_t lines = 0;
    // Each matching line adds one. Start-up and the level event both run without the asset, yet
    // the total must stay at 1.
    for (const auto& e : logs_) lines += e.message.find("[AdjustEvents]") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(AdjustEventsTest, AnAssetThatIsNotAnObjectIsLoggedAndSendsNoTokens) {
    // This is valid JSON with the wrong top level, so parsing succeeds and the check on its kind
    // has to catch it.
    ReplaceTokens("[1, 2, 3]");
    EXPECT_EQ(AdjustEvents::singleton().first_open, "");
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[AdjustEvents] Quillnest/AdjustEvents is not a JSON object"));
}

TEST_F(AdjustEventsTest, TheTokensAreReadOnceAndKeptForTheProcess) {
    EXPECT_EQ(AdjustEvents::singleton().first_open, "tok_first_open");
    engine::Resources::AddMemoryText(AdjustEvents::RESOURCE_PATH, R"({"first_open": "changed"})");
    // With the resource cache emptied too, only the record's own copy can still give the old
    // token. Unload is left out on purpose.
    engine::Resources::ClearCache();
    EXPECT_EQ(AdjustEvents::singleton().first_open, "tok_first_open");
}

}  // namespace
