// A solid or trigger sphere: `center` in local space and `radius`, scaled by the
// largest axis of the object's lossy scale (a sphere stays a sphere).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

}  // namespace engine
