// Weapons: every shipped pair attaches from its row, the left model to the
// left anchor and the right to the right, placed as the template says; a
// missing skin, row or template fails or falls back with one line; removal.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "presentation/CharacterModelSupport.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"

namespace {

using Kestrun::Common::CharacterSkin;
using Kestrun::Common::CharacterWeapon;
using WeaponRow = Quillnest::Statics::CharacterWeapon;

// Gives each test a skin to attach to and two empty pointers for the attach calls to fill. A fatal
// failure in SetUp makes gtest skip the test body, so the tests can use skin_ without checking it.
class WeaponTest : public character_test::CharacterModelTest {
  protected:
    void SetUp() override {
        CharacterModelTest::SetUp();
        skin_ = MakeSkin("Prefabs/Skins/Skin_01");
        ASSERT_NE(skin_, nullptr);
    }
    // Replaces the weapon table with one made for the test.
    static void UseWeaponTable(const std::string& rows) {
        // The reset comes first so that no shipped row is left to serve as a fallback. The skin
        // was already built in SetUp and does not need its row any more. The argument is one or
        // more JSON objects separated by commas, without the brackets; the column types are put in
        // front here.
        Quillnest::Statics::DataBase::Reset();
        Quillnest::Statics::DataBase::Parse<WeaponRow>(
            R"([{"id": "int", "name": "string", "resource_path_left": "string", "resource_path_right": "string"},)" +
            rows + "]");
    }
    CharacterSkin* skin_ = nullptr;
    CharacterWeapon* left_ = nullptr;
    CharacterWeapon* right_ = nullptr;
};

// The parameter is the weapon row's id.
class ShippedWeapon : public WeaponTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedWeapon, AttachesEachHandsModelToItsAnchor) {
    const WeaponRow* row = Quillnest::Statics::DataBase::Get<WeaponRow>(GetParam());
    ASSERT_NE(row, nullptr);
    EXPECT_NE(engine::Resources::Load<engine::Sprite>(row->thumbnail), nullptr) << row->thumbnail;
    // The two pointers are filled by the call and are only worth reading after it succeeds, hence
    // the assertion.
    ASSERT_TRUE(CharacterWeapon::AttachWeaponToSkin(GetParam(), skin_, left_, right_));
    ASSERT_NE(left_, nullptr);
    ASSERT_NE(right_, nullptr);
    EXPECT_EQ(left_->transform()->parent(), skin_->WeaponTransform_Left());
    EXPECT_EQ(right_->transform()->parent(), skin_->WeaponTransform_Right());
    // Each hand holds the model its row names for that hand.
    const std::string leftName = row->resource_path_left.substr(row->resource_path_left.rfind('/') + 1);
    const std::string rightName = row->resource_path_right.substr(row->resource_path_right.rfind('/') + 1);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test. It
    // leaves room for a suffix on the instance's name.
    EXPECT_EQ(left_->gameObject()->name().rfind(leftName, 0), 0u) << left_->gameObject()->name();
    EXPECT_EQ(right_->gameObject()->name().rfind(rightName, 0), 0u) << right_->gameObject()->name();
    EXPECT_GT(left_->transform()->childCount(), 1u);
    for (CharacterWeapon* weapon : {left_, right_}) {
        // The placement is relative to the anchor, so the local values have to match the ones the
        // weapon carries, wherever the hand is.
        EXPECT_EQ(weapon->transform()->localPosition(), weapon->_initLocalPos);
        EXPECT_EQ(weapon->transform()->localScale(), weapon->_initLocalScale);
    }
    EXPECT_TRUE(logs_.empty());
}

// The end of the range is left out: ids 1 to 12.
INSTANTIATE_TEST_SUITE_P(EveryRow, ShippedWeapon, ::testing::Range(1, 13),
                         [](const auto& info) { return "Weapon_" + std::to_string(info.param); });

