// Text decoding for the font atlas, which font files are chosen, and which
// characters the shipped texts bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/HangulFont.h"
#include "platform/ShippedTextCharacters.h"
#include "support/ScratchDir.h"

namespace {

// Checks the helpers that turn bytes into code points, pick a font file, and gather the non-ASCII
// characters that texts use. The tests run from small to large: decoding one string, finding and
// recognising font files, reading one JSON document, then whole folders, and last the real game
// assets. Character lists are expected sorted and without repeats, which the final lookup depends
// on. Tests that need files write their own and share no state.
TEST(DecodeUtf8, CodePointsAndBrokenSequences) {
    // Three bytes EC 8A A4 carry the bits C, 0A and 24, which join to 0xC2A4. A broken sequence
    // gives one U+FFFD for the whole of it, not one per byte: the three surrogate bytes yield a
    // single mark. Decoding then goes on, so the x after a stray byte is kept.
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
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // lookup. Its content is no font, yet it is expected back: the lookup goes by existence.
    std::ofstream(file) << "not really a font";
    EXPECT_EQ(platform::FindHangulFont(file.string()), file);
    const auto fallback = platform::FindHangulFont("/no/such/font.ttf");
    // Whether a known font is installed depends on the machine, so finding none is accepted here.
    if (fallback) {
        EXPECT_NE(
            std::find(platform::KnownHangulFonts().begin(), platform::KnownHangulFonts().end(), *fallback),
            platform::KnownHangulFonts().end());
    }
    std::filesystem::remove(file);
}

TEST(FindFont, TakesTheFirstExistingCandidateAndNothingWhenNoneExists) {
    testing_support::ScratchDir dir("find_font");
    const auto second = dir / "second.ttc";
    std::ofstream(second) << "ttcf";
    EXPECT_EQ(platform::FindFont("", {dir / "first.ttc", second}), second);
    EXPECT_EQ(platform::FindFont((dir / "missing.ttc").string(), {dir / "first.ttc"}), std::nullopt);
    EXPECT_EQ(platform::FindFont("", {}), std::nullopt);
}

TEST(LooksLikeFontFile, KnowsTheFontSignatures) {
    testing_support::ScratchDir dir("font_signature");
    // The TrueType head starts with a zero byte, so its length of 8 is given; built from the bare
    // literal, the string would end before its first character. The text.ttf row shows that the
    // extension does not count, and short.ttf has fewer bytes than a signature.
    struct Case {
        const char* name;
        std::string head;
        bool font;
    } cases[] = {
        {"truetype.ttf", std::string("\0\1\0\0rest", 8), true},
        {"opentype.otf", "OTTOrest", true},
        {"collection.ttc", "ttcfrest", true},
        {"text.ttf", "not really a font", false},
        {"short.ttf", "tt", false},
        {"empty.ttf", "", false},
    };
    for (const Case& c : cases) {
        // Binary mode keeps the bytes exactly as listed on every platform.
        std::ofstream(dir / c.name, std::ios::binary) << c.head;
        EXPECT_EQ(platform::LooksLikeFontFile(dir / c.name), c.font) << c.name;
    }
    EXPECT_FALSE(platform::LooksLikeFontFile(dir / "missing.ttf"));
    EXPECT_FALSE(platform::LooksLikeFontFile(dir.path())) << "a folder";
}

TEST(CharactersInJson, WrittenOutAndEscapedNonAsciiCharacters) {
    struct Case {
        const char* what;
        std::string document;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"ASCII only", R"({"key": "Lv.7", "n": 3})", {}},
        {"written out, sorted, once",
         "{\"a\": \"1 \xE7\xAD\x89\xE7\xBA\xA7\", \"b\": \"\xE7\xBA\xA7\"}",
         {0x7B49, 0x7EA7}},  // 等级
        {"escaped", R"({"a": "\u7ea7\u7B49"})", {0x7B49, 0x7EA7}},
        {"ASCII escapes are not kept", R"({"a": "\u0041\n"})", {}},
        {"an escaped backslash is no escape", R"({"a": "\\u7ea7"})", {}},
        {"short escape", R"({"a": "\u7e"})", {}},
        {"surrogate escapes are not characters", R"({"a": "\ud83d\udc8e"})", {}},
        {"beyond 16 bits is left out", "\"\xF0\x9F\x92\x8E\xEC\x8A\xA4\"", {0xC2A4}},  // 💎스
        {"broken bytes are left out", "\"\xC3 \xE7\xBA\"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::CharactersInJson(c.document), c.expected) << c.what;
}

TEST(CharactersInShippedTexts, ReadsEveryJsonFileUnderTheFolders) {
    testing_support::ScratchDir dir("shipped_texts");
    std::filesystem::create_directories(dir / "text/statics");
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "text/statics/Locale_1.json") << "{\"k\": \"\xE7\xAD\x89\xE7\xBA\xA7\"}";  // 等级
    std::ofstream(dir / "Scenes/Game.json") << R"({"text": "\uc2a4"})";                            // 스
    std::ofstream(dir / "Scenes/notes.txt") << "\xE4\xB8\x80";  // 一, not a JSON document
    // The first two characters come from the locale file and the third from the scene, merged in
    // ascending order. The character in notes.txt, 0x4E00, must be absent.
    const std::vector<uint32_t> expected{0x7B49, 0x7EA7, 0xC2A4};
    EXPECT_EQ(platform::CharactersInShippedTexts({dir.path(), dir / "no_such_folder"}), expected);
    EXPECT_TRUE(platform::CharactersInShippedTexts({dir / "no_such_folder"}).empty());
}

TEST(CharactersInShippedTexts, TheGameAssetsHoldTheLevelLabel) {
    const auto chars = platform::CharactersInShippedTexts({KESTRUN_SOURCE_ASSETS});
    // binary_search needs ascending order, so this check also leans on the sorted result.
    for (uint32_t cp : {0x7B49u, 0x7EA7u})  // 等级
        EXPECT_TRUE(std::binary_search(chars.begin(), chars.end(), cp)) << std::hex << cp;
}

}  // namespace
