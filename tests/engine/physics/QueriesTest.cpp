// Raycasts and sphere overlaps against the live colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "ContactRecorder.h"
#include "engine/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeRaycast.h"
#include "support/EngineFixture.h"

namespace {

using namespace physics_test;
using engine::WorldShape;

// The distance is measured from the origin along the unit direction, and the normal is that of the
// surface where the ray enters. For missing rays neither is looked at.
struct RayCase {
    const char* name;
    WorldShape shape;
    glm::vec3 origin, direction;
    bool hits;
    float distance;
    glm::vec3 normal;
};

class PhysicsShapeRaycast : public testing::TestWithParam<RayCase> {};

TEST_P(PhysicsShapeRaycast, FindsTheEntryPoint) {
    const RayCase& c = GetParam();
    engine::ShapeHit hit;
    // The direction is normalized here, before the call, so that distances come out in world
    // units.
    ASSERT_EQ(engine::RaycastShape(c.shape, c.origin, glm::normalize(c.direction), 100.f, &hit), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f);
    // Ties the reported point to the reported distance, so the two cannot drift apart.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.f, 1e-4f);
    // The same ray cut 0.01 short of the entry must miss. Passing null also covers callers who
    // want only the yes or no.
    EXPECT_FALSE(
        engine::RaycastShape(c.shape, c.origin, glm::normalize(c.direction), c.distance - 0.01f, nullptr))
        << "a shorter ray stops before the shape";
}

const glm::quat kIdentity(1, 0, 0, 0);

// A ray that starts inside a sphere, or has the sphere behind it, is expected to miss. The turned
// box has half extents of 1, so its edge is at x = -1.414 and the ray from -5 travels 3.586. That
// ray strikes exactly where two faces meet, and the expected normal belongs to the box's own -X
// face; a change in how such ties are settled shows up here. The upper cap ends at 1 + 0.5 = 1.5,
// hence 5 - 1.5 = 3.5.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsShapeRaycast,
    testing::Values(
        RayCase{"SphereFront", WorldShape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        RayCase{"SphereMissedBeside", WorldShape::Sphere({2, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"SphereBehind", WorldShape::Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"FromInsideSphere", WorldShape::Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"BoxFromAbove",
                WorldShape::Box({0, 0, 0}, kIdentity, {1, 1, 1}),
                {0, 5, 0},
                {0, -1, 0},
                true,
                4,
                {0, 1, 0}},
        RayCase{"RotatedBoxCorner",
                WorldShape::Box({0, 0, 0}, glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)), {1, 1, 1}),
                {-5, 0, 0},
                {1, 0, 0},
                true,
                5 - std::sqrt(2.f),
                glm::normalize(glm::vec3(-1, 0, 1))},
        RayCase{"CapsuleSide",
                WorldShape::Capsule({0, -1, 3}, {0, 1, 3}, 0.5f),
                {0, 0.5f, 0},
                {0, 0, 1},
                true,
                2.5f,
                {0, 0, -1}},
        RayCase{"CapsuleCapFromAbove",
                WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
                {0, 5, 0},
                {0, -1, 0},
                true,
                3.5f,
                {0, 1, 0}}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

class PhysicsQueries : public testing_support::EngineTest {};

TEST_F(PhysicsQueries, RaycastReturnsTheNearestHitOnTheMaskedLayers) {
    const int ground = engine::Layers::NameToLayer("Ground"), enemy = engine::Layers::NameToLayer("Enemy");
    // The farther object is made first, so returning the first collider that is hit would fail the
    // nearest-hit check.
    engine::GameObject* far = MakeObject("Far", {0, 0, 10}, ground);
    AddBox(far, {4, 4, 1});
    engine::GameObject* near = MakeObject("Near", {0, 0, 5}, enemy);
    AddSphere(near, 1.f, true);

    engine::RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still be 5 - 1 = 4, which holds
    // only if Raycast normalizes it. The mask ~0 has each layer's bit set.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.f, ~0, &hit));
    EXPECT_EQ(hit.collider->gameObject(), near) << "triggers are hit too, and the nearest wins";
    EXPECT_NEAR(hit.distance, 4.f, 1e-4f);
    // A mask has one bit per layer index. With only the ground bit set, the nearer sphere is
    // passed over and the box front at 10 - 0.5 = 9.5 is reported.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, 1 << ground, &hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // The limit of 9 falls short of that front face.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.f, 1 << ground, &hit));

    // A zero direction cannot be normalized, so the call reports no hit and logs a warning.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}, 10.f));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[Physics.Raycast]"));
}

// The query reaches 0.8 from the origin. The box A begins at x = 0.5 and the sphere B at x = -0.7,
// so both are touched though their centres lie outside; Far begins at 4.5. Off sits right on the
// centre and is left out only because it is disabled.
TEST_F(PhysicsQueries, OverlapSphereListsTouchedLiveCollidersInOrder) {
    engine::GameObject* a = MakeObject("A", {1, 0, 0});
    AddBox(a, {1, 1, 1});
    engine::GameObject* b = MakeObject("B", {-1.2f, 0, 0}, engine::Layers::NameToLayer("Item"));
    AddSphere(b, 0.5f, true);
    engine::GameObject* far = MakeObject("Far", {5, 0, 0});
    AddSphere(far, 0.5f);
    engine::GameObject* off = MakeObject("Off", {0, 0, 0});
    AddSphere(off, 0.5f)->SetEnabled(false);

    auto all = engine::Physics::OverlapSphere({0, 0, 0}, 0.8f);
    ASSERT_EQ(all.size(), 2u);
    // The expected order is that of creation, not of nearness to the centre.
    EXPECT_EQ(all[0]->gameObject(), a);
    EXPECT_EQ(all[1]->gameObject(), b);
    auto items = engine::Physics::OverlapSphere({0, 0, 0}, 0.8f, 1 << engine::Layers::NameToLayer("Item"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->gameObject(), b);
    // A negative radius gives an empty list.
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, -1.f).empty());
}

}  // namespace
