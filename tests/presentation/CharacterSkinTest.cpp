// Skins: every shipped skin builds from its row with its anchors, body
// surface and at least three outfit grades; grades switch the pieces they
// list and nothing else; the shop shows the fullest grade; a missing template
// falls back to the first row's.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "presentation/CharacterModelSupport.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterSkinPiece.h"
#include "presentation/CharacterWeapon.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::Common::CharacterSkin;
using Kestrun::Common::CharacterSkinPiece;
using Kestrun::Common::CharacterWeapon;
using SkinRow = Quillnest::Statics::CharacterSkin;

// Collects the pieces switched on right now. activeSelf reads a piece's own flag and not its
// parents', so the result holds even when the skin's root is hidden. Empty references in
// _allPieces are skipped.
std::set<const CharacterSkinPiece*> Shown(const CharacterSkin& skin) {
    std::set<const CharacterSkinPiece*> shown;
    for (const auto& piece : skin._allPieces)
        if (piece && piece->gameObject()->activeSelf()) shown.insert(piece.Get());
    return shown;
}

// Collects the pieces a grade names, for comparison with Shown. The grade must lie between 0 and
// the last index of the list, since at() throws outside it. As both helpers return sets, the order
// of the pieces and repeated entries do not affect the comparison.
std::set<const CharacterSkinPiece*> Listed(const CharacterSkin& skin, int grade) {
    std::set<const CharacterSkinPiece*> listed;
    for (const auto& piece : skin._skinGradeInfoList.at(static_cast<size_t>(grade)).SkinObjects)
        listed.insert(piece.Get());
    return listed;
}

class ShippedSkin : public character_test::CharacterModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedSkin, BuildsFromItsRowWithAnchorsBodyAndGrades) {
    // The test parameter is the row's id. A missing row ends the test here, because the lines
    // below read through the pointer.
    const SkinRow* row = Quillnest::Statics::DataBase::Get<SkinRow>(GetParam());
    ASSERT_NE(row, nullptr);
    CharacterSkin* skin = MakeSkin(row->resource_path);
    ASSERT_NE(skin, nullptr) << row->resource_path;
    EXPECT_NE(engine::Resources::Load<engine::Sprite>(row->thumbnail), nullptr) << row->thumbnail;

    ASSERT_NE(skin->WeaponTransform_Left(), nullptr);
    ASSERT_NE(skin->WeaponTransform_Right(), nullptr);
    EXPECT_EQ(skin->WeaponTransform_Left()->gameObject()->name(), CharacterWeapon::ANCHOR_L);
    EXPECT_EQ(skin->WeaponTransform_Right()->gameObject()->name(), CharacterWeapon::ANCHOR_R);
    // The anchor has to hang below the hand's transform, at whatever depth, so that a weapon
    // attached to it follows the hand.
    EXPECT_TRUE(skin->WeaponTransform_Left()->IsChildOf(skin->_handLeftTf.Get()));
    EXPECT_TRUE(skin->WeaponTransform_Right()->IsChildOf(skin->_handRightTf.Get()));
    // The left anchor is on the character's left (+x is its right).
    EXPECT_LT(skin->WeaponTransform_Left()->position().x, skin->WeaponTransform_Right()->position().x);
    ASSERT_TRUE(skin->_bodyRenderer);
    ASSERT_TRUE(skin->RootBoneTransform());
    ASSERT_EQ(skin->_ragdollRigidbodys.size(), 1u);
    EXPECT_TRUE(skin->_ragdollRigidbodys[0]->isKinematic);
    EXPECT_GT(skin->_allRenderers.size(), 10u);
    for (const auto& renderer : skin->_allRenderers) EXPECT_TRUE(renderer);

