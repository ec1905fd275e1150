// Copies of one mesh go out in one instanced draw, however many objects
// carry it, and are still drawn where each of them stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlTestContext.h"
#include "support/CaseName.h"

namespace {

using engine::Color;

struct Crowd {
    const char* name;
    std::vector<const char*> primitives;  // one object each, side by side
    int draws;
};

class GlInstancing : public testing_support::GlTest, public ::testing::WithParamInterface<Crowd> {};

TEST_P(GlInstancing, OneDrawPerMeshAndEveryCopyShows) {
    if (IsSkipped()) return;
    const Crowd& crowd = GetParam();
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto red = std::make_shared<engine::Material>();
    red->SetMainColor(Color(1, 0, 0));
    const float spacing = 1.5f;
    const float left = -spacing * static_cast<float>(crowd.primitives.size() - 1) * 0.5f;
    for (size_t i = 0; i < crowd.primitives.size(); ++i) {
        engine::GameObject* go = engine::GameObject::Create("Item" + std::to_string(i));
        go->transform()->SetPosition({left + spacing * static_cast<float>(i), 0.f, 6.f});
        go->AddComponent<engine::MeshFilter>()->primitive = crowd.primitives[i];
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
    }
    Step();

    engine::RenderTexture target(64, 64);
    ASSERT_TRUE(renderer_.Render(*camera, &target));
    EXPECT_EQ(renderer_.meshDrawsLastFrame(), crowd.draws);
    // Each copy shows where it stands: as many red runs across the middle row
    // as there are objects, not one pile.
    int runs = 0;
    bool inRed = false;
    for (int x = 0; x < 64; ++x) {
        const bool red = target.GetPixel(x, 32).r > 0.3f;
        if (red && !inRed) ++runs;
        inRed = red;
    }
    EXPECT_EQ(runs, static_cast<int>(crowd.primitives.size()));
}

const Crowd kCrowds[] = {
    {"OneCube", {"Cube"}, 1},
    {"FourCubes", {"Cube", "Cube", "Cube", "Cube"}, 1},
    {"CubesAndSpheresMixed", {"Cube", "Sphere", "Cube", "Sphere"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Crowds, GlInstancing, ::testing::ValuesIn(kCrowds),
                         [](const ::testing::TestParamInfo<Crowd>& info) {
                             return testing_support::CaseName(info.index, info.param.name);
                         });

}  // namespace
