// Clips posing an object's parts: at keys and between them, axes left out
// holding the rest pose, missing parts, layer weights, rebinding, and the
// legacy one-clip player.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimatorTestSupport.h"
#include "engine/ObjectApi.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"

namespace {

using anim_test::AnimatorFixture;
using engine::GameObject;
using engine::Transform;

// The arm rises to y 2 at 0.5 s and comes back; it swings about x from 0 to 90.
const char* kSwingClip = R"({"length": 1, "loop": true, "tracks": [
    {"path": "Body/ArmL", "property": "position", "y": {"keys": [[0, 0], [0.5, 2], [1, 0]]}},
    {"path": "Body/ArmL", "property": "rotation", "x": {"keys": [[0, 0, 0, 90], [1, 90, 90, 0]]}},
    {"path": "", "property": "scale", "x": {"keys": [[0, 1], [1, 3]]}, "y": {"keys": [[0, 1]]},
     "z": {"keys": [[0, 1]]}}]})";

// Idle comes first and is the state the animator starts in. It has no clip, so the parts rest
// until Swing is played.
const char* kSwingController = R"({"layers": [{"name": "Base", "states": [
    {"name": "Idle"}, {"name": "Swing", "clip": "Clips/Test/Swing"}]}]})";

// Builds the hierarchy that the track paths name: Body under the hero, ArmL under Body. The object
// names must match the paths exactly, since a path that finds no part only yields a warning and no
// motion.
class AnimationClipTest : public AnimatorFixture {
  protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        AddText("Clips/Test/Swing", kSwingClip);
        MakeAnimator(kSwingController);
        body = GameObject::Create("Body");
        body->transform()->SetParent(hero->transform(), false);
        arm = GameObject::Create("ArmL");
        arm->transform()->SetParent(body->transform(), false);
        // x 3 and z 5 are rest values that the swing clip has no keys for, so a test can tell an
        // untouched axis from one reset to zero.
        arm->transform()->SetLocalPosition({3, 0, 5});
    }

    Transform* Arm() const { return arm->transform(); }
    // This is the whole rotation angle, without sign or axis. It equals the pitch only because the
    // clip turns the arm about x alone.
    float ArmPitch() const { return glm::degrees(glm::angle(Arm()->localRotation())); }

    GameObject* body = nullptr;
    GameObject* arm = nullptr;
};

}  // namespace

TEST_F(AnimationClipTest, PosesANamedChildOnAndBetweenKeys) {
    animator->Play("Swing");
    // Scale x runs from 1 to 3 with flat keys, so at a quarter of the way the smoothstep is 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625 and the scale is 1 + 2 * 0.15625 = 1.3125. The pitch is
    // linear: 90 * 0.25 = 22.5.
    const struct {
        float seconds;  // total time played
        float y;        // flat keys: a smoothstep between 0 and 2
        float pitch;    // tangents equal to the slope: a straight swing
        float scaleX;
    } cases[] = {{0.f, 0.f, 0.f, 1.f},
                 {0.25f, 1.f, 22.5f, 1.3125f},
                 {0.5f, 2.f, 45.f, 2.f},
                 {0.75f, 1.f, 67.5f, 2.6875f}};
    float played = 0.f;
    for (const auto& c : cases) {
        // Advance takes a time step while the table holds totals, so the time already played is
        // subtracted. The first step is 0 and must still give the pose of the first keys.
        animator->Advance(c.seconds - played);
        played = c.seconds;
        EXPECT_NEAR(Arm()->localPosition().y, c.y, 1e-4f) << "at " << c.seconds;
        EXPECT_NEAR(ArmPitch(), c.pitch, 1e-2f) << "at " << c.seconds;
        // The empty path in the scale track means the animator's own object.
        EXPECT_NEAR(hero->transform()->localScale().x, c.scaleX, 1e-4f) << "at " << c.seconds;
    }
    // Axes the clip leaves out stay where the part rested.
    EXPECT_FLOAT_EQ(Arm()->localPosition().x, 3.f);
    EXPECT_FLOAT_EQ(Arm()->localPosition().z, 5.f);
}

TEST_F(AnimationClipTest, LoopingClipWrapsItsPose) {
    animator->Play("Swing");
    // 2.25 s of a one second loop is 0.25 s into the third round, so the values equal those at
    // 0.25 s.
    animator->Advance(2.25f);
    EXPECT_NEAR(Arm()->localPosition().y, 1.f, 1e-3f);
    EXPECT_NEAR(ArmPitch(), 22.5f, 1e-2f);
}

TEST_F(AnimationClipTest, StepsOfTheEngineSampleTheClipEveryFrame) {
    animator->Play("Swing");
    // No Advance is called here: the frame loop itself must drive the animator.
    Step(15);  // 0.25 s
    EXPECT_NEAR(Arm()->localPosition().y, 1.f, 1e-3f);
}

