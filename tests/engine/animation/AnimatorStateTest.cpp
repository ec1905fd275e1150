// Animator states: exit-time moves to the next state, trigger transitions,
// Play and its time rules, queries, enabling, update modes, and broken assets.
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/ObjectApi.h"
#include "engine/Time.h"

namespace {

using anim_test::AnimatorFixture;
using engine::LogLevel;

// The tests read their expected values off these lengths. Jump is 0.51 s, so 30 steps of 1/60 s
// (0.5 s) stop just short of its end and the 31st passes it. Run and Idle last 1 s, so their
// normalized time equals seconds. "Hit" has no "from" list and may fire in any state, while "Jump"
// needs Idle or Run. Upper names no default state and starts in its first one, Empty.
const char* kPlayer = R"({"layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Run", "length": 1, "loop": true, "events": [{"time": 0, "name": "runStart"}]},
        {"name": "Jump", "length": 0.51, "next": "Run", "events": [{"time": 1, "name": "land"}]},
        {"name": "Hit", "length": 0.3, "next": "Idle"},
        {"name": "Die", "length": 0.5}],
     "triggers": [{"name": "Jump", "from": ["Idle", "Run"], "to": "Jump"},
                  {"name": "Hit", "to": "Hit"}]},
    {"name": "Upper", "states": [{"name": "Empty"}, {"name": "Attack1", "length": 0.4, "next": "Empty"}]}]})";

class AnimatorStateTest : public AnimatorFixture {};

}  // namespace

// No step is taken here: the first query already sees the default states. A layer index past the
// end answers false or an empty name rather than failing.
TEST_F(AnimatorStateTest, StartsInEachLayersDefaultState) {
    MakeAnimator(kPlayer);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    EXPECT_EQ(animator->GetCurrentStateName(1), "Empty");
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_FALSE(animator->IsInState(1, "Idle"));
    EXPECT_TRUE(animator->HasState(1, "Attack1"));
    EXPECT_FALSE(animator->HasState(0, "Attack1"));
    EXPECT_FALSE(animator->HasState(5, "Idle"));
    EXPECT_EQ(animator->GetCurrentStateName(7), "");
}

// Jump is left in the middle of a step, and the unused part of that step has to be spent in Run.
// Dropping it would make chained states drift behind the clock.
TEST_F(AnimatorStateTest, AStateThatEndsMovesToItsNextStateWithTheRestOfTheStep) {
    MakeAnimator(kPlayer);
    animator->Play("Jump", 0);
    Step(30);  // 0.5 s of 0.51
    EXPECT_TRUE(animator->IsInState(0, "Jump"));
    // "land" sits at time 1, the very end of Jump, so it must not arrive while 0.01 s is still to
    // play.
    EXPECT_TRUE(received.empty());
    Step();
    EXPECT_TRUE(animator->IsInState(0, "Run"));
    // 31 steps are 0.5167 s; less Jump's 0.51 s that leaves 0.0067 s, which is also the normalized
    // time because Run lasts 1 s.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 31 / 60.f - 0.51f, 1e-4f);
    // The ending state's last event, then the next state's first, in the same frame.
    const std::vector<std::string> expected{"land", "runStart"};
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(received[0].frame, received[1].frame);
}

TEST_F(AnimatorStateTest, AStateWithoutNextHoldsAndItsTimeKeepsCounting) {
    MakeAnimator(kPlayer);
    animator->Play("Die");
    Step(60);
    EXPECT_TRUE(animator->IsInState(0, "Die"));
    // 60 steps are 1 s, twice Die's 0.5 s, so the time reads 2 and is not clamped to 1. Code that
    // waits for a finished state can test for a value of 1 or more.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 2.f, 1e-3f);
}

TEST_F(AnimatorStateTest, ShortStatesChainWithinOneStep) {
    MakeAnimator(kPlayer);
    animator->Play("Hit");
    // Advance takes seconds directly, so a single call can be longer than what is left of a state.
    animator->Advance(0.32f);  // Hit (0.3 s) ends, Idle takes 0.02 s
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.02f, 1e-4f);
}

