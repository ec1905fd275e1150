/*
 * Copies or tweens one channel of a keyed pose onto a single target. The public operations differ
 * only in channel, space and the name used in logs; they all pass through ChangeImmediate or
 * Change, which find the pose and curve and log an error if something is lacking. Read and Write
 * carry a channel in a common Sample, so the blending routine serves every channel. Change keeps
 * one routine handle per channel and stops the old routine before starting another; the immediate
 * path leaves those handles alone, so a running tween goes on.
 */
#include "kit/tween/SimpleTransformer.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

namespace Quillnest::Util::SimpleTF {
namespace {

std::string Prefix(const char* operation) {
    return std::string("[SimpleTF.SimpleTransformer.") + operation + "] ";
}

}  // namespace

// Searches the list afresh on each call, so renamed markers and list edits count at once.
// References that yield no marker are passed over, and the first match wins among duplicates.
SimpleTransformInfo* SimpleTransformer::FindInfo(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& info : _infos)
        if (SimpleTransformInfo* marker = info.Get(); marker && marker->Key == key) return marker;
    return nullptr;
}

// The result points into _curves and lasts only until that list changes, so it must not be kept
// across a wait.
const engine::AnimationCurve* SimpleTransformer::FindCurve(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& curve : _curves)
        if (curve.Key == key) return &curve.Curve;
    return nullptr;
}

// Fills only the member that the channel uses; the other keeps its default. Scale is read locally
// whatever track.world says, and kChannelCount shares that case only to complete the switch, as no
// caller passes it.
SimpleTransformer::Sample SimpleTransformer::Read(const engine::Transform& transform, Track track) {
    Sample value;
    switch (track.channel) {
        case Position:
            value.vector = track.world ? transform.position() : transform.localPosition();
            break;
        case Rotation:
            value.turn = track.world ? transform.rotation() : transform.localRotation();
            break;
        case Scale:
        case kChannelCount:
            value.vector = transform.localScale();
            break;
    }
    return value;
}

// Must mirror Read in channel and space, or a value read in one space would be written in another.
void SimpleTransformer::Write(engine::Transform& transform, Track track, const Sample& value) {
    switch (track.channel) {
        case Position:
            track.world ? transform.SetPosition(value.vector) : transform.SetLocalPosition(value.vector);
            break;
        case Rotation:
            track.world ? transform.SetRotation(value.turn) : transform.SetLocalRotation(value.turn);
            break;
        case Scale:
        case kChannelCount:
            transform.SetLocalScale(value.vector);
            break;
    }
}

SimpleTransformer::Sample SimpleTransformer::Blend(const Sample& begin, const Sample& end, Track track,
                                                   float t) {
    // Clamped like the engine's own interpolations: a curve that overshoots 0–1
    // stops at the ends instead of flinging the target past the pose.
    const float clamped = glm::clamp(t, 0.f, 1.f);
    Sample value;
    // Quaternions need slerp to stay unit rotations and turn at an even rate; the other channels
    // blend per component.
    if (track.channel == Rotation) {
        value.turn = glm::slerp(begin.turn, end.turn, clamped);
    } else {
        value.vector = glm::mix(begin.vector, end.vector, clamped);
    }
    return value;
}

void SimpleTransformer::ChangeImmediate(const char* operation, Track track, const std::string& infoKey) {
    engine::Transform* target = _target.Get();
    if (!target) {
        engine::Log::Error(Prefix(operation) + "타겟이 지정되지 않았습니다.");
        return;
    }
    const SimpleTransformInfo* info = FindInfo(infoKey);
    if (!info) {
        engine::Log::Error(Prefix(operation) + "해당 키의 정보를 찾을 수 없습니다. key: " + infoKey);
        return;
    }
    // One track serves both sides, so a local value is copied as it stands, with no conversion
    // between parents.
    Write(*target, track, Read(*info->transform(), track));
}

