// Animation events: crossed at their normalised time, at any speed, across
// loop boundaries and several cycles in one step, in time order, to every live
// component of the animator's object, and safely when a receiver destroys it.
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/ObjectApi.h"
#include "support/CaseName.h"

namespace {

using anim_test::AnimatorFixture;

// One second long, plays once; the event sits between frames 30 and 31.
const char* kOnceWithEvent = R"({"layers": [{"name": "Base", "states": [
    {"name": "Attack", "length": 1, "events": [
        {"time": 0.505, "name": "Create_IlsumBullet", "float": 0.25, "string": "left"}]}]}]})";

// The engine steps 60 frames a second, so the event is reached after 0.505 * 60 / (animatorSpeed *
// stateSpeed) frames, rounded up. At a combined speed of 1 that is 30.3, hence frame 31; at 0.5 it
// is 60.6, hence frame 61.
struct SpeedCase {
    float animatorSpeed;
    float stateSpeed;
    int firingFrame;  // the first frame whose step crosses 0.505
};

// The fixture is already a test class, so the parameters are added through the interface and not
// through a second test base.
class AnimatorEventTimingTest : public AnimatorFixture, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_P(AnimatorEventTimingTest, FiresOnceOnTheFrameThatCrossesItsTime) {
    const SpeedCase c = GetParam();
    std::string json = kOnceWithEvent;
    // Puts the state's speed into a copy of the JSON. The 11 is the length of the searched text,
    // so the two must change together. If the text were not found, replace would throw.
    json.replace(json.find("\"length\": 1"), 11, "\"length\": 1, \"speed\": " + std::to_string(c.stateSpeed));
    MakeAnimator(json)->speed = c.animatorSpeed;

    // Stops one frame short, so an event that fires early is caught as well as one that fires
    // late.
    Step(c.firingFrame - 1);
    EXPECT_TRUE(received.empty());
    Step();
    ASSERT_EQ(received.size(), 1u);
    const anim_test::Received& r = received[0];
    EXPECT_EQ(r.frame, c.firingFrame);
    EXPECT_EQ(r.name, "Create_IlsumBullet");
    EXPECT_EQ(r.state, "Attack");
    EXPECT_EQ(r.layer, 0);
    // The event reports its own time, not the state's time on that frame, which is already past
    // it.
    EXPECT_FLOAT_EQ(r.normalizedTime, 0.505f);
    EXPECT_EQ(r.number, 0.25f);
    EXPECT_EQ(r.text, "left");
    Step(200);
    EXPECT_EQ(received.size(), 1u) << "a state that plays once raises its event once";
}

// The two speeds multiply: 2 and 2 reach the event after 7.575 frames, so it fires on frame 8.
INSTANTIATE_TEST_SUITE_P(AnimSpeeds, AnimatorEventTimingTest,
                         ::testing::Values(SpeedCase{1, 1, 31},     // 0.505 s
                                           SpeedCase{2, 1, 16},     // 0.2525 s
                                           SpeedCase{1, 2, 16},     // the state's own speed counts the same
                                           SpeedCase{0.5f, 1, 61},  // 1.01 s
                                           SpeedCase{2, 2, 8}),
                         [](const auto& info) {
                             // The index goes into the name along with the speeds, since
                             // GoogleTest needs each case name to be unique.
                             return testing_support::CaseName(info.index, "animator",
                                                              info.param.animatorSpeed, "state",
                                                              info.param.stateSpeed);
                         });  // 0.12625 s

class AnimatorEventTest : public AnimatorFixture {};

TEST_F(AnimatorEventTest, EventWithoutArgumentsCarriesNone) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Idle", "events": [{"time": 0, "name": "Begin"}]}]}]})");
    // An event at time 0 is due on the very first step, so the start of a state counts as crossed.
    Step();
    ASSERT_EQ(received.size(), 1u);
    // A missing argument stays distinct from a 0 or an empty text.
    EXPECT_FALSE(received[0].number.has_value());
    EXPECT_FALSE(received[0].text.has_value());
}

TEST_F(AnimatorEventTest, LoopingStateRaisesEachEventOncePerCycleInTimeOrder) {
    // Listed late-first on purpose; 0.9 and 0.1 straddle the loop boundary.
    MakeAnimator(R"({"layers": [{"states": [{"name": "Run", "length": 1, "loop": true, "events": [
        {"time": 0.9, "name": "late"}, {"time": 0.1, "name": "early"}]}]}]})");
    Step(150);  // 2.5 cycles
    // The third cycle has passed 0.1 but not 0.9, so it adds only an early one.
    const std::vector<std::string> expected{"early", "late", "early", "late", "early"};
    EXPECT_EQ(Names(), expected);
    // The normalised time keeps counting whole cycles and does not wrap to 0.5.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 2.5f, 1e-3f);
}

TEST_F(AnimatorEventTest, EventsOnTheLoopSeamFireOnceEachEndBeforeStart) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Run", "length": 1, "loop": true, "events": [
        {"time": 0, "name": "start"}, {"time": 1, "name": "end"}]}]}]})");
    animator->Advance(0.5f);
    // A step includes the time it starts from and leaves out the time it ends on, so the event at
    // 0 is heard at once.
    EXPECT_EQ(Names(), std::vector<std::string>{"start"});
    animator->Advance(0.5f);  // stops exactly on the seam: it belongs to the next step
    EXPECT_EQ(Names(), std::vector<std::string>{"start"});
    // This step runs from 1 to 1.25. It first delivers the end of the old cycle, then the start of
    // the new one, though both fall on the same instant.
    animator->Advance(0.25f);
    const std::vector<std::string> once{"start", "end", "start"};
    EXPECT_EQ(Names(), once);
    animator->Advance(1.f);
    const std::vector<std::string> twice{"start", "end", "start", "end", "start"};
    EXPECT_EQ(Names(), twice);
}

