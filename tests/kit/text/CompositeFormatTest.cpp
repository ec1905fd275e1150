#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kit/text/CompositeFormat.h"
#include "support/CaseName.h"

namespace {

using Quillnest::Util::Format;
using Quillnest::Util::FormatArg;
using Quillnest::Util::FormatComposite;
using Quillnest::Util::FormatValue;

struct ValueCase {
    FormatArg value;
    const char* format;
    const char* expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "format \"" << c.format << "\" -> \"" << c.expected << "\"";
}

class FormatValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormatValueTest, FormatsAsThePlayerReadsIt) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(FormatValue(c.value, c.format), c.expected);
}

// Standard format letters as the shop, lobby and result screens use them.
INSTANTIATE_TEST_SUITE_P(
    Standard, FormatValueTest,
    ::testing::Values(ValueCase{1234567, "n0", "1,234,567"}, ValueCase{999, "n0", "999"},
                      ValueCase{0, "n0", "0"}, ValueCase{-1500, "N0", "-1,500"},
                      ValueCase{1234.5, "N2", "1,234.50"}, ValueCase{1234.5, "n", "1,234.50"},
                      ValueCase{2.25, "f1", "2.3"}, ValueCase{-2.25, "F1", "-2.3"},
                      ValueCase{0.15f, "f1", "0.2"}, ValueCase{3, "F2", "3.00"},
                      ValueCase{-0.04, "f1", "0.0"}, ValueCase{9.995, "F2", "10.00"},
                      ValueCase{7, "D3", "007"}, ValueCase{-7, "d3", "-007"}, ValueCase{255, "X", "FF"},
                      ValueCase{255, "x4", "00ff"}, ValueCase{0.256, "P1", "25.6 %"},
                      ValueCase{1234.5678, "E2", "1.23E+003"},
                      ValueCase{std::numeric_limits<std::int64_t>::min(), "n0", "-9,223,372,036,854,775,808"},
                      ValueCase{std::numeric_limits<std::uint64_t>::max(), "D", "18446744073709551615"}),
    [](const auto& info) {
        return testing_support::CaseName(info.index, info.param.format, info.param.expected);
    });

// Custom patterns: price texts, padded names ("SFX_{0:00}") and sections.
INSTANTIATE_TEST_SUITE_P(
    Custom, FormatValueTest,
    ::testing::Values(ValueCase{1.5, "0.###", "1.5"}, ValueCase{1.0, "0.###", "1"},
                      ValueCase{2.3456, "0.###", "2.346"}, ValueCase{999.9996, "0.###", "1000"},
                      ValueCase{5, "00", "05"}, ValueCase{63, "00", "63"}, ValueCase{123, "00", "123"},
                      ValueCase{1234567, "#,###0", "1,234,567"}, ValueCase{12, "#,###0", "12"},
                      ValueCase{0, "#,##0", "0"}, ValueCase{0, "#", ""}, ValueCase{0.5, "#.##", ".5"},
                      ValueCase{1.5, ".00", "1.50"}, ValueCase{1234, "#,##0.00", "1,234.00"},
                      ValueCase{0.256, "0.0%", "25.6%"}, ValueCase{1500000, "#,##0,,M", "2M"},
                      ValueCase{5551234, "###-####", "555-1234"}, ValueCase{-5, "0;(0)", "(5)"},
                      ValueCase{-5, "0", "-5"}, ValueCase{0, "0;(0);zero", "zero"},
                      ValueCase{5, "'#'0", "#5"}, ValueCase{5, "\\#0", "#5"}, ValueCase{5, "abc", "abc"}),
    [](const auto& info) {
        return testing_support::CaseName(info.index, info.param.format, info.param.expected);
    });

// Texts, flags and values a format cannot apply to keep their plain text.
INSTANTIATE_TEST_SUITE_P(Plain, FormatValueTest,
                         ::testing::Values(ValueCase{"Kestrun", "n0", "Kestrun"}, ValueCase{true, "", "True"},
                                           ValueCase{false, "0", "False"}, ValueCase{0.1, "", "0.1"},
                                           ValueCase{0.1f, "", "0.1"}, ValueCase{1e16, "", "1E+16"},
                                           ValueCase{std::numeric_limits<double>::quiet_NaN(), "f1", "NaN"},
                                           ValueCase{-std::numeric_limits<double>::infinity(), "",
                                                     "-Infinity"},
                                           ValueCase{2.5, "D2", "2.5"}, ValueCase{42, "Q", "42"}),
                         [](const auto& info) {
                             return testing_support::CaseName(info.index, info.param.format,
                                                              info.param.expected);
                         });

struct CompositeCase {
    const char* format;
    const char* expected;
};

void PrintTo(const CompositeCase& c, std::ostream* os) {
    *os << "\"" << c.format << "\"";
}

class CompositeFormatTest : public ::testing::TestWithParam<CompositeCase> {};

// Arguments: 7, "Kes", 1500.25
TEST_P(CompositeFormatTest, KeepsTextAroundPlaceholdersAndNeverLosesAnything) {
    const std::vector<FormatArg> args{7, "Kes", 1500.25};
    EXPECT_EQ(FormatComposite(GetParam().format, args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormatTest,
    ::testing::Values(CompositeCase{"Stage {0}", "Stage 7"}, CompositeCase{"{1} {0} {1}", "Kes 7 Kes"},
                      CompositeCase{"{2:n0} coins", "1,500 coins"}, CompositeCase{"{2:0.###}K", "1500.25K"},
                      CompositeCase{"[{0,4}]", "[   7]"}, CompositeCase{"[{1,-5}]", "[Kes  ]"},
                      CompositeCase{"[{2,10:f1}]", "[    1500.3]"}, CompositeCase{"{{0}} is {0}", "{0} is 7"},
                      CompositeCase{"}}{{", "}{"},
                      // Faults in the text stay visible as literal text.
                      CompositeCase{"{3}", "{3}"}, CompositeCase{"{0", "{0"}, CompositeCase{"a } b", "a } b"},
                      CompositeCase{"{ 0 }", "7"}, CompositeCase{"{x}", "{x}"}, CompositeCase{"{-1}", "{-1}"},
                      CompositeCase{"{0,abc}", "{0,abc}"}, CompositeCase{"{{0}", "{0}"},
                      CompositeCase{"{99999999999999999999}", "{99999999999999999999}"},
                      CompositeCase{"{0,99999999}", "{0,99999999}"}, CompositeCase{"", ""},
                      CompositeCase{"스테이지 {0}", "스테이지 7"}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.format); });

TEST(CompositeFormat, VariadicFormTakesMixedArguments) {
    EXPECT_EQ(Format("{0}/{1}", 2, 3u), "2/3");
    EXPECT_EQ(Format("{0} {1} {2}", std::string("a"), 'b', 1.5f), "a b 1.5");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    EXPECT_EQ(Format("{0}"), "{0}");
}

}  // namespace
