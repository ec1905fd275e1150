// Keyed curves: Hermite segments, clamping outside the keys, the factories,
// key insertion, and loading from a template record.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Reflect.h"
#include "engine/animation/AnimationCurve.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct CurveHolder {
    AnimationCurve curve;
};

// Two segments: a flat-tangent ease from (0, 0) to (1, 1), then a straight
// rise to (2, 3) whose tangents equal its slope, so it stays a line.
AnimationCurve TwoSegments() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 2}, {2, 3, 2, 2}});
}

struct Sample {
    float time;
    float value;
};

class CurveEvaluationTest : public ::testing::TestWithParam<Sample> {};

}  // namespace

ENGINE_REGISTER_TYPE(CurveHolder, "Test::CurveHolder") {
    type.Field("curve", &CurveHolder::curve);
}

TEST_P(CurveEvaluationTest, MatchesHermiteSegments) {
    const Sample s = GetParam();
    EXPECT_NEAR(TwoSegments().Evaluate(s.time), s.value, 1e-5f) << "at t = " << s.time;
}

INSTANTIATE_TEST_SUITE_P(CurveTimes, CurveEvaluationTest,
                         ::testing::Values(Sample{-1.f, 0.f},        // before the first key: held
                                           Sample{0.f, 0.f},         // on the first key
                                           Sample{0.25f, 0.15625f},  // smoothstep 3s^2 - 2s^3 at s = 1/4
                                           Sample{0.5f, 0.5f},       // symmetric ease: half way
                                           Sample{1.f, 1.f},         // on the middle key
                                           Sample{1.25f, 1.5f},      // tangents equal to the slope: a line
                                           Sample{1.5f, 2.f}, Sample{2.f, 3.f},  // on the last key
                                           Sample{5.f, 3.f}),
                         [](const auto& info) {
                             return testing_support::CaseName(info.index, "t", info.param.time);
                         });  // after the last key: held

TEST(CurveTest, SlopeLeavingAndArrivingFollowsTheTangents) {
    const AnimationCurve curve({{0, 0, 0, 3}, {1, 1, -2, 0}});
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 3.f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(1) - curve.Evaluate(1 - h)) / h, -2.f, 0.02f);
    // h00*0 + h10*3 + h01*1 + h11*(-2) at s = 1/2.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.125f * 3 + 0.5f + (-0.125f) * -2, 1e-5f);
}

TEST(CurveTest, InfiniteTangentHoldsTheValueAsAStep) {
    const AnimationCurve curve({{0, 2, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 2.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 5.f);
}

TEST(CurveTest, FactoriesGiveLineEaseAndConstant) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 4);
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 7);
    for (float t : {1.f, 1.3f, 2.f, 2.9f}) EXPECT_NEAR(line.Evaluate(t), 10 + 5 * (t - 1), 1e-4f) << t;
    EXPECT_FLOAT_EQ(line.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(line.Evaluate(4), 20);
    EXPECT_NEAR(ease.Evaluate(1), 2, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 4 * 0.15625f, 1e-5f);  // slow start
    EXPECT_NEAR(ease.Evaluate(1.5f), 4 * 0.84375f, 1e-5f);  // slow end
    for (float t : {-1.f, 0.f, 0.4f, 1.f, 3.f}) EXPECT_FLOAT_EQ(flat.Evaluate(t), 7) << t;
    EXPECT_EQ(line.length(), 2);
    EXPECT_FLOAT_EQ(line.duration(), 2);
}

TEST(CurveTest, DegenerateCurvesGiveFiniteValues) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 4}}).Evaluate(-3), 4.f);
    // Both keys at one time: no division by a zero span.
    const AnimationCurve same = AnimationCurve::Linear(1, 0, 1, 5);
    for (float t : {0.f, 1.f, 2.f}) EXPECT_TRUE(std::isfinite(same.Evaluate(t))) << t;
    EXPECT_TRUE(std::isfinite(TwoSegments().Evaluate(NAN)));
}

TEST(CurveTest, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 10);
    EXPECT_FLOAT_EQ(curve.keys()[2].time, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    curve.RemoveKey(1);
    curve.RemoveKey(7);  // out of range: ignored
    EXPECT_EQ(curve.length(), 2);
}

class CurveLoadTest : public testing_support::EngineTest {};

TEST_F(CurveLoadTest, LoadsKeysInAnyOrderAndInEitherForm) {
    CurveHolder holder;
    engine::FieldContext ctx;
    ctx.document = "memory";
    const auto json = engine::Json::parse(R"({"curve": {"keys": [
        {"time": 2, "value": 3, "inTangent": 2, "outTangent": 2}, [0, 0], [1, 1, 0, 2]]}})");
    ASSERT_TRUE(engine::FromJson(holder, json, ctx));
    EXPECT_EQ(holder.curve, TwoSegments());
    EXPECT_TRUE(logs_.empty());
}

TEST_F(CurveLoadTest, ABadKeyIsOneLogLineAndTheOthersStay) {
    CurveHolder holder;
    engine::FieldContext ctx;
    ctx.document = "Tweens/Pop";
    const auto json = engine::Json::parse(R"({"curve": {"keys": [[0, 0], [0.5, "high"], [1, 1]]}})");
    engine::FromJson(holder, json, ctx);
    EXPECT_EQ(holder.curve.length(), 2);
    EXPECT_EQ(CountLogged("Tweens/Pop"), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "keys[1]"));
}
