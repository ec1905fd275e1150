// The UI font atlas goes to the GPU once per build: the texture made when the
// renderer starts is the one its frames draw with (none made again and none
// left behind), the atlas keeps no CPU copy of its pixels nor the font files'
// bytes once uploaded, its one-byte texels draw as coverage of the text's
// colour, and what is drawn after that (a rebuild for a new
// character, a change of language) matches a renderer that held every
// character from its start. Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "platform/FontsUnderTest.h"
#include "platform/Gl.h"
#include "platform/GlTestContext.h"
#include "platform/UiFontUpload.h"
#include "platform/UiRenderer.h"

namespace {

constexpr int kSize = 64;

class UiFontUpload : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        if (const std::string why = testing_support::FontsUnderTestSkipReason(); !why.empty())
            GTEST_SKIP() << why;
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        engine_->Service<engine::InputDevice>().SetScreenSize(kSize, kSize);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(canvas->transform(), false);
        label->AddComponent<engine::RectTransform>()->sizeDelta = glm::vec2(kSize, kSize);
        label_ = label->AddComponent<engine::Text>();
        label_->fontSize = 16.f;
    }

    void Show(const std::string& text) {
        label_->SetText(text);
        Step();
    }

    // One frame of the UI alone over black, read back.
    std::vector<unsigned char> Draw(platform::UiRenderer& ui) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(engine::UiFrame::Collect(), kSize, kSize, 1.f / 60.f);
        std::vector<unsigned char> pixels(static_cast<size_t>(kSize) * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static size_t LitPixels(const std::vector<unsigned char>& pixels) {
        size_t lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] > 0 || pixels[i + 1] > 0 || pixels[i + 2] > 0;
        return lit;
    }

    engine::Text* label_ = nullptr;
};

TEST_F(UiFontUpload, TheFramesDrawWithTheTextureMadeAtTheStart) {
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    const GLuint first = platform::FontAtlasTexture();
    ASSERT_NE(first, 0u);
    for (int frame = 0; frame < 3; ++frame) Draw(ui);
    EXPECT_EQ(platform::FontAtlasTexture(), first)
        << "the first frame made the atlas texture again, leaving the first one";
    EXPECT_EQ(ui.atlasBuilds(), 1);

    Show("\xE9\xBE\x99");  // 龙, in no shipped text: the atlas is built again
    Draw(ui);
    ASSERT_EQ(ui.atlasBuilds(), 2);
    const GLuint rebuilt = platform::FontAtlasTexture();
    EXPECT_TRUE(rebuilt == first || !glIsTexture(first)) << "the texture of the first build is still alive";
    Draw(ui);
    EXPECT_EQ(platform::FontAtlasTexture(), rebuilt);
}

TEST_F(UiFontUpload, KeepsNoCopyOfThePixelsOrTheFontFilesOnceUploaded) {
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    const int width = ui.atlasWidth(), height = ui.atlasHeight();
    for (const char* moment : {"at the start", "after a rebuild"}) {
        SCOPED_TRACE(moment);
        const platform::FontAtlasHeld held = platform::FontAtlasHeldBytes();
        EXPECT_EQ(held.pixelBytes, 0u) << "a CPU copy of the atlas pixels is still held";
        EXPECT_EQ(held.fontFileBytes, 0u) << "the font files' bytes are still held";
        EXPECT_TRUE(ui.HasGlyph(0xC2A4)) << "스";
        Show("\xE9\xBE\x99 \xEC\x8A\xA4");  // 龙 스
        Draw(ui);
    }
    EXPECT_EQ(ui.atlasBuilds(), 2);
    EXPECT_TRUE(ui.HasGlyph(0x9F99));
    EXPECT_GE(ui.atlasWidth(), width);
    EXPECT_GE(ui.atlasHeight(), height);
}

TEST_F(UiFontUpload, GlyphsDrawAsCoverageOfTheTextColour) {
    platform::UiRenderer ui;
    ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
    Show("\xEC\x8A\xA4\xED\x85\x8C\xEC\x9D\xB4\xEC\xA7\x80 Ag");  // 스테이지 Ag, white on black
    const std::vector<unsigned char> pixels = Draw(ui);
    size_t lit = 0, tinted = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        lit += pixels[i] > 0;
        tinted += pixels[i] != pixels[i + 1] || pixels[i] != pixels[i + 2];
    }
    EXPECT_GT(lit, 20u) << "the text drew nothing";
    EXPECT_LT(lit, pixels.size() / 4 / 2) << "glyphs drew as filled boxes";
    EXPECT_EQ(tinted, 0u) << "white text drew in another colour";
}

struct LaterTextCase {
    const char* name;
    const char* before;  // shown first (empty: nothing)
    const char* after;   // shown next, and compared
    int builds;          // atlas builds of the renderer that met the texts one after the other
};

class UiFontUploadLaterText : public UiFontUpload, public ::testing::WithParamInterface<LaterTextCase> {};

TEST_P(UiFontUploadLaterText, DrawsAsARendererThatHeldEveryCharacterFromItsStart) {
    const LaterTextCase& c = GetParam();
    std::vector<unsigned char> later;
    {
        platform::UiRenderer ui;
        ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
        Show(c.before);
        Draw(ui);
        Show(c.after);
        Draw(ui);
        later = Draw(ui);
        EXPECT_EQ(ui.atlasBuilds(), c.builds);
    }
    std::vector<unsigned char> fromStart;
    {
        Show(std::string(c.before) + c.after);  // gathered when the renderer starts
        platform::UiRenderer ui;
        ASSERT_TRUE(ui.Init(window_.glslVersion(), {}));
        Show(c.after);
        fromStart = Draw(ui);
        EXPECT_EQ(ui.atlasBuilds(), 1);
    }
    EXPECT_GT(LitPixels(later), 20u) << "the text drew nothing";
    EXPECT_TRUE(later == fromStart) << "the text drew differently";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiFontUploadLaterText,
    ::testing::Values(
        // 龙 and 凤 are in no shipped text: each brings a rebuild.
        LaterTextCase{"new_characters", "", "\xE9\xBE\x99\xE5\x87\xA4", 2},
        LaterTextCase{"a_further_new_character", "\xE9\xBE\x99", "\xE5\x87\xA4", 3},
        // 스테이지 is shipped: English to Korean needs no rebuild.
        LaterTextCase{"english_to_korean", "STAGE", "\xEC\x8A\xA4\xED\x85\x8C\xEC\x9D\xB4\xEC\xA7\x80", 1}),
    [](const ::testing::TestParamInfo<LaterTextCase>& info) { return std::string(info.param.name); });

}  // namespace
