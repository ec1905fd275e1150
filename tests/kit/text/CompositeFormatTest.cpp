/*
 * Checks how numbers, texts and flags become display text through .NET-style format strings, alone
 * and inside templates with numbered placeholders. Tables of ValueCase feed one parameterized test
 * that compares FormatValue with the expected text, and each table covers one family of formats.
 * Templates run through FormatComposite against a single fixed argument list, so their expected
 * texts depend on that list and its order. Separate tests handle very long percent patterns and
 * the variadic Format.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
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
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as ValueCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << "format \"" << c.format << "\" -> \"" << c.expected << "\"";
}

// Builds the long runs of digits: Repeat(",000", 103) yields 103 groups, which is 309 zeros. A
// count of zero or less gives an empty string.
std::string Repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Joins by appending (GCC 12 misreads "a" + std::string as an overlapping copy).
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

// "3_f1" or "12_0p0eplus00": the case's place and its format spelled in name characters.
std::string FormatCaseName(const ::testing::TestParamInfo<ValueCase>& info) {
    // The index keeps names unique, as GoogleTest requires, because several cases share a format
    // such as "n0" and different symbols can map to the same characters.
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.format; *c; ++c) {
        // The cast matters: std::isalnum is undefined for negative values, and the bytes of a
        // non-ASCII character such as the per mille sign are negative where char is signed.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
            continue;
        }
        switch (*c) {
            case '#':
                name += "H";
                break;
            case '.':
                name += "p";
                break;
            case ',':
                name += "c";
                break;
            case '%':
                name += "pct";
                break;
            case '+':
                name += "plus";
                break;
            case '-':
                name += "minus";
                break;
            case ';':
                name += "_or_";
                break;
            default:
                // Covers quotes, backslashes, brackets and spaces, and each byte of a multi-byte
                // character, since a test name may hold only letters, digits and underscores.
                name += "_";
                break;
        }
    }
    return name;
}

// Shared by all the ValueCase tables. The first argument of each instantiation prefixes its test
// names, so equal indexes in two tables do not clash.
class FormatValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormatValueTest, FormatsAsThePlayerReadsIt) {
    const ValueCase& c = GetParam();
    // Trailing commas divide by a thousand each before rounding: 1500000 under "#,##0,,M" becomes
    // 1.5 and then 2M. In scientific patterns the digits before the point set the exponent, so
    // 1234.5 under "00.00E+0" is 12.345 and prints 12.35E+2. Rounding can carry into the exponent:
    // 9.96 under "0.0E+0" reaches 10.0 and is written 1.0E+1.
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
    FormatCaseName);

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
    FormatCaseName);

// Scientific patterns: the zeros after E are the exponent's minimum digits,
// "+" always signs it, "-" or nothing signs only a negative one; the
// placeholders are the significant digits and those before the point fix the
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Exponent, FormatValueTest,
    ::testing::Values(ValueCase{1234.0, "0.0e+00", "1.2e+03"}, ValueCase{0.00012, "0.0e+00", "1.2e-04"},
                      ValueCase{1234.5678, "0.###E+0", "1.235E+3"}, ValueCase{1000.0, "0.###E+0", "1E+3"},
                      ValueCase{1234, "#E-0", "1E3"}, ValueCase{0.5, "#E-0", "5E-1"},
                      ValueCase{1234, "0E0", "1E3"}, ValueCase{0.05, "0e0", "5e-2"},
                      ValueCase{1234.5, "00.00E+0", "12.35E+2"}, ValueCase{-1234, "0.0E+0", "-1.2E+3"},
                      ValueCase{9.96, "0.0E+0", "1.0E+1"}, ValueCase{0, "0.0E+00", "0.0E+00"},
                      ValueCase{0.256, "0.0%E0", "2.6%E1"}, ValueCase{1e300, "0.0E+0", "1.0E+300"},
                      ValueCase{std::numeric_limits<std::int64_t>::max(), "0.##E+0", "9.22E+18"},
                      ValueCase{1, "0E+00000000000000", "1E+0000000000"},
                      ValueCase{1234, "0E-0 E0", "1E3 E0"}, ValueCase{5, "0E+x", "5E+x"},
                      ValueCase{5, "0 Eur", "5 Eur"}, ValueCase{-5, "0E0;(0E0)", "(5E0)"}),
    FormatCaseName);

// Scaling moves the point instead of multiplying, so a value near the top of the
// double range neither overflows to infinity nor loses its digits.
INSTANTIATE_TEST_SUITE_P(
    Scaling, FormatValueTest,
    ::testing::Values(ValueCase{1e307, "0%", Concat({"1", Repeat("0", 309), "%"})},
                      ValueCase{1e307, "P", Concat({"1", Repeat(",000", 103), ".00 %"})},
                      ValueCase{-1e307, "p0", Concat({"-1", Repeat(",000", 103), " %"})},
                      ValueCase{-1.7976931348623157e308, "0.0E+0%", "-1.8E+310%"},
                      ValueCase{1e300, "0.0E+0%%%%%%%%%%", "1.0E+320%%%%%%%%%%"},
                      ValueCase{std::numeric_limits<std::int64_t>::max(), "0%", "922337203685477580700%"},
                      ValueCase{0.5, "0\u2030", "500\u2030"}, ValueCase{0.0001, "0.0%", "0.0%"},
                      ValueCase{1500000, "0,,.0", "1.5"}, ValueCase{1500000, "0.0,,", "1500000.0"},
                      ValueCase{-0.001, "0;(0)", "0"}),
    FormatCaseName);

// Texts, flags and values a format cannot apply to keep their plain text.
INSTANTIATE_TEST_SUITE_P(Plain, FormatValueTest,
                         ::testing::Values(ValueCase{"Kestrun", "n0", "Kestrun"}, ValueCase{true, "", "True"},
                                           ValueCase{false, "0", "False"}, ValueCase{0.1, "", "0.1"},
                                           ValueCase{0.1f, "", "0.1"}, ValueCase{1e16, "", "1E+16"},
                                           ValueCase{std::numeric_limits<double>::quiet_NaN(), "f1", "NaN"},
                                           ValueCase{-std::numeric_limits<double>::infinity(), "",
                                                     "-Infinity"},
                                           ValueCase{2.5, "D2", "2.5"}, ValueCase{42, "Q", "42"}),
                         FormatCaseName);

TEST(FormatValue, ManyPercentSignsScaleWithoutOverflow) {
    const std::string percents(400, '%');
    // Each percent sign moves the point two places, so 400 of them add 800 zeros to the 300 of
    // 1e300, giving 1100. No double can hold that value, so the scaling has to happen on the
    // digits.
    EXPECT_EQ(FormatValue(1e300, Concat({"0", percents})), Concat({"1", Repeat("0", 1100), percents}));
    // The same value formatted inside a template must match the direct call, even though its
    // scaled value of 1e309 is beyond the double range.
    EXPECT_EQ(Format("{0:P}|{0:0%}", 1e307), FormatValue(1e307, "P") + "|" + FormatValue(1e307, "0%"));
}

// Holds no arguments of its own; the expected text assumes the list built in the test below.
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
    // Only indexes 0 to 2 exist, which is why "{3}" is expected back unchanged.
    const std::vector<FormatArg> args{7, "Kes", 1500.25};
    // The format applies first and the width after it: "{2,10:f1}" turns 1500.25 into the six
    // characters 1500.3 and adds four spaces in front. A negative width pads on the right, so
    // "{1,-5}" gives Kes and two spaces. Doubled braces are read before placeholders: in "{{0}"
    // the first two make one literal brace, and the rest stays as plain text.
    EXPECT_EQ(FormatComposite(GetParam().format, args), GetParam().expected);
}

// A width such as 99999999 leaves the placeholder as literal text instead of producing a string of
// that size, and an index too long for an integer is kept the same way.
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

// Arguments of different types go into one call without conversion by the caller.
TEST(CompositeFormat, VariadicFormTakesMixedArguments) {
    EXPECT_EQ(Format("{0}/{1}", 2, 3u), "2/3");
    // The char has to print as the letter b, not as its numeric code 98, and the float in its
    // short form.
    EXPECT_EQ(Format("{0} {1} {2}", std::string("a"), 'b', 1.5f), "a b 1.5");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    // With no arguments even index 0 is out of range, so the placeholder stays visible, as it does
    // for a missing index in a template.
    EXPECT_EQ(Format("{0}"), "{0}");
}

}  // namespace
