// A camera: where the world is seen from (its Transform: +Z forward, +Y up)
// and how it is projected onto the screen (pixels, origin bottom-left, aspect
// from the screen size). The renderer draws through Camera::main(); game code
// converts between world and screen points with it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    float depth = 0.f;  // cameras draw in rising depth

    // The first enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();

    float aspect() const;
    glm::vec2 pixelSize() const;

    // World to camera space (camera space looks down -Z, as OpenGL expects).
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to clip space (OpenGL depth range).
    glm::mat4 projectionMatrix() const;

    // x, y in pixels; z is the distance in front of the camera in world units.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y in 0..1 across the view; z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at pixel (x, y), z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
