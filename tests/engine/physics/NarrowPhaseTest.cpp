// Exact shape-pair tests: which pairs overlap, and that the reported normal and
// depth really separate them.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/physics/NarrowPhase.h"

namespace {

using engine::ContactInfo;
using engine::WorldShape;

// glm takes w first, so this is no rotation at all.
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);
// Turned this way, a unit box points a vertical edge along X, and that edge lies 0.7071 from the
// centre instead of 0.5.
const glm::quat kYaw45 = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 1, 0));

// The last argument holds half extents, so 0.5 gives a box with edges of length 1.
WorldShape UnitBox(const glm::vec3& c, const glm::quat& q = kIdentity) {
    return WorldShape::Box(c, q, glm::vec3(0.5f));
}
// A capsule is given by the two ends of its inner segment, and the radius is added beyond them.
// With halfSegment 0.5 and r 0.5 the tips are at 1 above and below the centre, for a full height
// of 2.
WorldShape UprightCapsule(const glm::vec3& c, float halfSegment, float r) {
    return WorldShape::Capsule(c - glm::vec3(0, halfSegment, 0), c + glm::vec3(0, halfSegment, 0), r);
}

// The normal is the direction in which `a` must move to get clear of `b`, so it points from `b`
// towards `a`. For spheres of radius 0.5 at x = 0 and x = 0.8 that is -X, with depth 0.5 + 0.5 -
// 0.8 = 0.2.
struct PairCase {
    // Becomes the end of the test's name, so googletest needs it to be unique and made of letters,
    // digits and underscores.
    const char* name;
    WorldShape a, b;
    bool overlaps;
    glm::vec3 normal;  // expected when overlapping; zero to skip the check
    float depth;       // expected when overlapping; negative to skip the check
};

// Moves `a` out by the reported contact and checks the pair no longer overlaps
// beyond a hair, which holds for any correct normal/depth pair.
WorldShape Moved(WorldShape s, const glm::vec3& delta) {
    // Spheres and boxes are placed by a centre, capsules by their segment ends. Shifting all three
    // points lets one helper serve each kind without asking which it was given.
    s.center += delta;
    s.segmentA += delta;
    s.segmentB += delta;
    return s;
}

class PhysicsNarrowPhase : public testing::TestWithParam<PairCase> {};

