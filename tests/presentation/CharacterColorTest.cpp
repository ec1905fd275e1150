// Colours: every colour row's material paints the skin's body surface and
// nothing else; the dead material reaches every surface; the colour settings
// asset gives each row's swatch colour, the first entry for a repeated id and
// white for an unknown one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "presentation/CharacterColorSettings.h"
#include "presentation/CharacterModelSupport.h"
#include "presentation/CharacterSkin.h"

namespace {

using engine::Color;
using Kestrun::Common::CharacterColorSettings;
using Kestrun::Common::CharacterSkin;
using ColorRow = Quillnest::Statics::CharacterColor;

// Applies the material of each colour row to a real skin and compares it with the swatch colour
// held in CharacterColorSettings. Row, material and settings come from separate assets, so a
// colour edited in one of them alone fails here. Further tests put materials on a skin directly,
// and the last ones exercise the settings' parsing and the shared instance, which is reset after
// each of them so that no loaded asset carries over.
class ShippedColor : public character_test::CharacterModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedColor, PaintsTheBodySurfaceInTheSwatchColour) {
    const ColorRow* row = Quillnest::Statics::DataBase::Get<ColorRow>(GetParam());
    ASSERT_NE(row, nullptr);
    std::shared_ptr<engine::Material> material = row->ColorMaterial<engine::Material>();
    ASSERT_NE(material, nullptr) << row->resource_path;
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_02");
    ASSERT_NE(skin, nullptr);
    // The last renderer stands for the surfaces other than the body, so it must not be the body
    // renderer itself.
    const auto headBefore = skin->_allRenderers.back()->sharedMaterial();

    skin->SetBodyColor(material);
    // The renderer holds the very material it was given, not a copy.
    EXPECT_EQ(skin->_bodyRenderer->sharedMaterial(), material);
    EXPECT_EQ(skin->_allRenderers.back()->sharedMaterial(), headBefore);
    auto settings = CharacterColorSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(material->GetColor("_Color"), settings->GetColor(GetParam()));
    // White is the answer for an unknown id, so any other colour shows that the settings have an
    // entry for this row.
    EXPECT_NE(settings->GetColor(GetParam()), Color::White());
    EXPECT_TRUE(logs_.empty());
}

// Range leaves out its end, so this runs ids 1 to 8.
INSTANTIATE_TEST_SUITE_P(EveryRow, ShippedColor, ::testing::Range(1, 9),
                         [](const auto& info) { return "Color_" + std::to_string(info.param); });

using SkinMaterials = character_test::CharacterModelTest;

TEST_F(SkinMaterials, WithoutABodyRendererTheColourIsRefusedWithOneLine) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_01");
    const auto before = skin->_allRenderers.front()->sharedMaterial();
    // Cleared after MakeSkin has stepped a frame, so the skin has already started when it loses
    // its body renderer.
    skin->_bodyRenderer = nullptr;
    skin->SetBodyColor(std::make_shared<engine::Material>());
    EXPECT_EQ(CountLogged("[CharacterSkin.SetBodyColor] Body 렌더러를 찾을 수 없습니다."), 1u);
    EXPECT_EQ(skin->_allRenderers.front()->sharedMaterial(), before);
}

TEST_F(SkinMaterials, TheDeadMaterialReachesEverySurface) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_12");
    auto dead = engine::Resources::Load<engine::Material>("Materials/Dead");
    ASSERT_NE(dead, nullptr);
    skin->SetMaterialToAllRenderers(dead);
    for (const auto& renderer : skin->_allRenderers) EXPECT_EQ(renderer->sharedMaterial(), dead);
}

class ColorSettings : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        CharacterColorSettings::ResetInstance();
        EngineTest::TearDown();
    }
};

TEST_F(ColorSettings, TheFirstEntryForAnIdWinsAndAnUnknownIdIsWhite) {
    auto settings = CharacterColorSettings::FromText(
        R"({"_dataList": [{"CharacterColorId": 3, "MainColor": "#FF0000"},
                          {"CharacterColorId": 3, "MainColor": "#00FF00"},
                          {"CharacterColorId": 4, "MainColor": "#0000FF"}]})",
        "test");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetColor(3), Color(1, 0, 0, 1));
    EXPECT_EQ(settings->GetColor(4), Color(0, 0, 1, 1));
    EXPECT_EQ(settings->GetColor(5), Color::White());
    // Settings without entries answer white as well.
    EXPECT_EQ(CharacterColorSettings().GetColor(3), Color::White());
}

TEST_F(ColorSettings, AMissingAssetGivesNothingWithOneLineAndIsTriedAgain) {
    // The failure is not remembered: once the roots are set, the next call loads the asset. After
    // that success the same instance is handed out again.
    EXPECT_EQ(CharacterColorSettings::Instance(), nullptr);
    EXPECT_EQ(CountLogged("[CharacterColorSettings] ."), 1u);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    auto loaded = CharacterColorSettings::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->_dataList.size(), 8u);
    EXPECT_EQ(CharacterColorSettings::Instance(), loaded);
}

}  // namespace