    // Grades count from 0, so a highest grade of 2 means at least three of them. The skin already
    // stands at grade 0 although this test has not set one yet.
    EXPECT_GE(skin->MaxGrade(), 2);
    EXPECT_EQ(skin->Grade(), 0);
    // Starts empty and then holds the pieces of the grade below. Each grade is compared only with
    // its neighbour, so two grades further apart could still show the same pieces.
    std::set<const CharacterSkinPiece*> previous;
    for (int grade = 0; grade <= skin->MaxGrade(); ++grade) {
        skin->SetGrade(grade);
        const auto shown = Shown(*skin);
        // Equality of the sets checks both directions: a listed piece that stayed hidden fails,
        // and so does a piece left on from the grade before.
        EXPECT_EQ(shown, Listed(*skin, grade)) << "grade " << grade;
        EXPECT_FALSE(shown.empty());
        EXPECT_NE(shown, previous) << "grade " << grade << " looks like the one below";
        previous = shown;
    }
    EXPECT_TRUE(logs_.empty());
}

// Range leaves out its end, so the ids run from 1 to 12. A new row needs a higher end here to be
// covered.
INSTANTIATE_TEST_SUITE_P(EveryRow, ShippedSkin, ::testing::Range(1, 13),
                         [](const auto& info) { return "Skin_" + std::to_string(info.param); });