TEST_F(AnimatorStateTest, TriggerFiresFromAListedStateAndIsUsedUp) {
    MakeAnimator(kPlayer);
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    Step();
    EXPECT_TRUE(animator->IsInState(0, "Jump"));
    // The whole step counts for Jump: 0.0167 / 0.51 is about 0.033. The trigger is therefore taken
    // before the time of the step is spent, not after it.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), (1 / 60.f) / 0.51f, 1e-4f);
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

// A trigger that cannot fire yet stays set instead of being lost, and is looked at again once the
// state changes.
TEST_F(AnimatorStateTest, TriggerWaitsWhileTheCurrentStateIsNotListed) {
    MakeAnimator(kPlayer);
    animator->Play("Hit");
    animator->SetTrigger("Jump");
    // Five steps are 0.083 s, well inside Hit's 0.3 s.
    Step(5);
    EXPECT_TRUE(animator->IsInState(0, "Hit"));
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    // Together with the first five this makes 20 steps, 0.333 s, enough to pass the end of Hit at
    // 0.3 s and reach Idle, which the Jump trigger lists.
    Step(15);  // Hit ends into Idle; the waiting trigger then fires
    EXPECT_TRUE(animator->IsInState(0, "Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

// Entering the state that is already playing must rewind it, so that a second hit shows its
// animation again.
TEST_F(AnimatorStateTest, AnyStateTriggerRestartsItsOwnState) {
    MakeAnimator(kPlayer);
    animator->SetTrigger("Hit");
    Step(10);
    EXPECT_TRUE(animator->IsInState(0, "Hit"));
    animator->ResetTrigger("Hit");
    animator->SetTrigger("Hit");
    Step();
    EXPECT_TRUE(animator->IsInState(0, "Hit"));
    // After ten steps Hit stood at 0.167 / 0.3, about 0.56. A restart brings it to one step, about
    // 0.056; without one it would read about 0.61.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), (1 / 60.f) / 0.3f, 1e-4f);
}

TEST_F(AnimatorStateTest, ResetTriggerCancelsIt) {
    MakeAnimator(kPlayer);
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    Step();
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

TEST_F(AnimatorStateTest, UnknownTriggerIsOneWarningAndIsNotKept) {
    MakeAnimator(kPlayer);
    animator->SetTrigger("Fly");
    animator->SetTrigger("Fly");
    EXPECT_FALSE(animator->IsTriggerSet("Fly"));
    // Both calls name the same unknown trigger, so the count also proves that the repeat stays
    // quiet.
    EXPECT_EQ(CountLogged("\"Fly\""), 1u);
}

TEST_F(AnimatorStateTest, PlayUnknownStateIsOneErrorAndKeepsTheCurrentState) {
    MakeAnimator(kPlayer);
    animator->Play("Run");
    Step(6);
    animator->Play("Fly", 0);
    EXPECT_EQ(CountLogged("\"Fly\""), 1u);
    EXPECT_TRUE(Logged(LogLevel::Error, "[Animator.Play]"));
    EXPECT_TRUE(animator->IsInState(0, "Run"));
    // The failed Play leaves the time alone as well as the state: six steps are 0.1 s of Run's 1
    // s.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.1f, 1e-4f);
    animator->Play("Run", 9);
    EXPECT_TRUE(Logged(LogLevel::Error, "no layer 9"));
}

// The third argument is a normalized start time that applies at once, before any step. Zero or
// more jumps to that point even in the current state. A negative value means no wish: the current
// state plays on, and a different state begins at 0.
TEST_F(AnimatorStateTest, PlayTimeRules) {
    MakeAnimator(kPlayer);
    animator->Play("Run", 0, 0.25f);
    EXPECT_TRUE(animator->IsInState(0, "Run"));
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.25f);
    Step(6);
    animator->Play("Run", 0, -1.f);  // same state: keeps playing where it is
    // The start at 0.25 plus six steps (0.1 s of a 1 s state) gives 0.35.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.35f, 1e-4f);
    animator->Play("Run", 0, 0.f);  // from the start again
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.f);
    animator->Play("Idle", 0, -1.f);  // another state: from its start
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.f);
}

TEST_F(AnimatorStateTest, PlayOnLayerMinusOneUsesTheFirstLayerWithTheState) {
    MakeAnimator(kPlayer);
    // Only the second layer has Attack1, so the search has to go past Base and must leave its Idle
    // state untouched.
    animator->Play("Attack1");
    EXPECT_TRUE(animator->IsInState(1, "Attack1"));
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    Step(30);  // 0.5 s: Attack1 (0.4 s) has gone back to Empty
    EXPECT_TRUE(animator->IsInState(1, "Empty"));
}

// Restart rewinds the state each layer is in and does not return it to the default state. With an
// index it touches that layer alone.
TEST_F(AnimatorStateTest, RestartPlaysTheCurrentStatesFromTheStart) {
    MakeAnimator(kPlayer);
    animator->Play("Run");
    animator->Play("Attack1");
    // At 0.2 s Attack1 is half way through its 0.4 s, so neither layer is at 0 or has changed
    // state before the restart.
    Step(12);
    animator->Restart(1);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(1), 0.f);
    EXPECT_GT(animator->GetCurrentNormalizedTime(0), 0.f);
    animator->Restart();
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.f);
    EXPECT_TRUE(animator->IsInState(0, "Run"));
}

