// Turns its object steadily about its own axes (degrees per second on x, y, z).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Kestrun {

class RotateOverTime : public engine::Component {
  public:
    glm::vec3 rotationDirection{0.f};
    float smooth = 0.f;  // kept for the templates that set it; the turn is steady

    void Update() override;
};

}  // namespace Kestrun
