// Combining meshes, the camera fog's baked state, one-frame draws and what a
// camera would be asked to draw.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/CombineMeshes.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;

// Checks the data handed to drawing, without drawing anything: combined meshes, fog and sky
// colours worked out on the CPU, and the lists that RenderFrame::Collect gathers for a camera. The
// mesh, fog ramp and sky tests call their functions directly. The RenderModelScene tests build
// objects, step the engine and then collect a frame. A frame is a snapshot, so it has to be
// collected again after a change to the scene.
TEST(CombineMeshes, PlacesEachPartAndKeepsNormalsUnitAndOutward) {
    auto box = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box());
    auto coloured = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box());
    coloured->SetUniformColor(Color::Red());
    const glm::mat4 moved = glm::translate(glm::mat4(1.f), {10, 0, 0});
    // Squashed and mirrored: the hard case for normals and winding.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.f), {-1.f, 0.25f, 1.f});
    // The null part is skipped rather than rejected, which leaves two boxes of 24 vertices and 36
    // indices: 48 and 72 in all.
    const engine::Mesh out = engine::CombineMeshes({{box, moved}, {nullptr, moved}, {coloured, mirrored}});

    ASSERT_TRUE(out.IsValid());
    EXPECT_EQ(out.vertexCount(), 48u);
    EXPECT_EQ(out.indices.size(), 72u);
    // The unit box reaches 0.5 from its centre, so the moved one ends at x = 10.5. The lowest y
    // also comes from that box, as the squashed one reaches down only to -0.125.
    EXPECT_FLOAT_EQ(out.bounds().max.x, 10.5f);
    EXPECT_FLOAT_EQ(out.bounds().min.y, -0.5f);
    EXPECT_EQ(out.colors[0], Color::White()) << "the uncoloured part reads white";
    // Vertices 24 to 47 belong to the second box, so 30 is one of the red ones.
    EXPECT_EQ(out.colors[30], Color::Red());
    const glm::vec3 centres[2] = {{10, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < out.indices.size(); i += 3) {
        const glm::vec3 a = out.vertices[out.indices[i]], b = out.vertices[out.indices[i + 1]],
                        c = out.vertices[out.indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The first 36 indices are the moved box. Each box is tested against its own centre, since
        // "outward" has no meaning for the pair as a whole.
        const glm::vec3 centre = centres[i < 36 ? 0 : 1];
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.f - centre), 0.f) << "triangle " << i / 3;
        // A mirroring matrix reverses the winding, so the combiner has to swap it back. Checking
        // the face against both the centre and the stored normal catches a flip in either one.
        ASSERT_GT(glm::dot(face, out.normals[out.indices[i]]), 0.f) << "triangle " << i / 3;
        ASSERT_NEAR(glm::length(out.normals[out.indices[i]]), 1.f, 1e-5f);
    }
}

TEST(CameraFogShaderState, RampsBlendByAlphaOverDistanceAndHeight) {
    engine::FogShaderState s;
    s.startDistance = 10.f;
    s.endDistance = 110.f;
    s.heightBottom = 0.f;
    s.heightTop = 10.f;
    for (int i = 0; i < engine::FogShaderState::kRampSize; ++i) {
        const float t = static_cast<float>(i) / (engine::FogShaderState::kRampSize - 1);
        // Alpha is the amount of fog, rising evenly from 0 at the first entry to 1 at the last.
        // The distance ramp starts at the near end, while the height ramp starts at the top of the
        // band and ends at its bottom.
        s.distanceRamp[static_cast<size_t>(i)] = Color(1, 0, 0, t);
        s.heightRamp[static_cast<size_t>(i)] = Color(0, 0, 1, t);
    }
    const Color grey(0.5f, 0.5f, 0.5f, 1.f);
    struct Case {
        float distance, y;
        Color expected;
    } cases[] = {
        {5.f, 20.f, grey},                         // before the fog starts, above the height fog
        {60.f, 20.f, Color(0.75f, 0.25f, 0.25f)},  // half way: half red
        {500.f, 20.f, Color(1, 0, 0)},             // beyond the end: all fog
        {5.f, 5.f, Color(0.25f, 0.25f, 0.75f)},    // half way down the height band
        {5.f, -3.f, Color(0, 0, 1)},               // below the band
    };
    // For distance 60 the ramp position is (60 - 10) / 100 = 0.5, so grey moves half way to red:
    // 0.5 becomes 0.75 in red and 0.25 in the others. Height 5 is also half way in its band and
    // does the same towards blue. Beyond either end the ramp is clamped.
    for (const Case& c : cases) {
        const Color got = s.Apply(grey, c.distance, c.y);
        EXPECT_NEAR(got.r, c.expected.r, 1e-3f) << c.distance << "," << c.y;
        EXPECT_NEAR(got.g, c.expected.g, 1e-3f) << c.distance << "," << c.y;
        EXPECT_NEAR(got.b, c.expected.b, 1e-3f) << c.distance << "," << c.y;
        // Fog changes the colour but leaves the pixel's own alpha alone, whatever the ramp's alpha
        // is.
        EXPECT_FLOAT_EQ(got.a, 1.f);
    }
}

