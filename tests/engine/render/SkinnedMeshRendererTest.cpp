// Baking a posed mesh: vertices follow their bone into the renderer's own
// space; vertices without a live bone stay in the bind pose.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

class SkinnedMesh : public testing_support::EngineTest {};

TEST_F(SkinnedMesh, BakedVerticesFollowTheirBoneInTheRenderersSpace) {
    engine::GameObject* go = engine::GameObject::Create("Arm");
    go->transform()->SetPosition({5, 0, 0});
    auto* skinned = go->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->sharedMesh = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box());
    engine::Transform* bone = engine::GameObject::Create("Bone")->transform();
    bone->SetPosition({0, 2, 0});
    bone->SetEulerAngles({0, 0, 90});
    skinned->bones = {bone};
    skinned->bindposes = {glm::mat4(1.f)};
    const size_t n = skinned->sharedMesh->vertexCount();
    skinned->vertexBones.assign(n, 0);
    skinned->vertexBones[0] = -1;  // stays put
    skinned->vertexBones[1] = 7;   // no such bone: stays put

    engine::Mesh baked;
    skinned->BakeMesh(baked);
    ASSERT_TRUE(baked.IsValid());
    const engine::Mesh& bind = *skinned->sharedMesh;
    EXPECT_EQ(baked.vertices[0], bind.vertices[0]);
    EXPECT_EQ(baked.vertices[1], bind.vertices[1]);
    for (size_t v = 2; v < n; ++v) {
        // Turned a quarter about Z at the bone, then seen from the renderer 5 to the right.
        const glm::vec3 p = bind.vertices[v];
        const glm::vec3 expected(-p.y - 5.f, p.x + 2.f, p.z);
        EXPECT_NEAR(baked.vertices[v].x, expected.x, 1e-5f) << v;
        EXPECT_NEAR(baked.vertices[v].y, expected.y, 1e-5f) << v;
        EXPECT_NEAR(baked.vertices[v].z, expected.z, 1e-5f) << v;
        EXPECT_NEAR(glm::length(baked.normals[v]), 1.f, 1e-5f) << v;
    }

    // The bone destroyed: the whole mesh is back in its bind pose.
    engine::Destroy(bone->gameObject());
    Step();
    skinned->BakeMesh(baked);
    EXPECT_EQ(baked.vertices, bind.vertices);
}

TEST_F(SkinnedMesh, DrawnWithItsCurrentPose) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    auto* skinned = engine::GameObject::Create("Arm")->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->sharedMesh = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box());
    Step();
    auto frame = engine::RenderFrame::Collect(*camera, 1.f);
    ASSERT_EQ(frame.items.size(), 1u);
    const uint64_t first = frame.items[0].mesh->revision();
    frame = engine::RenderFrame::Collect(*camera, 1.f);
    EXPECT_GT(frame.items[0].mesh->revision(), first) << "a re-baked pose must reach the GPU copy";
    skinned->SetEnabled(false);
    EXPECT_TRUE(engine::RenderFrame::Collect(*camera, 1.f).items.empty());
}

}  // namespace
