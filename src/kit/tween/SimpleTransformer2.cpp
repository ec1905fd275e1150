#include "kit/tween/SimpleTransformer2.h"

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

constexpr int32_t kAllChannels =
    SimpleTransformer2::Position | SimpleTransformer2::Rotation | SimpleTransformer2::Scale;

// Reads every begin value before writing any, because in the one-pose form of
// Change the begin is the target itself.
void Blend(engine::Transform& target, int32_t option, const engine::Transform& begin,
           const engine::Transform& end, float t) {
    const float clamped = glm::clamp(t, 0.f, 1.f);
    const glm::vec3 position = glm::mix(begin.position(), end.position(), clamped);
    const glm::quat rotation = glm::slerp(begin.rotation(), end.rotation(), clamped);
    const glm::vec3 scale = glm::mix(begin.localScale(), end.localScale(), clamped);
    if (option & SimpleTransformer2::Position) target.SetPosition(position);
    if (option & SimpleTransformer2::Rotation) target.SetRotation(rotation);
    if (option & SimpleTransformer2::Scale) target.SetLocalScale(scale);
}

void Snap(engine::Transform& target, int32_t option, const engine::Transform& pose) {
    if (option & SimpleTransformer2::Position) target.SetPosition(pose.position());
    if (option & SimpleTransformer2::Rotation) target.SetRotation(pose.rotation());
    if (option & SimpleTransformer2::Scale) target.SetLocalScale(pose.localScale());
}

void Call(const SimpleTransformer2::DoneCallback& callback) {
    if (callback) callback();
}

}  // namespace

void SimpleTransformer2::InitSet() {
    if (_initedSet) return;
    _infoSet.clear();
    _curveSet.clear();
    for (const auto& info : _infos)
        if (info) _infoSet.insert_or_assign(info->Key, info);
    for (const auto& curve : _curves) _curveSet.insert_or_assign(curve.Key, curve.Curve);
    _initedSet = true;
}

engine::Transform* SimpleTransformer2::GetTransform(const std::string& key) {
    InitSet();
    if (key.empty()) return nullptr;
    const auto found = _infoSet.find(key);
    if (found == _infoSet.end()) return nullptr;
    SimpleTransformInfo* info = found->second.Get();  // a marker destroyed since reads as unknown
    return info ? info->transform() : nullptr;
}

glm::vec3 SimpleTransformer2::GetPosition(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->position() : glm::vec3(0.f);
}

glm::vec3 SimpleTransformer2::GetRotation(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->eulerAngles() : glm::vec3(0.f);
}

glm::vec3 SimpleTransformer2::GetScale(const std::string& key) {
    const engine::Transform* pose = GetTransform(key);
    return pose ? pose->localScale() : glm::vec3(0.f);
}

const engine::AnimationCurve* SimpleTransformer2::FindCurve(const std::string& key) {
    InitSet();
    const auto found = _curveSet.find(key);
    return found == _curveSet.end() ? nullptr : &found->second;
}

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
    return StartChange({target, target, end}, option, duration, *curve, std::move(doneCallback));
}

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
    return StartChange({target, begin, end}, option, duration, *curve, std::move(doneCallback));
}

engine::RoutineHandle SimpleTransformer2::StartChange(const Endpoints& ends, int32_t option, float duration,
                                                      const engine::AnimationCurve& curve,
                                                      DoneCallback doneCallback) {
    // The curve is copied into the routine so that editing the list mid-tween
    // cannot pull it away.
    return StartCoroutine(Co_Change(ends, option, duration, curve, std::move(doneCallback)));
}

engine::Routine SimpleTransformer2::Co_Change(Endpoints ends, int32_t option, float duration,
                                              engine::AnimationCurve curve, DoneCallback doneCallback) {
    float timer = 0.f;
    while (timer < duration) {
        engine::Transform* target = ends.target.Get();
        const engine::Transform* begin = ends.begin.Get();
        const engine::Transform* end = ends.end.Get();
        if (!target || !begin || !end) {
            // Whoever waits on the callback still hears that the change is over.
            engine::Log::Error("[SimpleTransformer2.Change] 변경 중에 대상이 사라졌습니다.");
            Call(doneCallback);
            co_return;
        }
        Blend(*target, option, *begin, *end, curve.Evaluate(timer / duration));
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    engine::Transform* target = ends.target.Get();
    const engine::Transform* end = ends.end.Get();
    if (target && end) {
        Snap(*target, option, *end);
    } else {
        engine::Log::Error("[SimpleTransformer2.Change] 변경 중에 대상이 사라졌습니다.");
    }
    Call(doneCallback);
}

float SimpleTransformer2::CalcShakeToLargeRange(float range, float ratio, int32_t count) {
    if (count <= 0) return range;
    return range * std::pow(ratio, static_cast<float>(count));
}

std::vector<float> SimpleTransformer2::ShakeRanges(float maxRange, float rangeRatio, int32_t shakingCount,
                                                   bool toSmall) {
    std::vector<float> ranges;
    if (shakingCount <= 0) return ranges;
    ranges.reserve(static_cast<size_t>(shakingCount));
    float range = toSmall ? maxRange : CalcShakeToLargeRange(maxRange, rangeRatio, shakingCount);
    for (int32_t i = 0; i < shakingCount; ++i) {
        ranges.push_back(range);
        range = toSmall ? range * rangeRatio : range / rangeRatio;
    }
    return ranges;
}

engine::RoutineHandle SimpleTransformer2::Shake(engine::Transform* target, float duration,
                                                int32_t shakingCount, float maxRange, float rangeRatio,
                                                bool toSmall) {
    if (shakingCount == 0) return {};
    if (!target) {
        engine::Log::Error("[SimpleTransformer2.Shake] 타겟을 찾을 수 없습니다.");
        return {};
    }
    // A growing shake divides by the ratio, and an infinite one throws the
    // target to infinity: either would leave it at a position of NaN or inf.
    if (!std::isfinite(rangeRatio) || (!toSmall && rangeRatio == 0.f)) {
        engine::Log::Error("[SimpleTransformer2.Shake] 흔들림 비율이 올바르지 않습니다. rangeRatio: " +
                           std::to_string(rangeRatio));
        return {};
    }
    return StartCoroutine(
        Co_Shake(target, duration, shakingCount, ShakeRanges(maxRange, rangeRatio, shakingCount, toSmall)));
}

engine::Routine SimpleTransformer2::Co_Shake(engine::Ref<engine::Transform> target, float duration,
                                             int32_t shakingCount, std::vector<float> ranges) {
    const float interval = duration / static_cast<float>(shakingCount);
    const glm::vec3 origin = target->position();
    // One move per range, then one back to the origin.
    for (size_t step = 0; step <= ranges.size(); ++step) {
        glm::vec3 end = origin;
        if (step < ranges.size()) {
            const float angle = glm::radians(engine::Random::Range(0.f, 360.f));
            end += glm::vec3(std::sin(angle), 0.f, std::cos(angle)) * ranges[step];
        }
        const glm::vec3 begin = target->position();
        float timer = 0.f;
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

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleTF::SimpleTransformer2,
                     "Quillnest::Util::SimpleTF::SimpleTransformer2") {
    type.Field("_infos", &Quillnest::Util::SimpleTF::SimpleTransformer2::_infos)
        .Field("_curves", &Quillnest::Util::SimpleTF::SimpleTransformer2::_curves);
}
