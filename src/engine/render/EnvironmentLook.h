// The scene-wide look as plain values: the sky box material drawn behind
// everything, the ambient light, and the plain distance fog used by cameras
// without a CameraFogEffect. RenderSettings holds the one in force; a scene's
// SceneEnvironment holds the one it starts with.
#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/render/Material.h"

namespace engine {

struct EnvironmentLook {
    // Null draws the camera's background colour.
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.f};
    bool fog = false;
    Color fogColor{0.75f, 0.8f, 0.86f, 1.f};
    float fogStartDistance = 50.f;
    float fogEndDistance = 300.f;
};

}  // namespace engine
