// Collider world shapes follow the object's position, rotation and lossy scale.
#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "support/EngineFixture.h"

namespace {

using namespace physics_test;

// Shared by the plain shape tests and, through PhysicsCapsuleShape, by the parameterised capsule
// tests.
class PhysicsColliderShape : public testing_support::EngineTest {
  protected:
    engine::GameObject* Scaled(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
        engine::GameObject* go = MakeObject("Shape", position);
        go->transform()->SetEulerAngles(euler);
        go->transform()->SetLocalScale(scale);
        return go;
    }
    // Compares the distance between the two points with a single tolerance, and prints the actual
    // vector because the distance alone would not tell which axis is off.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_NEAR(glm::length(actual - expected), 0.f, 1e-4f)
            << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

// Half extents stay in the box's own axes: half of size 1 times scale (2, 3, 4) is (1, 1.5, 2).
// The centre offset is scaled before it is turned: 0.5 times 2 is 1 unit.
TEST_F(PhysicsColliderShape, BoxTurnsAndScalesWithItsObject) {
    engine::GameObject* go = Scaled({1, 2, 3}, {0, 90, 0}, {2, 3, 4});
    auto* box = AddBox(go, {1, 1, 1});
    box->center = {0.5f, 0, 0};
    const engine::WorldShape s = box->worldShape();
    ExpectNear(s.halfExtents, {1.f, 1.5f, 2.f});
    // Local +X (scaled by 2) points along world -Z after a quarter turn about Y.
    ExpectNear(s.center, {1, 2, 3 - 1.f});
    // World bounds see the turned box. The quarter turn swaps X and Z, so the half extent 2 lies
    // along world X and 1 along world Z, around the centre (1, 2, 2).
    const engine::Aabb b = box->bounds();
    ExpectNear(b.min, {1 - 2.f, 2 - 1.5f, 2 - 1.f});
    ExpectNear(b.max, {1 + 2.f, 2 + 1.5f, 2 + 1.f});
}

TEST_F(PhysicsColliderShape, SphereTakesTheLargestScaleAxis) {
    engine::GameObject* parent = Scaled({0, 0, 0}, {0, 0, 0}, {1, 3, 1});
    engine::GameObject* child = MakeObject("Child", {0, 0, 0});
    child->transform()->SetParent(parent->transform());
    child->transform()->SetLocalScale({2, 1, 1});
    auto* sphere = AddSphere(child, 0.5f);
    EXPECT_NEAR(sphere->worldShape().radius, 1.5f, 1e-5f);
}

struct CapsuleCase {
    const char* name;
    // 0, 1 and 2 select the X, Y and Z axis.
    int direction;
    glm::vec3 scale;
    float radius, height;
    glm::vec3 expectedEnd;  // the segment end on the positive side of the axis
    float expectedRadius;
};

class PhysicsCapsuleShape : public PhysicsColliderShape, public testing::WithParamInterface<CapsuleCase> {};

// The segment ends at half the scaled height minus the scaled radius. AlongXStretched: 2 times 4,
// halved, is 4, minus 0.5 is 3.5. In AlongZRadiusScaled the radius takes the larger scale across
// the axis: 0.5 times 2 is 1, and 2 minus 1 leaves 1. ShortBecomesSphere would give 0.2 minus 0.5,
// which is held at 0, so both ends meet at the centre.
TEST_P(PhysicsCapsuleShape, SegmentRunsAlongTheChosenAxis) {
    const CapsuleCase& c = GetParam();
    engine::GameObject* go = Scaled({0, 0, 0}, {0, 0, 0}, c.scale);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->direction = c.direction;
    capsule->radius = c.radius;
    capsule->height = c.height;
    const engine::WorldShape s = capsule->worldShape();
    EXPECT_NEAR(s.radius, c.expectedRadius, 1e-5f);
    ExpectNear(s.segmentB, c.expectedEnd);
    // The capsule sits at the origin without rotation, so the other end is the exact mirror image.
    ExpectNear(s.segmentA, -c.expectedEnd);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsCapsules, PhysicsCapsuleShape,
    testing::Values(CapsuleCase{"UprightDefault", 1, {1, 1, 1}, 0.5f, 2.f, {0, 0.5f, 0}, 0.5f},
                    CapsuleCase{"AlongXStretched", 0, {4, 1, 1}, 0.5f, 2.f, {3.5f, 0, 0}, 0.5f},
                    CapsuleCase{"AlongZRadiusScaled", 2, {2, 1, 1}, 0.5f, 4.f, {0, 0, 1.f}, 1.f},
                    CapsuleCase{"ShortBecomesSphere", 1, {1, 1, 1}, 0.5f, 0.4f, {0, 0, 0}, 0.5f}),
    [](const testing::TestParamInfo<CapsuleCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsColliderShape, CapsuleWithABadDirectionUsesYAndSaysSoOnce) {
    auto* capsule = MakeObject("Pill", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
    capsule->direction = 7;
    ExpectNear(capsule->worldShape().segmentB, {0, 0.5f, 0});
    // Asks a second time on purpose: the fallback is taken again, but the log line must not be
    // repeated.
    capsule->worldShape();
    EXPECT_EQ(CountLogged("[CapsuleCollider] direction must be 0, 1 or 2"), 1u);
}

}  // namespace
