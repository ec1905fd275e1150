// World sprites through the real GL renderer: the picture lands unmirrored on
// the quad the sprite renderer places, a flip mirrors it, and the tint colours
// it. Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GlTestContext.h"
#include "platform/PngFile.h"
#include "support/ScratchDir.h"

namespace {

using engine::Color;

class GlSprite : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        // 2x1: red on the left, green on the right.
        const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 255};
        ASSERT_TRUE(platform::WritePng(dir_.path() / "Pair.png", rgba, 2, 1));
        engine::Resources::SetRoots({dir_.path()});
        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        camera_->backgroundColor = Color(0, 0, 1, 1);
        sprite_ = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
        sprite_->sprite = engine::Resources::Load<engine::Sprite>("Pair");
        ASSERT_NE(sprite_->sprite, nullptr);
        sprite_->sprite->pixelsPerUnit = 1.f;  // two units wide, one high
        sprite_->transform()->SetPosition({0, 0, 3});
        Step();
    }

    Color At(float u, float v) { return PixelSeenBy(*camera_, u, v); }

    testing_support::ScratchDir dir_{"gl_sprite"};
    engine::Camera* camera_ = nullptr;
    engine::SpriteRenderer* sprite_ = nullptr;
};

TEST_F(GlSprite, ThePictureFacesTheCameraUnmirroredAndFlipsOnRequest) {
    const Color left = At(0.4f, 0.5f), right = At(0.6f, 0.5f), above = At(0.5f, 0.95f);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.g, 0.2f);
    EXPECT_GT(right.g, 0.8f);
    EXPECT_LT(right.r, 0.2f);
    EXPECT_GT(above.b, 0.8f) << "outside the quad: the background";

    sprite_->flipX = true;
    Step();
    EXPECT_GT(At(0.4f, 0.5f).g, 0.8f);
    EXPECT_GT(At(0.6f, 0.5f).r, 0.8f);

    sprite_->flipX = false;
    sprite_->color = Color(0, 0, 0, 1);
    Step();
    const Color tinted = At(0.4f, 0.5f);
    EXPECT_LT(tinted.r + tinted.g + tinted.b, 0.1f) << "a black tint darkens the picture";
}

}  // namespace
