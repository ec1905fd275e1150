// Colour ramps: linear blending of colour and alpha keys, holding outside
// them, keys in any order, and loading from a template record.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Reflect.h"
#include "engine/animation/Gradient.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Gradient;

struct GradientHolder {
    Gradient gradient;
};

void ExpectColor(Color actual, Color expected, float at) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "r at " << at;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "g at " << at;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "b at " << at;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "a at " << at;
}

// Red at 0.2 to blue at 0.6 to white at 1; opaque until 0.5, clear at 1.
// The keys are listed out of order on purpose.
Gradient Sunset() {
    Gradient g;
    g.SetKeys({{Color::White(), 1.f}, {Color::Red(), 0.2f}, {Color::Blue(), 0.6f}},
              {{0.f, 1.f}, {1.f, 0.5f}});
    return g;
}

}  // namespace

ENGINE_REGISTER_TYPE(GradientHolder, "Test::GradientHolder") {
    type.Field("gradient", &GradientHolder::gradient);
}

TEST(GradientTest, BlendsColourAndAlphaKeysLinearly) {
    const struct {
        float time;
        Color expected;
    } cases[] = {
        {0.f, {1, 0, 0, 1}},         // before the first colour key: red held
        {0.2f, {1, 0, 0, 1}},        // on a key
        {0.4f, {0.5f, 0, 0.5f, 1}},  // half way red to blue
        {0.6f, {0, 0, 1, 0.8f}},     // alpha one fifth of the way down
        {0.8f, {0.5f, 0.5f, 1, 0.4f}}, {1.f, {1, 1, 1, 0}}, {2.f, {1, 1, 1, 0}},  // after the last key: held
    };
    const Gradient g = Sunset();
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.time), c.expected, c.time);
}

TEST(GradientTest, WithoutKeysItIsOpaqueWhite) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::White(), 0.3f);
    Gradient onlyAlpha;
    onlyAlpha.SetKeys({}, {{0.f, 0.f}, {1.f, 1.f}});
    ExpectColor(onlyAlpha.Evaluate(0.25f), {1, 1, 1, 0.25f}, 0.25f);
}

class GradientLoadTest : public testing_support::EngineTest {};

TEST_F(GradientLoadTest, LoadsFromATemplateRecord) {
    GradientHolder holder;
    engine::FieldContext ctx;
    const auto json = engine::Json::parse(R"({"gradient": {
        "colorKeys": [{"color": "#FFFFFF", "time": 1}, {"color": "#FF0000", "time": 0.2},
                      {"color": [0, 0, 1], "time": 0.6}],
        "alphaKeys": [{"alpha": 0, "time": 1}, {"alpha": 1, "time": 0.5}]}})");
    ASSERT_TRUE(engine::FromJson(holder, json, ctx));
    EXPECT_TRUE(logs_.empty());
    for (float t : {0.f, 0.4f, 0.7f, 1.f}) ExpectColor(holder.gradient.Evaluate(t), Sunset().Evaluate(t), t);
}