void SimpleTransformer::Change(const char* operation, Track track, const std::string& infoKey,
                               const std::string& curveKey, float delay, float duration) {
    engine::Transform* target = _target.Get();
    if (!target) {
        engine::Log::Error(Prefix(operation) + "타겟이 지정되지 않았습니다.");
        return;
    }
    SimpleTransformInfo* info = FindInfo(infoKey);
    if (!info) {
        engine::Log::Error(Prefix(operation) + "해당 키의 정보를 찾을 수 없습니다. key: " + infoKey);
        return;
    }
    const engine::AnimationCurve* curve = FindCurve(curveKey);
    if (!curve) {
        engine::Log::Error(Prefix(operation) + "해당 키의 커브를 찾을 수 없습니다. key: " + curveKey);
        return;
    }
    // A rejected call leaves the running tween alone; only a valid one replaces it.
    engine::RoutineHandle& running = _coChannels[track.channel];
    // Stopping has to come before the assignment below, which overwrites the only handle to the
    // old routine; otherwise two tweens would write the same channel each frame.
    StopCoroutine(running);
    // The curve is copied so that editing the list mid-tween cannot pull it away.
    running = StartCoroutine(Co_Change(operation, target, info->transform(), track, *curve, delay, duration));
}

// Parameters are taken by value because the routine outlives the call that started it. The
// operation name travels along so that a late failure is logged under the method the caller used.
engine::Routine SimpleTransformer::Co_Change(std::string operation, engine::Ref<engine::Transform> target,
                                             engine::Ref<engine::Transform> pose, Track track,
                                             engine::AnimationCurve curve, float delay, float duration) {
    // A delay of zero or less skips the wait. After a real wait either object may be gone, hence
    // the test that follows.
    if (delay > 0.f) co_await engine::WaitForSeconds{delay};
    if (!target || !pose) {
        engine::Log::Error(Prefix(operation.c_str()) + "변경 중에 대상이 사라졌습니다.");
        co_return;
    }
    // Both ends are taken when the motion begins, so whatever moved the target
    // during the delay is where the tween starts from.
    const Sample begin = Read(*target, track);
    // The pose is read only here, so moving or destroying it later does not affect a tween under
    // way.
    const Sample end = Read(*pose, track);
    float timer = 0.f;
    // A duration of zero or less skips the loop, and with it the division, leaving only the final
    // write. With a duration of 1 and frames of 0.4 s, the loop writes at 0, 0.4 and 0.8, then the
    // line after it writes the end.
    while (timer < duration) {
        Write(*target, track, Blend(begin, end, track, curve.Evaluate(timer / duration)));
        co_await engine::NextFrame{};
        if (!target) co_return;  // the target was destroyed mid-tween
        timer += engine::Time::DeltaTime();
    }
    // The frames stop short of the end; the curve's own end is where it lands.
    Write(*target, track, Blend(begin, end, track, curve.Evaluate(1.f)));
}

// The braces in these calls fill a Track: the channel, then true for world space or false for
// local.
void SimpleTransformer::ChangePositionImmediate(const std::string& infoKey) {
    ChangeImmediate("ChangePositionImmediate", {Position, true}, infoKey);
}
void SimpleTransformer::ChangeLocalPositionImmediate(const std::string& infoKey) {
    ChangeImmediate("ChangeLocalPositionImmediate", {Position, false}, infoKey);
}
void SimpleTransformer::ChangeRotationImmediate(const std::string& infoKey) {
    ChangeImmediate("ChangeRotationImmediate", {Rotation, true}, infoKey);
}
void SimpleTransformer::ChangeLocalRotationImmediate(const std::string& infoKey) {
    ChangeImmediate("ChangeLocalRotationImmediate", {Rotation, false}, infoKey);
}
// Scale has no world form; the false here has no effect, since Read and Write ignore it for this
// channel.
void SimpleTransformer::ChangeLocalScaleImmediate(const std::string& infoKey) {
    ChangeImmediate("ChangeLocalScaleImmediate", {Scale, false}, infoKey);
}

void SimpleTransformer::ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    Change("ChangePosition", {Position, true}, infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey,
                                            float delay, float duration) {
    Change("ChangeLocalPosition", {Position, false}, infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    Change("ChangeRotation", {Rotation, true}, infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey,
                                            float delay, float duration) {
    Change("ChangeLocalRotation", {Rotation, false}, infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay,
                                         float duration) {
    Change("ChangeLocalScale", {Scale, false}, infoKey, curveKey, delay, duration);
}

}  // namespace Quillnest::Util::SimpleTF

// Registers the three editor-set fields; the routine handles are run-time state and stay out.
ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleTF::SimpleTransformer,
                     "Quillnest::Util::SimpleTF::SimpleTransformer") {
    type.Field("_target", &Quillnest::Util::SimpleTF::SimpleTransformer::_target)
        .Field("_infos", &Quillnest::Util::SimpleTF::SimpleTransformer::_infos)
        .Field("_curves", &Quillnest::Util::SimpleTF::SimpleTransformer::_curves);
}