TEST_F(WeaponTest, TheTemplatesOwnPlacementIsApplied) {
    auto* prefab = engine::Resources::LoadTemplate<CharacterWeapon>("Prefabs/Weapons/Weapon_01_R");
    ASSERT_NE(prefab, nullptr);
    // The values are changed on the loaded template before anything is attached, and each differs
    // from a neutral placement. A weapon that kept its default position, rotation or scale would
    // fail.
    prefab->_initLocalPos = {0.1f, 0.2f, 0.3f};
    prefab->_initLocalRot = {0.f, 90.f, 0.f};
    prefab->_initLocalScale = {2.f, 2.f, 2.f};
    CharacterWeapon* weapon = nullptr;
    // Calls the step for a single hand directly with an anchor and a path, so no table row is
    // involved.
    ASSERT_TRUE(CharacterWeapon::_AttachWeaponToSkin(skin_->WeaponTransform_Right(),
                                                     "Prefabs/Weapons/Weapon_01_R", false, weapon));
    EXPECT_EQ(weapon->transform()->localPosition(), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(weapon->transform()->localScale(), glm::vec3(2.f));
    const glm::quat expected = engine::QuatFromEuler({0.f, 90.f, 0.f});
    // q and -q describe the same rotation, so the absolute dot product is compared with 1 instead
    // of comparing the components.
    EXPECT_NEAR(std::abs(glm::dot(weapon->transform()->localRotation(), expected)), 1.f, 1e-5f);
}

TEST_F(WeaponTest, WithoutASkinNothingIsMade) {
    EXPECT_FALSE(CharacterWeapon::AttachWeaponToSkin(1, nullptr, left_, right_));
    EXPECT_EQ(left_, nullptr);
    EXPECT_EQ(right_, nullptr);
    EXPECT_EQ(CountLogged("[CharacterWeapon.AttachWeaponToSkin] 생성한 무기를 장착할 스킨 정보가 없습니다."),
              1u);
}

// Id 99 is in no row, and the missing row is noticed before either hand is touched: both anchors
// stay without children.
TEST_F(WeaponTest, AnUnknownRowMakesNothing) {
    EXPECT_FALSE(CharacterWeapon::AttachWeaponToSkin(99, skin_, left_, right_));
    EXPECT_EQ(CountLogged("생성할 무기의 스태틱 정보를 찾을 수 없습니다. id: 99"), 1u);
    EXPECT_EQ(skin_->WeaponTransform_Left()->childCount(), 0u);
    EXPECT_EQ(skin_->WeaponTransform_Right()->childCount(), 0u);
}

// The fallback works for each hand alone. Row 2 has no left model and takes Weapon_03_L from row
// 1, while its right hand keeps its own Weapon_05_R. The attach still counts as a success and logs
// a single line.
TEST_F(WeaponTest, AMissingTemplateTakesTheFirstRowsModelForThatHand) {
    UseWeaponTable(
        R"({"id": 1, "resource_path_left": "Prefabs/Weapons/Weapon_03_L", "resource_path_right": "Prefabs/Weapons/Weapon_03_R"},
                      {"id": 2, "resource_path_left": "Prefabs/Weapons/Gone_L", "resource_path_right": "Prefabs/Weapons/Weapon_05_R"})");
    ASSERT_TRUE(CharacterWeapon::AttachWeaponToSkin(2, skin_, left_, right_));
    EXPECT_EQ(left_->gameObject()->name().rfind("Weapon_03_L", 0), 0u);
    EXPECT_EQ(right_->gameObject()->name().rfind("Weapon_05_R", 0), 0u);
    EXPECT_EQ(CountLogged("Prefabs/Weapons/Gone_L"), 1u);
    EXPECT_EQ(logs_.size(), 1u);
}

// Row 1 is itself the fallback row, so there is no second choice for the left hand. The right
// model does exist, so right_ stays null only because the left hand is handled first and its
// failure ends the call.
TEST_F(WeaponTest, ALeftModelThatCannotBeMadeMakesNoRightOne) {
    UseWeaponTable(
        R"({"id": 1, "resource_path_left": "Prefabs/Weapons/Gone_L", "resource_path_right": "Prefabs/Weapons/Weapon_03_R"})");
    EXPECT_FALSE(CharacterWeapon::AttachWeaponToSkin(1, skin_, left_, right_));
    EXPECT_EQ(left_, nullptr);
    EXPECT_EQ(right_, nullptr);
    EXPECT_EQ(skin_->WeaponTransform_Right()->childCount(), 0u);
    EXPECT_EQ(
        CountLogged(
            "[CharacterWeapon._AttachWeaponToSkin] 무기를 생성하지 못했습니다. path: Prefabs/Weapons/Gone_L"),
        1u);
}

// The mirror of the case before: the left weapon is already attached when the right one fails. A
// false result therefore does not mean that both pointers are null, and a caller who gives up
// still has a left weapon to remove.
TEST_F(WeaponTest, ARightModelThatCannotBeMadeFailsButKeepsTheLeft) {
    UseWeaponTable(
        R"({"id": 1, "resource_path_left": "Prefabs/Weapons/Weapon_03_L", "resource_path_right": "Prefabs/Weapons/Gone_R"})");
    EXPECT_FALSE(CharacterWeapon::AttachWeaponToSkin(1, skin_, left_, right_));
    EXPECT_NE(left_, nullptr);
    EXPECT_EQ(right_, nullptr);
}

TEST_F(WeaponTest, ASkinWithoutAnAnchorGetsNoWeapon) {
    // Both fields have to change. With only the reference cleared, the anchor could be found again
    // by its name.
    skin_->_weaponLAnchor = nullptr;
    skin_->_weaponLAnchorName = "NoSuchAnchor";
    EXPECT_FALSE(CharacterWeapon::AttachWeaponToSkin(1, skin_, left_, right_));
    EXPECT_EQ(CountLogged("무기를 붙일 부모 트랜스폼을 찾을 수 없습니다."), 1u);
}

TEST_F(WeaponTest, RemovalDestroysTheWeaponAndIgnoresNone) {
    ASSERT_TRUE(CharacterWeapon::AttachWeaponToSkin(4, skin_, left_, right_));
    // The call cannot clear left_, so the raw pointer must not be used after the removal. The Ref
    // turns false once its object is destroyed, which makes it the way to check.
    engine::Ref<CharacterWeapon> kept = left_;
    CharacterWeapon::RemoveWeaponFromSkin(left_);
    CharacterWeapon::RemoveWeaponFromSkin(nullptr);
    // The checks wait for a Step so that the destruction has been carried out. The right anchor
    // still holding one child shows that only the given weapon went.
    Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(skin_->WeaponTransform_Left()->childCount(), 0u);
    EXPECT_EQ(skin_->WeaponTransform_Right()->childCount(), 1u);
}

// Called without an argument, VisibleShopModel reports the state; called with one, it sets the
// weapon object's own active flag.
TEST_F(WeaponTest, ShopVisibilitySwitchesTheWeaponsObject) {
    ASSERT_TRUE(CharacterWeapon::AttachWeaponToSkin(2, skin_, left_, right_));
    left_->VisibleShopModel(false);
    EXPECT_FALSE(left_->VisibleShopModel());
    EXPECT_FALSE(left_->gameObject()->activeSelf());
    left_->VisibleShopModel(true);
    EXPECT_TRUE(left_->VisibleShopModel());
}

}  // namespace
