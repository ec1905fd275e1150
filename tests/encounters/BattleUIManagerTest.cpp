// The display's pure rules: the end-game bonus the result panel counts and
// the stage number typed into the developer panel.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "encounters/BattleUIManager.h"

namespace {

using Kestrun::BattleUIManager;

// One run's result and the bonus expected for it.
struct BonusCase {
    const char* name;
    int32_t earned;
    float mult;
    // Whether the boss was killed; it matters only when the product is cut to zero.
    bool boss;
    int32_t bonus;
};

class EndGameBonusTest : public ::testing::TestWithParam<BonusCase> {};

// The ten depends on the product after truncation, not on the earned amount: 1 * 0.5 is cut to 0
// and so counts as an empty run.
TEST_P(EndGameBonusTest, IsTheTruncatedProductWithTenForAnEmptyRunWithoutTheBoss) {
    const auto& c = GetParam();
    EXPECT_EQ(BattleUIManager::EndGameBonus(c.earned, c.mult, c.boss), c.bonus);
}

// 37 * 4.5 is 166.5 and gives 166 with or without the boss. The largest int32_t times 4.5 does not
// fit the type, so the result is held at the maximum instead of being converted out of range.
INSTANTIATE_TEST_SUITE_P(Cases, EndGameBonusTest,
                         ::testing::Values(BonusCase{"NothingEarnedNoBoss", 0, 4.5f, false, 10},
                                           BonusCase{"NothingEarnedBossKilled", 0, 4.5f, true, 0},
                                           BonusCase{"ThirtySevenTruncated", 37, 4.5f, true, 166},
                                           BonusCase{"ThirtySevenNoBoss", 37, 4.5f, false, 166},
                                           BonusCase{"ProductBelowOneNoBoss", 1, 0.5f, false, 10},
                                           BonusCase{"HugeProductHeldAtTheTop",
                                                     std::numeric_limits<int32_t>::max(), 4.5f, true,
                                                     std::numeric_limits<int32_t>::max()}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StageTextCase {
    const char* name;
    const char* text;
    // Empty when the text is not a stage number, which keeps a refused text apart from a real 0.
    std::optional<int> stage;
};

class StageNumberTextTest : public ::testing::TestWithParam<StageTextCase> {};

// The whole text has to be used up, so digits followed by anything else are refused rather than
// read up to that point.
TEST_P(StageNumberTextTest, OnlyAWholeDecimalNumberIsAStage) {
    EXPECT_EQ(BattleUIManager::ParseStageNumber(GetParam().text), GetParam().stage);
}

// A leading sign is accepted but needs digits after it. Negative numbers parse too, so -4 comes
// back as a number and any lower limit is left to the caller. A value too large for int is
// refused, not clamped as the bonus is.
INSTANTIATE_TEST_SUITE_P(Cases, StageNumberTextTest,
                         ::testing::Values(StageTextCase{"Empty", "", std::nullopt},
                                           StageTextCase{"Plain", "12", 12}, StageTextCase{"Signed", "+3", 3},
                                           StageTextCase{"Negative", "-4", -4},
                                           StageTextCase{"Letters", "abc", std::nullopt},
                                           StageTextCase{"TrailingLetters", "12a", std::nullopt},
                                           StageTextCase{"SignOnly", "+", std::nullopt},
                                           StageTextCase{"Decimal", "1.5", std::nullopt},
                                           StageTextCase{"TooLarge", "99999999999999", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