TEST_F(AnimatorEventTest, SeveralEventsInOneStepArriveInTimeOrder) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Combo", "length": 1, "events": [
        {"time": 0.3, "name": "c"}, {"time": 0.1, "name": "a"}, {"time": 0.7, "name": "later"},
        {"time": 0.2, "name": "b"}]}]}]})");
    // The step ends at 0.5, so the event at 0.7 stays out, and the other three are sorted by time
    // and not by their place in the list.
    animator->Advance(0.5f);
    const std::vector<std::string> expected{"a", "b", "c"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(AnimatorEventTest, OneLargeStepCoversEveryCycleCrossed) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Spin", "length": 0.1, "loop": true, "events": [
        {"time": 0.9, "name": "b"}, {"time": 0.1, "name": "a"}]}]}]})");
    // Three whole cycles give a and b each, and the half cycle after them reaches only a.
    animator->Advance(0.35f);  // normalised 0 -> 3.5
    const std::vector<std::string> expected{"a", "b", "a", "b", "a", "b", "a"};
    EXPECT_EQ(Names(), expected);
    // Cleared so that the next check sees the second step alone.
    received.clear();
    animator->speed = 2.f;
    animator->Advance(0.1f);  // 3.5 -> 5.5: b of cycle 3, a and b of 4, a of 5
    const std::vector<std::string> next{"b", "a", "b", "a"};
    EXPECT_EQ(Names(), next);
}

TEST_F(AnimatorEventTest, EventsOfSeveralLayersComeLayerByLayer) {
    MakeAnimator(R"({"layers": [
        {"name": "Base", "states": [{"name": "Run", "events": [{"time": 0.4, "name": "base"}]}]},
        {"name": "Upper", "states": [{"name": "Swing", "events": [{"time": 0.2, "name": "upper"}]}]}]})");
    animator->Advance(0.5f);
    ASSERT_EQ(received.size(), 2u);
    // The upper event is earlier, at 0.2 against 0.4, yet comes second: time order holds within a
    // layer, not across layers.
    EXPECT_EQ(received[0].name, "base");
    EXPECT_EQ(received[1].name, "upper");
    EXPECT_EQ(received[1].layer, 1);
    EXPECT_EQ(received[1].state, "Swing");
}

TEST_F(AnimatorEventTest, ReachesEveryLiveComponentInComponentOrder) {
    MakeAnimator(
        R"({"layers": [{"states": [{"name": "Idle", "events": [{"time": 0.01, "name": "tick"}]}]}]})");
    journal->label = "first";
    auto* second = hero->AddComponent<anim_test::EventJournal>();
    second->label = "second";
    // All journals write to the same list, which is what makes the order between components
    // visible.
    second->out = &received;
    auto* off = hero->AddComponent<anim_test::EventJournal>();
    off->label = "disabled";
    off->out = &received;
    // A disabled component stays on the object but must be passed over.
    off->SetEnabled(false);
    Step();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].receiver, "first");
    EXPECT_EQ(received[1].receiver, "second");
}

TEST_F(AnimatorEventTest, DestroyingTheObjectInsideAnEventIsSafe) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Die", "events": [
        {"time": 0.001, "name": "first"}, {"time": 0.002, "name": "second"}]}]}]})");
    // Added behind the fixture's journal, so it would be the next to receive the first event.
    auto* after = hero->AddComponent<anim_test::EventJournal>();
    after->label = "after";
    after->out = &received;
    // Turns false once the object is destroyed, so the test can ask without touching the stale
    // hero pointer.
    engine::Ref<engine::GameObject> heroRef(hero);
    journal->onEvent = [this](const engine::AnimationEvent&) { engine::DestroyImmediate(hero); };

    // A bystander keeps animating through it.
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherAnimator = other->AddComponent<engine::Animator>();
    otherAnimator->controller = animator->controller;

    Step();
    EXPECT_FALSE(heroRef);
    // Both the second receiver and the second event of the same step must be dropped.
    ASSERT_EQ(received.size(), 1u) << "nothing is delivered once the object is gone";
    EXPECT_EQ(received[0].receiver, "journal");
    Step(3);
    // One frame plus three makes 4 / 60 of a one second state, so the other animator missed none,
    // not even the one in which the hero was destroyed.
    EXPECT_NEAR(otherAnimator->GetCurrentNormalizedTime(0), 4 / 60.f, 1e-4f);
}

TEST_F(AnimatorEventTest, DeferredDestroyInsideAnEventEndsTheObjectAtFrameEnd) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Die", "loop": true, "events": [
        {"time": 0.001, "name": "first"}]}]}]})");
    engine::Ref<engine::GameObject> heroRef(hero);
    journal->onEvent = [this](const engine::AnimationEvent&) { engine::Destroy(hero); };
    Step();
    // The deferred destroy is carried out before the step returns.
    EXPECT_FALSE(heroRef);
    // 70 frames are more than a full cycle, so the looping event would fire again if the object
    // were still animated.
    Step(70);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(AnimatorEventTest, DisablingTheAnimatorInsideAnEventStopsTheRestOfTheStep) {
    MakeAnimator(R"({"layers": [{"states": [{"name": "Die", "events": [
        {"time": 0.1, "name": "off"}, {"time": 0.2, "name": "unheard"}]}]}]})");
    journal->onEvent = [this](const engine::AnimationEvent&) { animator->SetEnabled(false); };
    // One step crosses both 0.1 and 0.2. The second event is already due when the first disables
    // the animator, and must still be held back.
    animator->Advance(0.5f);
    EXPECT_EQ(Names(), std::vector<std::string>{"off"});
}
