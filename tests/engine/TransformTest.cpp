// Euler convention, world/local conversions and re-parenting.
#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {
// Compares the axes one by one with an absolute tolerance, so a failure shows which component is
// off. The checks are non-fatal, so all three are reported.
void ExpectVecNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(EulerTest, RotatesZThenXThenY) {
    // Forward (+Z) turned 90 degrees about Y points along +X.
    ExpectVecNear(engine::QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Pitching 90 about X points forward down (-Y).
    ExpectVecNear(engine::QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Z applies first: roll 90 moves right (+X) to up (+Y), then yaw 90 leaves up alone.
    ExpectVecNear(engine::QuatFromEuler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // A quaternion product applies its rightmost factor first, so this turns 45 about Z, then 30
    // about X, then 90 about Y.
    const glm::quat composed = engine::QuatFromEuler({0, 90, 0}) * engine::QuatFromEuler({30, 0, 0}) *
                               engine::QuatFromEuler({0, 0, 45});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(composed, engine::QuatFromEuler({30, 90, 45}))), 1.f, 1e-5);
}

TEST(EulerTest, ReadsBackInZeroTo360) {
    // The yaw of 270 and the values just below 360 would come back negative from a conversion that
    // returned signed angles.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 0}, {0, 0, 359}, {45, 180, 90}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = engine::EulerFromQuat(engine::QuatFromEuler(e));
        // The range is half open: a full turn must read back as 0, not 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // Different angle triples can describe one rotation, so the rotations are compared and not
        // the numbers.
        EXPECT_NEAR(std::abs(glm::dot(engine::QuatFromEuler(back), engine::QuatFromEuler(e))), 1.f, 1e-5);
    }
    // Here the triple itself is compared, so an x or z that rounded slightly below 0 and wrapped
    // to nearly 360 would fail.
    ExpectVecNear(engine::EulerFromQuat(engine::QuatFromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, WorldPoseThroughParents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 along x.
    ExpectVecNear(child->transform()->position(), {12, 0, 0});
    ExpectVecNear(child->transform()->forward(), {1, 0, 0});
    ExpectVecNear(child->transform()->lossyScale(), {2, 2, 2});
    child->transform()->SetPosition({10, 4, 0});
    // The inverse path undoes the move first: (10, 4, 0) minus (10, 0, 0) is (0, 4, 0), which the
    // yaw leaves alone and the scale of 2 halves.
    ExpectVecNear(child->transform()->localPosition(), {0, 2, 0});
    ExpectVecNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalPose) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({1, 1, 1});
    // With true the world position stays, so the local x becomes 1 - 5 = -4.
    a->transform()->SetParent(parent->transform(), true);
    ExpectVecNear(a->transform()->position(), {1, 1, 1});
    ExpectVecNear(a->transform()->localPosition(), {-4, 1, 1});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 1, 1});
    // With false the local (1, 1, 1) stays and is now read from the parent at x 5, giving a world
    // x of 6.
    b->transform()->SetParent(parent->transform(), false);
    ExpectVecNear(b->transform()->position(), {6, 1, 1});
    EXPECT_EQ(parent->transform()->childCount(), 2u);
    // B was attached second, so index 0 moves it ahead of A. The lookup by name must not depend on
    // that order.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
    EXPECT_EQ(parent->transform()->Find("A"), a->transform());
    // No cycles.
    parent->transform()->SetParent(a->transform());
    // The refused call leaves the parent at the root and reports an error in the log.
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "under its own descendant"));
}

TEST_F(TransformTest, RotateAroundAndLookAt) {
    GameObject* go = GameObject::Create("G");
    go->transform()->SetPosition({1, 0, 0});
    // The same turn that takes +Z to +X takes +X to -Z.
    go->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectVecNear(go->transform()->position(), {0, 0, -1});
    // From (0, 0, -1) the target lies straight along +Z, whatever turn the orbit gave the object.
    go->transform()->LookAt({0, 0, 5});
    ExpectVecNear(go->transform()->forward(), {0, 0, 1});
    ExpectVecNear(go->transform()->up(), {0, 1, 0});
}

// World poses are cached; every change above a transform must reach it.
TEST_F(TransformTest, CachedWorldPoseFollowsParentMovesAndReparenting) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child");
    GameObject* grandchild = GameObject::Create("Grandchild");
    child->transform()->SetParent(a->transform(), false);
    grandchild->transform()->SetParent(child->transform(), false);
    child->transform()->SetLocalPosition({1, 0, 0});
    grandchild->transform()->SetLocalPosition({0, 1, 0});
    ExpectVecNear(grandchild->transform()->position(), {1, 1, 0});  // now cached

    a->transform()->SetPosition({10, 0, 0});
    ExpectVecNear(child->transform()->position(), {11, 0, 0});
    // Nothing was set on the grandchild itself, so the change has to travel down two levels.
    ExpectVecNear(grandchild->transform()->position(), {11, 1, 0});

    a->transform()->SetLocalScale({2, 2, 2});
    // Both local offsets double: 10 + 2 * 1 is 12 in x, and 2 * 1 is 2 in y.
    ExpectVecNear(grandchild->transform()->position(), {12, 2, 0});
    ExpectVecNear(grandchild->transform()->lossyScale(), {2, 2, 2});

    a->transform()->Rotate({0, 0, 90});  // +X turns to +Y, +Y to -X
    // The offset from A is (2, 2, 0), which a quarter turn about Z makes (-2, 2, 0). Adding A's x
    // of 10 gives (8, 2, 0).
    ExpectVecNear(grandchild->transform()->position(), {8, 2, 0});
    EXPECT_NEAR(std::abs(glm::dot(grandchild->transform()->rotation(), engine::QuatFromEuler({0, 0, 90}))),
                1.f, 1e-5f);

    b->transform()->SetPosition({0, 0, 5});
    child->transform()->SetParent(b->transform(), false);  // the local pose is kept under the new parent
    ExpectVecNear(child->transform()->position(), {1, 0, 5});
    ExpectVecNear(grandchild->transform()->position(), {1, 1, 5});
    // A's scale of 2 must drop out along with its turn and position.
    ExpectVecNear(grandchild->transform()->lossyScale(), {1, 1, 1});
    // GLM matrices are stored by column, so column 3 holds the translation and must agree with
    // position().
    ExpectVecNear(glm::vec3(grandchild->transform()->localToWorldMatrix()[3]), {1, 1, 5});

    child->transform()->SetParent(nullptr, false);
    // At the root the child's local (1, 0, 0) is its world position again, and the grandchild adds
    // 1 in y.
    ExpectVecNear(grandchild->transform()->position(), {1, 1, 0});
    b->transform()->SetPosition({100, 0, 0});  // no longer above it
    ExpectVecNear(grandchild->transform()->position(), {1, 1, 0});
}