// A skin made by hand: four grades over three pieces, the middle piece
// listed under two grades, the last grade listing nothing.
class SkinGrades : public testing_support::EngineTest {
  protected:
    // Builds the rig without a Step, so a test can still change the grade list or set a grade
    // before Start has run.
    void SetUp() override {
        EngineTest::SetUp();
        root_ = engine::GameObject::Create("Skin");
        skin_ = root_->AddComponent<CharacterSkin>();
        for (const char* name : {"Cap", "Plate", "Crown"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(root_->transform(), false);
            pieces_.push_back(go->AddComponent<CharacterSkinPiece>());
            skin_->_allPieces.push_back(pieces_.back());
        }
        // Grade 0 shows Cap, grade 1 Cap and Plate, grade 2 Plate and Crown, grade 3 nothing. So
        // On(0) holds for grades 0 and 1, On(1) for 1 and 2, and On(2) for grade 2 alone, which
        // lets three flags tell the grades apart.
        skin_->_skinGradeInfoList = {
            {{pieces_[0]}}, {{pieces_[0], pieces_[1]}}, {{pieces_[1], pieces_[2]}}, {}};
    }
    bool On(int i) const { return pieces_[static_cast<size_t>(i)]->gameObject()->activeSelf(); }

    engine::GameObject* root_ = nullptr;
    CharacterSkin* skin_ = nullptr;
    std::vector<CharacterSkinPiece*> pieces_;
};

// A grade of -1 means none has been applied yet. MaxGrade is the last index of the list, so four
// entries give 3.
TEST_F(SkinGrades, StartAppliesGradeZeroUnlessOneWasSet) {
    EXPECT_EQ(skin_->Grade(), -1);
    EXPECT_EQ(skin_->MaxGrade(), 3);
    Step();
    EXPECT_EQ(skin_->Grade(), 0);
    EXPECT_TRUE(On(0));
    EXPECT_FALSE(On(1));
    EXPECT_FALSE(On(2));

    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* early = other->AddComponent<CharacterSkin>();
    early->_skinGradeInfoList = skin_->_skinGradeInfoList;
    // Set before the Step that runs this skin's Start, which must then leave the 2 alone instead
    // of going back to 0.
    early->SetGrade(2);
    Step();
    EXPECT_EQ(early->Grade(), 2);
}

TEST_F(SkinGrades, EachGradeShowsOnlyItsPiecesAndRepeatsChangeNothing) {
    skin_->SetGrade(2);
    EXPECT_FALSE(On(0));
    EXPECT_TRUE(On(1));
    EXPECT_TRUE(On(2));
    EXPECT_TRUE(skin_->_isChangedGrade);
    // A repeat of the same grade leaves the pieces as they are.
    pieces_[0]->gameObject()->SetActive(true);
    // Grade 2 hides Cap, which was just switched on by hand. If the repeated call went through the
    // pieces again, Cap would be off afterwards.
    skin_->SetGrade(2);
    EXPECT_TRUE(On(0));
}

// The empty last grade is removed first. With it in place the highest grade would be 3, which
// shows nothing and writes a log line, and neither closing check could pass.
TEST_F(SkinGrades, AGradeAboveTheHighestShowsTheHighest) {
    skin_->_skinGradeInfoList.pop_back();  // highest grade is now 2
    skin_->SetGrade(9);
    EXPECT_EQ(skin_->Grade(), 2);
    EXPECT_TRUE(On(2));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SkinGrades, ANegativeGradeIsRefusedWithOneLine) {
    // A valid grade is set first, so the checks can tell a refused call that keeps the old state
    // from one that resets it.
    skin_->SetGrade(1);
    skin_->SetGrade(-1);
    EXPECT_EQ(skin_->Grade(), 1);
    EXPECT_TRUE(On(1));
    EXPECT_EQ(CountLogged("[CharacterSkin.SetGrade] 지원하지 않는 등급입니다. grade: -1"), 1u);
}

// MaxGrade gives 0 for an empty list, just as it does for a list with one grade. It therefore does
// not prove that grade 0 can be set: here SetGrade(0) is refused and the grade stays -1.
TEST_F(SkinGrades, WithoutGradesEveryGradeIsRefused) {
    skin_->_skinGradeInfoList.clear();
    EXPECT_EQ(skin_->MaxGrade(), 0);
    skin_->SetGrade(0);
    EXPECT_EQ(skin_->Grade(), -1);
    EXPECT_EQ(CountLogged("지원하지 않는 등급입니다. grade: 0"), 1u);
}

// An empty grade is accepted, unlike one out of range: the grade becomes 3 and the line is only a
// notice. Coming from grade 1, Cap and Plate are on beforehand and have to be switched off.
TEST_F(SkinGrades, AGradeWithoutPiecesHidesEverythingAndSaysSo) {
    skin_->SetGrade(1);
    skin_->SetGrade(3);
    EXPECT_EQ(skin_->Grade(), 3);
    EXPECT_FALSE(On(0) || On(1) || On(2));
    EXPECT_EQ(CountLogged("[CharacterSkin.SetGrade] 등급에 해당하는 스킨조각이 없습니다. grade: 3"), 1u);
}

// Without the empty last grade the fullest one is grade 2, which has pieces to see. The Step lets
// Start apply grade 0 first, so the final grade must come from the show call.
TEST_F(SkinGrades, ShowingInTheShopTakesTheFullestGrade) {
    skin_->_skinGradeInfoList.pop_back();
    Step();
    skin_->VisibleShopModel(false);
    EXPECT_FALSE(skin_->VisibleShopModel());
    EXPECT_FALSE(root_->activeSelf());
    skin_->VisibleShopModel(true);
    EXPECT_TRUE(skin_->VisibleShopModel());
    EXPECT_EQ(skin_->Grade(), skin_->MaxGrade());
    EXPECT_TRUE(On(2));
}

// The left anchor keeps the default name but sits two levels down, under the hand, so a search of
// the root's direct children would miss it. The right one is found through a name set on the skin.
TEST_F(SkinGrades, AnchorsLeftUnsetAreFoundByNameAnywhereInTheRig) {
    engine::GameObject* hand = engine::GameObject::Create("HandL");
    hand->transform()->SetParent(root_->transform(), false);
    engine::GameObject* left = engine::GameObject::Create(CharacterWeapon::ANCHOR_L);
    left->transform()->SetParent(hand->transform(), false);
    engine::GameObject* right = engine::GameObject::Create("GripR");
    right->transform()->SetParent(root_->transform(), false);
    skin_->_weaponRAnchorName = "GripR";
    Step();
    EXPECT_EQ(skin_->WeaponTransform_Left(), left->transform());
    EXPECT_EQ(skin_->WeaponTransform_Right(), right->transform());
}

using ShippedSkinShop = character_test::CharacterModelTest;

TEST_F(ShippedSkinShop, ShowingAShippedSkinPlaysItsShopPoseAtTheFullestGrade) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_07");
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->Animator(), nullptr);
    EXPECT_TRUE(skin->Animator()->IsInState(0, "Idle"));
    // Taken before the shop pose as the reference for the arm. The dot product of two unit
    // quaternions is the cosine of half the angle between them, so the limit of 0.9 asks for a
    // turn of more than about 52 degrees. The absolute value is needed because q and -q are the
    // same rotation.
    const glm::quat rest = skin->_handRightTf->parent()->localRotation();
    skin->VisibleShopModel(false);
    skin->VisibleShopModel(true);
    // Half a second at 60 steps a second, time for the animator to reach the shop state and move
    // the arm.
    Step(30);
    EXPECT_TRUE(skin->Animator()->IsInState(0, CharacterSkin::SHOP_STATE));
    EXPECT_EQ(skin->Grade(), skin->MaxGrade());
    // The shop pose raises the weapon arm.
    EXPECT_LT(std::abs(glm::dot(skin->_handRightTf->parent()->localRotation(), rest)), 0.9f);
    EXPECT_TRUE(logs_.empty());
}

