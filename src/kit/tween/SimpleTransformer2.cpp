/*
 * Blends any given target towards keyed poses, or shakes it around its place. Lookups go through
 * two maps that InitSet fills from the editor-set lists on first use. Both forms of Change check
 * their arguments, then hand their endpoints to one routine that blends each frame, snaps to the
 * end pose and fires a callback guarded to run once. Shake checks its numbers and starts a routine
 * of its own, without a callback. Starting a change or shake does not stop an earlier one:
 * overlapping routines on one target all write to it, and the returned handle is the caller's
 * means of stopping one.
 */
#include "kit/tween/SimpleTransformer2.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

namespace Quillnest::Util::SimpleTF {
namespace {

// The bits Change accepts. An option with none of them is refused; unknown bits next to a valid
// one are ignored.
constexpr int32_t kAllChannels =
    SimpleTransformer2::Position | SimpleTransformer2::Rotation | SimpleTransformer2::Scale;

// Reads every begin value before writing any, because in the one-pose form of
// Change the begin is the target itself.
void Blend(engine::Transform& target, int32_t option, const engine::Transform& begin,
           const engine::Transform& end, float t) {
    // A curve value outside 0–1 is held at the ends, so 1.2 gives the end pose and not a point
    // beyond it.
    const float clamped = glm::clamp(t, 0.f, 1.f);
    const glm::vec3 position = glm::mix(begin.position(), end.position(), clamped);
    const glm::quat rotation = glm::slerp(begin.rotation(), end.rotation(), clamped);
    const glm::vec3 scale = glm::mix(begin.localScale(), end.localScale(), clamped);
    if (option & SimpleTransformer2::Position) target.SetPosition(position);
    if (option & SimpleTransformer2::Rotation) target.SetRotation(rotation);
    if (option & SimpleTransformer2::Scale) target.SetLocalScale(scale);
}

// Must cover the same channels in the same spaces as Blend, since Co_Change finishes a blend with
// it; a channel left out here would stop short of the pose.
void Snap(engine::Transform& target, int32_t option, const engine::Transform& pose) {
    if (option & SimpleTransformer2::Position) target.SetPosition(pose.position());
    if (option & SimpleTransformer2::Rotation) target.SetRotation(pose.rotation());
    if (option & SimpleTransformer2::Scale) target.SetLocalScale(pose.localScale());
}

// Callers may pass an empty callback, which is skipped here.
void Call(const SimpleTransformer2::DoneCallback& callback) {
    if (callback) callback();
}

// Calls the done callback exactly once, when the change ends for whatever
// reason: it lands, a pose goes away, or the routine is stopped (by handle, or
// because the tweener was deactivated or destroyed), in which case the frame's
// destruction runs it. Whoever waits on the callback must never wait for ever.
class DoneOnce {
  public:
    explicit DoneOnce(SimpleTransformer2::DoneCallback callback) : callback_(std::move(callback)) {}
    // A copy would hold the same callback and fire it a second time, so copying is ruled out.
    DoneOnce(const DoneOnce&) = delete;
    DoneOnce& operator=(const DoneOnce&) = delete;
    // Does nothing after an explicit Fire, which has already emptied callback_.
    ~DoneOnce() { Fire(); }

    void Fire() {
        // Taken out first, so a callback that ends this routine again cannot
        // bring it round a second time.
        SimpleTransformer2::DoneCallback callback = std::exchange(callback_, {});
        Call(callback);
    }

