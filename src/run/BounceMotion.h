// Bobs its object up and down around where it started and spins it about its
// own up axis (pick-ups, decorations).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Kestrun {

class BounceMotion : public engine::Component {
  public:
    float rotationSpeed = 0.f;  // degrees per second
    float bounceSpeed = 0.f;
    float bounceAmount = 0.f;
    glm::vec3 baseLocalPosition{0.f};

    void Start() override;
    void Update() override;
};

}  // namespace Kestrun
