// The first transform tweener: one channel copied at once in world or local
// space, tweens per channel that replace each other, the delay and where a
// tween starts from, the curve's end as the landing point, and the error lines
// that name each operation.
#include "kit/tween/SimpleTransformer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "support/EngineFixture.h"

namespace Quillnest::Util::SimpleTF {
namespace {

using engine::AnimationCurve;
using engine::Transform;

// World values pass through a parent's turn and scale before they are compared, so a small
// absolute rounding error is allowed for here.
constexpr float kEps = 1e-3f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The same turn, whichever sign the quaternion carries.
void ExpectSameTurn(glm::quat actual, glm::quat expected) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and q
    // and -q describe one orientation, hence the absolute value. A tolerance of 1e-4 lets about
    // 1.6 degrees through, so this check tells one pose from another but does not measure fine
    // precision.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.f, 1e-4f);
}

// The target and pose "B" each sit under a moved, turned and scaled parent,
// so every world value differs from its local one. Pose "A" is at the origin.
class SimpleTransformer1Test : public testing_support::EngineTest {
  protected:
    // The local setters run after SetParent, so the literals are local values whatever parenting
    // did to the transform. The target's local offset (1, 1, 1) is doubled by its parent's scale,
    // which puts its world position about 3.46 units from (100, 0, 0). A tween that mixes up the
    // two spaces therefore misses by a wide margin.
    void SetUp() override {
        EngineTest::SetUp();
        tweener = engine::GameObject::Create("Tweener")->AddComponent<SimpleTransformer>();
        Transform* targetParent = MakeParent("TargetParent", {100, 0, 0}, {0, 90, 0}, {2, 2, 2});
        target = engine::GameObject::Create("Target")->transform();
        target->SetParent(targetParent, false);
        target->SetLocalPosition({1, 1, 1});
        target->SetLocalEulerAngles({0, 0, 30});
        target->SetLocalScale({5, 5, 5});
        tweener->_target = target;
        poseA = AddPose("A", nullptr, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        // The parent's quarter turn about X keeps x at 1 and trades y for z, and its position then
        // lifts the result by 10. The world position ends up at least 5 units from the local (1,
        // 2, 3).
        poseB = AddPose("B", MakeParent("PoseParent", {0, 10, 0}, {90, 0, 0}, {1, 1, 1}), {1, 2, 3},
                        {0, 45, 0}, {2, 3, 4});
        // "linear" returns its own input, so the fraction of frames elapsed is also the fraction
        // of the way travelled. "half" returns 0.5 throughout, which shows whether a tween lands
        // on the curve's last value or on the pose.
        tweener->_curves.push_back({"linear", AnimationCurve::Linear(0, 0, 1, 1)});
        tweener->_curves.push_back({"half", AnimationCurve::Constant(0, 1, 0.5f)});
        Step(1);
    }

    // The parent has no parent of its own, so the world setters used here also fix its local
    // values.
    static Transform* MakeParent(const std::string& name, glm::vec3 position, glm::vec3 euler,
                                 glm::vec3 scale) {
        Transform* parent = engine::GameObject::Create(name)->transform();
        parent->SetPosition(position);
        parent->SetEulerAngles(euler);
        parent->SetLocalScale(scale);
        return parent;
    }

    // Poses are appended in call order, and that order matters to the tests because lookup takes
    // the first match. A null parent leaves the pose at the root, where local and world values
    // agree.
    Transform* AddPose(const std::string& key, Transform* parent, glm::vec3 localPosition,
                       glm::vec3 localEuler, glm::vec3 localScale) {
        auto* info = engine::GameObject::Create("Pose " + key)->AddComponent<SimpleTransformInfo>();
        info->Key = key;
        Transform* pose = info->transform();
        if (parent) pose->SetParent(parent, false);
        pose->SetLocalPosition(localPosition);
        pose->SetLocalEulerAngles(localEuler);
        pose->SetLocalScale(localScale);
        tweener->_infos.push_back(info);
        return pose;
    }

    // What a tween leaves alone: the target's values when the test began.
    void ExpectUntouched(bool position, bool rotation, bool scale) {
        if (position) ExpectNear(target->localPosition(), {1, 1, 1});
        if (rotation) ExpectNear(target->localEulerAngles(), {0, 0, 30}, 1e-2f);
        if (scale) ExpectNear(target->localScale(), {5, 5, 5});
    }

  public:  // read by the case tables' checks
    SimpleTransformer* tweener = nullptr;
    Transform* target = nullptr;
    Transform* poseA = nullptr;
    Transform* poseB = nullptr;
};

TEST_F(SimpleTransformer1Test, ImmediateCopiesOneChannelInTheSpaceItNames) {
    // World and local values of pose B differ, so copying the wrong one shows.
    ASSERT_GT(glm::length(poseB->position() - poseB->localPosition()), 1.f);
    struct Case {
        const char* name;
        void (SimpleTransformer::*copy)(const std::string&);
        std::function<void(SimpleTransformer1Test&)> expect;
        // A kept flag is true for a channel the operation must not write. Each row has exactly one
        // false flag, for the channel it copies.
        bool positionKept, rotationKept, scaleKept;
    };
    const Case cases[] = {
        {"world position", &SimpleTransformer::ChangePositionImmediate,
         [](SimpleTransformer1Test& t) { ExpectNear(t.target->position(), t.poseB->position()); }, false,
         true, true},
        {"local position", &SimpleTransformer::ChangeLocalPositionImmediate,
         [](SimpleTransformer1Test& t) {
             ExpectNear(t.target->localPosition(), {1, 2, 3});
         },
         false, true, true},
        {"world rotation", &SimpleTransformer::ChangeRotationImmediate,
         [](SimpleTransformer1Test& t) { ExpectSameTurn(t.target->rotation(), t.poseB->rotation()); }, true,
         false, true},
        {"local rotation", &SimpleTransformer::ChangeLocalRotationImmediate,
         [](SimpleTransformer1Test& t) {
             ExpectSameTurn(t.target->localRotation(), t.poseB->localRotation());
         },
         true, false, true},
        {"local scale", &SimpleTransformer::ChangeLocalScaleImmediate,
         [](SimpleTransformer1Test& t) {
             ExpectNear(t.target->localScale(), {2, 3, 4});
         },
         true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case overwrote one channel, so all three are put back. Without this,
        // ExpectUntouched would fail on leftovers from the case before.
        target->SetLocalPosition({1, 1, 1});
        target->SetLocalEulerAngles({0, 0, 30});
        target->SetLocalScale({5, 5, 5});
        SimpleTransformer& tw =
            *tweener;  // a member pointer applied through `this` upsets UBSan's vptr check
        (tw.*c.copy)("B");
        c.expect(*this);
        ExpectUntouched(c.positionKept, c.rotationKept, c.scaleKept);
    }
    // The log is never cleared inside the loop, so this covers all the copies together: a
    // successful copy writes no line.
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SimpleTransformer1Test, LookupTakesTheFirstExactKeyAndNeverAnEmptyOne) {
    // This second "A" goes to the back of the list, behind the one from SetUp. It is found only
    // once the first is gone.
    Transform* laterA = AddPose("A", nullptr, {7, 7, 7}, {0, 0, 0}, {1, 1, 1});
    auto* unnamed = engine::GameObject::Create("Unnamed")->AddComponent<SimpleTransformInfo>();
    // After both inserts the list reads null, unnamed, A, B, A. A lookup of "A" must step over a
    // null entry and a marker without a key before it reaches its match. The entries are added
    // after the frame in SetUp, so the lookup has to read the list as it stands at the call.
    tweener->_infos.insert(tweener->_infos.begin(), unnamed);
    tweener->_infos.insert(tweener->_infos.begin(), nullptr);
    // The duplicate would evaluate to 0.25 at 0.5, while the first "linear" gives 0.5, so the
    // value tells which of the two was found.
    tweener->_curves.push_back({"linear", AnimationCurve::Constant(0, 1, 0.25f)});
    // This gives the empty key a curve it could match. FindCurve("") must return null all the
    // same.
    tweener->_curves.push_back({"", AnimationCurve::Linear(0, 0, 1, 1)});

    ASSERT_NE(tweener->FindInfo("A"), nullptr);
    EXPECT_EQ(tweener->FindInfo("A")->transform(), poseA);
    EXPECT_NE(tweener->FindInfo("A")->transform(), laterA);
    ASSERT_NE(tweener->FindCurve("linear"), nullptr);
    EXPECT_EQ(tweener->FindCurve("linear")->Evaluate(0.5f), 0.5f) << "the first curve of that key";
    // The keys cover an empty text, a different case, a trailing space and a name nobody uses, so
    // matching may neither fold case nor trim.
    for (const char* missing : {"", "a", "A ", "C"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(tweener->FindInfo(missing), nullptr);
        EXPECT_EQ(tweener->FindCurve(missing), nullptr);
    }
    // A marker destroyed since reads as absent, and the next one of its key is found.
    engine::DestroyImmediate(poseA->gameObject());
    ASSERT_NE(tweener->FindInfo("A"), nullptr);
    EXPECT_EQ(tweener->FindInfo("A")->transform(), laterA);
}

TEST_F(SimpleTransformer1Test, EveryOperationReportsBadArgumentsInOrderUnderItsOwnName) {
    using Immediate = void (SimpleTransformer::*)(const std::string&);
    using Animated = void (SimpleTransformer::*)(const std::string&, const std::string&, float, float);
    // Exactly one of the two pointers is set per row. Rows for the immediate form leave out the
    // last initializer, and the default member value keeps it null.
    struct Case {
        std::string name;
        Immediate immediate = nullptr;
        Animated animated = nullptr;
    };
    const Case cases[] = {
        {"ChangePositionImmediate", &SimpleTransformer::ChangePositionImmediate},
        {"ChangeLocalPositionImmediate", &SimpleTransformer::ChangeLocalPositionImmediate},
        {"ChangeRotationImmediate", &SimpleTransformer::ChangeRotationImmediate},
        {"ChangeLocalRotationImmediate", &SimpleTransformer::ChangeLocalRotationImmediate},
        {"ChangeLocalScaleImmediate", &SimpleTransformer::ChangeLocalScaleImmediate},
        {"ChangePosition", nullptr, &SimpleTransformer::ChangePosition},
        {"ChangeLocalPosition", nullptr, &SimpleTransformer::ChangeLocalPosition},
        {"ChangeRotation", nullptr, &SimpleTransformer::ChangeRotation},
        {"ChangeLocalRotation", nullptr, &SimpleTransformer::ChangeLocalRotation},
        {"ChangeLocalScale", nullptr, &SimpleTransformer::ChangeLocalScale},
    };
    SimpleTransformer& tw = *tweener;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes one refused call and returns its single error line. The log is cleared first so
        // lines from earlier calls do not count, and the extra frame gives a routine that was
        // started by mistake the chance to show itself.
        auto call = [&](const std::string& infoKey, const std::string& curveKey) {
            logs_.clear();
            if (c.immediate)
                (tw.*c.immediate)(infoKey);
            else
                (tw.*c.animated)(infoKey, curveKey, 0.f, 0.f);
            Step(1);
            EXPECT_EQ(logs_.size(), 1u);
            // EXPECT_EQ above does not stop the test, and a fatal ASSERT cannot be used in a
            // lambda that returns a value. This return keeps logs_[0] from being read out of an
            // empty list.
            if (logs_.empty()) return std::string();
            EXPECT_EQ(logs_[0].level, engine::LogLevel::Error);
            return logs_[0].message;
        };
        const std::string prefix = "[SimpleTF.SimpleTransformer." + c.name + "] ";
        // A missing target comes first, even with every key wrong too.
        tweener->_target = nullptr;
        EXPECT_EQ(call("nope", "nope"), prefix + "타겟이 지정되지 않았습니다.");
        tweener->_target = target;
        // With the target back and both keys wrong, the pose key must be the one reported, which
        // fixes its place ahead of the curve key.
        EXPECT_EQ(call("nope", "nope"), prefix + "해당 키의 정보를 찾을 수 없습니다. key: nope");
        if (c.animated) {
            // "B" exists, so the check gets as far as the curve. An empty curve key is reported
            // like an unknown one, with nothing after "key: ".
            EXPECT_EQ(call("B", "nope"), prefix + "해당 키의 커브를 찾을 수 없습니다. key: nope");
            EXPECT_EQ(call("B", ""), prefix + "해당 키의 커브를 찾을 수 없습니다. key: ");
        }
        ExpectUntouched(true, true, true);
    }
}

TEST_F(SimpleTransformer1Test, PositionTweenFollowsTheCurveAndLandsOnThePose) {
    const glm::vec3 begin = target->position();
    const glm::vec3 end = poseB->position();
    // The frame step is 1/60 s, so 0.5 s is 30 frames. The call itself samples the curve at time 0
    // before it returns, which is why the target has not moved yet although the channel already
    // counts as changing.
    tweener->ChangePosition("B", "linear", 0.f, 0.5f);  // 30 frames
    EXPECT_TRUE(tweener->IsPositionChanging());
    ExpectNear(target->position(), begin);  // the first frame samples the curve's start
    Step(15);
    ExpectNear(target->position(), glm::mix(begin, end, 0.5f));
    // Frame 29 of 30: the target must still be one thirtieth short of the pose, so a tween that
    // snaps to its end early fails here.
    Step(14);
    ExpectNear(target->position(), glm::mix(begin, end, 29.f / 30.f));
    // Two frames reach frame 31, one beyond the nominal end, so rounding in the summed frame times
    // cannot leave the tween just short of finishing.
    Step(2);
    EXPECT_FALSE(tweener->IsPositionChanging());
    ExpectNear(target->position(), end, 1e-4f);
    ExpectUntouched(false, true, true);
}

TEST_F(SimpleTransformer1Test, EachChannelTweensInItsOwnSpace) {
    struct Case {
        const char* name;
        void (SimpleTransformer::*change)(const std::string&, const std::string&, float, float);
        std::function<void(SimpleTransformer1Test&, float)> expectAt;  // t of the linear curve
        bool positionKept, rotationKept, scaleKept;
    };
    // The starting values are taken once, before the first case runs, and the lambdas hold them by
    // reference. Every case can then be reset to the same start and compared with the same blend.
    const glm::vec3 localBegin(1, 1, 1), scaleBegin(5, 5, 5);
    const glm::quat worldTurnBegin = target->rotation(), localTurnBegin = target->localRotation();
    const Case cases[] = {
        {"local position", &SimpleTransformer::ChangeLocalPosition,
         [&](SimpleTransformer1Test& t, float at) {
             ExpectNear(t.target->localPosition(), glm::mix(localBegin, glm::vec3(1, 2, 3), at));
         },
         false, true, true},
        {"world rotation", &SimpleTransformer::ChangeRotation,
         [&](SimpleTransformer1Test& t, float at) {
             ExpectSameTurn(t.target->rotation(), glm::slerp(worldTurnBegin, t.poseB->rotation(), at));
         },
         true, false, true},
        {"local rotation", &SimpleTransformer::ChangeLocalRotation,
         [&](SimpleTransformer1Test& t, float at) {
             ExpectSameTurn(t.target->localRotation(),
                            glm::slerp(localTurnBegin, t.poseB->localRotation(), at));
         },
         true, false, true},
        {"local scale", &SimpleTransformer::ChangeLocalScale,
         [&](SimpleTransformer1Test& t, float at) {
             ExpectNear(t.target->localScale(), glm::mix(scaleBegin, glm::vec3(2, 3, 4), at));
         },
         true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target->SetLocalPosition(localBegin);
        target->SetLocalRotation(localTurnBegin);
        target->SetLocalScale(scaleBegin);
        SimpleTransformer& tw = *tweener;
        (tw.*c.change)("B", "linear", 0.f, 0.5f);
        // Halfway, the local position is (1, 1.5, 2) and the scale (3.5, 4, 4.5). The turns are
        // compared with a slerp between the two orientations, not with a blend of Euler angles.
        Step(15);  // 15 of its 30 frames
        c.expectAt(*this, 0.5f);
        // Frame 31, one past the end, where the linear curve gives 1 and the channel sits on the
        // pose.
        Step(16);
        c.expectAt(*this, 1.f);
        ExpectUntouched(c.positionKept, c.rotationKept, c.scaleKept);
    }
}

TEST_F(SimpleTransformer1Test, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    // The delay of 0.25 s is 15 frames, followed by 30 frames of tween.
    tweener->ChangeLocalScale("B", "linear", 0.25f, 0.5f);
    Step(10);
    ExpectNear(target->localScale(), {5, 5, 5});  // still waiting
    target->SetLocalScale({3, 3, 3});             // moved by something else meanwhile
    Step(5);                                      // the delay ends; the tween begins here
    // If the start had been read at the call, this frame would show (5, 5, 5) again. It must show
    // the value set during the wait.
    ExpectNear(target->localScale(), {3, 3, 3});
    Step(15);
    ExpectNear(target->localScale(), glm::mix(glm::vec3(3), glm::vec3(2, 3, 4), 0.5f));
    Step(16);
    ExpectNear(target->localScale(), {2, 3, 4});
    EXPECT_FALSE(tweener->IsScaleChanging());
}

TEST_F(SimpleTransformer1Test, ANewTweenOfAChannelReplacesTheRunningOneAndLeavesTheOthers) {
    // Position would run for 60 frames and rotation for 30, so both are still running when the
    // local position tween arrives at frame 10.
    tweener->ChangePosition("B", "linear", 0.f, 1.f);
    tweener->ChangeRotation("B", "linear", 0.f, 0.5f);
    Step(10);
    // The local form shares the position channel with the world one.
    tweener->ChangeLocalPosition("A", "linear", 0.f, 0.25f);
    // The replacement needs 15 frames, but 70 are stepped to pass frame 60, where the first
    // position tween would have ended. Had that one kept running, it would have dragged the target
    // to pose B's world position.
    Step(70);
    ExpectNear(target->localPosition(), poseA->localPosition());
    ExpectSameTurn(target->rotation(), poseB->rotation());
    ExpectUntouched(false, false, true);
    // A rejected call does not stop the tween of its channel.
    tweener->ChangeLocalScale("B", "linear", 0.f, 0.5f);
    Step(5);
    // The curve key is checked before the running tween is replaced, so this bad call leaves it
    // alone. It ends on schedule at frame 30, well inside the 45 stepped in total.
    tweener->ChangeLocalScale("B", "missing", 0.f, 0.5f);
    EXPECT_TRUE(tweener->IsScaleChanging());
    Step(40);
    ExpectNear(target->localScale(), {2, 3, 4});
}

TEST_F(SimpleTransformer1Test, TheCurvesEndIsWhereTheTweenLands) {
    // The keys rise from 0 to 1 at half time and fall back to 0. After 15 of 30 frames the target
    // is at the pose, and at the end it is back where it began, because the landing point is the
    // curve's value at 1.
    tweener->_curves.push_back({"there and back", AnimationCurve()});
    tweener->_curves.back().Curve.AddKey(0.f, 0.f);
    tweener->_curves.back().Curve.AddKey(0.5f, 1.f);
    tweener->_curves.back().Curve.AddKey(1.f, 0.f);
    const glm::vec3 begin = target->localPosition();
    tweener->ChangeLocalPosition("B", "there and back", 0.f, 0.5f);
    Step(15);
    // A small error in the summed time falls beside the peak and leaves the target slightly short
    // of the pose, hence the wider tolerance.
    ExpectNear(target->localPosition(), {1, 2, 3}, 1e-2f);
    Step(16);
    ExpectNear(target->localPosition(), begin);

    // The previous tween returned the target to its start, so the same begin still applies. The
    // constant 0.5 lands it at (1, 1.5, 2) and not on the pose.
    tweener->ChangeLocalPosition("B", "half", 0.f, 0.5f);
    Step(31);
    ExpectNear(target->localPosition(), glm::mix(begin, glm::vec3(1, 2, 3), 0.5f));

    // No duration lands at once, with no frame in between and no 0/0.
    tweener->ChangeLocalPosition("B", "linear", 0.f, 0.f);
    ExpectNear(target->localPosition(), {1, 2, 3});
    EXPECT_FALSE(tweener->IsPositionChanging());
}

TEST_F(SimpleTransformer1Test, VanishingTargetOrPoseEndsTheTweenQuietlyOrWithOneLine) {
    tweener->ChangeLocalScale("B", "linear", 0.f, 0.5f);
    Step(5);
    // The target goes while its tween is running. The channel must stop counting as changing, and
    // no line is logged.
    engine::DestroyImmediate(target->gameObject());
    Step(40);
    EXPECT_FALSE(tweener->IsScaleChanging());
    EXPECT_TRUE(logs_.empty());

    Transform* other = engine::GameObject::Create("Other")->transform();
    tweener->_target = other;
    // The delay is 12 frames and the pose is destroyed before any of them passes, so the tween
    // finds its pose missing before it can move anything. Unlike a lost target, a lost pose is
    // reported, once, under the name of the operation.
    tweener->ChangePosition("B", "linear", 0.2f, 0.5f);
    engine::DestroyImmediate(poseB->gameObject());
    Step(20);
    EXPECT_FALSE(tweener->IsPositionChanging());
    EXPECT_EQ(CountLogged("[SimpleTF.SimpleTransformer.ChangePosition] 변경 중에 대상이 사라졌습니다."), 1u);
    // The new object was never placed anywhere, so the origin shows that the abandoned tween wrote
    // nothing.
    ExpectNear(other->position(), {0, 0, 0});
}

}  // namespace
}  // namespace Quillnest::Util::SimpleTF
