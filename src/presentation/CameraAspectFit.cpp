/*
 * Recomputes the camera's field of view on enabling and again in each update, so a resized window
 * is followed without any event. Apply reads the camera and the reference, and the static
 * FieldOfViewFor does the arithmetic with no state of its own.
 */
#include "presentation/CameraAspectFit.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::CameraAspectFit, "Kestrun::Common::CameraAspectFit") {
    using Kestrun::Common::CameraAspectFit;
    type.Field("referenceFieldOfView", &CameraAspectFit::referenceFieldOfView)
        .Field("referenceResolution", &CameraAspectFit::referenceResolution);
}

namespace Kestrun::Common {

namespace {

constexpr float kMaxFieldOfView = 170.f;

// Also turns away NaN and infinity, which could otherwise spread into the camera.
bool Usable(float v) {
    return std::isfinite(v) && v > 0.f;
}

}  // namespace

float CameraAspectFit::FieldOfViewFor(float referenceFov, float referenceAspect, float aspect) {
    if (!Usable(referenceFov) || referenceFov >= kMaxFieldOfView || !Usable(referenceAspect) ||
        !Usable(aspect))
        return referenceFov;
    // As wide as the reference or wider: the height decides.
    if (aspect >= referenceAspect) return referenceFov;
    // Taller: keep the reference's horizontal reach.
    const float halfTan = std::tan(glm::radians(referenceFov) * 0.5f) * referenceAspect / aspect;
    // With 60 degrees at 1080x1920 (0.5625) and a screen of 0.45, the half tangent grows by 1.25
    // from 0.577 to 0.722, giving about 71.6 degrees. The cap holds extremely narrow screens well
    // below 180.
    return std::fmin(glm::degrees(2.f * std::atan(halfTan)), kMaxFieldOfView);
}

void CameraAspectFit::OnEnable() {
    Apply();
}

void CameraAspectFit::Update() {
    Apply();
}

void CameraAspectFit::Apply() {
    engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    // Checked before the division below, so a zero reference height never reaches it.
    const bool usable = Usable(referenceFieldOfView) && referenceFieldOfView < kMaxFieldOfView &&
                        Usable(referenceResolution.x) && Usable(referenceResolution.y);
    if (!usable) {
        // The camera keeps the field of view it has.
        if (!reported_)
            engine::Log::Error("[CameraAspectFit] unusable reference (field of view " +
                               std::to_string(referenceFieldOfView) + ", resolution " +
                               std::to_string(referenceResolution.x) + "x" +
                               std::to_string(referenceResolution.y) + ") on " + gameObject()->name());
        // One report per component, as Apply would otherwise log this in each frame.
        reported_ = true;
        return;
    }
    camera->fieldOfView =
        FieldOfViewFor(referenceFieldOfView, referenceResolution.x / referenceResolution.y, camera->aspect());
}

}  // namespace Kestrun::Common
