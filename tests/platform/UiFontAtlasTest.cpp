// The UI font atlas holds a real glyph for every character of the shipped
// texts (the Hangul font's own, or the CJK font's merged in behind it), keeps
// doing so when a later text brings a new character, and without a CJK font
// says so once and draws the rest. Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "platform/FontsUnderTest.h"
#include "platform/GlTestContext.h"
#include "platform/ShippedTextCharacters.h"
#include "platform/UiRenderer.h"
#include "support/ScratchDir.h"

namespace {

// Starts a UI renderer against different font choices and text sources, then asks which code
// points have a glyph, how often the atlas was built and what was logged. The fixture skips where
// a GL context or the fonts are lacking, and its ShowText puts a label in the scene whose
// characters reach the atlas through UiFrame::Collect and Draw. Resource roots, font files and
// font choices have to be in place before Init, which builds the first atlas from them. The
// parameterised suite at the end runs one body for both ways of having no CJK font.
constexpr uint32_t kDeng = 0x7B49;  // 等
constexpr uint32_t kJi = 0x7EA7;    // 级, which the Hangul fonts lack

class UiFontAtlas : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // font test below would still run after it.
        if (IsSkipped()) return;
        if (const std::string why = testing_support::FontsUnderTestSkipReason(); !why.empty())
            GTEST_SKIP() << why;
    }

    // A canvas with one text, so that the next frame brings its characters.
    void ShowText(const std::string& text) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(canvas->transform(), false);
        label->AddComponent<engine::RectTransform>()->sizeDelta = glm::vec2(64.f, 32.f);
        label->AddComponent<engine::Text>()->SetText(text);
        // The frame has to run before UiFrame::Collect is called. Canvases from earlier calls stay
        // in the scene, so a second call adds to the text shown.
        Step();
    }

    testing_support::ScratchDir dir_{"ui_font_atlas"};
};

TEST_F(UiFontAtlas, HoldsEveryCharacterOfTheShippedTexts) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    ASSERT_TRUE(ui.hasCjkFont()) << "install fonts-wqy-microhei";
    EXPECT_TRUE(ui.HasGlyph(kDeng));
    EXPECT_TRUE(ui.HasGlyph(kJi)) << "the level label would show as 等?";
    const auto shipped = platform::CharactersInShippedTexts({KESTRUN_SOURCE_ASSETS});
    ASSERT_FALSE(shipped.empty());
    // Gathered into one string so that a single failure lists every missing character instead of
    // stopping at the first.
    std::string missing;
    for (uint32_t cp : shipped)
        if (!ui.HasGlyph(cp)) missing += " U+" + std::to_string(cp);
    EXPECT_EQ(missing, "") << "characters of the shipped texts without a glyph";
    EXPECT_TRUE(ui.HasGlyph('7'));
    EXPECT_TRUE(ui.HasGlyph(0xC2A4)) << "스";
    EXPECT_FALSE(ui.HasGlyph(0x9F99)) << "龙 is in no shipped text: the atlas holds only what is used";
    EXPECT_EQ(CountLogged("no CJK font found"), 0u);
}

TEST_F(UiFontAtlas, ShippedAndLatinTextsNeedNoRebuildButANewCharacterDoes) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    // Init itself counts as the first build, so the later counts are 1 for no rebuild and 2 for
    // exactly one.
    ASSERT_EQ(ui.atlasBuilds(), 1);
    ShowText("1 \xE7\xAD\x89\xE7\xBA\xA7 Lv.7 caf\xC3\xA9");  // 1 等级 Lv.7 café
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    EXPECT_EQ(ui.atlasBuilds(), 1) << "every character was there from the start";
    ShowText("\xE9\xBE\x99");  // 龙
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    // The second frame shows the same text again: a renderer that rebuilt for 龙 on every frame
    // would reach 3 here.
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    EXPECT_EQ(ui.atlasBuilds(), 2);
    EXPECT_TRUE(ui.HasGlyph(0x9F99));
}

