// Particles through the real GL renderer: a burst in front of the camera
// lights the pixels it covers, each look (glow, stretched streak, flat ring,
// small mesh) draws something, and alpha blending covers where additive adds.
// Skipped when no GL context can be made here.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlTestContext.h"

namespace {

using engine::Color;

class ParticleDraw : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        camera_ = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        camera_->backgroundColor = Color(0, 0, 0.2f, 1);
        camera_->transform()->SetPosition({0, 0, -5});
        engine::GameObject* burst = engine::GameObject::Create("Burst");
        burst->SetActive(false);  // fields first, then it joins the frame unplayed
        system_ = burst->AddComponent<engine::ParticleSystem>();
        system_->playOnEnable = false;
        burst->SetActive(true);
        system_->startLifetime = {5.f, 5.f};
        system_->startSpeed = {0.f, 0.f};
        system_->startSize = {1.5f, 1.5f};
        system_->startColors = {Color(1.f, 0.6f, 0.1f, 1.f)};
        system_->bursts = {{0.f, 8}};
    }

    // The centre pixel and the count of pixels that differ from the background.
    struct Picture {
        Color centre;
        int changed = 0;
    };
    Picture Draw() {
        engine::RenderTexture target(32, 32);
        EXPECT_TRUE(renderer_.Render(*camera_, &target));
        Picture out;
        out.centre = target.GetPixel(16, 16);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Color c = target.GetPixel(x, y);
                if (std::abs(c.r - camera_->backgroundColor.r) > 0.05f || std::abs(c.g - 0.f) > 0.05f)
                    ++out.changed;
            }
        return out;
    }

    engine::Camera* camera_ = nullptr;
    engine::ParticleSystem* system_ = nullptr;
};

TEST_F(ParticleDraw, NothingPlayedDrawsNothing) {
    Step();
    const Picture p = Draw();
    EXPECT_EQ(p.changed, 0);
}

struct LookCase {
    const char* name;
    engine::ParticleRenderMode mode;
    engine::ParticleQuadShape shape;
};

class ParticleLooks : public ParticleDraw, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ParticleLooks, ABurstLightsThePixelsItCovers) {
    system_->renderMode = GetParam().mode;
    system_->quadShape = GetParam().shape;
    system_->meshPrimitive = "Sphere";
    system_->startSpeed = {0.01f, 0.01f};  // a direction to stretch along
    system_->stretch = 100.f;
    if (GetParam().mode == engine::ParticleRenderMode::Horizontal) {
        // A floor quad is seen from above: looking 30 degrees down at it.
        camera_->transform()->SetPosition({0, 2.5f, -4.33f});
        camera_->transform()->SetLocalEulerAngles({30, 0, 0});
    }
    system_->Play();
    Step();
    const Picture p = Draw();
    EXPECT_GT(p.changed, 4) << "some pixels changed";
    EXPECT_GT(p.centre.r + p.centre.g, 0.3f) << "the particles sit in the middle of the view";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ParticleLooks,
    ::testing::Values(
        LookCase{"Glow", engine::ParticleRenderMode::Billboard, engine::ParticleQuadShape::Glow},
        LookCase{"Disc", engine::ParticleRenderMode::Billboard, engine::ParticleQuadShape::Disc},
        LookCase{"Streak", engine::ParticleRenderMode::Stretched, engine::ParticleQuadShape::Square},
        LookCase{"FloorRing", engine::ParticleRenderMode::Horizontal, engine::ParticleQuadShape::Square},
        LookCase{"Mesh", engine::ParticleRenderMode::Mesh, engine::ParticleQuadShape::Glow}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST_F(ParticleDraw, AdditiveAddsToTheBackgroundWhereAlphaCoversIt) {
    system_->quadShape = engine::ParticleQuadShape::Square;
    system_->bursts = {{0.f, 1}};
    system_->startColors = {Color(1.f, 0.f, 0.f, 1.f)};
    system_->blend = engine::ParticleBlend::Additive;
    system_->Play();
    Step();
    const Color added = Draw().centre;
    EXPECT_GT(added.r, 0.9f);
    EXPECT_GT(added.b, 0.15f) << "the blue background shows through added light";
    system_->blend = engine::ParticleBlend::Alpha;
    const Color covered = Draw().centre;
    EXPECT_GT(covered.r, 0.9f);
    EXPECT_LT(covered.b, 0.05f) << "an opaque quad covers the background";
}

}  // namespace
