// A small fixed scene rendered offscreen through the real GL renderer and
// compared with a stored picture: sky gradient, lit primitives, transparency
// and gradient fog all have to come out as they did when the picture was
// approved. Skipped when no GL context can be made. After an intended change
// of the look, run with KESTRUN_UPDATE_REFERENCE=1 to write a new picture,
// look at it, and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlRenderer.h"
#include "platform/GlTestContext.h"
#include "platform/PngFile.h"
#include "platform/SdlWindow.h"

namespace {

using engine::Color;

// Draws a hand-placed scene at 160x96 and compares it with a stored PNG, pixel by pixel. The
// fixture supplies the scene through BuildScene, which uses Part for each solid object and returns
// the camera to render from. The test then takes one of two paths: it overwrites the stored
// picture when asked to, or reads it and counts the pixels that differ too much. A change to the
// size, the scene or the number of steps calls for a new stored picture.
constexpr int kWidth = 160, kHeight = 96;
// Drivers round differently: a few levels per channel, on a small share of pixels.
constexpr int kChannelTolerance = 6;
// Of 15360 pixels, 153 may differ and the test still passes; 154 fail it.
constexpr double kMaxDifferingShare = 0.01;

// Both the comparison and the update use this path, so an update run replaces the picture in the
// fixtures folder itself.
const std::filesystem::path kReference =
    std::filesystem::path(KESTRUN_TEST_FIXTURES) / "render" / "small_scene.png";

class ReferenceImage : public testing_support::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
    }
    void TearDown() override {
        engine::RenderSettings::Get().skybox.reset();
        GlTest::TearDown();
    }

    // Makes a material for each call, so parts never share a colour. An alpha below 1 in the
    // colour is what makes a part see-through.
    static engine::MeshRenderer* Part(const char* name, const char* primitive, glm::vec3 position,
                                      glm::vec3 scale, Color color) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->primitive = primitive;
        auto material = std::make_shared<engine::Material>();
        material->SetMainColor(color);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Everything placed by hand and stepped a fixed number of frames: no
    // clock, no randomness, no fonts.
    engine::Camera* BuildScene() {
        auto sky = std::make_shared<engine::Material>("Skybox/Gradient");
        sky->SetColor(engine::RenderSettings::kSkyColor, Color(0.25f, 0.5f, 0.95f));
        sky->SetColor(engine::RenderSettings::kHorizonColor, Color(0.95f, 0.95f, 1.f));
        sky->SetColor(engine::RenderSettings::kGroundColor, Color(0.4f, 0.45f, 0.5f));
        sky->SetFloat(engine::RenderSettings::kExponent1, 0.8f);
        sky->SetFloat(engine::RenderSettings::kExponent2, 1.f);
        engine::RenderSettings::Get().skybox = sky;
        engine::RenderSettings::Get().ambientLight = Color(0.45f, 0.47f, 0.52f);

        engine::GameObject* cam = engine::GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 3, -7});
        // A positive x angle tilts the view down. From a height of 3, 18 degrees meets the ground
        // about 9.2 units ahead, near z = 2, among the close parts.
        cam->transform()->SetEulerAngles({18, 0, 0});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.f;
        auto* fog = cam->AddComponent<engine::CameraFogEffect>();
        fog->distanceGradient.SetKeys({{Color(0.8f, 0.9f, 1.f), 0.f}, {Color(0.8f, 0.9f, 1.f), 1.f}},
                                      {{0.f, 0.f}, {1.f, 1.f}});
        // The far cube, about 37 units from the camera, lies roughly nine tenths of the way
        // through this range, while the box lies about a tenth in. Both ends of the fog thus show
        // in one picture.
        fog->startDistance = 6.f;
        fog->endDistance = 40.f;
        // Comes after the gradient and both distances are set, so that it works from their final
        // values.
        fog->UpdateShader();

        auto* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->color = Color(1.f, 0.96f, 0.88f);
        sun->intensity = 0.9f;

        Part("Ground", "Plane", {0, 0, 10}, {1.2f, 1, 3}, Color(0.9f, 0.9f, 0.85f));
        Part("Box", "Cube", {-2, 0.5f, 2}, {1, 1, 1}, Color(0.9f, 0.25f, 0.2f));
        Part("Ball", "Sphere", {0, 0.8f, 4}, {1.6f, 1.6f, 1.6f}, Color(0.2f, 0.5f, 0.95f));
        Part("Capsule", "Capsule", {2.2f, 1, 3}, {0.8f, 0.5f, 0.8f}, Color(0.95f, 0.8f, 0.2f));
        Part("Far", "Cube", {-3, 1, 30}, {2, 2, 2}, Color(0.1f, 0.6f, 0.2f));
        // The one part given an alpha, 0.5, so blending is tested here and nowhere else in the
        // scene.
        Part("Glass", "Cube", {1, 0.6f, 1}, {0.6f, 1.2f, 0.6f}, Color(0.3f, 1.f, 0.6f, 0.5f));
        Step(3);
        return camera;
    }
};

TEST_F(ReferenceImage, SmallSceneMatchesTheApprovedPicture) {
    engine::Camera* camera = BuildScene();
    engine::RenderTexture target(kWidth, kHeight);
    ASSERT_TRUE(renderer_.Render(*camera, &target));
    const std::vector<uint8_t>& got = target.pixels();

    // Just the value 1 counts; any other leaves the comparison on. The skip below ends the test,
    // so an update run is reported as skipped, not as passed.
    if (const char* update = std::getenv("KESTRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        ASSERT_TRUE(platform::WritePng(kReference, got, kWidth, kHeight));
        GTEST_SKIP() << "wrote " << kReference << "; look at it before committing";
    }
    std::vector<unsigned char> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::ReadPng(kReference, expected, w, h)) << "missing " << kReference;
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // The loop below indexes both buffers with one offset, so their sizes must agree before it
    // starts.
    ASSERT_EQ(expected.size(), got.size());

    size_t differing = 0;
    int worst = 0;
    for (size_t p = 0; p < got.size(); p += 4) {
        int largest = 0;
        // A pixel is judged by its worst colour channel, and alpha is left out. Differences of 2,
        // 7 and 0 count the pixel as differing; 6, 6 and 6 do not.
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(got[p + c]) - int(expected[p + c])));
        worst = std::max(worst, largest);
        if (largest > kChannelTolerance) ++differing;
    }
    const double share = static_cast<double>(differing) / (static_cast<double>(got.size()) / 4.0);
    EXPECT_LE(share, kMaxDifferingShare)
        << differing << " pixels differ by more than " << kChannelTolerance << " (worst " << worst << ")";
    // A failed EXPECT does not end the test, so the picture can still be saved for comparison. It
    // goes to the temp folder, which leaves the stored one untouched.
    if (share > kMaxDifferingShare) {
        const auto actual = std::filesystem::temp_directory_path() / "small_scene.actual.png";
        platform::WritePng(actual, got, kWidth, kHeight);
        ADD_FAILURE() << "this run's picture: " << actual;
    }
}

}  // namespace
