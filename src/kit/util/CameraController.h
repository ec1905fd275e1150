// Moves the main camera between named viewpoints, at once or smoothly along a
// named easing curve (the shop's 3D preview switches views with it). The
// viewpoints and curves are listed on the component and looked up by key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationCurve.h"
#include "kit/util/CameraInfo.h"

namespace engine {
class Camera;
}

namespace Quillnest::Util::SimpleCC {

struct CameraData {
    std::string Key;
    engine::Ref<engine::Transform> Transform;
    engine::Ref<CameraInfo> InfoCollector;  // optional; its own object is then the viewpoint
};

struct CurveData {
    std::string Key;
    engine::AnimationCurve Curve;  // over time 0..1
};

class CameraController : public engine::Component {
  public:
    std::vector<CameraData> _cameraInfos;
    std::vector<CurveData> _curveInfos;

    // Builds the lookups; a later entry with a key already seen replaces it.
    void Awake() override;

    void CameraMoveToImmediate(const std::string& cameraKey);
    // Over `duration` seconds of game time; position and rotation follow the
    // curve, the field of view goes linearly in time. A missing curve moves at
    // once (with one error line).
    void CameraMoveTo(const std::string& cameraKey, const std::string& curveType, float duration);

    const CameraData* GetCameraInfo(const std::string& key) const;
    const CurveData* GetCurve(const std::string& type) const;

    bool IsMoving() const { return _coMoveTo.IsRunning(); }

  private:
    static engine::Transform* TargetOf(const CameraData& data);
    void StopMove();
    engine::Routine Co_MoveTo(engine::Ref<engine::Camera> camera, glm::vec3 targetPosition,
                              glm::quat targetRotation, float targetFieldOfView, engine::AnimationCurve curve,
                              float duration);

    std::map<std::string, CameraData> _cameraInfoSet;
    std::map<std::string, CurveData> _curveInfoSet;
    engine::RoutineHandle _coMoveTo;
};

}  // namespace Quillnest::Util::SimpleCC
