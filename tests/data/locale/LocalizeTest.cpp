/*
 * Checks how a text key becomes the text shown to the player: the key finds a row of the Locale
 * table, the language picks its column, and arguments are put into the placeholders. The fixture
 * parses a small table and clears the stored language, so a test starts in English unless it
 * stores something else. LanguageSetting keeps the language after its first read, so a test that
 * writes the setting directly must do so before that read or create a new engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/locale/LanguageSetting.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/statics/DataBase.h"
#include "data/statics/Locale.h"
#include "data/statics/StaticsTest.h"
#include "engine/Settings.h"
#include "support/CaseName.h"

namespace {

using namespace Quillnest::Statics;

// Removes the language setting both before and after each test, so a choice made in one cannot
// leak into the next or into another suite.
class LocalizeTest : public statics_test::StaticsTest {
  protected:
    void SetUp() override {
        StaticsTest::SetUp();
        engine::Settings::DeleteKey(LanguageSetting::SETTINGS_KEY);
        // The raw string passes its backslashes on to the JSON parser, so "A\\nB" is stored as a
        // backslash followed by n, not as a line break. The Korean text ends in two backslashes
        // and an n.
        DataBase::Parse<Locale>(R"([{"id": 0, "key": ""},
            {"id": 1, "key": "LINES", "en": "A\\nB", "ko": "가\\n나\\\\n"},
            {"id": 2, "key": "INGAME_STAGE_NUM", "en": "Stage {0}", "ko": "스테이지 {0}", "ja": "ステージ {0}"},
            {"id": 3, "key": "PRICE", "en": "{0:n0} coins for {1}", "de": ""},
            {"id": 4, "key": "BRACES", "en": "{0} of {1} {"}])");
    }
    void TearDown() override {
        engine::Settings::DeleteKey(LanguageSetting::SETTINGS_KEY);
        StaticsTest::TearDown();
    }
};

TEST_F(LocalizeTest, BackslashNInTheTableBecomesALineBreak) {
    EXPECT_EQ(ExtensionMethod::Locale("LINES"), "A\nB");
    // Only the backslash right before the n is used up by the line break; the one before it stays
    // in the text.
    EXPECT_EQ(ExtensionMethod::Locale("LINES", SystemLanguage::Korean), "가\n나\\\n");
}

TEST_F(LocalizeTest, MissingKeyShowsTheKeyAndLogsIt) {
    EXPECT_EQ(ExtensionMethod::Locale("XYZ"), "XYZ");
    // The log entry is of level Info, so a missing text does not count as an error.
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "<color=#FF0000>Not Found : XYZ</color>"));
}

TEST_F(LocalizeTest, EmptyKeyGivesEmptyTextQuietly) {
    EXPECT_EQ(ExtensionMethod::Locale(""), "");
    EXPECT_TRUE(logs_.empty());
}

// "{0:n0}" groups thousands, which turns 12500 into "12,500".
TEST_F(LocalizeTest, FormatsWithArguments) {
    EXPECT_EQ(ExtensionMethod::Locale(LocaleKey::INGAME_STAGE_NUM, 7), "Stage 7");
    EXPECT_EQ(ExtensionMethod::Locale("PRICE", 12500, "Blaze"), "12,500 coins for Blaze");
    // A text with a stray brace or too few arguments keeps them as written.
    EXPECT_EQ(ExtensionMethod::Locale("BRACES", 1), "1 of {1} {");
    // A missing key formats as its key.
    EXPECT_EQ(ExtensionMethod::Locale("NOPE_{0}", 3), "NOPE_3");
}

TEST_F(LocalizeTest, StoredLanguagePicksTheColumn) {
    engine::Settings::SetInt(LanguageSetting::SETTINGS_KEY, static_cast<int>(SystemLanguage::Korean));
    // A new engine reads the setting afresh.
    engine_.reset();
    // The old engine is destroyed first; assigning straight away would create the new one while
    // the old one still exists. The stored setting outlives the change of engine.
    engine_ = std::make_unique<engine::Engine>();
    EXPECT_EQ(LanguageSetting::Get(), SystemLanguage::Korean);
    EXPECT_EQ(ExtensionMethod::Locale(LocaleKey::INGAME_STAGE_NUM, 3), "스테이지 3");
}

// The first Get settles the language for this engine, so the later write to the settings goes
// unnoticed.
TEST_F(LocalizeTest, LanguageIsReadOncePerEngine) {
    EXPECT_EQ(LanguageSetting::Get(), SystemLanguage::English);
    engine::Settings::SetInt(LanguageSetting::SETTINGS_KEY, static_cast<int>(SystemLanguage::Japanese));
    EXPECT_EQ(LanguageSetting::Get(), SystemLanguage::English);
}

// `stored` is a plain int because some cases use numbers that stand for no supported language.
struct LanguageCase {
    int stored;
    SystemLanguage expected;
};

class LanguageSettingTest : public LocalizeTest, public ::testing::WithParamInterface<LanguageCase> {};

// The setting is written before the first Get of this engine; the other way round, each case would
// see English.
TEST_P(LanguageSettingTest, UnknownNumbersReadAsEnglish) {
    engine::Settings::SetInt(LanguageSetting::SETTINGS_KEY, GetParam().stored);
    EXPECT_EQ(LanguageSetting::Get(), GetParam().expected);
}

// 41 is the number of ChineseTraditional, while its neighbour 42 falls back to English, as do -1
// and 999.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSettingTest,
    ::testing::Values(LanguageCase{23, SystemLanguage::Korean}, LanguageCase{22, SystemLanguage::Japanese},
                      LanguageCase{41, SystemLanguage::ChineseTraditional},
                      LanguageCase{999, SystemLanguage::English}, LanguageCase{-1, SystemLanguage::English},
                      LanguageCase{42, SystemLanguage::English}),
    [](const auto& info) { return testing_support::CaseName(info.index, "stored", info.param.stored); });

// Chinese has no column of its own and does not fall back to ChineseSimplified or to English; the
// key is shown instead.
TEST_F(LocalizeTest, LanguageWithoutAColumnShowsTheKey) {
    EXPECT_EQ(ExtensionMethod::Locale("INGAME_STAGE_NUM", SystemLanguage::Russian), "INGAME_STAGE_NUM");
    EXPECT_EQ(ExtensionMethod::Locale("INGAME_STAGE_NUM", SystemLanguage::Chinese), "INGAME_STAGE_NUM");
    // A language with a column but no text for the row shows an empty text.
    EXPECT_EQ(ExtensionMethod::Locale("PRICE", SystemLanguage::German), "");
}

// Each column holds a text made from its own name, such as "text-ko", so two languages mapped to
// each other's columns would be caught. A language that gets a column belongs in this list too.
TEST_F(LocalizeTest, EveryTableColumnIsReachable) {
    const struct {
        SystemLanguage language;
        const char* column;
    } columns[] = {{SystemLanguage::English, "en"},
                   {SystemLanguage::ChineseSimplified, "zh_simp"},
                   {SystemLanguage::ChineseTraditional, "zh_trad"},
                   {SystemLanguage::Japanese, "ja"},
                   {SystemLanguage::Korean, "ko"},
                   {SystemLanguage::German, "de"},
                   {SystemLanguage::French, "fr"},
                   {SystemLanguage::Spanish, "es"},
                   {SystemLanguage::Portuguese, "po"},
                   {SystemLanguage::Arabic, "ar"},
                   {SystemLanguage::Italian, "it"},
                   {SystemLanguage::Turkish, "tu"},
                   {SystemLanguage::Thai, "th"},
                   {SystemLanguage::Indonesian, "id_"}};
    // The object is left open here: the loop adds one member at a time, each with its leading
    // comma, and the Parse call closes it. "id" is already the row number, which is why Indonesian
    // uses "id_".
    std::string row = R"([{"id": 0, "key": ""}, {"id": 9, "key": "EACH")";
    for (const auto& c : columns) row += std::string(", \"") + c.column + "\": \"text-" + c.column + "\"";
    DataBase::Parse<Locale>(row + "}]");
    for (const auto& c : columns)
        EXPECT_EQ(ExtensionMethod::Locale("EACH", c.language), std::string("text-") + c.column) << c.column;
}

// English is already in effect, so setting it writes nothing. Korean is stored as 23 and applies
// at once in the same engine, unlike a direct write to the settings.
TEST_F(LocalizeTest, ChoosingALanguageSavesItOnlyWhenItChanges) {
    LanguageSetting::Set(SystemLanguage::English);
    EXPECT_FALSE(engine::Settings::HasKey(LanguageSetting::SETTINGS_KEY));
    LanguageSetting::Set(SystemLanguage::Korean);
    EXPECT_EQ(engine::Settings::GetInt(LanguageSetting::SETTINGS_KEY), 23);
    EXPECT_EQ(ExtensionMethod::Locale("INGAME_STAGE_NUM"), "스테이지 {0}");
}

}  // namespace
