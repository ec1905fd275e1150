// The save-file encoding: known vectors (computed outside the game), round trips
// beyond the Basic Multilingual Plane, and the inputs that must read as "does not
// decode" rather than as some text.
#include "data/profile/Utf16Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "ProfileTestSupport.h"
#include "support/CaseName.h"

namespace {

using namespace Quillnest::Core::ExtensionMethod;

struct Vector {
    const char* text;
    const char* base64;
};

class Utf16Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Utf16Base64Vectors, EncodesAndDecodesTheKnownForm) {
    const Vector v = GetParam();
    EXPECT_EQ(EncodeToBase64(v.text), v.base64);
    const auto back = TryDecodeFromBase64(v.base64);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v.text);
}

INSTANTIATE_TEST_SUITE_P(
    UserDataEncoding, Utf16Base64Vectors,
    ::testing::Values(Vector{"", ""}, Vector{"A", "QQA="}, Vector{"UserData", "VQBzAGUAcgBEAGEAdABhAA=="},
                      Vector{"shop_pm", "cwBoAG8AcABfAHAAbQA="}, Vector{"\xED\x95\x9C", "XNU="},  // U+D55C
                      Vector{"\xF0\x9F\x98\x80", "PdgA3g=="},  // U+1F600, a surrogate pair
                      Vector{"\xC3\xBF", "/wA="}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.text); });  // U+00FF

TEST(UserDataEncoding, AgreesWithTheIndependentEncoderOnLongMixedText) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "{\"nick_name\":\"\xEC\xBC\x80\xEC\x8A\xA4\xED\x8A\xB8\xEB\x9F\xB0\"," + std::to_string(i);
    EXPECT_EQ(EncodeToBase64(text), profile_test::HandEncode(text));
    EXPECT_EQ(DecodeFromBase64(EncodeToBase64(text)), text);
}

TEST(UserDataEncoding, InvalidUtf8IsKeptVisibleAsReplacementCharacters) {
    // A lone continuation byte and a cut-off three-byte sequence: one U+FFFD each,
    // the valid letters around them survive.
    const std::string decoded =
        DecodeFromBase64(EncodeToBase64("a\x80"
                                        "b\xE2\x82"));
    EXPECT_EQ(decoded,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(UserDataEncoding, WhiteSpaceBetweenCharactersIsIgnored) {
    EXPECT_EQ(TryDecodeFromBase64("VQBz AGUA\r\ncgBEAGEAdABhAA==\n"), std::optional<std::string>("UserData"));
}

TEST(UserDataEncoding, UnpairedSurrogateReadsAsReplacementCharacter) {
    EXPECT_EQ(TryDecodeFromBase64("ANg="), std::optional<std::string>("\xEF\xBF\xBD"));  // bytes 00 D8
}

class Utf16Base64Rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(Utf16Base64Rejects, DoesNotDecode) {
    EXPECT_FALSE(TryDecodeFromBase64(GetParam()).has_value());
    EXPECT_EQ(DecodeFromBase64(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(UserDataEncoding, Utf16Base64Rejects,
                         ::testing::Values("QQA",          // length not a multiple of four
                                           "Q!A=",         // not in the alphabet
                                           "QQ==",         // one byte: half a UTF-16 unit, a cut-off file
                                           "QQ=A",         // padding in the middle
                                           "====",         // nothing but padding
                                           "{\"coin\":1}"  // plain JSON, never encoded
                                           ),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param); });

}  // namespace