TEST_F(UiFontAtlas, APreferredFileThatIsNoFontGivesWayToTheInstalledOne) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Init opens the file.
    std::ofstream(dir_ / "fake.ttc") << "not really a font";
    platform::UiFontChoice fonts;
    fonts.cjk = (dir_ / "fake.ttc").string();
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), fonts));
    EXPECT_EQ(CountLogged("is not a font file"), 1u);
    ASSERT_TRUE(ui.hasCjkFont()) << "install fonts-wqy-microhei";
    EXPECT_TRUE(ui.HasGlyph(kJi));
}

TEST_F(UiFontAtlas, ANewCharacterLaterStillComesFromTheMergedFont) {
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    ASSERT_TRUE(ui.hasCjkFont()) << "install fonts-wqy-microhei";
    // This has to be false first: the Hangul fonts lack 级, so its glyph after the draw can only
    // come from a rebuild that merged the CJK font again.
    EXPECT_FALSE(ui.HasGlyph(kJi)) << "no shipped texts here";
    ShowText("1 \xE7\xAD\x89\xE7\xBA\xA7");  // 1 等级
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    EXPECT_TRUE(ui.HasGlyph(kDeng));
    EXPECT_TRUE(ui.HasGlyph(kJi));
    EXPECT_TRUE(ui.HasGlyph('1'));
}

struct MissingCjkCase {
    const char* what;
    const char* file;  // written into the scratch folder; null: no file at all
    const char* content;
    const char* logged;
};

class UiFontAtlasWithoutCjk : public UiFontAtlas, public ::testing::WithParamInterface<MissingCjkCase> {};

TEST_P(UiFontAtlasWithoutCjk, SaysSoOnceAndDrawsTheRest) {
    const MissingCjkCase& c = GetParam();
    platform::UiFontChoice fonts;
    // Replaces the default candidates. With those left in, a CJK font installed on the machine
    // would be found, as in the preferred-file test above, and neither case would be without one.
    fonts.cjkCandidates = {dir_ / "wqy-microhei.ttc"};  // a place with nothing in it
    if (c.file) {
        std::ofstream(dir_ / c.file, std::ios::binary) << c.content;
        fonts.cjk = (dir_ / c.file).string();
    }
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), fonts));
    EXPECT_FALSE(ui.hasCjkFont());
    EXPECT_EQ(CountLogged(c.logged), 1u);
    // With no file, the expected message itself contains "CJK font", so one line meets both
    // counts; the bad file gives two matching lines.
    EXPECT_EQ(CountLogged("CJK font"), c.file ? 2u : 1u) << "the line above, and for a bad file, why";
    EXPECT_TRUE(ui.HasGlyph(kDeng)) << "the Hangul font's own ideographs still draw";
    EXPECT_FALSE(ui.HasGlyph(kJi));
    EXPECT_TRUE(ui.HasGlyph(0xC2A4)) << "스";
    // 级 has no glyph in this set-up, so these frames are the ones that would log the message again
    // if a missing character set off a new font search.
    ShowText("1 \xE7\xAD\x89\xE7\xBA\xA7 \xEB\xA0\x88\xEB\xB2\xA8");  // 1 等级 레벨
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    ui.Draw(engine::UiFrame::Collect(), 64, 64, 1.f / 60.f);
    EXPECT_EQ(CountLogged(c.logged), 1u) << "frames do not repeat it";
}

INSTANTIATE_TEST_SUITE_P(Cases, UiFontAtlasWithoutCjk,
                         ::testing::Values(MissingCjkCase{"none installed", nullptr, "", "no CJK font found"},
                                           MissingCjkCase{"not a font", "fake.ttc", "not really a font",
                                                          "is not a font file"}),
                         [](const ::testing::TestParamInfo<MissingCjkCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so "none installed" becomes "none_installed".
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
