// Transform tweener: pose and curve lookup by key, the immediate copy, the
// validation order of Change and its callback, the frame-by-frame animation of
// the chosen channels, and shakes that grow or shrink and end where they began.
#include "kit/tween/SimpleTransformer2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "support/EngineFixture.h"

namespace Quillnest::Util::SimpleTF {
namespace {

using engine::AnimationCurve;
using engine::Transform;

// Poses and target have no parents here, so values read back nearly as they were set and the
// tolerance can be tight.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Two poses "A" (origin, no turn, unit scale) and "B" (moved, turned 90° about Y,
// scaled), a linear and a constant-½ curve, and a target to move.
class SimpleTransformer2Test : public testing_support::EngineTest {
  protected:
    // Poses and curves must be in their lists before the Step at the end, because that frame
    // builds the lookups from them. The target starts away from both poses in all three channels,
    // so a write to the wrong one is visible.
    void SetUp() override {
        EngineTest::SetUp();
        tweener = engine::GameObject::Create("Tweener")->AddComponent<SimpleTransformer2>();
        poseA = AddPose("A", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        poseB = AddPose("B", {10, 0, -20}, {0, 90, 0}, {2, 3, 4});
        tweener->_curves.push_back({"linear", AnimationCurve::Linear(0, 0, 1, 1)});
        tweener->_curves.push_back({"half", AnimationCurve::Constant(0, 1, 0.5f)});
        target = engine::GameObject::Create("Target")->transform();
        target->SetPosition({1, 2, 3});
        target->SetEulerAngles({0, 0, 30});
        target->SetLocalScale({5, 5, 5});
        // One frame in, so the tweener has started and built its lookups. A
        // routine begun in the test body runs at once up to its first wait and
        // goes on in the next Step's frame.
        Step(1);
    }

    // The pose goes to whatever `tweener` points at when this is called, a fact the duplicate-key
    // test uses by swapping that pointer first.
    Transform* AddPose(const std::string& key, glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
        auto* info = engine::GameObject::Create("Pose " + key)->AddComponent<SimpleTransformInfo>();
        info->Key = key;
        info->transform()->SetPosition(position);
        info->transform()->SetEulerAngles(euler);
        info->transform()->SetLocalScale(scale);
        tweener->_infos.push_back(info);
        return info->transform();
    }

    SimpleTransformer2* tweener = nullptr;
    Transform* poseA = nullptr;
    Transform* poseB = nullptr;
    Transform* target = nullptr;
};

TEST_F(SimpleTransformer2Test, PosesAreFoundByTheirKeyText) {
    EXPECT_EQ(tweener->GetTransform("A"), poseA);
    EXPECT_EQ(tweener->GetTransform("B"), poseB);
    ExpectNear(tweener->GetPosition("B"), {10, 0, -20});
    ExpectNear(tweener->GetRotation("B"), {0, 90, 0});
    ExpectNear(tweener->GetScale("B"), {2, 3, 4});
    // An unknown key gives a zero vector, for scale as well, and logs nothing that the caller
    // could notice. Pose "A" really is at zero, so only GetTransform tells a missing pose from one
    // at the origin.
    for (const char* missing : {"", "C", "a", "B "}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(tweener->GetTransform(missing), nullptr);
        EXPECT_EQ(tweener->GetPosition(missing), glm::vec3(0.f));
        EXPECT_EQ(tweener->GetRotation(missing), glm::vec3(0.f));
        EXPECT_EQ(tweener->GetScale(missing), glm::vec3(0.f));
    }
}

// The rule is the reverse of SimpleTransformer's, where the first entry of a key wins.
TEST_F(SimpleTransformer2Test, LaterPoseWithTheSameKeyWinsAndMissingMarkersAreSkipped) {
    // A second tweener is needed because the one from SetUp has already built its lookups. It gets
    // a copy of the pose list plus a null entry, which the build has to skip.
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<SimpleTransformer2>();
    fresh->_infos = tweener->_infos;
    fresh->_infos.push_back(nullptr);
    // After the swap, AddPose appends to the new tweener, giving it the list A, B, null, A. No
    // frame is stepped before the queries, so GetTransform must already answer from the complete
    // list.
    std::swap(fresh, tweener);
    Transform* later = AddPose("A", {7, 7, 7}, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(tweener->GetTransform("A"), later);
    EXPECT_EQ(tweener->GetTransform("B"), poseB);
    EXPECT_EQ(fresh->GetTransform("A"), poseA) << "the lookups are built once, when the tweener starts";
}

TEST_F(SimpleTransformer2Test, ChangeImmediateCopiesOnlyTheChosenChannels) {
    struct Case {
        // The option is a set of flags joined with |. 7 is all three channels together, and 0
        // selects none.
        int32_t option;
        bool position, rotation, scale;
    };
    const Case cases[] = {
        {SimpleTransformer2::Position, true, false, false},
        {SimpleTransformer2::Rotation, false, true, false},
        {SimpleTransformer2::Scale, false, false, true},
        {SimpleTransformer2::Position | SimpleTransformer2::Scale, true, false, true},
        {7, true, true, true},
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Each case starts from the same pose, because the one before may have moved any of the
        // channels.
        target->SetPosition({1, 2, 3});
        target->SetEulerAngles({0, 0, 30});
        target->SetLocalScale({5, 5, 5});
        tweener->ChangeImmediate(target, c.option, "B");
        ExpectNear(target->position(), c.position ? glm::vec3(10, 0, -20) : glm::vec3(1, 2, 3));
        ExpectNear(target->eulerAngles(), c.rotation ? glm::vec3(0, 90, 0) : glm::vec3(0, 0, 30), 1e-2f);
        ExpectNear(target->localScale(), c.scale ? glm::vec3(2, 3, 4) : glm::vec3(5, 5, 5));
    }
    // Option 0 copies nothing and is no error here, whereas Change refuses it with a log line.
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SimpleTransformer2Test, ChangeImmediateReportsBadArgumentsInOrder) {
    struct Case {
        bool withTarget;
        const char* key;
        const char* log;
    };
    // Each row gets one argument further than the row before: no target, then an empty key, then a
    // key that names no pose. The first row has an empty key too, so it also shows that the target
    // is checked first.
    const Case cases[] = {
        {false, "", "[SimpleTransformer2.ChangeImmediate] 타겟을 찾을 수 없습니다."},
        {true, "", "[SimpleTransformer2.ChangeImmediate] 변경할 정보의 키가 없습니다."},
        {true, "Z", "[SimpleTransformer2.ChangeImmediate] 해당 키의 정보를 찾을 수 없습니다. key: Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        logs_.clear();
        // The option is valid in every row, so an accepted call would move the target and the
        // position check below would catch it.
        tweener->ChangeImmediate(c.withTarget ? target : nullptr, 7, c.key);
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_EQ(logs_[0].message, c.log);
        ExpectNear(target->position(), {1, 2, 3});
    }
}

TEST_F(SimpleTransformer2Test, ChangeReportsTheFirstBadArgumentAndCallsBackAtOnce) {
    struct Case {
        bool withTarget;
        const char* begin;  // nullptr: the one-pose form
        const char* end;
        const char* curve;
        int32_t option;
        std::string log;
    };
    const std::string p = "[SimpleTransformer2.Change] ";
    // The rows fix the order of checks: target, then empty keys for begin, end and curve, then the
    // lookups in the same order, and the option last. Keys "Z" and "Y" with an empty curve key
    // report the curve, since no pose is looked up until all the keys are known to be filled in.
    const Case cases[] = {
        {false, nullptr, "", "", 0, p + "타겟을 찾을 수 없습니다."},
        {false, "", "", "", 0, p + "타겟을 찾을 수 없습니다."},
        {true, "", "", "", 0, p + "시작 정보의 키가 없습니다."},
        {true, "A", "", "", 0, p + "끝 정보의 키가 없습니다."},
        {true, nullptr, "", "", 0, p + "끝 정보의 키가 없습니다."},
        {true, "Z", "Y", "", 0, p + "커브 정보의 키가 없습니다."},
        {true, nullptr, "Y", "", 0, p + "커브 정보의 키가 없습니다."},
        {true, "Z", "Y", "X", 0, p + "시작 정보를 찾을 수 없습니다. key: Z"},
        {true, "A", "Y", "X", 0, p + "끝 정보를 찾을 수 없습니다. key: Y"},
        {true, nullptr, "Y", "X", 0, p + "끝 정보를 찾을 수 없습니다. key: Y"},
        {true, "A", "B", "X", 0, p + "커브 정보를 찾을 수 없습니다. key: X"},
        {true, nullptr, "B", "X", 0, p + "커브 정보를 찾을 수 없습니다. key: X"},
        {true, "A", "B", "linear", 0, p + "해당 옵션을 실행할 수 없습니다. option: 0"},
        {true, nullptr, "B", "linear", 0, p + "해당 옵션을 실행할 수 없습니다. option: 0"},
        {true, nullptr, "B", "linear", 8, p + "해당 옵션을 실행할 수 없습니다. option: 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log + (c.begin ? " (two poses)" : " (one pose)"));
        logs_.clear();
        int done = 0;
        Transform* who = c.withTarget ? target : nullptr;
        // Two overloads share the name Change. The one-pose form has no begin key, so it can only
        // report a bad end, curve or option.
        const auto handle =
            c.begin ? tweener->Change(who, c.option, 1.f, c.begin, c.end, c.curve, [&] { ++done; })
                    : tweener->Change(who, c.option, 1.f, c.end, c.curve, [&] { ++done; });
        EXPECT_FALSE(handle.IsRunning());
        // No frame has passed since the call, so the callback must have run inside Change itself.
        // A caller waiting on it is released even though nothing was started.
        EXPECT_EQ(done, 1);
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_EQ(logs_[0].message, c.log);
    }
    // A few frames go by to show that none of the refused calls left a routine behind that moves
    // the target later.
    Step(3);
    ExpectNear(target->position(), {1, 2, 3});
}

TEST_F(SimpleTransformer2Test, PositionOnlyChangeFollowsTheCurveAndLandsExactly) {
    int done = 0;
    // 0.5 s is 30 frames of 1/60 s after the one it starts in.
    const auto handle =
        tweener->Change(target, SimpleTransformer2::Position, 0.5f, "A", "B", "linear", [&] { ++done; });
    ASSERT_TRUE(handle.IsRunning());
    // The two-pose form puts the target on the begin pose within the call, so it has already left
    // its own (1, 2, 3).
    ExpectNear(target->position(), {0, 0, 0});
    Step(15);  // 15 frames in
    ExpectNear(target->position(), {5, 0, -10}, 1e-3f);
    // Frame 28 of 30: the callback must still be waiting and the target short of the pose.
    Step(13);
    EXPECT_EQ(done, 0);
    EXPECT_LT(target->position().x, 10.f);
    Step(3);
    EXPECT_EQ(done, 1);
    // An exact comparison, without a tolerance: at the end the target must hold the pose's own
    // position, not a blend that comes close to it.
    EXPECT_EQ(target->position(), glm::vec3(10, 0, -20));
    EXPECT_FALSE(handle.IsRunning());
    // Rotation and scale were never touched.
    ExpectNear(target->eulerAngles(), {0, 0, 30}, 1e-2f);
    EXPECT_EQ(target->localScale(), glm::vec3(5, 5, 5));
    Step(5);
    EXPECT_EQ(done, 1);
}

TEST_F(SimpleTransformer2Test, RotationAndScaleBlendBetweenPoses) {
    // The callback is optional and left out here.
    tweener->Change(target, SimpleTransformer2::Rotation | SimpleTransformer2::Scale, 1.f, "A", "B",
                    "linear");
    // Half of the 60 frames: the turn is at 45 of 90 degrees, and the scale is halfway from (1, 1,
    // 1) to (2, 3, 4).
    Step(30);  // 30 frames in
    ExpectNear(target->eulerAngles(), {0, 45, 0}, 1e-2f);
    ExpectNear(target->localScale(), {1.5f, 2.f, 2.5f}, 1e-3f);
    ExpectNear(target->position(), {1, 2, 3});
    Step(32);
    ExpectNear(target->eulerAngles(), {0, 90, 0}, 1e-3f);
    EXPECT_EQ(target->localScale(), glm::vec3(2, 3, 4));
}

TEST_F(SimpleTransformer2Test, OnePoseChangeMovesTheCurveFractionOfTheRemainingWay) {
    // A start at 0 and an end at 16 keep the halving exact in floating point: each frame covers
    // half of what remains, so the distances left are 8, 4, 2 and 1. A begin fixed at the call
    // would hold the target at 8 until the end.
    target->SetPosition({0, 0, 0});
    poseB->SetPosition({16, 0, 0});
    tweener->Change(target, SimpleTransformer2::Position, 1.f, "B", "half");
    // The begin is the target itself, re-read each frame: 8, 12, 14, 15.
    EXPECT_NEAR(target->position().x, 8.f, kEps);
    Step(1);
    EXPECT_NEAR(target->position().x, 12.f, kEps);
    Step(2);
    EXPECT_NEAR(target->position().x, 15.f, kEps);
    // The total of 63 frames passes the 60 of the change, after which the target is on the pose
    // although the curve never rises above 0.5.
    Step(60);
    EXPECT_EQ(target->position(), glm::vec3(16, 0, 0));
}

TEST_F(SimpleTransformer2Test, EndPoseIsFollowedWhileItMoves) {
    tweener->Change(target, SimpleTransformer2::Position, 0.5f, "A", "B", "linear");
    // A third of the way in, the end pose moves to the other side. Landing on its new place shows
    // that the position is read again while the change runs, not stored at the start.
    Step(10);
    poseB->SetPosition({-4, 0, 0});
    Step(30);
    EXPECT_EQ(target->position(), glm::vec3(-4, 0, 0));
}

// Everything is checked without a Step, so the move and the callback must both happen inside the
// call. There is no division by the zero duration to wait for.
TEST_F(SimpleTransformer2Test, ZeroDurationSnapsAtOnce) {
    int done = 0;
    tweener->Change(target, 7, 0.f, "B", "linear", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(target->position(), glm::vec3(10, 0, -20));
    EXPECT_EQ(target->localScale(), glm::vec3(2, 3, 4));
}

TEST_F(SimpleTransformer2Test, DestroyedPoseEndsTheChangeWithACallback) {
    int done = 0;
    const auto handle = tweener->Change(target, 7, 1.f, "A", "B", "linear", [&] { ++done; });
    Step(5);
    // The target and pose "A" are still alive, so the loss of one pose is enough to end the
    // change. The lookup still has an entry for "B" from the start, yet GetTransform must give
    // null and not the dead transform.
    engine::DestroyImmediate(poseB->gameObject());
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[SimpleTransformer2.Change] 변경 중에 대상이 사라졌습니다."));
    EXPECT_EQ(tweener->GetTransform("B"), nullptr);
}

std::vector<float> ShakeRanges(float maxRange, float ratio, int32_t count, bool toSmall) {
    std::vector<float> ranges;
    // The range of each step is computed by itself from the step number. A count of zero or less
    // never enters the loop and gives an empty list.
    for (int32_t step = 0; step < count; ++step)
        ranges.push_back(SimpleTransformer2::ShakeRange(maxRange, ratio, count, toSmall, step));
    return ranges;
}

TEST_F(SimpleTransformer2Test, ShakeRangesGrowOrShrinkByTheRatio) {
    struct Case {
        float maxRange, ratio;
        int32_t count;
        bool toSmall;
        std::vector<float> ranges;
    };
    // Growing uses maxRange * ratio^(count - step): 1 with ratio 2 and count 3 gives 8, 4, 2.
    // Shrinking uses maxRange * ratio^step: 8 with ratio 0.5 gives the same three. The flag only
    // sets the direction of the exponent, so a shrinking shake with ratio 10 still gets larger.
    // Sizes are held at 10000 with their sign kept, and a zero range stays 0 even where the power
    // alone would overflow a float.
    const Case cases[] = {
        {1.f, 2.f, 3, false, {8.f, 4.f, 2.f}},
        {8.f, 0.5f, 3, true, {8.f, 4.f, 2.f}},
        {2.f, 0.5f, 2, false, {0.5f, 1.f}},
        {1.f, 0.f, 2, true, {1.f, 0.f}},
        {1.f, 2.f, 0, false, {}},
        {1.f, 2.f, -2, false, {}},
        // Growth beyond the bound is held at it, the tail keeps its true size.
        {1.f, 10.f, 6, false, {10000.f, 10000.f, 10000.f, 1000.f, 100.f, 10.f}},
        {-1.f, 10.f, 5, true, {-1.f, -10.f, -100.f, -1000.f, -10000.f}},
        {0.f, 1e30f, 3, false, {0.f, 0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.maxRange << " " << c.ratio << " " << c.count << " " << c.toSmall);
        EXPECT_EQ(ShakeRanges(c.maxRange, c.ratio, c.count, c.toSmall), c.ranges);
    }
    // 1.5 * 2^3 is 12. A count of zero or less leaves the range as it was given.
    EXPECT_EQ(SimpleTransformer2::CalcShakeToLargeRange(1.5f, 2.f, 3), 12.f);
    EXPECT_EQ(SimpleTransformer2::CalcShakeToLargeRange(1.5f, 2.f, 0), 1.5f);
    EXPECT_EQ(SimpleTransformer2::CalcShakeToLargeRange(1.5f, 2.f, -1), 1.5f);
}

// Shakes whose ranges would overflow or are not numbers: refused with one line,
// or run bounded, but the target always stays at a finite place near its origin.
struct ShakeInputCase {
    const char* name;
    float duration;
    int32_t count;
    float maxRange, ratio;
    bool toSmall;
    // Whether Shake starts a routine at all. A case may run and still log a line, when its range
    // is held at the bound.
    bool runs;
    const char* log;  // the one line expected, or nullptr for none
};

class ShakeInputTest : public SimpleTransformer2Test, public testing::WithParamInterface<ShakeInputCase> {};

TEST_P(ShakeInputTest, TargetStaysFiniteAndBounded) {
    const ShakeInputCase& c = GetParam();
    const glm::vec3 origin = target->position();
    logs_.clear();
    // The position is taken before this call, since a shake may move the target as soon as it
    // starts.
    const auto handle = tweener->Shake(target, c.duration, c.count, c.maxRange, c.ratio, c.toSmall);
    EXPECT_EQ(handle.IsRunning(), c.runs);
    if (c.log) {
        ASSERT_EQ(logs_.size(), 1u);
        // The table holds just the beginning of some messages, so the text is searched for and not
        // compared whole.
        EXPECT_NE(logs_[0].message.find(c.log), std::string::npos) << logs_[0].message;
    } else {
        EXPECT_TRUE(logs_.empty());
    }
    // The frame limit turns a shake that never ends into a failed check below instead of a test
    // that hangs. Refused cases skip the loop and go straight to the final checks.
    for (int frame = 0; frame < 400 && handle.IsRunning(); ++frame) {
        Step(1);
        const glm::vec3 p = target->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << frame;
        // The small factor leaves room for rounding in the length of a vector that lies right at
        // the bound.
        ASSERT_LE(glm::length(p - origin), SimpleTransformer2::MAX_SHAKE_RANGE * 1.001f) << "frame " << frame;
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(target->position(), origin);
}

// Finite input that grows too large is held at the bound, logged and run: 2^200 is far beyond the
// float maximum of about 2^128, and 3e38 is just below it. An infinite or NaN range or ratio is
// refused, because no bounded shake can be derived from it.
const ShakeInputCase kShakeInputCases[] = {
    {"GrowingRangeOverflows", 1.f, 200, 1.f, 2.f, false, true,
     "[SimpleTransformer2.Shake] 흔들림 범위가 너무 커서"},
    {"ShrinkingByARatioAboveOneOverflows", 1.f, 200, 1.f, 2.f, true, true,
     "[SimpleTransformer2.Shake] 흔들림 범위가 너무 커서"},
    {"HugeStartingRange", 0.5f, 3, 3e38f, 0.5f, true, true,
     "[SimpleTransformer2.Shake] 흔들림 범위가 너무 커서"},
    {"InfiniteRange", 1.f, 3, INFINITY, 0.5f, true, false,
     "[SimpleTransformer2.Shake] 흔들림 범위가 올바르지 않습니다. maxRange: inf"},
    {"NegativeInfiniteRange", 1.f, 3, -INFINITY, 2.f, false, false,
     "[SimpleTransformer2.Shake] 흔들림 범위가 올바르지 않습니다."},
    {"NaNRange", 1.f, 3, NAN, 2.f, false, false,
     "[SimpleTransformer2.Shake] 흔들림 범위가 올바르지 않습니다."},
    {"NaNRatio", 1.f, 3, 1.f, NAN, true, false,
     "[SimpleTransformer2.Shake] 흔들림 비율이 올바르지 않습니다."},
    {"OrdinaryGrowingShake", 0.5f, 3, 1.f, 2.f, false, true, nullptr},
};

// The case names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Shakes, ShakeInputTest, testing::ValuesIn(kShakeInputCases),
                         [](const testing::TestParamInfo<ShakeInputCase>& info) { return info.param.name; });

TEST_F(SimpleTransformer2Test, HugeShakeCountReservesNothingUpFront) {
    // A count this large used to size a list of ranges before the first frame.
    const auto handle = tweener->Shake(target, 1.f, 2'000'000'000, 1.f, 0.5f, true);
    ASSERT_TRUE(handle.IsRunning());
    Step(3);
    tweener->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
}

// However a change ends, whoever waits on its callback hears it exactly once.
struct ChangeEndCase {
    const char* name;
    int frameToEnd;  // frames into the one-second change
    // An empty function means nothing interferes and the change runs to its natural end.
    std::function<void(SimpleTransformer2&, const engine::RoutineHandle&)> end;
    // Zero demands that the callback has already been called by the time `end` returns, with no
    // further frame to help.
    int framesAfter;
};

class ChangeEndTest : public SimpleTransformer2Test, public testing::WithParamInterface<ChangeEndCase> {};

TEST_P(ChangeEndTest, DoneCallbackIsCalledOnce) {
    const ChangeEndCase& c = GetParam();
    int done = 0;
    const auto handle = tweener->Change(target, 7, 1.f, "A", "B", "linear", [&] { ++done; });
    ASSERT_TRUE(handle.IsRunning());
    Step(c.frameToEnd);
    EXPECT_EQ(done, 0);
    // Some cases destroy the tweener here, so from this point on the test uses the handle and the
    // counter, not the tweener. The handle must still answer after its owner is gone.
    if (c.end) c.end(*tweener, handle);
    Step(c.framesAfter);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(done, 1);
    // More frames pass to catch a second call, for instance one made by the stop and another by a
    // later cleanup.
    Step(5);
    EXPECT_EQ(done, 1);
}

// The change lasts 60 frames, so the natural end needs the 60 extra after the first 10. Destroy
// takes effect at the end of a frame and gets one Step, while the other ways of stopping must
// report at once.
const ChangeEndCase kChangeEndCases[] = {
    {"LandsOnThePose", 10, nullptr, 60},
    {"StoppedByHandle", 10, [](SimpleTransformer2& t, const engine::RoutineHandle& h) { t.StopCoroutine(h); },
     0},
    {"TweenerObjectDeactivated", 10,
     [](SimpleTransformer2& t, const engine::RoutineHandle&) { t.gameObject()->SetActive(false); }, 0},
    {"TweenerDestroyedAtOnce", 10,
     [](SimpleTransformer2& t, const engine::RoutineHandle&) { engine::DestroyImmediate(&t); }, 0},
    {"TweenerObjectDestroyedAtFrameEnd", 10,
     [](SimpleTransformer2& t, const engine::RoutineHandle&) { engine::Destroy(t.gameObject()); }, 1},
    {"AllRoutinesStopped", 10,
     [](SimpleTransformer2& t, const engine::RoutineHandle&) { t.StopAllCoroutines(); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Ends, ChangeEndTest, testing::ValuesIn(kChangeEndCases),
                         [](const testing::TestParamInfo<ChangeEndCase>& info) { return info.param.name; });

TEST_F(SimpleTransformer2Test, ShakeStaysHorizontalWithinRangeAndEndsAtTheOrigin) {
    const glm::vec3 origin = target->position();
    // Interval 0.25 s = 15 frames per move; 4 moves.
    const auto handle = tweener->Shake(target, 0.75f, 3, 1.f, 2.f, false);
    ASSERT_TRUE(handle.IsRunning());
    float farthest = 0.f;
    // Four moves of 15 frames make 60, so 120 leaves ample room and still ends the loop if the
    // shake does not.
    for (int frame = 0; frame < 120 && handle.IsRunning(); ++frame) {
        Step(1);
        const glm::vec3 offset = target->position() - origin;
        EXPECT_NEAR(offset.y, 0.f, kEps);
        farthest = std::max(farthest, glm::length(offset));
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_LE(farthest, 8.f + kEps);
    // The ranges are 8, 4 and 2, so a distance above 4 can only come from the largest one being
    // used. A shake that ran in the opposite order, or skipped the first range, could stay below
    // it.
    EXPECT_GT(farthest, 4.f) << "the first move heads out to range 8";
    EXPECT_EQ(target->position(), origin);
}

TEST_F(SimpleTransformer2Test, ShakeRefusesInputThatWouldThrowTheTargetAway) {
    // The range and ratio are valid here, so the count alone decides that no routine is started.
    EXPECT_FALSE(tweener->Shake(target, 1.f, 0, 1.f, 2.f, true).IsRunning());
    EXPECT_TRUE(logs_.empty()) << "a count of 0 simply does nothing";

    EXPECT_FALSE(tweener->Shake(nullptr, 1.f, 3, 1.f, 2.f, true).IsRunning());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[SimpleTransformer2.Shake] 타겟을 찾을 수 없습니다."));

    // A growing shake with ratio 0 and a shrinking one with an infinite ratio each log the same
    // line, and the log is not cleared in between, so the count must be two.
    EXPECT_FALSE(tweener->Shake(target, 1.f, 3, 1.f, 0.f, false).IsRunning());
    EXPECT_FALSE(tweener->Shake(target, 1.f, 3, 1.f, INFINITY, true).IsRunning());
    EXPECT_EQ(CountLogged("[SimpleTransformer2.Shake] 흔들림 비율이 올바르지 않습니다."), 2u);
    Step(10);
    EXPECT_EQ(target->position(), glm::vec3(1, 2, 3));
}

TEST_F(SimpleTransformer2Test, ShakeOfADestroyedTargetStopsQuietly) {
    const auto handle = tweener->Shake(target, 1.f, 4, 1.f, 0.5f, true);
    // Each move lasts 0.25 s, or 15 frames, so the target is destroyed in the middle of the first
    // one. The routine has to notice by itself and end within two frames, and the test must not
    // touch `target` again.
    Step(3);
    engine::DestroyImmediate(target->gameObject());
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace Quillnest::Util::SimpleTF
