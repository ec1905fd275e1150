// Text decoding for the font atlas, and which font file is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/HangulFont.h"

namespace {

TEST(DecodeUtf8, CodePointsAndBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"Lv.7", {'L', 'v', '.', '7'}},  {"\xEC\x8A\xA4\xED\x85\x8C", {0xC2A4, 0xD14C}},  // 스테
        {"a\xC3", {'a', 0xFFFD}},                                                         // cut short
        {"\xC0\xAF", {0xFFFD}},                                                           // overlong "/"
        {"\xED\xA0\x80", {0xFFFD}},                                                       // a surrogate
        {"\x80x", {0xFFFD, 'x'}},  // stray continuation byte
        {"\xF0\x9F\x92\x8E", {0x1F48E}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FindHangulFont, PrefersTheSettingOnlyWhenTheFileExists) {
    const auto file = std::filesystem::temp_directory_path() / "kestrun_font_test.ttf";
    std::ofstream(file) << "not really a font";
    EXPECT_EQ(platform::FindHangulFont(file.string()), file);
    const auto fallback = platform::FindHangulFont("/no/such/font.ttf");
    if (fallback) {
        EXPECT_NE(
            std::find(platform::KnownHangulFonts().begin(), platform::KnownHangulFonts().end(), *fallback),
            platform::KnownHangulFonts().end());
    }
    std::filesystem::remove(file);
}

}  // namespace
