/*
 * Pins down the text parsers that give a neutral value instead of an error: integers, floating
 * point numbers, booleans and the test for an empty or "null" text. Numbers and booleans may have
 * white space around them, but the rest of the text has to match as a whole, or the result is 0 or
 * false. A caller therefore cannot tell a real zero from text that did not parse.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "data/json/LenientValue.h"
#include "support/CaseName.h"

namespace {

using namespace Quillnest::Util;

struct IntCase {
    const char* text;
    std::int32_t expected;
};

class IntValueTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntValueTest, ParsesOrGivesZero) {
    EXPECT_EQ(IntValue(GetParam().text), GetParam().expected);
}

// The last value on either side of the 32-bit range is read, and one past the upper end gives 0,
// neither wrapped nor clamped. The lowest value is spelled -2147483647 - 1 because the literal
// 2147483648 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntValueTest,
    ::testing::Values(IntCase{"12", 12}, IntCase{" 12 ", 12}, IntCase{"\t-7\n", -7}, IntCase{"+5", 5},
                      IntCase{"1,500", 0}, IntCase{"", 0}, IntCase{"   ", 0}, IntCase{"12.5", 0},
                      IntCase{"12abc", 0}, IntCase{"abc", 0}, IntCase{"+-5", 0}, IntCase{"--5", 0},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1},
                      IntCase{"2147483648", 0}, IntCase{"0x10", 0}, IntCase{"1 2", 0}, IntCase{"null", 0}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.text); });

// 2147483648, which IntValue turns into 0, is read here; the limit moves to 9223372036854775807,
// and one more gives 0 again.
TEST(LongValue, ReadsTheWholeSixtyFourBitRange) {
    EXPECT_EQ(LongValue("2147483648"), 2147483648LL);
    EXPECT_EQ(LongValue(" 9223372036854775807 "), INT64_MAX);
    EXPECT_EQ(LongValue("9223372036854775808"), 0);
    EXPECT_EQ(LongValue("12,500"), 0);
    EXPECT_EQ(LongValue(""), 0);
}

// `expected` is a double so that one row can serve both parsers; the float check narrows it first.
struct FloatCase {
    const char* text;
    double expected;
};

class FloatValueTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatValueTest, ParsesDecimalTextOnly) {
    EXPECT_FLOAT_EQ(FloatValue(GetParam().text), static_cast<float>(GetParam().expected));
    EXPECT_DOUBLE_EQ(DoubleValue(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatValueTest,
                         ::testing::Values(FloatCase{"1.5", 1.5}, FloatCase{" -2.25 ", -2.25},
                                           FloatCase{"+3", 3}, FloatCase{"1e3", 1000},
                                           FloatCase{"2.5E-1", 0.25}, FloatCase{".5", 0.5}, FloatCase{"", 0},
                                           FloatCase{"abc", 0}, FloatCase{"1,5", 0}, FloatCase{"1.5f", 0},
                                           FloatCase{"nan", 0}, FloatCase{"NaN", 0}, FloatCase{"inf", 0},
                                           FloatCase{"-Infinity", 0}, FloatCase{"0x1p3", 0}),
                         [](const auto& info) {
                             return testing_support::CaseName(info.index, info.param.text);
                         });

// The limit is that of the target type: 1e39 is past the largest float, about 3.4e38, but well
// within a double, whose own limit lies near 1.8e308.
TEST(FloatValue, OutOfRangeGivesZeroInsteadOfInfinity) {
    EXPECT_EQ(FloatValue("1e39"), 0.f);
    EXPECT_EQ(DoubleValue("1e309"), 0.0);
    EXPECT_DOUBLE_EQ(DoubleValue("1e39"), 1e39);
}

TEST(FloatValue, IgnoresTheMachineLocale) {
    // A decimal comma locale must not change how "1.5" reads.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and changes nothing when the locale is not installed, so skipping
    // here leaves nothing to undo. Once it succeeds, the change holds for the whole process; the
    // checks below are EXPECT, not ASSERT, so a failure still reaches the line that restores the
    // old locale.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE locale not installed";
    EXPECT_FLOAT_EQ(FloatValue("1.5"), 1.5f);
    EXPECT_EQ(FloatValue("1,5"), 0.f);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(BoolValue, AcceptsTrueAndFalseInAnyCase) {
    EXPECT_TRUE(BoolValue("True"));
    EXPECT_TRUE(BoolValue("true"));
    EXPECT_TRUE(BoolValue("TRUE"));
    EXPECT_TRUE(BoolValue(" tRuE "));
    // Neither "1" nor "yes" counts as true; only the word itself does.
    EXPECT_FALSE(BoolValue("False"));
    EXPECT_FALSE(BoolValue("1"));
    EXPECT_FALSE(BoolValue("yes"));
    EXPECT_FALSE(BoolValue(""));
    EXPECT_FALSE(BoolValue("truee"));
}

// The comparison is exact: letter case matters and white space is not trimmed, unlike in the
// number and boolean parsers.
TEST(IsNullOrEmpty, TreatsOnlyLowerCaseNullAsNull) {
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty("null"));
    EXPECT_FALSE(IsNullOrEmpty("Null"));
    EXPECT_FALSE(IsNullOrEmpty("NULL"));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    EXPECT_FALSE(IsNullOrEmpty("0"));
}

}  // namespace
