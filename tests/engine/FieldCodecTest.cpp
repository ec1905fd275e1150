// Field codecs read and write JSON in their own source: whole numbers are
// range-checked before conversion, and every kind of field saves to the JSON
// it loads from.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "support/CaseName.h"

namespace {

enum class Lane { LEFT, MIDDLE, RIGHT };

}  // namespace

// The codec saves an enumerator by the name listed here. A value with no entry, such as
// static_cast<Lane>(9) below, is saved as its number instead.
ENGINE_ENUM_NAMES(Lane, {Lane::LEFT, "LEFT"}, {Lane::MIDDLE, "MIDDLE"}, {Lane::RIGHT, "RIGHT"});

namespace {

// One JSON text and what loading it into an int32_t should give. Refused rows put 0 in value, but
// the test never reads it and compares with the starting value -1.
struct WholeCase {
    const char* json;
    bool accepted;
    int32_t value;  // when accepted
};

class FieldCodecWholeNumbers : public ::testing::TestWithParam<WholeCase> {};

// The field starts at -1, which no accepted row produces, so a refused load that still wrote
// something shows up. Each refusal must also log exactly one line, and an accepted value none.
TEST_P(FieldCodecWholeNumbers, ConvertOnlyWhatFitsTheField) {
    int32_t target = -1;
    engine::FieldContext context;
    std::vector<engine::LogEntry> lines;
    engine::Log::SetConsoleOutput(false);
    // The lambda holds a reference to the local vector, so it has to be unsubscribed before the
    // test returns. Subscribers still hear lines while console output is off.
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e); });
    const bool ok =
        engine::FieldCodec<int32_t>::Load(target, engine::Json::parse(GetParam().json), context, "n");
    engine::Log::Unsubscribe(id);
    engine::Log::SetConsoleOutput(true);

    EXPECT_EQ(ok, GetParam().accepted);
    EXPECT_EQ(target, GetParam().accepted ? GetParam().value : -1);  // a refused value leaves the field
    EXPECT_EQ(lines.size(), GetParam().accepted ? 0u : 1u);
}

// The rows sit on both sides of the int32_t limits: -2147483648.0 is INT32_MIN and loads, while
// -2147483649.0 is one below and is refused. 1e300 must be caught before the cast, because
// converting an out-of-range double to an integer is undefined in C++. 18446744073709551615 cut
// down to 32 bits would be -1, the same as the untouched field, so that row relies on the return
// value and the logged line.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldCodecWholeNumbers,
    ::testing::Values(WholeCase{"7", true, 7}, WholeCase{"7.0", true, 7},
                      WholeCase{"-2147483648.0", true, INT32_MIN}, WholeCase{"2147483647.0", true, INT32_MAX},
                      WholeCase{"2147483648.0", false, 0}, WholeCase{"-2147483649.0", false, 0},
                      WholeCase{"1e300", false, 0}, WholeCase{"-1e300", false, 0}, WholeCase{"7.5", false, 0},
                      WholeCase{"\"7\"", false, 0}, WholeCase{"2147483648", false, 0},
                      WholeCase{"-2147483649", false, 0}, WholeCase{"18446744073709551615", false, 0}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.json); });

struct RealCase {
    const char* json;
    bool accepted;
    float value;  // when accepted
};

class FieldCodecRealNumbers : public ::testing::TestWithParam<RealCase> {};

// This follows the same pattern as the whole-number test: -1 marks an untouched field, and a
// refusal logs one line. The line must also contain the field name passed to Load, here "speed".
TEST_P(FieldCodecRealNumbers, RefuseWhatAFloatCannotHold) {
    float target = -1.f;
    engine::FieldContext context;
    std::vector<engine::LogEntry> lines;
    engine::Log::SetConsoleOutput(false);
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e); });
    const bool ok =
        engine::FieldCodec<float>::Load(target, engine::Json::parse(GetParam().json), context, "speed");
    engine::Log::Unsubscribe(id);
    engine::Log::SetConsoleOutput(true);

    EXPECT_EQ(ok, GetParam().accepted);
    EXPECT_EQ(target, GetParam().accepted ? GetParam().value : -1.f);  // a refused value leaves the field
    // This one is an ASSERT because lines[0] is read below and must exist.
    ASSERT_EQ(lines.size(), GetParam().accepted ? 0u : 1u);
    if (!ok) {
        EXPECT_NE(lines[0].message.find("speed"), std::string::npos) << lines[0].message;
    }
}

