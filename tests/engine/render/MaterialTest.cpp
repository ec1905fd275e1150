// Material properties, material assets and the per-renderer copies.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

// Checks that materials store typed properties, load from JSON and are copied per renderer. The
// first two tests work on bare Material objects and need no scene. The MeshRendererMaterials tests
// start with two renderers pointing at one blue material, then read or change it through one
// renderer and look at what the other and the original still hold. Which getter is called matters:
// sharedMaterial reads a slot as it is, while material and materials put an own copy into the slot
// first.
TEST(Material, PropertiesKeepTheirKindAndIdsNameThem) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), Color::White());  // no main colour: vertex colours show as they are
    m.SetColor("_Color", Color(1, 0, 0, 1));
    m.SetFloat("_Exponent1", 2.5f);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty(Material::PropertyToID("_Exponent1")));
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Exponent1"), 2.5f);
    EXPECT_EQ(m.GetColor("_Exponent1"), Color(0, 0, 0, 0)) << "a float is not a colour";
    const int id = Material::PropertyToID("_TintColor");
    EXPECT_EQ(id, Material::PropertyToID("_TintColor"));
    EXPECT_NE(id, Material::PropertyToID("_Color"));
    m.SetColor(id, Color::Green());
    EXPECT_EQ(m.GetColor("_TintColor"), Color::Green());
}

// The three expected errors are the "_Bad" colour, the "_Exponent2" string and the broken
// document, whose root is an array. A bad entry costs just itself, while a bad root gives no
// material at all.
TEST(Material, JsonDocumentsGiveColoursFloatsAndOneLinePerBadEntry) {
    std::vector<std::string> errors;
    engine::Log::SetConsoleOutput(false);
    const int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) { errors.push_back(e.message); });
    auto sky = engine::MaterialFromJson(R"({"shader": "Skybox/Gradient",
        "colors": {"_SkyColor": "#336699", "_HorizonColor": [1, 0.5, 0], "_Bad": "blue"},
        "floats": {"_Exponent1": 1.5, "_Exponent2": "x"}})",
                                        "Materials/Sky_Test");
    auto broken = engine::MaterialFromJson("[1, 2]", "Materials/Broken");
    // The lambda writes into a local vector, so it must be unsubscribed before this function
    // returns. Doing it ahead of the ASSERT, which returns on failure, also keeps the console from
    // staying silent for later tests.
    engine::Log::Unsubscribe(sub);
    engine::Log::SetConsoleOutput(true);

    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->name(), "Sky_Test");
    EXPECT_EQ(sky->shader(), "Skybox/Gradient");
    EXPECT_EQ(sky->GetColor("_SkyColor").ToHex(), "336699FF");
    // A three-number array leaves alpha at 1.
    EXPECT_EQ(sky->GetColor("_HorizonColor"), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exponent1"), 1.5f);
    EXPECT_FALSE(sky->HasProperty("_Bad"));
    EXPECT_FALSE(sky->HasProperty("_Exponent2"));
    EXPECT_FALSE(broken);
    EXPECT_EQ(errors.size(), 3u);
}

class MeshRendererMaterials : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        shared_ = std::make_shared<Material>();
        shared_->SetName("Body");
        shared_->SetMainColor(Color::Blue());
        a_ = engine::GameObject::Create("A")->AddComponent<MeshRenderer>();
        b_ = engine::GameObject::Create("B")->AddComponent<MeshRenderer>();
        a_->SetSharedMaterial(shared_);
        b_->SetSharedMaterial(shared_);
    }
    std::shared_ptr<Material> shared_;
    MeshRenderer* a_ = nullptr;
    MeshRenderer* b_ = nullptr;
};

TEST_F(MeshRendererMaterials, OwnCopyIsMadeOnceAndLeavesTheAssetAlone) {
    auto own = a_->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared_);
    EXPECT_EQ(a_->material(), own) << "the second call must return the same copy";
    EXPECT_EQ(own->name(), "Body (Instance)");
    own->SetMainColor(Color::Red());
    EXPECT_EQ(shared_->color(), Color::Blue());
    EXPECT_EQ(b_->sharedMaterial(), shared_);
    // The copy replaces the slot's content, so even sharedMaterial returns it from now on.
    EXPECT_EQ(a_->sharedMaterial(), own);
    EXPECT_TRUE(a_->OwnsMaterial(0));
    EXPECT_FALSE(b_->OwnsMaterial(0));
}

// Assigning a shared material drops ownership of the slot, so the next material call must build a
// new copy rather than revive the old one.
TEST_F(MeshRendererMaterials, PuttingASharedMaterialBackEndsTheCopy) {
    auto own = a_->material();
    a_->SetSharedMaterial(shared_);
    EXPECT_FALSE(a_->OwnsMaterial(0));
    auto again = a_->material();
    EXPECT_NE(again, own);
    EXPECT_NE(again, shared_);
}

TEST_F(MeshRendererMaterials, ReplaceAllFillsEverySlotAndLeavesAnEmptyRendererEmpty) {
    auto grey = std::make_shared<Material>();
    a_->sharedMaterials.push_back(shared_);
    a_->sharedMaterials.push_back(nullptr);
    a_->ReplaceAllMaterials(grey);
    // SetUp filled slot 0 and the two pushes add a filled and a null slot; replacing keeps all
    // three and fills the null one too.
    ASSERT_EQ(a_->sharedMaterials.size(), 3u);
    for (const auto& slot : a_->sharedMaterials) EXPECT_EQ(slot, grey);

    auto* empty = engine::GameObject::Create("C")->AddComponent<MeshRenderer>();
    empty->ReplaceAllMaterials(grey);
    EXPECT_TRUE(empty->sharedMaterials.empty());
    EXPECT_FALSE(empty->material());
}

TEST_F(MeshRendererMaterials, MaterialsCopiesEverySlotIncludingEmptyOnes) {
    a_->sharedMaterials.push_back(nullptr);
    const auto& own = a_->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared_);
    // The null slot receives a material of its own, so callers can write to each entry without a
    // null check.
    ASSERT_TRUE(own[1]);
    EXPECT_TRUE(a_->OwnsMaterial(1));
}

}  // namespace
