// The rail curve: it passes through its points, measures its arc, moves at an
// even speed by percent, carries a square frame, and read from a placed
// object it follows that object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "kit/spline/CatmullRomSpline.h"
#include "kit/spline/SplinePath.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::CatmullRomSpline;
using Quillnest::Util::SplinePath;
using Quillnest::Util::SplineSample;

// The tolerance holds for each axis on its own, not for the distance between the points. A NaN
// component fails the check too, because its difference is never within the tolerance.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A rail as the stages lay them: up from the track, across and down again.
const std::vector<glm::vec3> kRail = {{0, 1, 0}, {1, 2.5f, 8}, {-1.5f, 3, 20}, {0.5f, 2, 32}, {0, 1, 40}};

// The two segments are 10 and 20 long, so half the arc is z = 15, inside the second one. Splitting
// percent evenly between segments would give the middle point, z = 10, instead.
TEST(CatmullRomSpline, AStraightLineMeasuresItsChordAndEvaluatesAlongIt) {
    const CatmullRomSpline s({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    EXPECT_NEAR(s.Length(), 30.f, 1e-3f);
    ExpectNear(s.Evaluate(0.5f).position, {0, 0, 15}, 1e-3f);
    ExpectNear(s.Evaluate(0.5f).tangent, {0, 0, 1}, 1e-4f);
}

TEST(CatmullRomSpline, PassesThroughEveryControlPointAndEndsOnTheLast) {
    const CatmullRomSpline s(kRail);
    ExpectNear(s.Evaluate(0.f).position, kRail.front(), 1e-4f);
    ExpectNear(s.Evaluate(1.f).position, kRail.back(), 1e-3f);
    // Each inner point lies on the curve: some arc distance reaches it.
    for (size_t i = 1; i + 1 < kRail.size(); ++i) {
        float best = std::numeric_limits<float>::max();
        // The rail is under 43 long, so 4000 steps put samples about 0.01 apart and one of them
        // lies within about 0.005 of any point on the curve. The limit of 0.02 leaves room for
        // that gap.
        for (int k = 0; k <= 4000; ++k)
            best = std::min(best, glm::length(s.Evaluate(k / 4000.f).position - kRail[i]));
        EXPECT_LT(best, 0.02f) << "point " << i;
    }
}

// No path between two points is shorter than the chord, so the chord sum, about 40.75, is a lower
// bound. The small slack covers a length that is measured numerically.
TEST(CatmullRomSpline, ACurveIsLongerThanItsChordsAndShorterThanABoundingDetour) {
    const CatmullRomSpline s(kRail);
    float chords = 0.f;
    for (size_t i = 1; i < kRail.size(); ++i) chords += glm::length(kRail[i] - kRail[i - 1]);
    EXPECT_GE(s.Length(), chords - 1e-3f);
    EXPECT_LT(s.Length(), chords * 1.05f);
}

// The segments are about 8.2, 12.3, 12.2 and 8.1 long. If each took a quarter of the percent
// range, its 50 steps would be about 0.16 or 0.25 long instead of an even 0.2, well outside the 2%
// allowed here. The tolerance also covers the straight distance being slightly shorter than the
// arc.
TEST(CatmullRomSpline, EqualStepsInPercentCoverEqualArcs) {
    const CatmullRomSpline s(kRail);
    const int steps = 200;
    const float expected = s.Length() / steps;
    glm::vec3 prev = s.Evaluate(0.f).position;
    for (int k = 1; k <= steps; ++k) {
        const glm::vec3 p = s.Evaluate(static_cast<float>(k) / steps).position;
        EXPECT_NEAR(glm::length(p - prev), expected, expected * 0.02f) << "step " << k;
        prev = p;
    }
}

TEST(CatmullRomSpline, UnevenSpacingNeitherLoopsNorTurnsBack) {
    // Centripetal knots: a short hop next to a long reach keeps moving forward.
    const CatmullRomSpline s({{0, 0, 0}, {0, 0, 0.2f}, {0, 0, 30}, {0.1f, 0, 30.3f}});
    // Starts below the first z of 0, so the first sample always passes the comparison.
    float prevZ = -1.f;
    for (int k = 0; k <= 400; ++k) {
        const SplineSample p = s.Evaluate(k / 400.f);
        EXPECT_GE(p.position.z, prevZ - 1e-4f) << "sample " << k;
        EXPECT_GT(p.tangent.z, 0.f) << "sample " << k;
        prevZ = p.position.z;
    }
}

TEST(CatmullRomSpline, TheFrameIsSquareAndTheRotationTurnsForwardOntoTheTangent) {
    const CatmullRomSpline s(kRail);
    for (float pct : {0.f, 0.13f, 0.5f, 0.77f, 1.f}) {
        const SplineSample f = s.Evaluate(pct);
        EXPECT_NEAR(glm::length(f.tangent), 1.f, 1e-4f);
        EXPECT_NEAR(glm::dot(f.tangent, f.up), 0.f, 1e-4f);
        EXPECT_NEAR(glm::dot(f.tangent, f.right), 0.f, 1e-4f);
        EXPECT_GT(f.up.y, 0.f);  // the world up, made square
        // The three axis checks together pin the rotation down completely; checking forward alone
        // would miss a roll around the tangent.
        ExpectNear(f.rotation * glm::vec3(0, 0, 1), f.tangent, 1e-4f);
        ExpectNear(f.rotation * glm::vec3(0, 1, 0), f.up, 1e-4f);
        ExpectNear(f.rotation * glm::vec3(1, 0, 0), f.right, 1e-4f);
        // The tangent is the direction of travel.
        const glm::vec3 ahead = s.Evaluate(std::min(1.f, pct + 0.002f)).position;
        // Clamping makes this a one-sided difference at the ends: at 0 it spans 0 to 0.002,
        // elsewhere 0.004 around pct. A dot product above 0.999 allows about 2.5 degrees between
        // travel and tangent.
        const glm::vec3 behind = s.Evaluate(std::max(0.f, pct - 0.002f)).position;
        EXPECT_GT(glm::dot(glm::normalize(ahead - behind), f.tangent), 0.999f);
    }
    // Along +z the right hand is +x.
    ExpectNear(CatmullRomSpline({{0, 0, 0}, {0, 0, 5}}).Evaluate(0.5f).right, {1, 0, 0}, 1e-5f);
}

// The tangent is parallel to the world up, so their cross product is zero and normalizing it would
// give NaN. The up vector may point any way here as long as it is unit length and square to the
// tangent.
TEST(CatmullRomSpline, AVerticalStretchStillHasAFrame) {
    const SplineSample f = CatmullRomSpline({{0, 0, 0}, {0, 10, 0}}).Evaluate(0.5f);
    ExpectNear(f.tangent, {0, 1, 0}, 1e-5f);
    EXPECT_NEAR(glm::length(f.up), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(f.up, f.tangent), 0.f, 1e-4f);
    EXPECT_FALSE(std::isnan(f.rotation.w));
}

struct DegenerateCase {
    // Becomes part of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    std::vector<glm::vec3> points;
    float length;
    // The position at half the length, not the middle control point; the two agree in
    // RepeatedMiddle because half of 10 is 5.
    glm::vec3 middle;
};

class DegenerateSplineTest : public testing::TestWithParam<DegenerateCase> {};

// Covers curves without length and repeated points, where a segment's knot step is zero and must
// not become a divisor. The tangent has to be a unit vector even when there is no direction to
// take it from.
TEST_P(DegenerateSplineTest, MeasuresAndEvaluatesWithoutFault) {
    const DegenerateCase& c = GetParam();
    const CatmullRomSpline s(c.points);
    EXPECT_NEAR(s.Length(), c.length, 1e-3f);
    const SplineSample m = s.Evaluate(0.5f);
    ExpectNear(m.position, c.middle, 1e-3f);
    EXPECT_NEAR(glm::length(m.tangent), 1.f, 1e-4f);
    // NaN needs its own handling, since both comparisons of an ordinary clamp are false for it and
    // pass it on.
    for (float odd : {-1.f, 2.f, std::numeric_limits<float>::quiet_NaN()}) {
        const glm::vec3 p = s.Evaluate(odd).position;
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, DegenerateSplineTest,
    testing::Values(DegenerateCase{"None", {}, 0.f, {0, 0, 0}},
                    DegenerateCase{"One", {{1, 2, 3}}, 0.f, {1, 2, 3}},
                    DegenerateCase{"TwoTheSame", {{1, 2, 3}, {1, 2, 3}}, 0.f, {1, 2, 3}},
                    DegenerateCase{
                        "RepeatedMiddle", {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}, 10.f, {0, 0, 5}},
                    DegenerateCase{"Two", {{0, 0, 0}, {4, 0, 0}}, 4.f, {2, 0, 0}}),
    [](const testing::TestParamInfo<DegenerateCase>& info) { return std::string(info.param.name); });

TEST(CatmullRomSpline, PercentOutsideTheRangeClampsToTheEnds) {
    const CatmullRomSpline s(kRail);
    ExpectNear(s.Evaluate(-0.5f).position, kRail.front(), 1e-4f);
    ExpectNear(s.Evaluate(1.5f).position, kRail.back(), 1e-3f);
    // EvaluateAtDistance takes units of length where Evaluate takes a share of the whole, so a
    // quarter of Length() must meet 0.25.
    ExpectNear(s.EvaluateAtDistance(s.Length() * 0.25f).position, s.Evaluate(0.25f).position, 1e-4f);
}

class SplinePathTest : public testing_support::EngineTest {};

// Control points are local to the object. The test calls nothing between a change and the next
// query, so edits to the transform or to the points must show up by themselves.
TEST_F(SplinePathTest, ReadsItsPointsInTheWorldOfItsObjectAndFollowsItWhenMoved) {
    auto* go = engine::GameObject::Create("Rail");
    auto* path = go->AddComponent<SplinePath>();
    path->controlPoints = {{0, 0, 0}, {0, 0, 10}};
    EXPECT_NEAR(path->Length(), 10.f, 1e-3f);
    go->transform()->SetPosition({3, 1, 100});
    ExpectNear(path->Evaluate(0.5f).position, {3, 1, 105}, 1e-3f);
    // Scale reaches the measured length as well: 10 local units become 20. After the turn below,
    // the end lies at x = 3 + 20 = 23.
    go->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->Length(), 20.f, 1e-3f);
    go->transform()->SetEulerAngles({0, 90, 0});  // +z now runs along +x
    ExpectNear(path->Evaluate(1.f).position, {23, 1, 100}, 1e-3f);
    // The new end is 20 local units out, doubled by the scale to 40.
    path->controlPoints.push_back({0, 0, 20});
    EXPECT_NEAR(path->Length(), 40.f, 1e-2f);
}

}  // namespace
