// A preview slot held in one moment of a move shows the shipped clip's pose
// there and keeps it: the roll turns the body over, the finishing blow's leap
// lifts it high, the rail ride crouches it and turns it side-on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "CharacterModelSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "presentation/CharacterSkinPreview.h"

namespace {

// Puts a skin preview into a given state at a given time and judges the pose by the local
// transform of the skin's Hips. The state, time and skin path are set before the first Step, after
// which the slot must have its skin. Each case brings its own predicate, which is run twice, so a
// pose that drifts on with the clip fails the second time.
struct PoseCase {
    const char* name;
    const char* state;
    float time;
    std::function<bool(engine::Transform& hips)> holds;
};

class CharacterPoseTest : public character_test::CharacterModelTest,
                          public ::testing::WithParamInterface<PoseCase> {};

TEST_P(CharacterPoseTest, TheHeldMomentShowsTheMoveAndStays) {
    auto* slot = engine::GameObject::Create("Slot")->AddComponent<Kestrun::Common::CharacterSkinPreview>();
    slot->_skinPath = "Prefabs/Skins/Skin_01";
    slot->_pose = GetParam().state;
    slot->_poseTime = GetParam().time;
    Step();
    ASSERT_NE(slot->skin(), nullptr);
    engine::Transform* hips = slot->skin()->transform()->Find("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_TRUE(GetParam().holds(*hips)) << "at once";
    // 30 frames of 1/60 s.
    Step(30);
    EXPECT_TRUE(GetParam().holds(*hips)) << "half a second later";
    EXPECT_EQ(CountLogged("Unknown state"), 0u);
}

// The y of the result is the cosine of the tilt: below -0.9 the hips are turned over by more than
// about 154 degrees, above 0.99 they lean by less than about 8.
glm::vec3 Up(engine::Transform& t) {
    return glm::mat3_cast(t.localRotation()) * glm::vec3(0.f, 1.f, 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, CharacterPoseTest,
    ::testing::Values(PoseCase{"RollHalfWayIsUpsideDown", "Jump_Roll", 0.5f,
                               [](engine::Transform& h) { return Up(h).y < -0.9f; }},
                      PoseCase{"RunIsUpright", "Run", 0.25f,
                               [](engine::Transform& h) { return Up(h).y > 0.99f; }},
                      PoseCase{"FinishingBlowLeapsHigh", "EndGame_Finish", 0.4f,
                               [](engine::Transform& h) { return h.localPosition().y > 3.f; }},
                      PoseCase{"RailRideCrouchesSideOn", "GrindRail", 0.f,
                               [](engine::Transform& h) {
                                   const glm::vec3 forward =
                                       glm::mat3_cast(h.localRotation()) * glm::vec3(0.f, 0.f, 1.f);
                                   // A forward x above 0.5 means the hips face more than 30
                                   // degrees towards +x.
                                   return h.localPosition().y < 0.85f && forward.x > 0.5f;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
