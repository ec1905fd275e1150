// A solid or trigger capsule: a cylinder with round ends, `height` measured tip
// to tip along the local axis `direction` (0 = X, 1 = Y, 2 = Z). The radius
// scales with the larger of the two other axes, the height with its own axis;
// a height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    WorldShape worldShape() const override;

  private:
    mutable bool reportedDirection_ = false;
};

}  // namespace engine