// Time passes only while the component is enabled and its object is active. Of the 24 steps here
// 18 count, which gives 0.3 s at the end, and no missed time is made up on resuming.
TEST_F(AnimatorStateTest, DisabledAnimatorStandsStillAndResumesOnceAFrame) {
    MakeAnimator(kPlayer);
    Step(6);
    animator->SetEnabled(false);
    Step(6);
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.1f, 1e-4f);
    animator->SetEnabled(true);
    animator->SetEnabled(false);
    animator->SetEnabled(true);  // toggled twice: still stepped once per frame
    Step(6);
    // Being stepped twice a frame after the toggling would give 0.3 here instead of 0.2.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.2f, 1e-4f);
    hero->SetActive(false);
    Step(6);
    hero->SetActive(true);
    Step(6);
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.3f, 1e-4f);
}

TEST_F(AnimatorStateTest, UpdateModeChoosesTheClock) {
    MakeAnimator(kPlayer);
    engine::GameObject* menu = engine::GameObject::Create("Menu");
    auto* ui = menu->AddComponent<engine::Animator>();
    // Both animators share one controller, yet each keeps its own time, as the differing results
    // below show.
    ui->controller = animator->controller;
    ui->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    engine::Time::SetTimeScale(0.f);
    Step(6);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.f);
    EXPECT_NEAR(ui->GetCurrentNormalizedTime(0), 0.1f, 1e-4f);
    engine::Time::SetTimeScale(0.5f);
    Step(6);
    // The scaled animator stood at 0 until now, so six steps at half speed give 0.05.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.05f, 1e-4f);
}