// 3.4028234e38 rounds to the largest finite float and loads, while 1e39 fits a double but not a
// float and is refused. Whole JSON numbers are accepted too: 18446744073709551615 has no exact
// float and becomes the nearest one, 2 to the power 64.
INSTANTIATE_TEST_SUITE_P(Cases, FieldCodecRealNumbers,
                         ::testing::Values(RealCase{"2.5", true, 2.5f}, RealCase{"-7", true, -7.f},
                                           RealCase{"3.4028234e38", true, 3.4028234e38f},
                                           RealCase{"1e39", false, 0.f}, RealCase{"-1e39", false, 0.f},
                                           RealCase{"1e300", false, 0.f},
                                           RealCase{"18446744073709551615", true, 18446744073709551615.f},
                                           RealCase{"[1]", false, 0.f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so JSON text such as "-7" or "[1]" cannot serve as a
                             // name unchanged.
                             return testing_support::CaseName(info.index, info.param.json);
                         });

template <class T>
engine::Json Saved(const T& value) {
    engine::Json out;
    engine::SaveField(value, out);
    return out;
}

// A failed load is reported with EXPECT_TRUE and the value is still returned, because the ASSERT
// macros only work in functions that return void. The JSON is added to the failure text.
template <class T>
T Loaded(const engine::Json& json) {
    T value{};
    engine::FieldContext context;
    EXPECT_TRUE(engine::FieldCodec<T>::Load(value, json, context, "f")) << json.dump();
    return value;
}

TEST(FieldCodecTest, EveryKindSavesTheJsonItLoads) {
    EXPECT_EQ(Saved(true), engine::Json(true));
    // -5000000000 does not fit in 32 bits, and 18000000000000000000 on the next line is above the
    // int64_t maximum of about 9.22e18. A save that went through a narrower or signed type would
    // change one of them.
    EXPECT_EQ(Saved(int64_t{-5000000000}), engine::Json(-5000000000));
    EXPECT_EQ(Saved(uint64_t{18000000000000000000u}), engine::Json(18000000000000000000u));
    // 0.25 is exact in binary, so the float and the double compare equal without a tolerance.
    EXPECT_EQ(Saved(0.25f), engine::Json(0.25));
    EXPECT_EQ(Saved(std::string("가나")), engine::Json("가나"));
    EXPECT_EQ(Saved(Lane::RIGHT), engine::Json("RIGHT"));
    EXPECT_EQ(Saved(static_cast<Lane>(9)), engine::Json(9));
    EXPECT_EQ(Saved(glm::vec3(1, 2, 3)), engine::Json::parse("[1.0, 2.0, 3.0]"));
    // Each channel becomes two hex digits in the order red, green, blue, alpha: 1, 0, 0, 1 gives
    // FF, 00, 00, FF.
    EXPECT_EQ(Saved(engine::Color(1, 0, 0, 1)), engine::Json("#FF0000FF"));
    EXPECT_EQ(Saved(std::vector<int>{1, 2}), engine::Json::parse("[1, 2]"));
    // An empty list has to save as an empty array and not as the null that a fresh Json holds.
    EXPECT_EQ(Saved(std::vector<int>{}), engine::Json::array());

    EXPECT_EQ(Loaded<uint64_t>(Saved(uint64_t{18000000000000000000u})), 18000000000000000000u);
    EXPECT_EQ(Loaded<int64_t>(Saved(int64_t{-5000000000})), -5000000000);
    EXPECT_EQ(Loaded<Lane>(Saved(Lane::MIDDLE)), Lane::MIDDLE);
    EXPECT_EQ(Loaded<glm::vec3>(Saved(glm::vec3(1, 2, 3))), glm::vec3(1, 2, 3));
    EXPECT_EQ(Loaded<std::vector<int>>(Saved(std::vector<int>{4, 5})), (std::vector<int>{4, 5}));
    // Four halves make a unit quaternion, since 4 * 0.25 = 1. The components are compared within
    // 1e-6 rather than bit for bit.
    const glm::quat q = Loaded<glm::quat>(Saved(glm::quat(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_NEAR(q.w, 0.5f, 1e-6f);
    EXPECT_NEAR(q.x, 0.5f, 1e-6f);
}

TEST(FieldCodecTest, ReferenceWithAComponentThatIsNotANameIsReportedNotThrown) {
    engine::Ref<engine::GameObject> target;
    engine::FieldContext context;
    // The resolver finds no object for any name, so the reference cannot be filled whichever part
    // of the JSON is looked at first.
    context.resolveObject = [](std::string_view) { return nullptr; };
    std::vector<engine::LogEntry> lines;
    engine::Log::SetConsoleOutput(false);
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e); });
    // Starting from true means that only a Load that returned false can satisfy the check below.
    // An exception would leave it true.
    bool ok = true;
    // Reading a JSON number as a string makes nlohmann::json throw a type error. The codec has to
    // turn the number 3 into a false return and one line that quotes the "component" key.
    EXPECT_NO_THROW(ok = engine::FieldCodec<engine::Ref<engine::GameObject>>::Load(
                        target, engine::Json::parse(R"({"ref": "A", "component": 3})"), context, "r"));
    engine::Log::Unsubscribe(id);
    engine::Log::SetConsoleOutput(true);
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("\"component\""), std::string::npos) << lines[0].message;
}

}  // namespace