// Adds nothing to the engine fixture beyond a suite name. The tests in the second unnamed
// namespace below can use it because all such blocks in one source file are the same namespace.
class RenderModelScene : public testing_support::EngineTest {};

// The gradients are baked into ramps, so editing a gradient changes nothing until UpdateShader
// bakes it again. The revision number rises with each bake checked here, which lets a reader of
// the state notice the change.
TEST_F(RenderModelScene, FogGradientChangesReachTheShaderOnlyThroughUpdateShader) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    auto* fog = camera->gameObject()->AddComponent<engine::CameraFogEffect>();
    Step();
    fog->distanceGradient.SetKeys({{Color::Red(), 0.f}, {Color::Red(), 1.f}}, {{0.f, 0.f}, {1.f, 1.f}});
    // Copied by value before the update, as the state itself is about to change.
    const uint64_t before = fog->shaderState().revision;
    EXPECT_FLOAT_EQ(fog->shaderState().distanceRamp.back().a, 0.f)
        << "a new effect has no fog, and is unchanged until told";
    EXPECT_FLOAT_EQ(fog->shaderState().heightRamp.front().a, 0.f);
    fog->UpdateShader();
    EXPECT_GT(fog->shaderState().revision, before);
    EXPECT_EQ(fog->shaderState().distanceRamp.back(), Color::Red());
    EXPECT_FLOAT_EQ(fog->shaderState().distanceRamp.front().a, 0.f);
    const auto frame = engine::RenderFrame::Collect(*camera, 1.f);
    ASSERT_TRUE(frame.gradientFog);
    EXPECT_EQ(frame.gradientFog->distanceRamp.back(), Color::Red());
}

TEST_F(RenderModelScene, FrameHoldsActiveEnabledRenderersAndThisFramesDrawsOnly) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    auto make = [](const char* name, const char* primitive) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::MeshFilter>()->primitive = primitive;
        return go->AddComponent<engine::MeshRenderer>();
    };
    make("Shown", "Cube");
    make("Disabled", "Cube")->SetEnabled(false);
    make("Inactive", "Cube")->gameObject()->SetActive(false);
    make("NoMesh", "");
    auto* child = make("Child", "Sphere");
    // The child is attached first and its parent moved afterwards, so the 5 in its matrix can come
    // only from the parent's transform.
    child->transform()->SetParent(engine::GameObject::Create("Parent")->transform(), false);
    child->transform()->parent()->SetPosition({0, 5, 0});
    Step();
    // Queued after the step on purpose, since a step ends the life of queued draws. This one needs
    // neither a game object nor a material.
    engine::Graphics::DrawMesh(engine::MeshPrimitives::ByName("Torus"), glm::mat4(1.f), nullptr, 3);

    auto frame = engine::RenderFrame::Collect(*camera, 1.f);
    // Of the five renderers, Shown and Child qualify; the queued torus is the third item and comes
    // after them.
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(frame.items[0].mesh->name, "Cube");
    EXPECT_EQ(frame.items[1].mesh->name, "Sphere");
    // glm matrices are indexed by column first, so [3][1] is the y of the translation.
    EXPECT_FLOAT_EQ(frame.items[1].matrix[3][1], 5.f) << "children are placed in world space";
    EXPECT_EQ(frame.items[2].layer, 3);

    Step();
    frame = engine::RenderFrame::Collect(*camera, 1.f);
    EXPECT_EQ(frame.items.size(), 2u) << "a queued draw lasts one frame";
}

TEST(GradientSky, BlendsFromHorizonToSkyAndGroundByTheExponents) {
    engine::Material sky("Skybox/Gradient");
    sky.SetColor(engine::RenderSettings::kSkyColor, Color(0, 0, 1));
    sky.SetColor(engine::RenderSettings::kHorizonColor, Color(1, 1, 1));
    sky.SetColor(engine::RenderSettings::kGroundColor, Color(0, 1, 0));
    sky.SetFloat(engine::RenderSettings::kExponent1, 1.f);
    sky.SetFloat(engine::RenderSettings::kExponent2, 2.f);
    EXPECT_EQ(engine::EvaluateGradientSky(sky, 0.f), Color(1, 1, 1));
    EXPECT_EQ(engine::EvaluateGradientSky(sky, 1.f), Color(0, 0, 1));
    EXPECT_EQ(engine::EvaluateGradientSky(sky, -1.f), Color(0, 1, 0));
    // Upwards the exponent is 1, so half way up mixes evenly and red falls from 1 to 0.5.
    // Downwards it is 2, so the ground's share is 0.5 * 0.5 = 0.25 and red is still 0.75.
    const Color halfUp = engine::EvaluateGradientSky(sky, 0.5f);
    EXPECT_NEAR(halfUp.r, 0.5f, 1e-5f);
    const Color halfDown = engine::EvaluateGradientSky(sky, -0.5f);
    EXPECT_NEAR(halfDown.r, 0.75f, 1e-5f) << "exponent 2 keeps the horizon colour longer";
}

}  // namespace

