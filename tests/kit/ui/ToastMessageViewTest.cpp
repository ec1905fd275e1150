// The toast's animation from the shipped template and its animator assets: the
// panel fades and scales in, holds, fades out and is gone after its time; a new
// toast restarts it; a paused game does not keep a toast on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIFixture.h"
#include "kit/ui/ToastMessage.h"
#include "kit/ui/UISimpleFader.h"

using QuillnestAssets::ToastMessage;

namespace {

// 60 frames a second; the show state lasts 2 s.
constexpr int kShowFrames = 120;

// Follows the toast panel through its states by counting frames from Show, reading its active
// flag, alpha and scale. The helpers look the panel up again on each call and read it through the
// current view, so a toast view must exist before they are used. SimpleFaderTest further down
// sends events to UISimpleFader by hand, with no animator involved.
class ToastAnimationTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    }
    // The time scale is global to the engine and the pause test leaves it at 0, which would freeze
    // scaled time for whatever runs next.
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        if (auto* view = ToastMessage::view()) engine::DestroyImmediate(view->gameObject());
        UITest::TearDown();
    }
    // Returns null when the view has no child named "Panel"; the other helpers dereference the
    // result, so the first test asserts it before using them.
    engine::GameObject* Panel() const {
        engine::Transform* panel = ToastMessage::view()->transform()->Find("Panel");
        return panel ? panel->gameObject() : nullptr;
    }
    bool Visible() const {
        return Panel()->activeInHierarchy() && engine::CanvasGroup::EffectiveAlpha(Panel()) > 0.f;
    }
    float Alpha() const { return engine::CanvasGroup::EffectiveAlpha(Panel()); }
    float ScaleX() const { return Panel()->transform()->localScale().x; }
};

TEST_F(ToastAnimationTest, AToastFadesAndScalesInHoldsAndIsGoneAfterItsTime) {
    // Creating the view without showing anything allows a look at the idle state, in which the
    // panel must be inactive.
    ASSERT_TRUE(ToastMessage::TryCreateView());
    ASSERT_NE(Panel(), nullptr);
    Step(2);
    EXPECT_FALSE(Panel()->activeSelf()) << "no toast, no dark panel";

    ToastMessage::Show("광고를 불러오지 못했습니다.");
    Step(1);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_LT(Alpha(), 0.5f);
    EXPECT_LT(ScaleX(), 1.f);
    Step(6);  // in the fade-in
    EXPECT_GT(Alpha(), 0.f);
    EXPECT_LT(Alpha(), 1.f);
    Step(30);  // holding
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_NEAR(ScaleX(), 1.f, 1e-4f);
    Step(70);  // 1.78 s: fading out
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_LT(Alpha(), 1.f);
    // The steps so far add up to 1 + 6 + 30 + 70 = 107 frames. These 15 more make 122, two frames
    // past the end of the show state.
    Step(kShowFrames - 107 + 2);
    EXPECT_FALSE(Panel()->activeSelf()) << "the toast must go away by itself";
    EXPECT_FALSE(Visible());
    Step(120);
    EXPECT_FALSE(Panel()->activeSelf());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs_.empty()) << logs_.front().message;
}

TEST_F(ToastAnimationTest, ASecondToastRestartsTheAnimationWithItsText) {
    ToastMessage::Show("first");
    Step(100);  // fading out
    const float fadingAt = Alpha();
    ToastMessage::Show("second");
    Step(15);
    EXPECT_EQ(ToastMessage::view()->TMP_Message->text, "second");
    EXPECT_FLOAT_EQ(Alpha(), 1.f) << "faded in again, from " << fadingAt;
    // 15 + 101 = 116 frames after the second Show the panel is still up, though the first toast's
    // 120 frames ran out long before. Six more make 122, and it is gone.
    Step(kShowFrames - 15 - 4);
    EXPECT_TRUE(Panel()->activeSelf()) << "held for the whole time of the second toast";
    Step(6);
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(ToastAnimationTest, APausedGameStillLetsTheToastGo) {
    ToastMessage::Show("paused");
    // With scaled time standing still, the panel can go away only if its animation runs on
    // unscaled time.
    engine::Time::SetTimeScale(0.f);
    Step(kShowFrames + 2);
    EXPECT_FALSE(Panel()->activeSelf());
}

class SimpleFaderTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        auto* root = engine::GameObject::Create("Popup");
        part = engine::GameObject::Create("Part");
        part->transform()->SetParent(root->transform());
        // The part starts inactive, so the "Appear" check sees a real change. The fader sits on
        // the parent, which stays active.
        part->SetActive(false);
        group = part->AddComponent<engine::CanvasGroup>();
        fader = root->AddComponent<Quillnest::UI::UISimpleFader>();
        fader->_target = part;
        fader->_group = group;
    }
    // Without a number the event carries an empty floatParameter, which is not the same as a
    // duration of 0.
    void Send(const char* name, std::optional<float> seconds = std::nullopt) {
        engine::AnimationEvent event;
        event.name = name;
        event.floatParameter = seconds;
        fader->OnAnimationEvent(event);
    }
    engine::GameObject* part = nullptr;
    engine::CanvasGroup* group = nullptr;
    Quillnest::UI::UISimpleFader* fader = nullptr;
};

TEST_F(SimpleFaderTest, EventsShowFadeAndHideThePart) {
    Send("Appear");
    EXPECT_TRUE(part->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    Send("FadeIn", 0.5f);
    Step(15);
    // 15 of 30 frames give 0.5. One frame is worth about 0.033, more than the tolerance, so being
    // a frame off fails here.
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    Step(20);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FALSE(fader->IsFading());
    Send("FadeOut", 0.25f);
    Step(16);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // An event name the fader does not know must start no fade, even when it carries a duration.
    Send("Somebody else's event", 3.f);
    EXPECT_FALSE(fader->IsFading());
    Send("Disappear");
    EXPECT_FALSE(part->activeSelf());
}

TEST_F(SimpleFaderTest, MissingOrBadDurationsFadeAtOnce) {
    // NaN compares false with every number, so a plain test for "zero or less" would let it
    // through, and an infinite fade would never end.
    const std::optional<float> durations[] = {std::nullopt, 0.f, -1.f,
                                              std::numeric_limits<float>::quiet_NaN(),
                                              std::numeric_limits<float>::infinity()};
    for (const auto& seconds : durations) {
        SCOPED_TRACE(seconds ? *seconds : -999.f);
        // Without this reset the 1 left by the previous pass would satisfy the check. No frame is
        // stepped, so the fade must finish inside Send.
        group->alpha = 0.f;
        Send("FadeIn", seconds);
        EXPECT_FLOAT_EQ(group->alpha, 1.f);
        EXPECT_FALSE(fader->IsFading());
    }
}

}  // namespace
