/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world,
 * viewport and pixel space. The way out goes through the view and projection matrices, while the
 * way back is worked out directly from the pose and the lens without inverting them, so a change
 * to the projection has to be made in both. The pixel conversions wrap the viewport ones and scale
 * by the screen size. Enabling and disabling keep the shared live list that the main camera lookup
 * walks.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "engine/input/InputDevice.h"

namespace engine {

Camera* Camera::main() {
    // The engine's enabled cameras, in the order they were enabled.
    Camera* first = nullptr;
    for (Camera* c : Live<Camera>::Items()) {
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera wins even when untagged ones were enabled before it; the first of those
        // is only the fallback. With no active camera the result is null.
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    Live<Camera>::Enter(this);
}

void Camera::OnDisable() {
    Live<Camera>::Leave(this);
}

glm::vec2 Camera::pixelSize() const {
    Engine* e = Engine::Current();
    if (!e) return {InputDevice::kDefaultScreenWidth, InputDevice::kDefaultScreenHeight};
    const InputDevice& input = e->Service<InputDevice>();
    // At least one pixel each way, so that aspect() and ScreenToWorldPoint() never divide by zero.
    return {static_cast<float>(std::max(1, input.screenWidth())),
            static_cast<float>(std::max(1, input.screenHeight()))};
}

float Camera::aspect() const {
    const glm::vec2 size = pixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The pose without scale; then Z is flipped so +Z forward becomes -Z.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // For an unrotated camera at the origin, a point 5 units ahead ends up at z = -5.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    // Near is held above zero and far beyond near, because the projection divides by their
    // difference.
    const float nearZ = std::max(1e-4f, nearClipPlane);
    const float farZ = std::max(nearZ + 1e-3f, farClipPlane);
    if (orthographic) {
        // Half extents: a size of 5 at aspect 2 shows -10..10 across and -5..5 up.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and
    // unbounded at 180. ViewportToWorldPoint() repeats the clamp so both directions agree.
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
    return glm::perspective(glm::radians(fov), aspect(), nearZ, farZ);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is 0 for a point level with the camera. Behind it w is negative and x and
    // y come out mirrored, so callers must check for a negative z.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec2 size = pixelSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // From 0..1 to -1..1, so the view's centre (0.5, 0.5) becomes (0, 0).
    const glm::vec2 ndc(viewport.x * 2.f - 1.f, viewport.y * 2.f - 1.f);
    const Transform* t = transform();
    const glm::quat rot = t->rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0),
                    forward = rot * glm::vec3(0, 0, 1);
    if (orthographic) {
        return t->position() + right * (ndc.x * orthographicSize * aspect()) +
               up * (ndc.y * orthographicSize) + forward * viewport.z;
    }
    // At 60 degrees this is about 0.577, so 10 units ahead the top edge lies 5.77 above the axis.
    const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)) * 0.5f);
    // At one unit in front, the view spans ±halfHeight vertically.
    const glm::vec3 dir = forward + right * (ndc.x * halfHeight * aspect()) + up * (ndc.y * halfHeight);
    // dir is deliberately not unit length: its forward part is 1, so viewport.z measures depth
    // along the view axis, not distance along the slanted line.
    return t->position() + dir * viewport.z;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size = pixelSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // A second point one unit deeper gives the direction: it fans out in perspective and equals
    // forward in orthographic mode.
    const glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Camera, "engine::Camera") {
    type.Field("fieldOfView", &engine::Camera::fieldOfView)
        .Field("nearClipPlane", &engine::Camera::nearClipPlane)
        .Field("farClipPlane", &engine::Camera::farClipPlane)
        .Field("orthographic", &engine::Camera::orthographic)
        .Field("orthographicSize", &engine::Camera::orthographicSize)
        .Field("backgroundColor", &engine::Camera::backgroundColor)
        .Field("depth", &engine::Camera::depth);
}