TEST_F(AnimationClipTest, AMissingPartIsOneWarningAndTheOtherTracksStillPlay) {
    AddText("Clips/Test/Lost", R"({"length": 1, "tracks": [
        {"path": "Body/Tail", "property": "position", "y": {"keys": [[0, 5], [1, 5]]}},
        {"path": "Body", "property": "position", "z": {"keys": [[0, 7], [1, 7]]}}]})");
    AddText("Animators/Lost", R"({"layers": [{"states": [{"name": "Wag", "clip": "Clips/Test/Lost"}]}]})");
    // Replaces the controller the fixture set up. Its only state is entered without a call to
    // Play.
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Lost");
    Step(5);
    // The clip is sampled on five frames, so the warning must be given once and not once per
    // frame.
    EXPECT_EQ(CountLogged("Body/Tail"), 1u);
    // The track for Body is listed after the broken one, so a missing part must not end the pass
    // over the tracks.
    EXPECT_FLOAT_EQ(body->transform()->localPosition().z, 7.f);
}

TEST_F(AnimationClipTest, AHalfWeightLayerBlendsOverTheLayersBelow) {
    AddText("Clips/Test/Raise", R"({"length": 1, "tracks": [
        {"path": "Body/ArmL", "property": "position", "y": {"keys": [[0, 4], [1, 4]]}}]})");
    AddText("Animators/Layered", R"({"layers": [
        {"name": "Base", "states": [{"name": "Swing", "clip": "Clips/Test/Swing"}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "Raise", "clip": "Clips/Test/Raise"}]}]})");
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Layered");
    animator->Advance(0.5f);  // base puts y at 2, the upper layer pulls half way to 4
    // 2 + (4 - 2) * 0.5 = 3. The base layer gives no weight and counts in full.
    EXPECT_NEAR(Arm()->localPosition().y, 3.f, 1e-4f);
}

TEST_F(AnimationClipTest, RebindPutsThePartsBackAndStartsOver) {
    animator->Play("Swing");
    animator->Advance(0.5f);
    // No Advance follows, so Rebind itself has to write the rest pose. Before it, y was 2, the
    // pitch 45 and the scale 2.
    animator->Rebind();
    EXPECT_FLOAT_EQ(Arm()->localPosition().y, 0.f);
    EXPECT_NEAR(ArmPitch(), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(hero->transform()->localScale().x, 1.f);
    // The state goes back to the controller's first one, not to the start of Swing.
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

TEST_F(AnimationClipTest, QuaternionTrackIsNormalised) {
    // Half way between identity and a quarter turn about y, written unnormalised.
    AddText("Clips/Test/Turn", R"({"length": 1, "tracks": [{"path": "Body", "property": "quaternion",
        "x": {"keys": [[0, 0]]}, "y": {"keys": [[0, 0.7071068]]}, "z": {"keys": [[0, 0]]},
        "w": {"keys": [[0, 0.7071068]]}}]})");
    AddText("Animators/Turn", R"({"layers": [{"states": [{"name": "Turn", "clip": "Clips/Test/Turn"}]}]})");
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Turn");
    // Each axis has a single key, so the pose is the same at any time and the step length does not
    // matter.
    animator->Advance(0.1f);
    const glm::vec3 forward = body->transform()->localRotation() * glm::vec3(0, 0, 1);
    // Equal y and w parts make a quarter turn about y, which carries +Z onto +X.
    EXPECT_NEAR(forward.x, 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(body->transform()->localRotation()), 1.f, 1e-5f);
}

TEST_F(AnimationClipTest, StateLengthAndLoopComeFromTheClipUnlessTheStateSays) {
    AddText("Animators/Lengths", R"({"layers": [{"states": [
        {"name": "Follow", "clip": "Clips/Test/Swing"},
        {"name": "Once", "clip": "Clips/Test/Swing", "loop": false, "length": 9}]}]})");
    const auto controller = engine::Resources::Load<engine::AnimatorController>("Animators/Lengths");
    ASSERT_NE(controller, nullptr);
    const auto& states = controller->layers.at(0).states;
    // Follow gives neither value, so both come from the clip.
    EXPECT_FLOAT_EQ(states.at(0).length, 1.f);
    EXPECT_TRUE(states.at(0).loop);
    // The state asks for a length of 9, yet the clip's length of 1 holds. Only the loop flag is
    // taken from the state.
    EXPECT_FLOAT_EQ(states.at(1).length, 1.f);
    EXPECT_FALSE(states.at(1).loop);
}

