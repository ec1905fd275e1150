// The view-class generator's settings: read from the shipped asset on first use,
// one error line and no settings when the asset is missing or broken.
#include "kit/ui/UIGeneratorSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"

namespace Quillnest::UIv2 {
namespace {

// Feeds UIGeneratorSettings its resource in different states, namely the shipped asset, text held
// in memory, broken text and nothing, and checks the lists or the error line that result.
// Instance() loads on first use and then keeps the settings, so a test puts its resource in place
// before calling it. Text in memory is registered under the same path as the shipped asset and has
// to be removed again.
class UIGeneratorSettingsTest : public testing_support::EngineTest {
  protected:
    // This also runs after the shipped-asset test, which registers no text, so removing an unknown
    // path has to be harmless.
    void TearDown() override {
        engine::Resources::RemoveMemoryText(std::string(UIGeneratorSettings::RESOURCE_PATH));
        EngineTest::TearDown();
    }
};

TEST_F(UIGeneratorSettingsTest, ShippedAssetMapsTheViewTokensToElementTypes) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    const auto settings = UIGeneratorSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(logs_.empty());
    struct Expected {
        const char* key;
        const char* className;
    };
    const Expected tokens[] = {
        {"BTN_", "Button"},    {"TMP_", "Text"},          {"IMG_", "Image"},
        {"GO_", "GameObject"}, {"RTF_", "RectTransform"},
    };
    for (const auto& t : tokens) {
        SCOPED_TRACE(t.key);
        const TokenData* token = settings->FindToken(t.key);
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->ClassName, t.className);
        EXPECT_EQ(token->Namespace, "engine");
    }
    EXPECT_EQ(settings->FindToken("NOPE_"), nullptr);
    // Pointers are compared here, so equal contents in a second object would not pass.
    EXPECT_EQ(UIGeneratorSettings::Instance(), settings) << "loaded once, then kept";
}

TEST_F(UIGeneratorSettingsTest, FieldsReadByNameAndDefaultToEmpty) {
    // The first entry has just a key and the second has no key at all. Both are kept, in order,
    // with empty strings for the absent fields.
    engine::Resources::AddMemoryText(
        std::string(UIGeneratorSettings::RESOURCE_PATH),
        R"({"TokenDataList": [{"Key": "BTN_"}, {"ClassName": "Text", "Namespace": "ui"}],
                                         "IgnoreTokenList": ["CLS_", "LIST_"]})");
    const auto settings = UIGeneratorSettings::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->TokenDataList.size(), 2u);
    EXPECT_EQ(settings->TokenDataList[0].Key, "BTN_");
    EXPECT_EQ(settings->TokenDataList[0].ClassName, "");
    EXPECT_EQ(settings->TokenDataList[1].Key, "");
    EXPECT_EQ(settings->TokenDataList[1].Namespace, "ui");
    EXPECT_EQ(settings->IgnoreTokenList, (std::vector<std::string>{"CLS_", "LIST_"}));
}

TEST_F(UIGeneratorSettingsTest, MissingOrBrokenAssetIsOneLineAndNoSettings) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no asset at all
        const char* log;
    };
    // "[1, 2]" is valid JSON but its root is an array, so it gets the same line as text that does
    // not parse. A missing asset has a message of its own, which includes the path.
    const Case cases[] = {
        {"missing", nullptr,
         "[UIv2.UIGeneratorSettings.Instance] UIGeneratorSettings 에셋을 찾을 수 없습니다. path: "
         "UIv2/UIGeneratorSettings"},
        {"not JSON", "{ TokenDataList", "[UIv2.UIGeneratorSettings] 설정 파일을 읽을 수 없습니다."},
        {"not an object", "[1, 2]", "[UIv2.UIGeneratorSettings] 설정 파일을 읽을 수 없습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cached resources and the previous case's text go first, so each case is loaded afresh.
        // The log is cleared last, just before Instance(), so the count of one line belongs to
        // this case alone.
        engine::Resources::ClearCache();
        engine::Resources::RemoveMemoryText(std::string(UIGeneratorSettings::RESOURCE_PATH));
        if (c.text) engine::Resources::AddMemoryText(std::string(UIGeneratorSettings::RESOURCE_PATH), c.text);
        logs_.clear();
        EXPECT_EQ(UIGeneratorSettings::Instance(), nullptr);
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_EQ(logs_[0].level, engine::LogLevel::Error);
        // A search for part of the message leaves room for further details around the expected
        // text.
        EXPECT_NE(logs_[0].message.find(c.log), std::string::npos) << logs_[0].message;
    }
}

}  // namespace
}  // namespace Quillnest::UIv2