namespace {

// The frame follows the live lists: what leaves (disabled, parent made
// inactive, destroyed) is gone from the next frame, what comes back returns.
TEST_F(RenderModelScene, RenderersLeaveAndRejoinTheFrameAsTheyGoAndCome) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* go = engine::GameObject::Create("R" + std::to_string(i));
        go->AddComponent<engine::MeshFilter>()->primitive = "Cube";
        go->transform()->SetParent(parent->transform(), false);
        renderers.push_back(go->AddComponent<engine::MeshRenderer>());
    }
    auto* lamp = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    lamp->intensity = 2.f;
    Step();
    EXPECT_EQ(engine::RenderFrame::Collect(*camera, 1.f).items.size(), 40u);

    for (int i = 0; i < 30; ++i) renderers[static_cast<size_t>(i)]->SetEnabled(false);
    engine::DestroyImmediate(renderers[39]->gameObject());
    // 40 less the 30 disabled and the one destroyed leaves numbers 30 to 38. There is no step in
    // between, so these changes must show in the very next Collect.
    EXPECT_EQ(engine::RenderFrame::Collect(*camera, 1.f).items.size(), 9u);
    parent->SetActive(false);
    lamp->SetEnabled(false);
    auto frame = engine::RenderFrame::Collect(*camera, 1.f);
    EXPECT_TRUE(frame.items.empty());
    EXPECT_EQ(frame.lightColor, Color::Black()) << "a disabled light does not light";
    parent->SetActive(true);
    renderers[0]->SetEnabled(true);
    lamp->SetEnabled(true);
    frame = engine::RenderFrame::Collect(*camera, 1.f);
    // Activating the parent brings back the nine that were still enabled themselves, and renderer
    // 0 makes ten. Those disabled one by one stay out, as their own flag is separate from the
    // parent's state.
    EXPECT_EQ(frame.items.size(), 10u);
    // The light's colour is multiplied by its intensity of 2, so values above 1 are kept and not
    // clamped.
    EXPECT_FLOAT_EQ(frame.lightColor.r, 2.f);
}

TEST_F(RenderModelScene, SpriteRenderersGiveQuadsSizedByPixelsPerUnitAroundThePivot) {
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = "Sprites/Coin";
    sprite->rect = engine::Rect(16, 0, 200, 100);
    sprite->pivot = {0.5f, 0.f};
    sprite->pixelsPerUnit = 100.f;
    auto* shown = engine::GameObject::Create("Coin")->AddComponent<engine::SpriteRenderer>();
    shown->sprite = sprite;
    shown->color = Color::Red();
    shown->transform()->SetPosition({10, 0, 0});
    engine::GameObject::Create("Empty")->AddComponent<engine::SpriteRenderer>();  // no sprite: nothing
    Step();

    const auto frame = engine::RenderFrame::Collect(*camera, 1.f);
    ASSERT_EQ(frame.sprites.size(), 1u);
    const engine::SpriteItem& s = frame.sprites[0];
    EXPECT_EQ(s.texture, "Sprites/Coin");
    EXPECT_EQ(s.pixels, sprite->rect);
    EXPECT_EQ(s.color, Color::Red());
    // The size is 200 / 100 = 2 by 100 / 100 = 1 units. A pivot of 0.5 in x puts the left edge at
    // -1, and 0 in y puts the bottom edge on the object's origin. The rect's offset of 16 in the
    // texture plays no part.
    EXPECT_EQ(s.quad, engine::Rect(-1.f, 0.f, 2.f, 1.f));
    // Corners 0 and 2 are opposite: the lower left at 10 - 1 = 9 and the upper right at 10 + 1 =
    // 11, already in world space.
    EXPECT_EQ(s.Corner(0), glm::vec3(9, 0, 0));
    EXPECT_EQ(s.Corner(2), glm::vec3(11, 1, 0));
    EXPECT_TRUE(frame.items.empty()) << "sprites are not meshes";
}

}  // namespace
