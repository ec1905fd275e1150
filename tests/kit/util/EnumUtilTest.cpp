// Random enumeration values with and without ignored values, on the seeded
// engine stream, and the error line when no value can be given.
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "kit/util/EnumUtil.h"
#include "support/EngineFixture.h"

namespace enum_util_test {
// Draws random enumeration values through EnumUtil and checks which can come up, what happens when
// none is acceptable, and how many draws are spent. The draws come from the shared engine stream,
// so tests that depend on particular draws seed it first. Weapon and Lonely have no enumerator
// with value 0, which makes the default value of a failed call easy to tell from a real draw.
enum class Weapon { Sword = 1, Axe = 2, Bow = 3 };
enum class Lonely { Only = 7 };
enum class Unnamed { A, B };
}  // namespace enum_util_test

// Unnamed gets no such list, and the failure test expects it to count as an enumeration without
// values.
ENGINE_ENUM_NAMES(enum_util_test::Weapon, {enum_util_test::Weapon::Sword, "Sword"},
                  {enum_util_test::Weapon::Axe, "Axe"}, {enum_util_test::Weapon::Bow, "Bow"});
ENGINE_ENUM_NAMES(enum_util_test::Lonely, {enum_util_test::Lonely::Only, "Only"});

namespace enum_util_test {
namespace {

using Quillnest::Util::EnumUtil;

class EnumUtilTest : public testing_support::EngineTest {};

TEST_F(EnumUtilTest, DrawsEveryValueAndOnlyValues) {
    engine::Random::InitState(42);
    std::set<Weapon> seen;
    for (int i = 0; i < 200; ++i) seen.insert(EnumUtil::GetRandomValue<Weapon>());
    EXPECT_EQ(seen, (std::set<Weapon>{Weapon::Sword, Weapon::Axe, Weapon::Bow}));
}

TEST_F(EnumUtilTest, IgnoredValuesAreNeverDrawn) {
    engine::Random::InitState(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NE(EnumUtil::GetRandomValueWithIgnoreValue(Weapon::Axe), Weapon::Axe);
        // Two of the three values are refused, so with even draws a call has about a 0.03% chance,
        // (2/3)^20, of using up its 20 tries. Over 100 calls that is about 3%, so the fixed seed
        // matters, and another seed could fail.
        EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValues<Weapon>({Weapon::Sword, Weapon::Axe}),
                  Weapon::Bow);
    }
    // The default Weapon also differs from Axe, so only the absence of error lines shows that each
    // result was really drawn.
    EXPECT_EQ(CountLogged("[EnumUtil.GetRandomValue]"), 0u);
    std::set<Weapon> seen;
    for (int i = 0; i < 100; ++i) seen.insert(EnumUtil::GetRandomValueWithIgnoreValues<Weapon>({}));
    EXPECT_EQ(seen.size(), 3u) << "an empty ignore list accepts any draw";
}

TEST_F(EnumUtilTest, NoAcceptableValueLogsAndGivesTheDefault) {
    EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValue(Lonely::Only), Lonely{});
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: enum_util_test::Lonely"));
    EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValues<Weapon>({Weapon::Sword, Weapon::Axe, Weapon::Bow}),
              Weapon{});
    EXPECT_EQ(EnumUtil::GetRandomValue<Unnamed>(), Unnamed::A);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "enum: enum_util_test::Unnamed"));
    // One line for each of the three failed calls.
    EXPECT_EQ(CountLogged("[EnumUtil.GetRandomValue]"), 3u);
}

TEST_F(EnumUtilTest, GivesUpAfterTwentyDraws) {
    // Count the draws by replaying the stream: after the failure, the shared
    // stream must be exactly 20 draws further on.
    const std::vector<Weapon> all{Weapon::Sword, Weapon::Axe, Weapon::Bow};
    engine::Random::InitState(99);
    EnumUtil::GetRandomValueWithIgnoreValues(all);
    // The next number serves as a fingerprint of the stream position; the replay below must arrive
    // at the same one.
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::InitState(99);
    for (int i = 0; i < EnumUtil::kMaxDraws; ++i) engine::Random::Range(0, 3);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
}

}  // namespace
}  // namespace enum_util_test
