// A scene's environment document sets every part of the look in force, and the
// sky in force is a copy, so writing it never changes what the next load reads.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/TemplateLoader.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneEnvironment.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;

// Fills a SceneEnvironment in two ways, from JSON text through TemplateLoader and by setting its
// fields in code. Each test then calls Apply itself, without stepping a frame, and reads the
// outcome from RenderSettings::Get(), the shared object that holds the look in force. The second
// test also writes to that object, to see whether the write travels back to the component.
class SceneEnvironmentTest : public testing_support::EngineTest {};

TEST_F(SceneEnvironmentTest, DocumentFieldsReachTheSettingsInForce) {
    const char* doc = R"({"objects": [{"name": "Environment", "components": [{
        "type": "engine::SceneEnvironment",
        "fields": {"ambientLight": "#102030", "fog": true, "fogColor": "#405060",
                   "fogStartDistance": 12.5, "fogEndDistance": 99}}]}]})";
    auto roots = engine::TemplateLoader::BuildFromText(doc, "Scenes/EnvironmentCase");
    ASSERT_EQ(roots.size(), 1u);
    auto* env = roots[0]->GetComponent<engine::SceneEnvironment>();
    ASSERT_NE(env, nullptr);
    env->Apply();

    const engine::RenderSettings& s = engine::RenderSettings::Get();
    // Each pair of hex digits is one channel over 255, so 0x10 gives 16/255, and six digits with
    // no alpha pair mean an alpha of 1.
    EXPECT_EQ(s.ambientLight, Color(0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1.f));
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, Color(0x40 / 255.f, 0x50 / 255.f, 0x60 / 255.f, 1.f));
    EXPECT_FLOAT_EQ(s.fogStartDistance, 12.5f);
    EXPECT_FLOAT_EQ(s.fogEndDistance, 99.f);
    // The document names no skybox, so none may be in force after Apply.
    EXPECT_EQ(s.skybox, nullptr);
    for (engine::GameObject* r : roots) engine::DestroyImmediate(r);
}

TEST_F(SceneEnvironmentTest, TheSkyInForceIsACopyOfTheScenes) {
    auto* env = engine::GameObject::Create("Environment")->AddComponent<engine::SceneEnvironment>();
    env->skybox = std::make_shared<engine::Material>();
    env->skybox->SetColor(engine::RenderSettings::kSkyColor, Color::Red());
    env->Apply();

    engine::RenderSettings& s = engine::RenderSettings::Get();
    ASSERT_NE(s.skybox, nullptr);
    // Comparing shared_ptrs compares addresses, so equal colours in two separate materials still
    // pass here.
    EXPECT_NE(s.skybox, env->skybox);
    s.skybox->SetColor(engine::RenderSettings::kSkyColor, Color::Blue());
    EXPECT_EQ(env->skybox->GetColor(engine::RenderSettings::kSkyColor), Color::Red());
}

}  // namespace
