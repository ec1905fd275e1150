// Child lookups by path and by name, and yaw-only facing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "kit/util/ComponentExtensions.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::ComponentExtensions;

// Checks child lookups and yaw-only turning on one small tree that SetUp builds anew for each
// test. Two children named Target sit in different branches, so a lookup shows by its result
// whether it followed the path or the search order. Marker is an empty component that serves only
// as something to find. The facing test moves and turns the root itself and compares angles in
// degrees.
class Marker : public engine::Component {};

// Root
//   A
//     Target (first in pre-order)
//   B
//     Target
//   Root      (same name as the root, deeper down)
class ComponentExtensionsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::GameObject::Create("Root");
        a = Child(root, "A");
        first = Child(a, "Target");
        // Only this Target gets a Marker, so B/Target tests a path that exists without the
        // component, and C/Target a path that does not exist.
        first->AddComponent<Marker>();
        b = Child(root, "B");
        second = Child(b, "Target");
        // Added after A and B, so a pre-order search passes through both of their subtrees before
        // it gets here.
        Child(root, "Nested");
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    engine::GameObject *root, *a, *first, *b, *second;
};

TEST_F(ComponentExtensionsTest, PathLookupsFromEachStartingPoint) {
    EXPECT_EQ(ComponentExtensions::GetChildWith(root, "B/Target"), second->transform());
    EXPECT_EQ(ComponentExtensions::GetChildWith(root->transform(), "A/Target"), first->transform());
    EXPECT_EQ(ComponentExtensions::GetChildWith(static_cast<engine::Component*>(root->transform()), "B"),
              b->transform());
    EXPECT_EQ(ComponentExtensions::FindComponent<Marker>(root, "A/Target"), first->GetComponent<Marker>());
    EXPECT_EQ(ComponentExtensions::FindComponent<Marker>(root, "B/Target"), nullptr);
    EXPECT_EQ(ComponentExtensions::FindComponent<Marker>(root, "C/Target"), nullptr);
    EXPECT_EQ(ComponentExtensions::FindSceneObject(root, "B/Target"), second);
    EXPECT_EQ(ComponentExtensions::FindSceneObject(root, "Missing"), nullptr);

    // The typed variable makes the starting point a null GameObject; a bare nullptr would not say
    // which kind of starting point is meant.
    const engine::GameObject* none = nullptr;
    EXPECT_EQ(ComponentExtensions::GetChildWith(none, "A"), nullptr);
    EXPECT_EQ(ComponentExtensions::FindComponent<Marker>(none, "A/Target"), nullptr);
    EXPECT_EQ(ComponentExtensions::FindRecursive(nullptr, "A"), nullptr);
}

TEST_F(ComponentExtensionsTest, FindRecursiveIsPreOrderAndSkipsItself) {
    EXPECT_EQ(ComponentExtensions::FindRecursive(root->transform(), "Target"), first->transform());
    // Starting from B leaves the Target under A out of reach, so the other one is found.
    EXPECT_EQ(ComponentExtensions::FindRecursive(b->transform(), "Target"), second->transform());
    EXPECT_EQ(ComponentExtensions::FindRecursive(a->transform(), "A"), nullptr) << "itself is never matched";
    EXPECT_EQ(ComponentExtensions::FindRecursive(root->transform(), "Nested")->gameObject()->name(),
              "Nested");
    EXPECT_EQ(ComponentExtensions::FindRecursive(root->transform(), "target"), nullptr) << "exact names only";
}

TEST_F(ComponentExtensionsTest, YawOnlyFacing) {
    engine::Transform* tf = root->transform();
    tf->SetPosition({1, 5, 1});
    struct Case {
        glm::vec3 target;
        float degrees;
    };
    // The expected angle is atan2(dx, dz) as seen from (1, 5, 1), with height ignored. For (2, -4,
    // 2), dx and dz are both 1, giving 45; for (-3, 2, 1), dx is -4 and dz is 0, giving -90.
    for (const Case& c : {Case{{1, 0, 9}, 0.f}, Case{{9, 9, 1}, 90.f}, Case{{-3, 2, 1}, -90.f},
                          Case{{2, -4, 2}, 45.f}, Case{{1, 0, -4}, 180.f}}) {
        EXPECT_NEAR(ComponentExtensions::LookAngle_OnlyYAxis(tf, c.target), c.degrees, 1e-4);
    }
    // Starts with pitch and roll set, so the checks below show that the turn replaces them rather
    // than adding yaw on top.
    tf->SetEulerAngles({30, 0, 15});
    ComponentExtensions::LookAt_OnlyYAxis(tf, glm::vec3(9, 0, 1));
    const glm::vec3 forward = tf->forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5) << "pitch is dropped";
    EXPECT_NEAR(tf->up().y, 1, 1e-5) << "roll is dropped";

    second->transform()->SetPosition({0, 0, 0});  // behind and to the left
    ComponentExtensions::LookAt_OnlyYAxis(tf, second->transform());
    // From (1, 5, 1) to the origin dx and dz are both -1, an angle of -135, which reads back as
    // 225. The target hangs below root and swings with it, so the expected value comes from where
    // it stood before the turn.
    EXPECT_NEAR(tf->eulerAngles().y, 225, 1e-3);
}

}  // namespace
