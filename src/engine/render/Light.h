// A directional light: the sun of a stage. Its direction is the object's
// forward (+Z); the renderer lights every mesh with the brightest enabled one
// plus the ambient colour of RenderSettings.
#pragma once

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Light : public Component {
  public:
    Color color = Color::White();
    float intensity = 1.f;

    // World direction the light travels in (unit length).
    glm::vec3 direction() const;

    // Joins and leaves the engine's live list that each frame is collected from.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