TEST_P(PhysicsNarrowPhase, ReportsOverlapNormalAndDepth) {
    const PairCase& c = GetParam();
    ContactInfo info;
    // Fatal on a mismatch, because the checks further down read a contact that is only meaningful
    // when both sides agree that there is one.
    ASSERT_EQ(engine::Collide(c.a, c.b, &info), c.overlaps);
    ASSERT_EQ(engine::Collide(c.a, c.b), c.overlaps)
        << "the answer must not depend on asking for the contact";
    // The pair is symmetric: swapping the shapes flips the normal only.
    ContactInfo swapped;
    ASSERT_EQ(engine::Collide(c.b, c.a, &swapped), c.overlaps);
    // Pairs that miss end here, so nothing is asked of what Collide leaves in the contact for
    // them.
    if (!c.overlaps) return;

    // Checked even when the case names no normal: concentric spheres may pick any direction, but
    // it still has to be a unit vector.
    EXPECT_NEAR(glm::length(info.normal), 1.f, 1e-4f);
    EXPECT_GE(info.depth, 0.f);
    // Exact comparison is fine, since the marker is the literal zero vector that {} produces and
    // is never computed.
    if (c.normal != glm::vec3(0.f)) {
        EXPECT_NEAR(info.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(info.normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(info.normal.z, c.normal.z, 1e-3f);
        EXPECT_NEAR(swapped.normal.x, -c.normal.x, 1e-3f);
        EXPECT_NEAR(swapped.normal.y, -c.normal.y, 1e-3f);
        EXPECT_NEAR(swapped.normal.z, -c.normal.z, 1e-3f);
    }
    // Zero is a real expectation here, as for spheres that just touch, so only a negative depth
    // skips the check.
    if (c.depth >= 0.f) {
        EXPECT_NEAR(info.depth, c.depth, 1e-3f);
        EXPECT_NEAR(swapped.depth, c.depth, 1e-3f);
    }
    // The extra 1e-3 is needed because touching counts as overlap: moving by exactly the depth
    // would leave the pair in contact, or at the mercy of rounding.
    const WorldShape separated = Moved(c.a, info.normal * (info.depth + 1e-3f));
    EXPECT_FALSE(engine::Collide(separated, c.b)) << "moving a by normal * depth must separate the pair";
}

// Depths come from simple sums. A sphere centre 0.1 below the box top with radius 0.2 must rise
// 0.3. The capsule at x = -0.1 is 0.4 from the face at -0.5, so with radius 0.2 it leaves by 0.6.
// The corner miss has a gap of 0.4 on each axis, a distance of 0.693 against a radius of 0.6. The
// sphere at (0.8, 0, 0.8) is tried against both a turned and an unturned box: the gap is 0.631 to
// the turned face but 0.424 to the unturned edge, so radius 0.45 reaches only the second.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapePairs, PhysicsNarrowPhase,
    testing::Values(
        PairCase{"SpheresApart",
                 WorldShape::Sphere({0, 0, 0}, 0.5f),
                 WorldShape::Sphere({1.2f, 0, 0}, 0.5f),
                 false,
                 {},
                 -1},
        PairCase{"SpheresOverlap",
                 WorldShape::Sphere({0, 0, 0}, 0.5f),
                 WorldShape::Sphere({0.8f, 0, 0}, 0.5f),
                 true,
                 {-1, 0, 0},
                 0.2f},
        PairCase{"SpheresJustTouch",
                 WorldShape::Sphere({0, 0, 0}, 0.5f),
                 WorldShape::Sphere({0, 1.f, 0}, 0.5f),
                 true,
                 {0, -1, 0},
                 0.f},
        // No direction to go by: any unit normal will do, as long as it separates.
        PairCase{"SameCentreSpheres",
                 WorldShape::Sphere({0, 0, 0}, 0.5f),
                 WorldShape::Sphere({0, 0, 0}, 0.5f),
                 true,
                 {},
                 1.f},
        PairCase{"SphereOnBoxTop",
                 WorldShape::Sphere({0, 0.9f, 0}, 0.5f),
                 UnitBox({0, 0, 0}),
                 true,
                 {0, 1, 0},
                 0.1f},
        PairCase{"SphereNearBoxCornerMisses",
                 WorldShape::Sphere({0.9f, 0.9f, 0.9f}, 0.6f),
                 UnitBox({0, 0, 0}),
                 false,
                 {},
                 -1},
        PairCase{"SphereCentreInsideBox",
                 WorldShape::Sphere({0, 0.4f, 0}, 0.2f),
                 UnitBox({0, 0, 0}),
                 true,
                 {0, 1, 0},
                 0.3f},
        PairCase{"SphereBesideRotatedBoxMisses",
                 WorldShape::Sphere({0.8f, 0, 0.8f}, 0.45f),
                 UnitBox({0, 0, 0}, kYaw45),
                 false,
                 {},
                 -1},
        PairCase{"CapsuleSideTouchesSphere",
                 UprightCapsule({0, 0, 0}, 0.5f, 0.5f),
                 WorldShape::Sphere({0.9f, 0.2f, 0}, 0.5f),
                 true,
                 {-1, 0, 0},
                 0.1f},
        PairCase{"CapsuleTipAboveSphereMisses",
                 UprightCapsule({0, 0, 0}, 0.5f, 0.5f),
                 WorldShape::Sphere({0, 2.1f, 0}, 0.5f),
                 false,
                 {},
                 -1},
        PairCase{"CrossedCapsules",
                 UprightCapsule({0, 0, 0}, 1.f, 0.3f),
                 WorldShape::Capsule({-1, 0, 0.5f}, {1, 0, 0.5f}, 0.3f),
                 true,
                 {0, 0, -1},
                 0.1f},
        PairCase{"ParallelCapsulesApart",
                 UprightCapsule({0, 0, 0}, 1.f, 0.3f),
                 UprightCapsule({0.7f, 0, 0}, 1.f, 0.3f),
                 false,
                 {},
                 -1},
        PairCase{"CapsuleLyingOnBox",
                 WorldShape::Capsule({-1, 0.7f, 0}, {1, 0.7f, 0}, 0.3f),
                 UnitBox({0, 0, 0}),
                 true,
                 {0, 1, 0},
                 0.1f},
        PairCase{"CapsuleThroughBoxPushesOutShortestWay",
                 WorldShape::Capsule({-0.1f, -1, 0}, {-0.1f, 1, 0}, 0.2f),
                 WorldShape::Box({0, 0, 0}, kIdentity, {0.5f, 2.f, 2.f}),
                 true,
                 {-1, 0, 0},
                 0.6f},
        PairCase{"BoxOnBox", UnitBox({0, 0.95f, 0}), UnitBox({0, 0, 0}), true, {0, 1, 0}, 0.05f},
        PairCase{"BoxesApart", UnitBox({1.05f, 0, 0}), UnitBox({0, 0, 0}), false, {}, -1},
        PairCase{"SphereBesideUnrotatedBoxHits", WorldShape::Sphere({0.8f, 0, 0.8f}, 0.45f),
                 UnitBox({0, 0, 0}), true, glm::normalize(glm::vec3(1, 0, 1)), 0.45f - 0.42426f},
        // The bounds of a box turned 45 degrees overlap the other box; the boxes do not.
        PairCase{
            "RotatedBoxCornerGapMisses", UnitBox({1.2f, 0, 1.2f}, kYaw45), UnitBox({0, 0, 0}), false, {}, -1},
        PairCase{"RotatedBoxCornerDigsIn",
                 UnitBox({1.15f, 0, 0}, kYaw45),
                 UnitBox({0, 0, 0}),
                 true,
                 {1, 0, 0},
                 0.5f + 0.70711f - 1.15f}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The fifth argument receives the point on the first segment and the sixth the point on the
// second. Both variables are reused, so each call has to overwrite them.
TEST(PhysicsNarrowPhaseSegments, ClosestPointsHandleDegenerateAndSkewSegments) {
    glm::vec3 p, q;
    engine::ClosestPointsOnSegments({0, 0, 0}, {0, 0, 0}, {1, -1, 0}, {1, 1, 0}, p, q);
    // The first segment has zero length, the case where dividing by its squared length would fail.
    // Its only point is the answer, so exact equality can be asked for.
    EXPECT_EQ(p, glm::vec3(0, 0, 0));
    EXPECT_NEAR(q.y, 0.f, 1e-6f);
    // These cross at right angles, 2 apart in z, and the nearest points lie in the middle of both
    // segments, not at an end.
    engine::ClosestPointsOnSegments({-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, p, q);
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 0, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(glm::length(q - glm::vec3(0, 0, 2)), 0.f, 1e-6f);
    // Parallel segments that do not overlap in extent: the nearest ends meet.
    engine::ClosestPointsOnSegments({0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {4, 1, 0}, p, q);
    EXPECT_NEAR(glm::length(p - glm::vec3(1, 0, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(glm::length(q - glm::vec3(3, 1, 0)), 0.f, 1e-6f);
}

}  // namespace
