/*
 * Moves the main camera to named viewpoints, at once or eased along a named curve. Awake turns the
 * editor lists into maps, and both move calls look up their keys there, so it has to run first. An
 * eased move is a coroutine held in _coMoveTo; a new move stops the old one before it starts, or
 * both would write to the camera. A missing curve falls back to the immediate move.
 */
#include "kit/util/CameraController.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

namespace Quillnest::Util::SimpleCC {

namespace {
// Normalised linear blend along the shorter arc, factor clamped to 0..1.
glm::quat BlendRotation(const glm::quat& from, glm::quat to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // q and -q are the same orientation; a negative dot product means the other sign is nearer,
    // and without the flip the blend would take the long way round.
    if (glm::dot(from, to) < 0.f) to = -to;
    return glm::normalize(from * (1.f - t) + to * t);
}
}  // namespace

void CameraController::Awake() {
    _cameraInfoSet.clear();
    _curveInfoSet.clear();
    // Entries are copied, so later edits to the lists go unseen until Awake runs again. Of two
    // entries with the same key the last one wins.
    for (const CameraData& data : _cameraInfos) _cameraInfoSet[data.Key] = data;
    for (const CurveData& data : _curveInfos) _curveInfoSet[data.Key] = data;
}

// The pointer refers into the map and is stale once Awake clears it.
const CameraData* CameraController::GetCameraInfo(const std::string& key) const {
    auto it = _cameraInfoSet.find(key);
    return it == _cameraInfoSet.end() ? nullptr : &it->second;
}

const CurveData* CameraController::GetCurve(const std::string& type) const {
    auto it = _curveInfoSet.find(type);
    return it == _curveInfoSet.end() ? nullptr : &it->second;
}

engine::Transform* CameraController::TargetOf(const CameraData& data) {
    // A collector takes precedence; the plain Transform is used only without one.
    if (CameraInfo* info = data.InfoCollector.Get()) return info->transform();
    return data.Transform.Get();
}

void CameraController::StopMove() {
    if (_coMoveTo.IsRunning()) StopCoroutine(_coMoveTo);
    _coMoveTo = {};
}

void CameraController::CameraMoveToImmediate(const std::string& cameraKey) {
    const CameraData* data = GetCameraInfo(cameraKey);
    if (!data) {
        engine::Log::Error(
            "[Tindlewharf.SimpleCameraController.CameraMoveToImmediate] 해당 키 의 카메라 정보를 찾을 수 "
            "없습니다. " +
            cameraKey);
        return;
    }
    // Comes after the key lookup, so an unknown key leaves a running move going, while a missing
    // camera or target below still ends it.
    StopMove();
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* target = TargetOf(*data);
    if (!camera || !target) {
        engine::Log::Error("[SimpleCameraController.CameraMoveToImmediate] " +
                           std::string(camera ? "viewpoint has no transform: " : "no main camera for: ") +
                           cameraKey);
        return;
    }
    camera->transform()->SetPosition(target->position());
    camera->transform()->SetRotation(target->rotation());
    if (CameraInfo* info = data->InfoCollector.Get()) camera->fieldOfView = info->FieldOfView();
}

void CameraController::CameraMoveTo(const std::string& cameraKey, const std::string& curveType,
                                    float duration) {
    const CameraData* data = GetCameraInfo(cameraKey);
    if (!data) {
        engine::Log::Error(
            "[SimpleCameraController.CameraMoveTo] 해당 키 의 카메라 정보를 찾을 수 없습니다. key: " +
            cameraKey);
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("[SimpleCameraController.CameraMoveTo] no main camera for: " + cameraKey);
        return;
    }
    engine::Transform* target = TargetOf(*data);
    CameraInfo* info = data->InfoCollector.Get();
    // Without a collector the destination equals the present value, so the move leaves the field
    // of view as it is.
    const float destinationFieldOfView = info ? info->FieldOfView() : camera->fieldOfView;
    if (!target) {
        engine::Log::Error(
            "[SimpleCameraController.CameraMoveTo] 해당 키 의 Transform 정보를 찾을 수 없습니다. camera: " +
            cameraKey);
        return;
    }
    const CurveData* curve = GetCurve(curveType);
    if (!curve || curve->Curve.empty()) {
        engine::Log::Error(
            "[SimpleCameraController.CameraMoveTo] 해당 키 의 커브 정보를 찾을 수 없습니다. 카메라를 즉시 "
            "이동시킵니다. curve: " +
            curveType);
        CameraMoveToImmediate(cameraKey);
        return;
    }
    StopMove();
    // Position, rotation and curve are handed over by value: the coroutine can outlive this call,
    // and later motion of the target is not followed.
    _coMoveTo = StartCoroutine(Co_MoveTo(engine::Ref<engine::Camera>(camera), target->position(),
                                         target->rotation(), destinationFieldOfView, curve->Curve, duration));
}

engine::Routine CameraController::Co_MoveTo(engine::Ref<engine::Camera> camera, glm::vec3 targetPosition,
                                            glm::quat targetRotation, float targetFieldOfView,
                                            engine::AnimationCurve curve, float duration) {
    const glm::vec3 beginPosition = camera->transform()->position();
    const glm::quat beginRotation = camera->transform()->rotation();
    const float beginFieldOfView = camera->fieldOfView;
    float timer = 0.f;
    // A duration of 0 or less skips the loop and goes straight to the final pose.
    while (timer < duration) {
        const float t = timer / duration;
        const float eased = curve.Evaluate(t);
        camera->transform()->SetPosition(
            glm::mix(beginPosition, targetPosition, std::clamp(eased, 0.f, 1.f)));
        camera->transform()->SetRotation(BlendRotation(beginRotation, targetRotation, eased));
        // Uses t, not the eased value. A quarter into a move from 60 to 40 the field of view is
        // 55, while a curve value of 0.5 there puts the position halfway.
        camera->fieldOfView = beginFieldOfView + t * (targetFieldOfView - beginFieldOfView);
        co_await engine::NextFrame{};
        // Tested right after resuming, before the next round touches the camera.
        if (!camera) co_return;  // the camera went away mid-move
        timer += engine::Time::DeltaTime();
    }
    // Writes the exact end pose, since the loop stops short of t = 1 and a curve need not end at
    // 1.
    camera->transform()->SetPosition(targetPosition);
    camera->transform()->SetRotation(targetRotation);
    camera->fieldOfView = targetFieldOfView;
    _coMoveTo = {};
}

}  // namespace Quillnest::Util::SimpleCC

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleCC::CameraData, "Quillnest::Util::SimpleCC::CameraData") {
    using D = Quillnest::Util::SimpleCC::CameraData;
    type.Field("Key", &D::Key).Field("Transform", &D::Transform).Field("InfoCollector", &D::InfoCollector);
}

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleCC::CurveData, "Quillnest::Util::SimpleCC::CurveData") {
    using D = Quillnest::Util::SimpleCC::CurveData;
    type.Field("Key", &D::Key).Field("Curve", &D::Curve);
}

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleCC::CameraController,
                     "Quillnest::Util::SimpleCC::CameraController") {
    using C = Quillnest::Util::SimpleCC::CameraController;
    type.Field("_cameraInfos", &C::_cameraInfos).Field("_curveInfos", &C::_curveInfos);
}
