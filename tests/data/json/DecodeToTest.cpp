/*
 * Checks how DecodeTo fills a registered record from a JSON object. The row types below are
 * registered with the engine's reflection under their field names, and each test decodes a small
 * document into a fresh or reused row and looks at the fields. The rules pinned down are that
 * cells are converted leniently, that a missing or unreadable cell gives a neutral value without
 * failing the row, and that only a document which is not an object is refused. Fields of type
 * double are the exception and keep what the constructor gave them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data/json/DecodeTo.h"
#include "engine/Reflect.h"
#include "support/EngineFixture.h"

namespace decode_test {

// A record with one field of every kind a table cell can fill.
struct BaseRow {
    // Makes the type polymorphic, so that the real type of a row can be found through a BaseRow
    // reference, as FillsByRuntimeTypeThroughABaseReference needs.
    virtual ~BaseRow() = default;
    std::int32_t id = -1;
};

// The defaults differ from the neutral values 0 and "", so a field that was skipped can be told
// from one that was set to neutral. `enabled` is the exception: its default is already the neutral
// false.
struct MixedRow : BaseRow {
    std::string name = "unset";
    bool enabled = false;
    std::int64_t big = -1;
    float ratio = -1.f;
    double precise = -1.0;
    std::int32_t count = -1;
};

enum class Shape : std::int32_t { None = 0, Round = 1, Square = 2 };

struct ShapedRow {
    Shape shape = Shape::None;
};

}  // namespace decode_test

// Gives the enumerators the texts that a cell may use, such as "Square" for 2.
ENGINE_ENUM_NAMES(decode_test::Shape, {decode_test::Shape::None, "None"},
                  {decode_test::Shape::Round, "Round"}, {decode_test::Shape::Square, "Square"});

ENGINE_REGISTER_TYPE(decode_test::BaseRow, "decode_test::BaseRow") {
    type.Field("id", &decode_test::BaseRow::id);
}
ENGINE_REGISTER_TYPE(decode_test::MixedRow, "decode_test::MixedRow") {
    using decode_test::MixedRow;
    // Links in the registration of BaseRow, which is the one that names `id`; a new base field has
    // to be registered there.
    type.Base<decode_test::BaseRow>()
        .Field("name", &MixedRow::name)
        .Field("enabled", &MixedRow::enabled)
        .Field("big", &MixedRow::big)
        .Field("ratio", &MixedRow::ratio)
        .Field("precise", &MixedRow::precise)
        .Field("count", &MixedRow::count);
}
ENGINE_REGISTER_TYPE(decode_test::ShapedRow, "decode_test::ShapedRow") {
    type.Field("shape", &decode_test::ShapedRow::shape);
}

namespace {

using decode_test::MixedRow;
using nlohmann::json;
using Quillnest::Util::DecodeTo;

class DecodeToTest : public testing_support::EngineTest {};

// 5000000000 does not fit in 32 bits, so `big` also shows that the number is not narrowed on its
// way into the field.
TEST_F(DecodeToTest, FillsOwnAndInheritedFieldsByName) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"id": 3, "name": "Blaze", "enabled": true, "big": 5000000000,
                                          "ratio": 0.5, "precise": 0.125, "count": 9})"),
                         row));
    EXPECT_EQ(row.id, 3);
    EXPECT_EQ(row.name, "Blaze");
    EXPECT_TRUE(row.enabled);
    EXPECT_EQ(row.big, 5000000000LL);
    EXPECT_FLOAT_EQ(row.ratio, 0.5f);
    EXPECT_EQ(row.precise, -1.0);  // no table column is a double: the constructor's value stays
    EXPECT_EQ(row.count, 9);
    EXPECT_FALSE(Logged(engine::LogLevel::Error, ""));
}

TEST_F(DecodeToTest, ReadsNumbersWrittenAsText) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"id": "5", "enabled": "True", "big": " 12 ", "ratio": "1.5",
                                          "precise": "2.5", "count": "7"})"),
                         row));
    EXPECT_EQ(row.id, 5);
    EXPECT_TRUE(row.enabled);
    EXPECT_EQ(row.big, 12);
    EXPECT_FLOAT_EQ(row.ratio, 1.5f);
    EXPECT_EQ(row.precise, -1.0);
    EXPECT_EQ(row.count, 7);
}

// Only `id` is present, as null; the other columns are absent. Both cases overwrite the default,
// so a reused row does not keep values from an earlier decode in these fields.
TEST_F(DecodeToTest, MissingAndNullCellsGiveNeutralValues) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"id": null})"), row));
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.name, "");
    EXPECT_FALSE(row.enabled);
    EXPECT_EQ(row.big, 0);
    EXPECT_EQ(row.ratio, 0.f);
    EXPECT_EQ(row.count, 0);
}

// Each cell fails in its own way: letters, a grouping comma, "nan", an array, an object. DecodeTo
// still returns true, so its result says nothing about single cells.
TEST_F(DecodeToTest, UnreadableCellsGiveNeutralValuesWithoutFailingTheRow) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"id": "abc", "name": 42, "enabled": "yes", "count": "1,500",
                                          "ratio": "nan", "big": [1], "precise": {"x": 1}})"),
                         row));
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.name, "42");  // a number in a text column keeps its digits
    EXPECT_FALSE(row.enabled);
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.ratio, 0.f);
    EXPECT_EQ(row.big, 0);
    EXPECT_EQ(row.precise, -1.0);
}

TEST_F(DecodeToTest, DoubleFieldKeepsItsConstructorValueWhateverTheCell) {
    for (const char* cell : {"0.125", "\"2.5\"", "7", "null", "[1]"}) {
        MixedRow row;
        // None of the cells decodes to 3 (they give 0.125, 2.5, 7, 0 and 0), so a ratio other than
        // 3 proves that the column was written.
        row.ratio = 3.f;
        ASSERT_TRUE(
            DecodeTo(json::parse(std::string(R"({"precise": )") + cell + ", \"ratio\": " + cell + "}"), row));
        EXPECT_EQ(row.precise, -1.0) << cell;
        EXPECT_NE(row.ratio, 3.f) << cell;  // the float column beside it is filled
    }
    MixedRow missing;
    ASSERT_TRUE(DecodeTo(json::parse("{}"), missing));
    EXPECT_EQ(missing.precise, -1.0);
}

// `cell` is pasted into the document as raw JSON, so 1.5e3 arrives as a number and not as a
// string. `name` becomes part of the test's name, where signs and dots are not allowed.
struct TextCellCase {
    const char* name;
    const char* cell;  // JSON
    const char* text;
};

class DecodeToTextCell : public DecodeToTest, public ::testing::WithParamInterface<TextCellCase> {};

// A number in a text column keeps readable digits: a whole number written with
// an exponent or a ".0" reads as the whole number, so a price parsed from the
// text is that price and not 0.
TEST_P(DecodeToTextCell, HoldsTheNumbersText) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(std::string(R"({"name": )") + GetParam().cell + "}"), row));
    EXPECT_EQ(row.name, GetParam().text);
}

// "Large" lies beyond the 64-bit integer range (about 1.8e19 unsigned), so its digits cannot come
// from a conversion to an integer. "NegativeZero" loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeToTextCell,
    ::testing::Values(TextCellCase{"Exponent", "1.5e3", "1500"}, TextCellCase{"PointZero", "1500.0", "1500"},
                      TextCellCase{"NegativeWhole", "-2.0", "-2"}, TextCellCase{"Zero", "0.0", "0"},
                      TextCellCase{"NegativeZero", "-0.0", "0"},
                      TextCellCase{"Large", "1e20", "100000000000000000000"},
                      TextCellCase{"Fraction", "1.5", "1.5"},
                      TextCellCase{"SmallFraction", "2.5e-3", "0.0025"}, TextCellCase{"Integer", "42", "42"},
                      TextCellCase{"Flag", "true", "true"}),
    [](const auto& info) { return std::string(info.param.name); });

// 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit field; the same number fits `big` and is
// kept there. 1e300 is past the largest float, about 3.4e38, and gives 0 instead of infinity.
TEST_F(DecodeToTest, ValuesBeyondTheFieldRangeGiveZeroNotAWrappedNumber) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"count": 4294967297, "big": 4294967297, "ratio": 1e300})"), row));
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.big, 4294967297LL);
    EXPECT_EQ(row.ratio, 0.f);
}

// The fraction is cut off towards zero: 7.9 gives 7, not 8, and -3.5 gives -3, not -4. This holds
// for a number written as text too, where IntValue alone gives 0 for "12.5".
TEST_F(DecodeToTest, FractionalCellKeepsItsWholePartInAnIntegerField) {
    MixedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"count": 7.9, "id": "-3.5"})"), row));
    EXPECT_EQ(row.count, 7);
    EXPECT_EQ(row.id, -3);
}

// `name` belongs to MixedRow, so it can only be filled if the fields are looked up by the object's
// real type and not by that of the reference.
TEST_F(DecodeToTest, FillsByRuntimeTypeThroughABaseReference) {
    MixedRow row;
    decode_test::BaseRow& asBase = row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"id": 4, "name": "Derived"})"), asBase));
    EXPECT_EQ(row.id, 4);
    EXPECT_EQ(row.name, "Derived");
}

// All four texts are valid JSON, so it is the kind of value that is refused and not its syntax.
// The count at the end adds up one message for each of them.
TEST_F(DecodeToTest, NotAnObjectLogsAndLeavesTheRecord) {
    for (const char* text : {"null", "[1, 2]", "\"text\"", "5"}) {
        MixedRow row;
        EXPECT_FALSE(DecodeTo(json::parse(text), row)) << text;
        EXPECT_EQ(row.name, "unset") << text;
    }
    EXPECT_EQ(CountLogged("Not JsonClass!!!"), 4u);
}

// The row is reused on purpose: every expected shape differs from the one before it, so a cell
// that was ignored would show up as the old value.
TEST_F(DecodeToTest, EnumCellsTakeANameOrANumber) {
    decode_test::ShapedRow row;
    ASSERT_TRUE(DecodeTo(json::parse(R"({"shape": "Square"})"), row));
    EXPECT_EQ(row.shape, decode_test::Shape::Square);
    ASSERT_TRUE(DecodeTo(json::parse(R"({"shape": 1})"), row));
    EXPECT_EQ(row.shape, decode_test::Shape::Round);
    ASSERT_TRUE(DecodeTo(json::parse(R"({"shape": "2"})"), row));
    EXPECT_EQ(row.shape, decode_test::Shape::Square);
}

}  // namespace
