// The UI renderer draws what the UI frame holds: an image shows its sprite's
// picture (the part of the texture the sprite names), and a mask cuts what
// lies outside it. Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"
#include "platform/DesktopSession.h"
#include "platform/PngFile.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

constexpr int kSize = 64;

class UiDraw : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        session_ = std::make_unique<platform::DesktopSession>(*engine_);
        platform::SdlWindow::Options options;
        options.hidden = true;
        options.width = options.height = kSize;
        if (!session_->Open(options, false) || session_->drawableSize() != glm::ivec2(kSize))
            GTEST_SKIP() << "no GL context of the asked size here";
        // A 4x1 picture: red, green, blue, white from the left.
        const std::vector<unsigned char> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                                 0,   0, 255, 255, 255, 255, 255, 255};
        ASSERT_TRUE(platform::WritePng(dir_.path() / "Strip.png", rgba, 4, 1));
        engine::Resources::SetRoots({dir_.path()});
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
    }

    // A rectangle of the canvas, lower-left corner at `min` in screen pixels.
    engine::RectTransform* Place(engine::GameObject* parent, const char* name, glm::vec2 min,
                                 glm::vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.f);
        rt->pivot = glm::vec2(0.f);
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return rt;
    }

    void TearDown() override {
        session_.reset();
        EngineTest::TearDown();
    }

    // One frame with no camera (a black clear) and the UI over it.
    std::vector<unsigned char> Draw() {
        session_->PumpEvents();
        Step();
        EXPECT_TRUE(session_->BeginOffscreen());
        session_->Draw(1.f / 60.f);
        return session_->EndOffscreen();
    }

    static glm::ivec3 Pixel(const std::vector<unsigned char>& px, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    testing_support::ScratchDir dir_{"ui_draw"};
    std::unique_ptr<platform::DesktopSession> session_;
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(UiDraw, ImagesShowTheirSpritesPart) {
    auto whole = engine::Resources::Load<engine::Sprite>("Strip");
    ASSERT_NE(whole, nullptr);
    auto middle = std::make_shared<engine::Sprite>(*whole);
    middle->rect = engine::Rect(1, 0, 2, 1);  // green and blue only
    Place(canvas_, "Whole", {0, 0}, {64, 16})->gameObject()->AddComponent<engine::Image>()->sprite = whole;
    Place(canvas_, "Middle", {0, 32}, {64, 16})->gameObject()->AddComponent<engine::Image>()->sprite = middle;
    const auto px = Draw();

    struct Probe {
        int x, y;
        glm::ivec3 expected;
    } probes[] = {
        // At the texel centres (the picture is filtered between them).
        {8, 8, {255, 0, 0}},   {24, 8, {0, 255, 0}},  {40, 8, {0, 0, 255}}, {56, 8, {255, 255, 255}},
        {16, 40, {0, 255, 0}}, {48, 40, {0, 0, 255}}, {32, 24, {0, 0, 0}},  // between the images: cleared
    };
    for (const Probe& p : probes) {
        const glm::ivec3 got = Pixel(px, p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], p.expected[c], 40)
                << "pixel " << p.x << "," << p.y << " channel " << c << " is " << got[c];
    }
}

TEST_F(UiDraw, AMaskCutsWhatLiesOutsideIt) {
    engine::RectTransform* viewport = Place(canvas_, "Viewport", {16, 16}, {32, 32});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The image covers the whole screen from inside the viewport.
    engine::RectTransform* row = Place(viewport->gameObject(), "Row", {-16, -16}, {64, 64});
    row->gameObject()->AddComponent<engine::Image>()->color = engine::Color(1, 1, 0, 1);
    const auto px = Draw();
    EXPECT_EQ(Pixel(px, 32, 32), glm::ivec3(255, 255, 0)) << "inside the mask";
    EXPECT_EQ(Pixel(px, 8, 32), glm::ivec3(0, 0, 0)) << "left of the mask";
    EXPECT_EQ(Pixel(px, 32, 56), glm::ivec3(0, 0, 0)) << "above the mask";
}

TEST_F(UiDraw, ARawImageShowsItsRenderTextureAndFollowsItsChanges) {
    // Two texels, bottom row first: red then green; the image shows the whole.
    auto texture = std::make_shared<engine::RenderTexture>(2, 1);
    ASSERT_TRUE(texture->StorePixels({255, 0, 0, 255, 0, 255, 0, 255}));
    auto* raw = Place(canvas_, "Preview", {0, 0}, {64, 16})->gameObject()->AddComponent<engine::RawImage>();
    raw->texture = texture;
    auto px = Draw();
    EXPECT_NEAR(Pixel(px, 8, 8).r, 255, 40);
    EXPECT_NEAR(Pixel(px, 56, 8).g, 255, 40);
    EXPECT_EQ(Pixel(px, 32, 40), glm::ivec3(0, 0, 0)) << "above the image: cleared";

    // New pixels of the same texture (as a camera's next frame) show at once.
    ASSERT_TRUE(texture->StorePixels({0, 0, 255, 255, 255, 255, 255, 255}));
    px = Draw();
    const glm::ivec3 left = Pixel(px, 8, 8), right = Pixel(px, 56, 8);
    EXPECT_NEAR(left.b, 255, 40);
    EXPECT_NEAR(left.r, 0, 40);
    EXPECT_NEAR(right.r, 255, 40);
    EXPECT_NEAR(right.g, 255, 40);

    // Only its right half: the white texel spreads over the image's right
    // side, where the whole texture would blend blue in.
    raw->uvRect = engine::Rect(0.5f, 0.f, 0.5f, 1.f);
    px = Draw();
    for (int x : {40, 56})
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(Pixel(px, x, 8)[c], 255, 40) << x << " channel " << c;
}

}  // namespace
