// Rich-text parsing into runs, widths from the glyph advance model, and
// auto-sizing to the rectangle.
#include <gtest/gtest.h>

#include "engine/ui/GlyphAdvance.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"

using engine::Color;
using engine::TextRun;

namespace {

const Color kBase = Color::White();
const Color kRed = Color(1, 0, 0, 1);
// The alpha byte 80 in hexadecimal is 128, so the parsed value is 128 / 255 and not exactly 0.5.
// Runs are compared for equality, so the same division is used here.
const Color kHalfGreen = Color(0, 1, 0, 128.f / 255.f);

// Runs list text, colour, size and boldness in that order, starting from white, size 10 and not
// bold. A percentage is taken of the base size, so 50% gives 5. Rejected tags join the text around
// them in one run instead of splitting it, and empty markup gives no runs at all.
TEST(RichTextTest, ParsesTagsIntoRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", kBase, 10, false}}},
        {"a<color=#FF0000>b</color>c",
         {{"a", kBase, 10, false}, {"b", kRed, 10, false}, {"c", kBase, 10, false}}},
        {"<color=red>x</color>", {{"x", kRed, 10, false}}},
        {"<color=\"red\">x</color>", {{"x", kRed, 10, false}}},
        {"<COLOR=Red>x</COLOR>", {{"x", kRed, 10, false}}},
        {"<color=#00FF0080>x", {{"x", kHalfGreen, 10, false}}},  // left open: ends with the text
        {"<size=20>big</size>", {{"big", kBase, 20, false}}},
        {"<size=50%>s</size>", {{"s", kBase, 5, false}}},
        {"<b>bold</b> no", {{"bold", kBase, 10, true}, {" no", kBase, 10, false}}},
        {"<b><color=red>x</color>y</b>", {{"x", kRed, 10, true}, {"y", kBase, 10, true}}},
        // Closed out of order: each closing tag undoes only its own tag.
        {"<b><color=red>x</b>y</color>z",
         {{"x", kRed, 10, true}, {"y", kRed, 10, false}, {"z", kBase, 10, false}}},
        {"<color=red>a<color=#0000FF>b</color>c</color>",
         {{"a", kRed, 10, false}, {"b", Color(0, 0, 1, 1), 10, false}, {"c", kRed, 10, false}}},
        // Unknown tags, bad values and unmatched closings stay as text.
        {"<i>x</i>", {{"<i>x</i>", kBase, 10, false}}},
        {"<color=nocolor>x", {{"<color=nocolor>x", kBase, 10, false}}},
        {"<color=#12345>x", {{"<color=#12345>x", kBase, 10, false}}},
        {"<size=big>x", {{"<size=big>x", kBase, 10, false}}},
        {"x</b>", {{"x</b>", kBase, 10, false}}},
        {"a < b > c", {{"a < b > c", kBase, 10, false}}},
        {"1 <2", {{"1 <2", kBase, 10, false}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ParseRichText(c.markup, kBase, 10.f), c.runs) << c.markup;
}

// Stripping follows the same rule as parsing: tags that are understood disappear, while the
// unknown <i> is kept as text.
TEST(RichTextTest, StripKeepsOnlyTheText) {
    EXPECT_EQ(engine::StripRichText("<color=#FFFFFF>레벨</color> <b>10</b><i>"), "레벨 10<i>");
}

// Widths grow with the font size: two Hangul syllables take 20 at size 10, and two Han characters
// take 40 at size 20, one em apiece. Bold widens "ab" from 10.4 to 11.4, and empty text has no
// width.
TEST(GlyphAdvanceTest, WidthsFollowCharacterClassesAndSize) {
    struct Case {
        const char* text;
        float size;
        bool bold;
        float width;
    };
    const Case cases[] = {
        {"ab", 10, false, 10.4f},  {"AB", 10, false, 12.8f}, {"가나", 10, false, 20.f},
        {"漢字", 20, false, 40.f}, {"12", 10, false, 11.2f}, {"i l", 10, false, 8.1f},
        {"ab", 10, true, 11.4f},   {"", 10, false, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::MeasureLine(c.text, c.size, c.bold), c.width, 1e-4f) << c.text;
}

TEST(GlyphAdvanceTest, MalformedUtf8NeitherCrashesNorOverreads) {
    // The length is passed so that the string holds exactly these two bytes. Each byte of the
    // unfinished sequence turns into its own replacement character; with the third byte present,
    // the same start decodes to one syllable.
    const std::string cut = std::string("\xEA\xB0", 2);  // first two bytes of a Hangul syllable
    EXPECT_EQ(engine::DecodeUtf8(cut), (std::vector<char32_t>{U'\uFFFD', U'\uFFFD'}));
    EXPECT_EQ(engine::DecodeUtf8("\xEA\xB0\x80"), std::vector<char32_t>{U'가'});
}

class TextTest : public testing_support::UITest {
  protected:
    // Size 10 keeps the expected widths easy to work out, as one em is 10 units. Each call builds
    // its own canvas.
    engine::Text* MakeText(const std::string& s, glm::vec2 box) {
        engine::Canvas* canvas = MakeCanvas();
        auto* text = MakeRect(canvas, "Label", box)->gameObject()->AddComponent<engine::Text>();
        text->text = s;
        text->fontSize = 10.f;
        return text;
    }
};

TEST_F(TextTest, PreferredSizeMeasuresRunsAndLines) {
    engine::Text* text = MakeText("ab<size=20>ab</size>\n가", {100, 100});
    // The widest line decides: the first is 10.4 at size 10 plus 20.8 at size 20, or 31.2, against
    // 10 for the second.
    EXPECT_NEAR(text->preferredWidth(), 10.4f + 20.8f, 1e-4f);
    EXPECT_NEAR(text->preferredHeight(), 20.f * 1.2f + 10.f * 1.2f, 1e-4f);  // tallest run per line
    text->richText = false;  // the tags are then measured as text
    EXPECT_GT(text->preferredWidth(), 40.f);
}

// The size is worked out again when it is read, so changing the text needs no frame in between.
// The result stays between the minimum and maximum: one syllable could grow past 40 but stops
// there, and twelve would need 100 / 12, about 8.3, but stay at 10.
TEST_F(TextTest, AutoSizingFindsTheLargestFittingSize) {
    engine::Text* text = MakeText("가나다라", {100, 100});  // 4 em wide
    text->enableAutoSizing = true;
    text->fontSizeMin = 10.f;
    text->fontSizeMax = 40.f;
    EXPECT_NEAR(text->fontSizeUsed(), 25.f, 0.02f);  // 4 x 25 = 100
    text->text = "가";
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), 40.f);  // fits at the maximum
    text->text = "가나다라마바사아자차카타";      // 12 em: overflows even at the minimum
    EXPECT_FLOAT_EQ(text->fontSizeUsed(), 10.f);
}

// Positions are the left and top of each line, measured from the centre of the box with y going
// up. At size 10 a line is 12 high, so the block's top is at 12 and the second line starts at 12 -
// 12 = 0.
TEST_F(TextTest, LayoutPlacesLinesByAlignment) {
    engine::Text* text = MakeText("ab\nabab", {100, 60});
    text->alignment = engine::TextAlignment::Center;
    const auto placed = text->Layout();
    // The checks below index both lines, so a wrong count has to end the test here.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].position.x, -5.2f, 1e-4f);   // 10.4 wide, centred in (-50, 50)
    EXPECT_NEAR(placed[1].position.x, -10.4f, 1e-4f);  // 20.8 wide
    EXPECT_NEAR(placed[0].position.y, 12.f, 1e-4f);    // 24 tall block centred in 60
    EXPECT_NEAR(placed[1].position.y, 0.f, 1e-4f);
}

}  // namespace