TEST_F(AnimationClipTest, ClipWithoutLengthLastsUntilItsLastKey) {
    const auto clip = engine::AnimationClip::FromText(
        R"({"tracks": [{"path": "", "property": "position", "x": {"keys": [[0, 0], [0.75, 1]]}}]})",
        "Clips/Mem");
    // With no length given, the time of the last key, 0.75, becomes the duration.
    EXPECT_FLOAT_EQ(clip->Duration(), 0.75f);
    const auto broken = engine::AnimationClip::FromText("{\"tracks\": [", "Clips/Torn");
    // Text that fails to parse still yields a clip object, one without tracks, and a single log
    // entry that names its path.
    EXPECT_TRUE(broken->tracks.empty());
    EXPECT_EQ(CountLogged("Clips/Torn"), 1u);
}

// Sets up the one-clip player without an animator. The clip's tangents of 2 equal its slope, 1
// over 0.5 s, so scale x is simply twice the seconds played, which the tests below rely on.
class AnimationLegacyTest : public AnimatorFixture {
  protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        AddText("Clips/UI/Pop", R"({"length": 0.5, "tracks": [
            {"path": "", "property": "scale", "x": {"keys": [[0, 0, 0, 2], [0.5, 1, 2, 0]]}}]})");
        badge = GameObject::Create("Badge");
        animation = badge->AddComponent<engine::Animation>();
        // Turned off so that a test decides when playback starts.
        animation->playAutomatically = false;
        animation->clip = engine::Resources::Load<engine::AnimationClip>("Clips/UI/Pop");
    }
    float ScaleX() const { return badge->transform()->localScale().x; }

    GameObject* badge = nullptr;
    engine::Animation* animation = nullptr;
};

TEST_F(AnimationLegacyTest, OncePlaysToTheEndAndStops) {
    animation->wrapMode = engine::WrapMode::Once;
    animation->Play();
    EXPECT_TRUE(animation->isPlaying());
    Step(15);  // 0.25 s of a straight rise to 1
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-3f);
    // 45 frames make 0.75 s, well past the clip's 0.5 s.
    Step(30);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(ScaleX(), 1.f);
    // The time goes back to 0 at the end while the pose keeps the last key's value.
    EXPECT_FLOAT_EQ(animation->time(), 0.f);
}

TEST_F(AnimationLegacyTest, LoopKeepsGoingAndPlayRestarts) {
    animation->wrapMode = engine::WrapMode::Loop;
    animation->Play();
    Step(45);  // 0.75 s: a quarter into the second round
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-3f);
    animation->Play();
    // Play on a clip that is already running starts it again from the beginning.
    EXPECT_FLOAT_EQ(animation->time(), 0.f);
}

TEST_F(AnimationLegacyTest, StopAndRewind) {
    animation->Play();
    Step(15);
    animation->Stop();
    // Frames that pass after the stop must not move the pose on.
    Step(10);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-3f) << "stopping leaves the pose";
    animation->Rewind();
    // Rewind writes the pose at time 0 even though nothing is playing. That is the first key's 0,
    // not the rest scale of 1.
    EXPECT_FLOAT_EQ(ScaleX(), 0.f);
}

TEST_F(AnimationLegacyTest, PlaysAutomaticallyWhenItBecomesLive) {
    GameObject* popup = GameObject::Create("Popup");
    // Made inactive before the component is added, so the player cannot go live before it has its
    // clip.
    popup->SetActive(false);
    auto* pop = popup->AddComponent<engine::Animation>();
    pop->clip = animation->clip;
    Step();
    EXPECT_FALSE(pop->isPlaying());
    popup->SetActive(true);
    // Playback begins within the activation itself, before another frame is stepped.
    EXPECT_TRUE(pop->isPlaying());
    Step(15);
    EXPECT_NEAR(popup->transform()->localScale().x, 0.5f, 1e-3f);
}

TEST_F(AnimationClipTest, TemplateCopiesAnimateTheirOwnParts) {
    AddText("Prefabs/Puppet", R"({"name": "Puppet",
        "components": [{"type": "engine::Animator", "fields": {"controller": {"asset": "Animators/Test"}}}],
        "children": [{"name": "Body", "children": [{"name": "ArmL"}]}]})");
    // Both copies share one template and one controller asset, so each animator has to find
    // Body/ArmL under its own root and keep its own state. Only the first is told to play.
    GameObject* first = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Puppet"));
    GameObject* second = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Puppet"));
    ASSERT_TRUE(first && second);
    first->GetComponent<engine::Animator>()->Play("Swing");
    Step(30);  // 0.5 s
    EXPECT_NEAR(first->transform()->Find("Body/ArmL")->localPosition().y, 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(second->transform()->Find("Body/ArmL")->localPosition().y, 0.f);
    EXPECT_TRUE(second->GetComponent<engine::Animator>()->IsInState(0, "Idle"));
    // A part that could not be found in either copy would have left a warning here.
    EXPECT_TRUE(logs_.empty());
}
