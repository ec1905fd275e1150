// Renders a tiny scene offscreen through the real GL renderer and reads the
// pixels back. Skipped when no GL context can be made on this machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlRenderer.h"
#include "platform/GlTestContext.h"
#include "platform/SdlWindow.h"

namespace {

using engine::Color;

// Places one red cube under a sun and an all-blue sky, then judges the drawn picture by a few
// pixels read back from a 32x32 target. Colours are pure primaries, so a channel near 0 or 1 tells
// which surface a pixel shows. SetUp builds the scene and leaves the camera in camera_; the second
// test adds fog to that same camera before it renders. The sky sits in the shared render settings,
// so TearDown takes it out again.
class GlOffscreen : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // scene would be built with no context.
        if (IsSkipped()) return;

        // All three gradient colours are the same blue, so a sky pixel reads blue wherever the
        // camera looks.
        auto sky = std::make_shared<engine::Material>("Skybox/Gradient");
        sky->SetColor(engine::RenderSettings::kSkyColor, Color(0, 0, 1));
        sky->SetColor(engine::RenderSettings::kHorizonColor, Color(0, 0, 1));
        sky->SetColor(engine::RenderSettings::kGroundColor, Color(0, 0, 1));
        engine::RenderSettings::Get().skybox = sky;
        engine::RenderSettings::Get().ambientLight = Color(0.2f, 0.2f, 0.2f);

        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        auto* light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
        light->transform()->SetRotation(glm::quat(1, 0, 0, 0));  // shines along +Z, onto the cube's near face
        engine::GameObject* cube = engine::GameObject::Create("Cube");
        cube->transform()->SetPosition({0, 0, 5});
        cube->AddComponent<engine::MeshFilter>()->primitive = "Cube";
        auto red = std::make_shared<engine::Material>();
        red->SetMainColor(Color(1, 0, 0));
        cube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
        Step();
    }
    void TearDown() override {
        engine::RenderSettings::Get().skybox.reset();
        GlTest::TearDown();
    }

    engine::Camera* camera_ = nullptr;
};

TEST_F(GlOffscreen, LitCubeInFrontOfTheSky) {
    engine::RenderTexture target(32, 32);
    ASSERT_TRUE(renderer_.Render(*camera_, &target));
    const Color centre = target.GetPixel(16, 16);
    EXPECT_GT(centre.r, 0.9f) << "ambient plus full sun on the red face";
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
    const Color corner = target.GetPixel(0, 31);
    EXPECT_LT(corner.r, 0.05f);
    EXPECT_GT(corner.b, 0.95f) << "the sky shows where no mesh is";
}

TEST_F(GlOffscreen, DistanceFogCoversFarSurfaces) {
    auto* fog = camera_->gameObject()->AddComponent<engine::CameraFogEffect>();
    // Both colour keys are green and the alpha keys run from 0 to 1, so distance changes the fog's
    // strength but not its hue.
    fog->distanceGradient.SetKeys({{Color(0, 1, 0), 0.f}, {Color(0, 1, 0), 1.f}}, {{0.f, 0.f}, {1.f, 1.f}});
    fog->startDistance = 0.f;
    fog->endDistance = 4.f;  // the cube's face is 4.5 away: fully fogged
    fog->UpdateShader();
    Step();
    // The collected frame is checked before drawing, so a wrong ramp fails here and a shader fault
    // fails at the pixels below.
    const auto frame = engine::RenderFrame::Collect(*camera_, 1.f);
    ASSERT_TRUE(frame.gradientFog);
    EXPECT_EQ(frame.gradientFog->distanceRamp.back(), Color(0, 1, 0, 1));
    engine::RenderTexture target(32, 32);
    ASSERT_TRUE(renderer_.Render(*camera_, &target));
    const Color centre = target.GetPixel(16, 16);
    EXPECT_LT(centre.r, 0.05f);
    EXPECT_GT(centre.g, 0.95f);
}

}  // namespace