  private:
    SimpleTransformer2::DoneCallback callback_;
};

}  // namespace

// Runs once while _initedSet stays true, so later edits to the lists and renamed markers are not
// seen. Among duplicate keys the last entry wins, as insert_or_assign replaces the earlier one.
// The maps are cleared first so that a refill would not keep old keys.
void SimpleTransformer2::InitSet() {
    if (_initedSet) return;
    _infoSet.clear();
    _curveSet.clear();
    for (const auto& info : _infos)
        if (info) _infoSet.insert_or_assign(info->Key, info);
    // Curves are copied into the map, so pointers from FindCurve refer to these copies and not to
    // the editor-set list.
    for (const auto& curve : _curves) _curveSet.insert_or_assign(curve.Key, curve.Curve);
    _initedSet = true;
}

// An unnamed marker may sit in the map under the empty key, but the test here keeps it from being
// found.
engine::Transform* SimpleTransformer2::GetTransform(const std::string& key) {
    InitSet();
    if (key.empty()) return nullptr;
    const auto found = _infoSet.find(key);
    if (found == _infoSet.end()) return nullptr;
    SimpleTransformInfo* info = found->second.Get();  // a marker destroyed since reads as unknown
    return info ? info->transform() : nullptr;
}

// An unknown key gives the zero vector, the same as a pose at the origin; a caller that must tell
// them apart can test GetTransform for null.
glm::vec3 SimpleTransformer2::GetPosition(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->position() : glm::vec3(0.f);
}

// Gives the world rotation as Euler angles, while the tweens use the quaternion itself.
glm::vec3 SimpleTransformer2::GetRotation(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->eulerAngles() : glm::vec3(0.f);
}

// An unknown key gives a scale of 0, not 1, so applying the result unchecked would shrink the
// object to nothing.
glm::vec3 SimpleTransformer2::GetScale(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->localScale() : glm::vec3(0.f);
}

// Has no test for an empty key, unlike GetTransform; both forms of Change refuse one before
// calling. The pointer refers to the map's entry, so it is for immediate use or copying.
const engine::AnimationCurve* SimpleTransformer2::FindCurve(const std::string& key) {
    InitSet();
    const auto found = _curveSet.find(key);
    return found == _curveSet.end() ? nullptr : &found->second;
}

// Writes directly and starts no routine. An option without a known bit changes nothing and logs
// nothing, whereas Change refuses it.
void SimpleTransformer2::ChangeImmediate(engine::Transform* target, int32_t option,
                                         const std::string& endKey) {
    if (!target) {
        engine::Log::Error("[SimpleTransformer2.ChangeImmediate] 타겟을 찾을 수 없습니다.");
        return;
    }
    if (endKey.empty()) {
        engine::Log::Error("[SimpleTransformer2.ChangeImmediate] 변경할 정보의 키가 없습니다.");
        return;
    }
    const engine::Transform* pose = GetTransform(endKey);
    if (!pose) {
        engine::Log::Error("[SimpleTransformer2.ChangeImmediate] 해당 키의 정보를 찾을 수 없습니다. key: " +
                           endKey);
        return;
    }
    Snap(*target, option, *pose);
}

engine::RoutineHandle SimpleTransformer2::Change(engine::Transform* target, int32_t option, float duration,
                                                 const std::string& endKey, const std::string& curveKey,
                                                 DoneCallback doneCallback) {
    // Each rejection logs, runs the callback before Change returns and gives back an empty handle,
    // so a caller waiting on the callback is released even though nothing started. The callback is
    // captured by reference and moved away only after the last check, so it is still intact here.
    auto fail = [&](const std::string& message) {
        engine::Log::Error("[SimpleTransformer2.Change] " + message);
        Call(doneCallback);
        return engine::RoutineHandle();
    };
    if (!target) return fail("타겟을 찾을 수 없습니다.");
    if (endKey.empty()) return fail("끝 정보의 키가 없습니다.");
    if (curveKey.empty()) return fail("커브 정보의 키가 없습니다.");
    engine::Transform* end = GetTransform(endKey);
    if (!end) return fail("끝 정보를 찾을 수 없습니다. key: " + endKey);
    const engine::AnimationCurve* curve = FindCurve(curveKey);
    if (!curve) return fail("커브 정보를 찾을 수 없습니다. key: " + curveKey);
    if (!(option & kAllChannels))
        return fail("해당 옵션을 실행할 수 없습니다. option: " + std::to_string(option));
    // The target is its own begin, so each frame blends from where it stands by then, not from
    // where it started. Going from 0 to 10, a curve value of 0.5 puts it at 5, and a following 0.6
    // at 5 + 0.6 × 5 = 8, so the motion runs ahead of the curve.
    return StartChange({target, target, end}, option, duration, *curve, std::move(doneCallback));
}

// Here the begin is a pose of its own, so the target leaves its current place on the first blended
// frame: a curve that starts at 0 puts it on the begin pose.
engine::RoutineHandle SimpleTransformer2::Change(engine::Transform* target, int32_t option, float duration,
                                                 const std::string& beginKey, const std::string& endKey,
                                                 const std::string& curveKey, DoneCallback doneCallback) {
    auto fail = [&](const std::string& message) {
        engine::Log::Error("[SimpleTransformer2.Change] " + message);
        Call(doneCallback);
        return engine::RoutineHandle();
    };
    if (!target) return fail("타겟을 찾을 수 없습니다.");
    if (beginKey.empty()) return fail("시작 정보의 키가 없습니다.");
    if (endKey.empty()) return fail("끝 정보의 키가 없습니다.");
    if (curveKey.empty()) return fail("커브 정보의 키가 없습니다.");
    engine::Transform* begin = GetTransform(beginKey);
    if (!begin) return fail("시작 정보를 찾을 수 없습니다. key: " + beginKey);
    engine::Transform* end = GetTransform(endKey);
    if (!end) return fail("끝 정보를 찾을 수 없습니다. key: " + endKey);
    const engine::AnimationCurve* curve = FindCurve(curveKey);
    if (!curve) return fail("커브 정보를 찾을 수 없습니다. key: " + curveKey);
    if (!(option & kAllChannels))
        return fail("해당 옵션을 실행할 수 없습니다. option: " + std::to_string(option));
    // With a fixed begin, the blend follows the curve itself: between 0 and 10, a value of 0.6
    // gives 6 whatever the frame before wrote.
    return StartChange({target, begin, end}, option, duration, *curve, std::move(doneCallback));
}

engine::RoutineHandle SimpleTransformer2::StartChange(const Endpoints& ends, int32_t option, float duration,
                                                      const engine::AnimationCurve& curve,
                                                      DoneCallback doneCallback) {
    // The curve is copied into the routine so that editing the list mid-tween
    // cannot pull it away.
    return StartCoroutine(Co_Change(ends, option, duration, curve, std::move(doneCallback)));
}

// Reads the poses again each frame, so a pose that moves during the tween is followed, unlike in
// SimpleTransformer, which samples both ends once.
engine::Routine SimpleTransformer2::Co_Change(Endpoints ends, int32_t option, float duration,
                                              engine::AnimationCurve curve, DoneCallback doneCallback) {
    // Lives in the coroutine frame from before the first wait, so destroying the suspended routine
    // runs its destructor and with it the callback.
    DoneOnce done(std::move(doneCallback));
    float timer = 0.f;
    // A duration of zero or less skips the loop and its division and goes straight to the landing.
    while (timer < duration) {
        // Fetched anew on every pass, because any of the three may be destroyed during the wait; a
        // pointer kept from the last frame could dangle.
        engine::Transform* target = ends.target.Get();
        const engine::Transform* begin = ends.begin.Get();
        const engine::Transform* end = ends.end.Get();
        if (!target || !begin || !end) {
            engine::Log::Error("[SimpleTransformer2.Change] 변경 중에 대상이 사라졌습니다.");
            done.Fire();
            co_return;
        }
        Blend(*target, option, *begin, *end, curve.Evaluate(timer / duration));
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    engine::Transform* target = ends.target.Get();
    const engine::Transform* end = ends.end.Get();
    if (target && end) {
        // Lands on the pose itself without asking the curve, so even a curve ending at 0.8
        // finishes exactly there. The begin pose is no longer needed and may be gone.
        Snap(*target, option, *end);
    } else {
        engine::Log::Error("[SimpleTransformer2.Change] 변경 중에 대상이 사라졌습니다.");
    }
    // Fired after the landing, so the callback finds the target already on its pose.
    done.Fire();
}

// Gives range × ratio^count, the size of the first move of a growing shake before capping: 8 with
// ratio 0.5 and count 3 gives 1. A count of zero or less returns the range unchanged.
float SimpleTransformer2::CalcShakeToLargeRange(float range, float ratio, int32_t count) {
    if (count <= 0) return range;
    return range * std::pow(ratio, static_cast<float>(count));
}

namespace {

// maxRange × ratio^exponent in double, so that the cap below sees the true size
// instead of a float that has already overflowed.
double UnboundedShakeRange(float maxRange, float rangeRatio, int32_t shakingCount, bool toSmall,
                           int32_t step) {
    // With a maximum of 8, ratio 0.5 and three shakes, a shrinking shake uses exponents 0, 1, 2
    // for ranges 8, 4, 2; a growing one uses 3, 2, 1 for 1, 2, 4.
    const int32_t exponent = toSmall ? step : shakingCount - step;
    const double range = static_cast<double>(maxRange) *
                         std::pow(static_cast<double>(rangeRatio), static_cast<double>(exponent));
    return std::isnan(range) ? 0.0 : range;  // 0 × inf: a zero range stays zero
}

}  // namespace

float SimpleTransformer2::ShakeRange(float maxRange, float rangeRatio, int32_t shakingCount, bool toSmall,
                                     int32_t step) {
    // The cap works on both sides because a negative maximum or ratio can make the range negative,
    // which only reverses the direction. Clamping happens in double, before the conversion to
    // float.
    const double cap = MAX_SHAKE_RANGE;
    return static_cast<float>(
        std::clamp(UnboundedShakeRange(maxRange, rangeRatio, shakingCount, toSmall, step), -cap, cap));
}

engine::RoutineHandle SimpleTransformer2::Shake(engine::Transform* target, float duration,
                                                int32_t shakingCount, float maxRange, float rangeRatio,
                                                bool toSmall) {
    // Tested ahead of everything else: no shakes is a valid request that ends silently, and
    // Co_Shake divides by this count.
    if (shakingCount == 0) return {};
    if (!target) {
        engine::Log::Error("[SimpleTransformer2.Shake] 타겟을 찾을 수 없습니다.");
        return {};
    }
    // A NaN or infinite range would carry straight into the target's position.
    if (!std::isfinite(maxRange)) {
        engine::Log::Error("[SimpleTransformer2.Shake] 흔들림 범위가 올바르지 않습니다. maxRange: " +
                           std::to_string(maxRange));
        return {};
    }
    // A growing shake divides by the ratio, and an infinite one throws the
    // target to infinity: either would leave it at a position of NaN or inf.
    if (!std::isfinite(rangeRatio) || (!toSmall && rangeRatio == 0.f)) {
        engine::Log::Error("[SimpleTransformer2.Shake] 흔들림 비율이 올바르지 않습니다. rangeRatio: " +
                           std::to_string(rangeRatio));
        return {};
    }
    // The ranges run monotonically, so the first and the last outward move hold
    // the largest one.
    if (shakingCount > 0) {
        const double largest = std::max(
            std::abs(UnboundedShakeRange(maxRange, rangeRatio, shakingCount, toSmall, 0)),
            std::abs(UnboundedShakeRange(maxRange, rangeRatio, shakingCount, toSmall, shakingCount - 1)));
        // Only warns; the shake still runs, with ShakeRange capping each move.
        if (largest > MAX_SHAKE_RANGE)
            engine::Log::Warning("[SimpleTransformer2.Shake] 흔들림 범위가 너무 커서 " +
                                 std::to_string(MAX_SHAKE_RANGE) +
                                 " 으로 제한합니다. range: " + std::to_string(largest));
    }
    return StartCoroutine(Co_Shake(target, duration, shakingCount, maxRange, rangeRatio, toSmall));
}

engine::Routine SimpleTransformer2::Co_Shake(engine::Ref<engine::Transform> target, float duration,
                                             int32_t shakingCount, float maxRange, float rangeRatio,
                                             bool toSmall) {
    // The duration is shared among the outward moves alone, and the return takes one interval
    // more: 1 s with four shakes gives moves of 0.25 s and 1.25 s in all, plus frame rounding.
    const float interval = duration / static_cast<float>(shakingCount);
    // The world position at the start is the centre of every move and the final resting place, so
    // anything else that moves the target meanwhile is undone.
    const glm::vec3 origin = target->position();
    // A negative count gives no outward moves; with a positive duration the interval is negative
    // too, so the target is just set to its origin.
    const int32_t outwardMoves = std::max(shakingCount, int32_t{0});
    // One move per range, then one back to the origin.
    for (int32_t step = 0; step <= outwardMoves; ++step) {
        glm::vec3 end = origin;
        if (step < outwardMoves) {
            // Each outward move picks a fresh direction in the horizontal plane; the height stays
            // that of the origin.
            const float angle = glm::radians(engine::Random::Range(0.f, 360.f));
            end += glm::vec3(std::sin(angle), 0.f, std::cos(angle)) *
                   ShakeRange(maxRange, rangeRatio, shakingCount, toSmall, step);
        }
        // Starts from where the target really is, since the last move stopped short of its end;
        // starting from that end would show as a jump.
        const glm::vec3 begin = target->position();
        float timer = 0.f;
        // An interval of zero skips the loop, so there is neither a division by zero nor a wait.
        while (timer < interval) {
            target->SetPosition(glm::mix(begin, end, glm::clamp(timer / interval, 0.f, 1.f)));
            co_await engine::NextFrame{};
            if (!target) co_return;  // the target was destroyed mid-shake
            timer += engine::Time::DeltaTime();
        }
    }
    // The last move stops a frame short of its end; without this the target
    // would drift a little with every shake.
    target->SetPosition(origin);
}

}  // namespace Quillnest::Util::SimpleTF

// Registers only the two editor-set lists; the lookup maps are derived from them at run time.
ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleTF::SimpleTransformer2,
                     "Quillnest::Util::SimpleTF::SimpleTransformer2") {
    type.Field("_infos", &Quillnest::Util::SimpleTF::SimpleTransformer2::_infos)
        .Field("_curves", &Quillnest::Util::SimpleTF::SimpleTransformer2::_curves);
}
