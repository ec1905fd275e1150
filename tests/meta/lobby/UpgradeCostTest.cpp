// The upgrade prices: the table's cost text read with its group commas, and
// the short text on the buttons.
#include <gtest/gtest.h>

#include <string>

#include "data/statics/Upgrade.h"
#include "meta/lobby/UpgradeCost.h"

namespace {

namespace Cost = Kestrun::Lobby::UI::UpgradeCost;

// Checks both directions of a price: table text parsed into a 64-bit number, and a number written
// in short form. The parameterised cases pair a cost with the exact text expected, while the plain
// tests feed literal strings and rows built by hand. Rows are passed as pointers to locals, so no
// loaded table is needed.
struct TextCase {
    const char* name;
    int64_t cost;
    const char* text;
};

class CostStringTest : public testing::TestWithParam<TextCase> {};

TEST_P(CostStringTest, WritesTheShortPrice) {
    EXPECT_EQ(Cost::GetCostString(GetParam().cost), GetParam().text);
}

// At most three decimals are written, without trailing zeros: 1234567 is 1.234567 million and
// rounds to 1.235M, while 999999 fits exactly as 999.999K and does not climb to the next suffix.
INSTANTIATE_TEST_SUITE_P(Costs, CostStringTest,
                         testing::Values(TextCase{"Zero", 0, "0"}, TextCase{"BelowAThousand", 999, "999"},
                                         TextCase{"AThousand", 1000, "1K"}, TextCase{"AHalf", 1500, "1.5K"},
                                         TextCase{"TopOfThousands", 999999, "999.999K"},
                                         TextCase{"MillionsRounded", 1234567, "1.235M"},
                                         TextCase{"Billions", 2500000000LL, "2.5B"},
                                         TextCase{"Trillions", 3000000000000LL, "3T"}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(UpgradeCostTest, ReadsGroupCommasAndTreatsJunkAsFree) {
    EXPECT_EQ(Cost::ParseCost("1,500"), 1500);
    EXPECT_EQ(Cost::ParseCost("12,500,000,000"), 12500000000LL);
    EXPECT_EQ(Cost::ParseCost(""), 0);
    // A bad tail spoils the whole text; the leading 12 is not kept.
    EXPECT_EQ(Cost::ParseCost("12a"), 0);
    EXPECT_EQ(Cost::ParseCost("99999999999999999999999"), 0);  // past 64 bits
}

TEST(UpgradeCostTest, ThePriceIsTheFirstRowOfTheLevelAndNoneWithoutARow) {
    Quillnest::Statics::Upgrade a, b, c;
    a.level = 1;
    a.cost = "100";
    b.level = 2;
    b.cost = "1,600";
    // A second row for level 2: its 9 must lose to the 1,600 that stands earlier in the list.
    c.level = 2;
    c.cost = "9";
    const std::vector<const Quillnest::Statics::Upgrade*> rows{&a, &b, &c};
    EXPECT_EQ(Cost::PriceOf(rows, 2), 1600);
    EXPECT_EQ(Cost::RowOf(rows, 3), nullptr);
    EXPECT_EQ(Cost::PriceOf(rows, 3), 0);
}

}  // namespace