// The controller text declares no parameters; setting one is enough to create it, and an unset
// float reads as 0.
TEST_F(AnimatorStateTest, ParametersReadBackWhatWasSet) {
    MakeAnimator(kPlayer);
    animator->SetFloat("Speed", 2.5f);
    animator->SetBool("Grounded", true);
    animator->SetInteger("Combo", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Combo"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.f);
}

TEST_F(AnimatorStateTest, SwappingTheControllerStartsTheNewOneAtItsDefaults) {
    MakeAnimator(kPlayer);
    animator->Play("Die");
    AddText("Animators/Other", R"({"layers": [{"states": [{"name": "Wave", "loop": true}]}]})");
    // The controller is a plain field, so no call announces the swap. The next query has to notice
    // it and drop the old layers and the Die state, even before a step runs.
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Other");
    EXPECT_EQ(animator->layerCount(), 1);
    EXPECT_TRUE(animator->IsInState(0, "Wave"));
    Step(3);
    // Wave gives no length. Three steps are 0.05 s, and a normalized time of 0.05 means that the
    // length defaults to 1 s.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.05f, 1e-4f);
}

class AnimatorBrokenAssetTest : public AnimatorFixture {};

TEST_F(AnimatorBrokenAssetTest, BrokenJsonIsOneLogLineAndAnInertAnimator) {
    MakeAnimator(R"({"layers": [{"name": "Base", "states": [ )", "Animators/Broken");
    ASSERT_NE(animator->controller, nullptr) << "an empty controller stands in for the broken one";
    Step(10);
    // Loading logs the line; the ten steps that follow must not repeat it each frame.
    EXPECT_EQ(CountLogged("Animators/Broken"), 1u);
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(animator->GetCurrentStateName(0), "");
    EXPECT_FLOAT_EQ(hero->transform()->localPosition().y, 0.f);
    // Asking it to play is one more clear line, never a crash.
    animator->Play("Run");
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot play \"Run\""));
}

TEST_F(AnimatorBrokenAssetTest, BrokenControllerNamedByATemplateIsStillOneLine) {
    AddText("Animators/Broken", "[1, 2");
    AddText("Prefabs/Hero", R"({"name": "Hero", "components": [
        {"type": "engine::Animator", "fields": {"controller": {"asset": "Animators/Broken"}, "speed": 2}}]})");
    engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Hero"));
    ASSERT_NE(copy, nullptr);
    auto* a = copy->GetComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    // The speed comes after the controller in the record, so this shows that an unreadable
    // controller does not stop the remaining fields from being set.
    EXPECT_FLOAT_EQ(a->speed, 2.f);
    Step(3);
    EXPECT_EQ(CountLogged("Animators/Broken"), 1u);
}

// Each mistake is repaired or dropped by itself and the rest of the asset still works. The unknown
// default gives way to the first state, the length of -2 becomes 1 s, the event at 3 moves to 1,
// and the unknown next state is left out.
TEST_F(AnimatorBrokenAssetTest, ContentMistakesAreReportedAndLeftOut) {
    MakeAnimator(R"({"layers": [{"name": "Base", "defaultState": "Nope", "states": [
        {"name": "Idle", "next": "Nowhere", "length": -2, "events": [{"time": 3, "name": "late"}]}],
        "triggers": [{"name": "Go", "to": "Nowhere"}, {"name": "Go", "from": ["Ghost"], "to": "Idle"}]}]})",
                 "Animators/Sloppy");
    EXPECT_TRUE(Logged(LogLevel::Error, "unknown default state \"Nope\""));
    EXPECT_TRUE(Logged(LogLevel::Error, "unknown state \"Nowhere\""));
    EXPECT_TRUE(Logged(LogLevel::Error, "positive length"));
    EXPECT_TRUE(Logged(LogLevel::Error, "outside 0..1"));
    EXPECT_TRUE(Logged(LogLevel::Error, "unknown state \"Ghost\""));
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    animator->SetTrigger("Go");
    Step(90);  // 1.5 s of a 1 s state that plays once: its clamped event fires at the end
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_EQ(Names(), std::vector<std::string>{"late"});
}

// A missing clip costs one log line at load and the controller stays usable. A path with no asset
// at all gives null, unlike broken text, which gives an empty controller.
TEST_F(AnimatorBrokenAssetTest, MissingControllerOrClipIsReportedOnce) {
    AddText("Animators/NoClip", R"({"layers": [{"states": [{"name": "Run", "clip": "Clips/Missing"}]}]})");
    auto controller = engine::Resources::Load<engine::AnimatorController>("Animators/NoClip");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(CountLogged("Clips/Missing"), 1u);
    EXPECT_EQ(engine::Resources::Load<engine::AnimatorController>("Animators/Absent"), nullptr);
}