// The Animator must be off as soon as the call returns, without a Step, or animation and physics
// would both pose the same body.
TEST_F(ShippedSkinShop, TheRagdollTakesTheBodyFromTheAnimation) {
    CharacterSkin* skin = MakeSkin("Prefabs/Skins/Skin_07");
    skin->EnableRagdoll(true);
    EXPECT_FALSE(skin->Animator()->enabled());
}

using SkinFallback = character_test::CharacterModelTest;

// The row is made by hand and is not in the table, so LoadTemplate has to work from the path it is
// given. The result is compared by pointer: the fallback is the first row's own template, not a
// copy. Both counts being 1 shows that the log names the missing path.
TEST_F(SkinFallback, AMissingTemplateTakesTheFirstRowsModelWithOneLine) {
    SkinRow row;
    row.id = 77;
    row.resource_path = "Prefabs/Skins/NoSuchSkin";
    CharacterSkin* prefab = CharacterSkin::LoadTemplate(row);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab, engine::Resources::LoadTemplate<CharacterSkin>(
                          Quillnest::Statics::DataBase::Get<SkinRow>(1)->resource_path));
    EXPECT_EQ(CountLogged("[CharacterSkin.LoadTemplate]"), 1u);
    EXPECT_EQ(CountLogged("Prefabs/Skins/NoSuchSkin"), 1u);
}

// The first object in the JSON gives the column types and the second is row 1, whose model does
// not exist either. Both lookups fail, yet only one line may be logged in total.
TEST_F(SkinFallback, WithoutTheFirstRowsModelEitherThereIsNothingAndOneLine) {
    Quillnest::Statics::DataBase::Reset();
    Quillnest::Statics::DataBase::Parse<SkinRow>(
        R"([{"id": "int", "resource_path": "string"}, {"id": 1, "resource_path": "Prefabs/Skins/Gone"}])");
    SkinRow row;
    row.id = 3;
    row.resource_path = "Prefabs/Skins/AlsoGone";
    EXPECT_EQ(CharacterSkin::LoadTemplate(row), nullptr);
    EXPECT_EQ(CountLogged("[CharacterSkin.LoadTemplate] 스킨 템플릿도 기본 스킨도 찾을 수 없습니다. id: 3"),
              1u);
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(SkinFallback, ARowWithItsTemplateSaysNothing) {
    const SkinRow* row = Quillnest::Statics::DataBase::Get<SkinRow>(5);
    CharacterSkin* prefab = CharacterSkin::LoadTemplate(*row);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->gameObject()->name(), "Skin_05");
    EXPECT_TRUE(logs_.empty());
}

}  // namespace
