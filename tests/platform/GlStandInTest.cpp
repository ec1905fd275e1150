// Shapes only a few pixels across are drawn as a small stand-in of their
// bounds: a far crowd so drawn covers about the pixels the shapes themselves
// cover, in about their colour and where they stand; near copies keep their
// own mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlTestContext.h"
#include "support/CaseName.h"

namespace {

using engine::Color;

constexpr int kSize = 256;
constexpr int kRows = 5, kColumns = 5;

struct FarCrowd {
    const char* name;
    const char* primitive;
    float distance;  // from the camera to the crowd
    bool standIns;   // whether its copies are drawn as stand-ins
};

// What a picture shows of the crowd: the pixels that differ from the
// background, their mean colour and their centre.
struct Coverage {
    int pixels = 0;
    float r = 0.f, g = 0.f, b = 0.f;
    float x = 0.f, y = 0.f;
};

Coverage Measure(const engine::RenderTexture& picture) {
    const Color background = picture.GetPixel(0, 0);
    Coverage c;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Color p = picture.GetPixel(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) <
                0.1f)
                continue;
            ++c.pixels;
            c.r += p.r, c.g += p.g, c.b += p.b;
            c.x += static_cast<float>(x), c.y += static_cast<float>(y);
        }
    if (c.pixels > 0) {
        const float n = static_cast<float>(c.pixels);
        c.r /= n, c.g /= n, c.b /= n, c.x /= n, c.y /= n;
    }
    return c;
}

class GlStandIn : public testing_support::GlTest, public ::testing::WithParamInterface<FarCrowd> {};

TEST_P(GlStandIn, FarCrowdLooksAsDrawnInFull) {
    if (IsSkipped()) return;
    const FarCrowd& crowd = GetParam();
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto red = std::make_shared<engine::Material>();
    red->SetMainColor(Color(0.9f, 0.2f, 0.1f));
    // A grid off the middle, so a crowd drawn in the wrong place moves the centre.
    const float spacing = crowd.distance * 0.06f;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            engine::GameObject* go =
                engine::GameObject::Create("Item" + std::to_string(row * kColumns + column));
            go->transform()->SetPosition({spacing * static_cast<float>(column),
                                          spacing * static_cast<float>(row) * 0.8f, crowd.distance});
            go->AddComponent<engine::MeshFilter>()->primitive = crowd.primitive;
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
        }
    Step();

    engine::RenderTexture full(kSize, kSize), cheap(kSize, kSize);
    renderer_.SetFarStandIns(false);
    ASSERT_TRUE(renderer_.Render(*camera, &full));
    EXPECT_EQ(renderer_.standInsLastFrame(), 0);
    renderer_.SetFarStandIns(true);
    ASSERT_TRUE(renderer_.Render(*camera, &cheap));
    EXPECT_EQ(renderer_.standInsLastFrame(), crowd.standIns ? kRows * kColumns : 0);

    const Coverage a = Measure(full), b = Measure(cheap);
    ASSERT_GT(a.pixels, kRows * kColumns);  // every copy shows, a few pixels each at least
    // Within a quarter: the pointed stand-in covers less of a round shape and
    // more of a cone.
    EXPECT_NEAR(static_cast<float>(b.pixels), static_cast<float>(a.pixels),
                0.25f * static_cast<float>(a.pixels));
    EXPECT_NEAR(b.r, a.r, 0.1f);
    EXPECT_NEAR(b.g, a.g, 0.1f);
    EXPECT_NEAR(b.b, a.b, 0.1f);
    EXPECT_NEAR(b.x, a.x, 1.5f);
    EXPECT_NEAR(b.y, a.y, 1.5f);
}

class GlStandInOfMesh : public testing_support::GlTest {};

// A mesh recoloured in place: its far stand-in follows (it is made again, not
// kept from before).
TEST_F(GlStandInOfMesh, FollowsItsChangesInPlace) {
    if (IsSkipped()) return;
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Sphere());
    mesh->coarse = engine::MeshPrimitives::ByName("Sphere")->coarse;
    mesh->SetUniformColor(Color(1, 0, 0));
    engine::GameObject* go = engine::GameObject::Create("Far");
    go->transform()->SetPosition({0.f, 0.f, 40.f});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
    Step();

    engine::RenderTexture before(kSize, kSize), after(kSize, kSize);
    ASSERT_TRUE(renderer_.Render(*camera, &before));
    ASSERT_EQ(renderer_.standInsLastFrame(), 1);
    mesh->SetUniformColor(Color(0, 0, 1));
    ASSERT_TRUE(renderer_.Render(*camera, &after));
    const Coverage red = Measure(before), blue = Measure(after);
    ASSERT_GT(red.pixels, 0);
    ASSERT_GT(blue.pixels, 0);
    EXPECT_GT(red.r, red.b);
    EXPECT_GT(blue.b, blue.r);
}

const FarCrowd kFarCrowds[] = {
    {"FarSpheres", "Sphere", 40.f, true},
    {"FarCapsules", "Capsule", 60.f, true},
    {"FarCones", "Cone", 40.f, true},
    {"NearSpheresKeepTheirMesh", "Sphere", 12.f, false},
};

INSTANTIATE_TEST_SUITE_P(Crowds, GlStandIn, ::testing::ValuesIn(kFarCrowds),
                         [](const ::testing::TestParamInfo<FarCrowd>& info) {
                             return testing_support::CaseName(info.index, info.param.name);
                         });

}  // namespace
