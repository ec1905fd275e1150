// Names in the type registry: one spelling, checked against the C++ type, and
// dotted names read as scoped ones.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/RectMask2D.h"

namespace engine_names_test {
// Sits in a named namespace so that its C++ name is fully known and can be spelled out in the
// cases below.
struct Scoped {};
}  // namespace engine_names_test

namespace {

// An unnamed namespace has no name to write, so a registered name puts a label of its own, such as
// Test, in front.
struct Local {};
struct Misnamed {};

struct NameCase {
    const char* label;
    std::string name;
    std::type_index type;
    bool matches;
};

class NameMatchesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameMatchesTest, ComparesWithTheCppName) {
    EXPECT_EQ(engine::TypeRegistry::NameMatches(GetParam().name, GetParam().type), GetParam().matches);
}

// A label is required for a type in an unnamed namespace, and the part after it must match whole:
// Test::NotLocal ends in the right letters and still fails.
INSTANTIATE_TEST_SUITE_P(
    Names, NameMatchesTest,
    ::testing::Values(
        NameCase{"Scoped", "engine_names_test::Scoped", typeid(engine_names_test::Scoped), true},
        NameCase{"Dotted", "engine_names_test.Scoped", typeid(engine_names_test::Scoped), false},
        NameCase{"Bare", "Scoped", typeid(engine_names_test::Scoped), false},
        NameCase{"OtherType", "engine_names_test::Local", typeid(engine_names_test::Scoped), false},
        NameCase{"LocalWithLabel", "Test::Local", typeid(Local), true},
        NameCase{"LocalBare", "Local", typeid(Local), false},
        NameCase{"LocalOtherName", "Test::Locale", typeid(Local), false},
        NameCase{"LocalSuffixOnly", "Test::NotLocal", typeid(Local), false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(TypeRegistryNamesTest, MisnamedTypeIsOneWarningNamingTheCppType) {
    std::vector<engine::LogEntry> lines;
    // The callback holds a reference to lines, so it must be unsubscribed before lines goes out of
    // scope.
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e); });
    // Console output is a global setting. The checks before it is restored are non-fatal, so a
    // failed one still reaches the restore.
    engine::Log::SetConsoleOutput(false);
    EXPECT_FALSE(engine::TypeRegistry::WarnIfMisnamed("Misnamed", typeid(Misnamed)));
    EXPECT_TRUE(engine::TypeRegistry::WarnIfMisnamed("Test::Misnamed", typeid(Misnamed)));
    engine::Log::SetConsoleOutput(true);
    engine::Log::Unsubscribe(id);

    int mismatches = 0;
    for (const auto& e : lines) {
        // Other messages may arrive while subscribed, so only mismatch reports are counted.
        if (e.message.find("does not match") == std::string::npos) continue;
        ++mismatches;
        EXPECT_EQ(e.level, engine::LogLevel::Warning);
        EXPECT_NE(e.message.find("(anonymous namespace)::Misnamed"), std::string::npos) << e.message;
    }
    // Two names were checked, but the correctly labelled one must add no warning.
    EXPECT_EQ(mismatches, 1);
}

TEST(TypeRegistryNamesTest, DottedNameFindsTheScopedRegistration) {
    const engine::TypeInfo* scoped = engine::TypeRegistry::Find("engine::RectMask2D");
    // Stops here on null, since two failed lookups would compare equal below.
    ASSERT_NE(scoped, nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("engine.RectMask2D"), scoped);
    // Each dot becomes a double colon at every level, while a name already in scoped form passes
    // through unchanged.
    EXPECT_EQ(engine::TypeRegistry::ScopedName("Quillnest.Statics.Parser"), "Quillnest::Statics::Parser");
    EXPECT_EQ(engine::TypeRegistry::ScopedName("Kestrun::X"), "Kestrun::X");
}

}  // namespace
